/*
 * Holds the constant tables that describe the "Wind" element and the bounds-checked lookups into
 * them. A field table ties each XML name to a byte offset in the record, a scaling rule and a flag
 * for the model file; an element groups field tables, and two order tables list the elements for
 * each file. WriteWindBlock and ReadWindBlock get elements from ElementAt and option names from
 * OptionName, then move floats by offset. A wrong offset or a misplaced name therefore puts a
 * value under the wrong attribute without any error. Nothing here changes at run time.
 */
#include "Formats/WindBlock.h"

#include "Formats/WindFields.h"
#include "Formats/WindRecord.h"

#include <cstddef>

namespace
{
// Indexed by EOption, so a new option needs its name at the same position. A name missing at the
// end would be a null pointer.
const char* const kOptionNames[WindBlock::kOptionCount] = {
    "GlobalWind",
    "GlobalPreserveShape",
    "BranchSimple1",
    "BranchDirectional1",
    "BranchDirectionalFrond1",
    "BranchTurbulence1",
    "BranchWhip1",
    "BranchRolling1",
    "BranchOscillationComplex1",
    "BranchSimple2",
    "BranchDirectional2",
    "BranchDirectionalFrond2",
    "BranchTurbulence2",
    "BranchWhip2",
    "BranchRolling2",
    "BranchOscillationComplex2",
    "LeafRippleVertexNormal1",
    "LeafRippleComputed1",
    "LeafTumble1",
    "LeafTwitch1",
    "LeafRoll1",
    "LeafOcclusion1",
    "LeafRippleVertexNormal2",
    "LeafRippleComputed2",
    "LeafTumble2",
    "LeafTwitch2",
    "LeafRoll2",
    "LeafOcclusion2",
    "FrondRippleOneSided",
    "FrondRippleTwoSided",
    "FrondRippleAdjustLighting",
    "Rolling",
};

// The position is the shader's option number and the value is the block's. Leaving out
// BranchRolling1 shifts what follows: shader option 7 is block option 8,
// BranchOscillationComplex1. OPTION_ROLLING itself stays in, as the last entry, so 27 maps to 31.
constexpr WindBlock::EOption kShaderOptions[WindBlock::kShaderOptionCount] = {
    WindBlock::OPTION_GLOBAL_WIND,
    WindBlock::OPTION_GLOBAL_PRESERVE_SHAPE,
    WindBlock::OPTION_BRANCH_SIMPLE1,
    WindBlock::OPTION_BRANCH_DIRECTIONAL1,
    WindBlock::OPTION_BRANCH_DIRECTIONAL_FROND1,
    WindBlock::OPTION_BRANCH_TURBULENCE1,
    WindBlock::OPTION_BRANCH_WHIP1,
    WindBlock::OPTION_BRANCH_OSCILLATION_COMPLEX1,
    WindBlock::OPTION_BRANCH_SIMPLE2,
    WindBlock::OPTION_BRANCH_DIRECTIONAL2,
    WindBlock::OPTION_BRANCH_DIRECTIONAL_FROND2,
    WindBlock::OPTION_BRANCH_TURBULENCE2,
    WindBlock::OPTION_BRANCH_WHIP2,
    WindBlock::OPTION_BRANCH_OSCILLATION_COMPLEX2,
    WindBlock::OPTION_LEAF_RIPPLE_VERTEX_NORMAL1,
    WindBlock::OPTION_LEAF_RIPPLE_COMPUTED1,
    WindBlock::OPTION_LEAF_TUMBLE1,
    WindBlock::OPTION_LEAF_TWITCH1,
    WindBlock::OPTION_LEAF_OCCLUSION1,
    WindBlock::OPTION_LEAF_RIPPLE_VERTEX_NORMAL2,
    WindBlock::OPTION_LEAF_RIPPLE_COMPUTED2,
    WindBlock::OPTION_LEAF_TUMBLE2,
    WindBlock::OPTION_LEAF_TWITCH2,
    WindBlock::OPTION_LEAF_OCCLUSION2,
    WindBlock::OPTION_FROND_RIPPLE_ONE_SIDED,
    WindBlock::OPTION_FROND_RIPPLE_TWO_SIDED,
    WindBlock::OPTION_FROND_RIPPLE_ADJUST_LIGHTING,
    WindBlock::OPTION_ROLLING,
};

// In EOscillation order, not file order; OscillationField does the reordering.
constexpr const char* kOscillationNames[WindBlock::OSCILLATION_COUNT] = {
    "Global",      "Branch1",     "Branch2",     "LeafRipple1", "LeafTumble1",
    "LeafTwitch1", "LeafRipple2", "LeafTumble2", "LeafTwitch2", "FrondRipple"};

using WindBlock::EFieldKind;
using WindBlock::ESizeScale;
using WindBlock::SBranchLevel;
using WindBlock::SField;
using WindBlock::SLeafGroup;
using WindBlock::SRecord;

// Short names for the enum values keep each row of the field tables on one line.
constexpr EFieldKind SCALAR = EFieldKind::SCALAR;
constexpr EFieldKind CURVE = EFieldKind::CURVE;
constexpr ESizeScale NONE = ESizeScale::NONE;
constexpr ESizeScale LENGTH = ESizeScale::LENGTH;
constexpr ESizeScale PER_LENGTH = ESizeScale::PER_LENGTH;
constexpr bool MODEL = true;  // the Modeler writes it
constexpr bool RAW = false;   // only the raw tree file has it
constexpr std::size_t kFloat = sizeof(float);
// The bytes of one whole curve, 10 floats of 4 bytes making 40; used to step from curve to curve
// in the oscillation array.
constexpr std::size_t kCurve = sizeof(float) * WindBlock::kCurvePoints;

// In all these tables the row order is the order in which attributes and curves are written.
// Unqualified, kSettings is this field table; WindBlock::kSettings is the element's name. The
// other tables share names with the header in the same way.
constexpr SField kSettings[] = {
    {"StrengthResponse", SCALAR, NONE, offsetof(SRecord, m_fStrengthResponse), MODEL},
    {"DirectionResponse", SCALAR, NONE, offsetof(SRecord, m_fDirectionResponse), MODEL},
    {"AnchorOffset", SCALAR, NONE, offsetof(SRecord, m_fAnchorOffset), MODEL},
    {"AnchorDistanceScale", SCALAR, NONE, offsetof(SRecord, m_fAnchorDistanceScale), MODEL},
};

// The curves in file order (kOscillationFileOrder).
constexpr SField OscillationField(int nFilePosition)
{
    // Name and offset both come from the same record index, so they cannot drift apart. File
    // position 3 gives OSCILLATION_FROND_RIPPLE, index 9: the name "FrondRipple" and an offset 9 *
    // 40 = 360 bytes into the oscillation array.
    return {kOscillationNames[WindBlock::kOscillationFileOrder[nFilePosition]], CURVE, NONE,
            offsetof(SRecord, m_aafOscillation) + kCurve * WindBlock::kOscillationFileOrder[nFilePosition], MODEL};
}

constexpr SField kOscillation[] = {OscillationField(0), OscillationField(1), OscillationField(2), OscillationField(3),
                                   OscillationField(4), OscillationField(5), OscillationField(6), OscillationField(7),
                                   OscillationField(8), OscillationField(9)};
// A curve added to EOscillation stops the build here until the list above gets another position.
static_assert(sizeof(kOscillation) / sizeof(SField) == WindBlock::OSCILLATION_COUNT, "every curve once");

// Only the height and the distances are lengths. With a size scale of 2, a height of 5 is written
// to the raw tree file as 10, while the exponent and the adherence stay as they are.
constexpr SField kGlobal[] = {
    {"Height", SCALAR, LENGTH, offsetof(SRecord, m_fGlobalHeight), MODEL},
    {"HeightExponent", SCALAR, NONE, offsetof(SRecord, m_fGlobalHeightExponent), MODEL},
    {"Distance", CURVE, LENGTH, offsetof(SRecord, m_afGlobalDistance), MODEL},
    {"DirectionAdherence", CURVE, NONE, offsetof(SRecord, m_afGlobalDirectionAdherence), MODEL},
};

// The four RAW rows are skipped when the model file is written. RollingRipple is a rate per
// length, so it is divided: 6 at a size scale of 2 becomes 3. The anchor is one array of three
// floats stored as three attributes, hence the added float sizes.
constexpr SField kBranch[] = {
    {"RollingMaxScale", SCALAR, NONE, offsetof(SRecord, m_fBranchRollingMaxScale), RAW},
    {"RollingMinScale", SCALAR, NONE, offsetof(SRecord, m_fBranchRollingMinScale), RAW},
    {"RollingSpeed", SCALAR, NONE, offsetof(SRecord, m_fBranchRollingSpeed), RAW},
    {"RollingRipple", SCALAR, PER_LENGTH, offsetof(SRecord, m_fBranchRollingRipple), RAW},
    {"MaxLevel1Length", SCALAR, LENGTH, offsetof(SRecord, m_fBranchMaxLevel1Length), MODEL},
    {"WindAnchorX", SCALAR, LENGTH, offsetof(SRecord, m_afBranchWindAnchor), MODEL},
    {"WindAnchorY", SCALAR, LENGTH, offsetof(SRecord, m_afBranchWindAnchor) + kFloat, MODEL},
    {"WindAnchorZ", SCALAR, LENGTH, offsetof(SRecord, m_afBranchWindAnchor) + 2 * kFloat, MODEL},
};

// Offsets count from the start of an SBranchLevel, not of the record. The walks add the position
// of the level, so the same rows serve "Level0" and "Level1".
constexpr SField kBranchLevel[] = {
    {"Distance", CURVE, LENGTH, offsetof(SBranchLevel, m_afDistance), MODEL},
    {"DirectionAdherence", CURVE, NONE, offsetof(SBranchLevel, m_afDirectionAdherence), MODEL},
    {"Whip", CURVE, NONE, offsetof(SBranchLevel, m_afWhip), MODEL},
    {"Turbulence", SCALAR, NONE, offsetof(SBranchLevel, m_fTurbulence), MODEL},
    {"Twitch", SCALAR, NONE, offsetof(SBranchLevel, m_fTwitch), MODEL},
    {"TwitchFrequencyScale", SCALAR, NONE, offsetof(SBranchLevel, m_fTwitchFrequencyScale), MODEL},
};

// Offsets count from the start of an SLeafGroup. The roll rows are RAW, in step with the leaf roll
// options that IsOptionInModelFile leaves out.
constexpr SField kLeafGroup[] = {
    {"RippleDistance", CURVE, LENGTH, offsetof(SLeafGroup, m_afRippleDistance), MODEL},
    {"TumbleFlip", CURVE, NONE, offsetof(SLeafGroup, m_afTumbleFlip), MODEL},
    {"TumbleTwist", CURVE, NONE, offsetof(SLeafGroup, m_afTumbleTwist), MODEL},
    {"TumbleDirectionAdherence", CURVE, NONE, offsetof(SLeafGroup, m_afTumbleDirectionAdherence), MODEL},
    {"TwitchThrow", CURVE, LENGTH, offsetof(SLeafGroup, m_afTwitchThrow), MODEL},
    {"TwitchSharpness", SCALAR, NONE, offsetof(SLeafGroup, m_fTwitchSharpness), MODEL},
    {"RollMaxScale", SCALAR, NONE, offsetof(SLeafGroup, m_fRollMaxScale), RAW},
    {"RollMinScale", SCALAR, NONE, offsetof(SLeafGroup, m_fRollMinScale), RAW},
    {"RollSpeed", SCALAR, NONE, offsetof(SLeafGroup, m_fRollSpeed), RAW},
    {"RollSeparation", SCALAR, PER_LENGTH, offsetof(SLeafGroup, m_fRollSeparation), RAW},
    {"LeewardScalar", SCALAR, NONE, offsetof(SLeafGroup, m_fLeewardScalar), MODEL},
};

// RippleDistance is the one length here; the tile and lighting values are written unscaled to both
// files.
constexpr SField kFrond[] = {
    {"RippleDistance", CURVE, LENGTH, offsetof(SRecord, m_afFrondRippleDistance), MODEL},
    {"RippleTile", SCALAR, NONE, offsetof(SRecord, m_fFrondRippleTile), MODEL},
    {"RippleLightingScalar", SCALAR, NONE, offsetof(SRecord, m_fFrondRippleLightingScalar), MODEL},
};

// Row order and record order differ: BranchRipple is the ninth row but the sixth rolling float in
// SRecord. The offset finds the value, so rows can follow the file without moving the record's
// members. Unlike the branch and leaf roll values, these go into the model file too.
constexpr SField kRolling[] = {
    {"NoiseSize", SCALAR, NONE, offsetof(SRecord, m_fRollingNoiseSize), MODEL},
    {"NoiseTwist", SCALAR, NONE, offsetof(SRecord, m_fRollingNoiseTwist), MODEL},
    {"NoiseTurbulence", SCALAR, NONE, offsetof(SRecord, m_fRollingNoiseTurbulence), MODEL},
    {"NoisePeriod", SCALAR, NONE, offsetof(SRecord, m_fRollingNoisePeriod), MODEL},
    {"NoiseSpeed", SCALAR, NONE, offsetof(SRecord, m_fRollingNoiseSpeed), MODEL},
    {"BranchFieldMin", SCALAR, NONE, offsetof(SRecord, m_fRollingBranchFieldMin), MODEL},
    {"BranchLightingAdjust", SCALAR, NONE, offsetof(SRecord, m_fRollingBranchLightingAdjust), MODEL},
    {"BranchVerticalOffset", SCALAR, NONE, offsetof(SRecord, m_fRollingBranchVerticalOffset), MODEL},
    {"BranchRipple", SCALAR, NONE, offsetof(SRecord, m_fRollingBranchRipple), MODEL},
    {"LeafRippleMin", SCALAR, NONE, offsetof(SRecord, m_fRollingLeafRippleMin), MODEL},
    {"LeafTumbleMin", SCALAR, NONE, offsetof(SRecord, m_fRollingLeafTumbleMin), MODEL},
};

// No gust value depends on the tree's size, so both files receive the same numbers.
constexpr SField kGusting[] = {
    {"Frequency", SCALAR, NONE, offsetof(SRecord, m_fGustFrequency), MODEL},
    {"StrengthMin", SCALAR, NONE, offsetof(SRecord, m_fGustStrengthMin), MODEL},
    {"StrengthMax", SCALAR, NONE, offsetof(SRecord, m_fGustStrengthMax), MODEL},
    {"DurationMin", SCALAR, NONE, offsetof(SRecord, m_fGustDurationMin), MODEL},
    {"DurationMax", SCALAR, NONE, offsetof(SRecord, m_fGustDurationMax), MODEL},
    {"RiseScalar", SCALAR, NONE, offsetof(SRecord, m_fGustRiseScalar), MODEL},
    {"FallScalar", SCALAR, NONE, offsetof(SRecord, m_fGustFallScalar), MODEL},
};

// The direction's three components lie next to each other in the record and become separate
// attributes; they are not scaled.
constexpr SField kModeler[] = {
    {"Strength", SCALAR, NONE, offsetof(SRecord, m_fModelerStrength), MODEL},
    {"DirX", SCALAR, NONE, offsetof(SRecord, m_afModelerDirection), MODEL},
    {"DirY", SCALAR, NONE, offsetof(SRecord, m_afModelerDirection) + kFloat, MODEL},
    {"DirZ", SCALAR, NONE, offsetof(SRecord, m_afModelerDirection) + 2 * kFloat, MODEL},
};

// Takes the row count from the array's type at compile time, so adding a row needs no second edit.
// A plain pointer does not compile here.
template <size_t N>
constexpr int Count(const SField (&)[N])
{
    return static_cast<int>(N);
}

// The members not listed keep their defaults: a null part prefix and zero parts, so the walks'
// loop over numbered children does not run.
constexpr WindBlock::SElement kSettingsElement = {WindBlock::kSettings, kSettings, Count(kSettings)};
constexpr WindBlock::SElement kOscillationElement = {WindBlock::kOscillation, kOscillation, Count(kOscillation)};
constexpr WindBlock::SElement kGlobalElement = {WindBlock::kGlobal, kGlobal, Count(kGlobal)};
// Part n starts at the offset of m_asBranchLevels plus n times the part size. A level holds 33
// floats, so "Level1" starts 132 bytes after "Level0".
constexpr WindBlock::SElement kBranchElement = {
    WindBlock::kBranch,         kBranch, Count(kBranch), WindBlock::kBranchLevelPrefix, kBranchLevel, Count(kBranchLevel),
    WindBlock::kBranchLevelCount, offsetof(SRecord, m_asBranchLevels), sizeof(SBranchLevel)};
// "Leaf" has no values of its own, only its groups. The null table is never read because its count
// is 0.
constexpr WindBlock::SElement kLeafElement = {
    WindBlock::kLeaf,          nullptr, 0, WindBlock::kLeafGroupPrefix, kLeafGroup, Count(kLeafGroup),
    WindBlock::kLeafGroupCount, offsetof(SRecord, m_asLeafGroups), sizeof(SLeafGroup)};
constexpr WindBlock::SElement kFrondElement = {WindBlock::kFrond, kFrond, Count(kFrond)};
constexpr WindBlock::SElement kRollingElement = {WindBlock::kRolling, kRolling, Count(kRolling)};
constexpr WindBlock::SElement kGustingElement = {WindBlock::kGusting, kGusting, Count(kGusting)};
constexpr WindBlock::SElement kModelerElement = {WindBlock::kModeler, kModeler, Count(kModeler)};

// The Modeler writes its gusts before the rolling wind.
const WindBlock::SElement* const kModelFileOrder[WindBlock::kElementCount] = {
    &kSettingsElement, &kOscillationElement, &kGlobalElement,  &kBranchElement, &kLeafElement,
    &kFrondElement,    &kGustingElement,     &kRollingElement, &kModelerElement};
// Points to the same elements as the table above; only positions 6 and 7 are swapped.
// ReadWindBlock asks for the elements in this order whichever file it reads. A new element needs a
// place in both tables and a higher kElementCount.
const WindBlock::SElement* const kRawTreeOrder[WindBlock::kElementCount] = {
    &kSettingsElement, &kOscillationElement, &kGlobalElement,  &kBranchElement, &kLeafElement,
    &kFrondElement,    &kRollingElement,     &kGustingElement, &kModelerElement};
} // namespace

