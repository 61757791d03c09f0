#pragma once

// The "Wind" block the Modeler writes into the model file, the Compiler reads
// from there and writes again into each raw tree file, and the exporter
// reads: its element names, option names and curve names, defined once.
// Constant tables: safe from any thread.

namespace WindBlock
{
// Samples of a curve element ("Count" 10).
constexpr int kCurvePoints = 10;
// The effect options: the attributes of "EffectOptions", in file order.
enum EOption
{
    OPTION_GLOBAL_WIND,
    OPTION_GLOBAL_PRESERVE_SHAPE,
    OPTION_BRANCH_SIMPLE1,
    OPTION_BRANCH_DIRECTIONAL1,
    OPTION_BRANCH_DIRECTIONAL_FROND1,
    OPTION_BRANCH_TURBULENCE1,
    OPTION_BRANCH_WHIP1,
    OPTION_BRANCH_ROLLING1,
    OPTION_BRANCH_OSCILLATION_COMPLEX1,
    OPTION_BRANCH_SIMPLE2,
    OPTION_BRANCH_DIRECTIONAL2,
    OPTION_BRANCH_DIRECTIONAL_FROND2,
    OPTION_BRANCH_TURBULENCE2,
    OPTION_BRANCH_WHIP2,
    OPTION_BRANCH_ROLLING2,
    OPTION_BRANCH_OSCILLATION_COMPLEX2,
    OPTION_LEAF_RIPPLE_VERTEX_NORMAL1,
    OPTION_LEAF_RIPPLE_COMPUTED1,
    OPTION_LEAF_TUMBLE1,
    OPTION_LEAF_TWITCH1,
    OPTION_LEAF_ROLL1,
    OPTION_LEAF_OCCLUSION1,
    OPTION_LEAF_RIPPLE_VERTEX_NORMAL2,
    OPTION_LEAF_RIPPLE_COMPUTED2,
    OPTION_LEAF_TUMBLE2,
    OPTION_LEAF_TWITCH2,
    OPTION_LEAF_ROLL2,
    OPTION_LEAF_OCCLUSION2,
    OPTION_FROND_RIPPLE_ONE_SIDED,
    OPTION_FROND_RIPPLE_TWO_SIDED,
    OPTION_FROND_RIPPLE_ADJUST_LIGHTING,
    OPTION_ROLLING,
    OPTION_COUNT
};
constexpr int kOptionCount = OPTION_COUNT;
// The options a wind shader compiles: the block's without the branch and
// leaf rolling ones, in the order the Modeler's wind state and a run-time
// tree number their option bytes.
constexpr int kShaderOptionCount = 28;
// The block option (EOption) of a shader option; -1 outside
// 0..kShaderOptionCount - 1.
int ShaderOptionBlockIndex(int nShaderOption);
constexpr int kBranchLevelCount = 2;
constexpr int kLeafGroupCount = 2;

// The oscillation curves in the order of the records; the file puts the
// frond ripple fourth (kOscillationFileOrder).
enum EOscillation
{
    OSCILLATION_GLOBAL,
    OSCILLATION_BRANCH1,
    OSCILLATION_BRANCH2,
    OSCILLATION_LEAF_RIPPLE1,
    OSCILLATION_LEAF_TUMBLE1,
    OSCILLATION_LEAF_TWITCH1,
    OSCILLATION_LEAF_RIPPLE2,
    OSCILLATION_LEAF_TUMBLE2,
    OSCILLATION_LEAF_TWITCH2,
    OSCILLATION_FROND_RIPPLE,
    OSCILLATION_COUNT
};
constexpr EOscillation kOscillationFileOrder[OSCILLATION_COUNT] = {
    OSCILLATION_GLOBAL,       OSCILLATION_BRANCH1,      OSCILLATION_BRANCH2,      OSCILLATION_FROND_RIPPLE,
    OSCILLATION_LEAF_RIPPLE1, OSCILLATION_LEAF_TUMBLE1, OSCILLATION_LEAF_TWITCH1, OSCILLATION_LEAF_RIPPLE2,
    OSCILLATION_LEAF_TUMBLE2, OSCILLATION_LEAF_TWITCH2};

// "GlobalWind" ... "Rolling"; empty text outside 0..kOptionCount - 1.
const char* OptionName(int nOption);
// "Global" ... "FrondRipple" (the element of the curve below
// "Oscillation"); empty text out of range.
const char* OscillationName(int nCurve);

// The group elements below "Wind".
constexpr const char* kWind = "Wind";
constexpr const char* kEffectOptions = "EffectOptions";
constexpr const char* kSettings = "Settings";
constexpr const char* kOscillation = "Oscillation";
constexpr const char* kGlobal = "Global";
constexpr const char* kBranch = "Branch";
constexpr const char* kLeaf = "Leaf";
constexpr const char* kFrond = "Frond";
constexpr const char* kRolling = "Rolling";
constexpr const char* kGusting = "Gusting";
constexpr const char* kModeler = "Modeler";
// "Level0", "Level1" below "Branch"; "Group0", "Group1" below "Leaf".
constexpr const char* kBranchLevelPrefix = "Level";
constexpr const char* kLeafGroupPrefix = "Group";
} // namespace WindBlock