const WindBlock::SElement& WindBlock::ElementAt(EFile eFile, int nIndex)
{
    const WindBlock::SElement* const* ppOrder = eFile == EFile::MODEL_FILE ? kModelFileOrder : kRawTreeOrder;
    // An index out of range gives the first element, "Settings", so the reference is valid for any
    // number.
    return *ppOrder[nIndex >= 0 && nIndex < kElementCount ? nIndex : 0];
}

// WriteWindBlock asks this only for the model file, which thus gets 28 of the 32 options.
// ReadWindBlock asks its cursor for all 32 regardless.
bool WindBlock::IsOptionInModelFile(int nOption)
{
    // The Modeler has no branch or leaf rolling options.
    return nOption >= 0 && nOption < kOptionCount && nOption != OPTION_BRANCH_ROLLING1 &&
           nOption != OPTION_BRANCH_ROLLING2 && nOption != OPTION_LEAF_ROLL1 && nOption != OPTION_LEAF_ROLL2;
}

// Check for -1 before using the result as an index into m_abOptions. As an example, shader option
// 18 gives 21, OPTION_LEAF_OCCLUSION1, because three rolling options come before it in the block.
int WindBlock::ShaderOptionBlockIndex(int nShaderOption)
{
    return nShaderOption >= 0 && nShaderOption < kShaderOptionCount ? kShaderOptions[nShaderOption] : -1;
}

// SRecord::EffectOptionName forwards here, so both give the same text, a literal that lives as
// long as the program.
const char* WindBlock::OptionName(int nOption)
{
    return nOption >= 0 && nOption < kOptionCount ? kOptionNames[nOption] : "";
}

// nCurve is a record index, not a file position: 3 gives "LeafRipple1", although the fourth curve
// in the file is "FrondRipple".
const char* WindBlock::OscillationName(int nCurve)
{
    return nCurve >= 0 && nCurve < OSCILLATION_COUNT ? kOscillationNames[nCurve] : "";
}
