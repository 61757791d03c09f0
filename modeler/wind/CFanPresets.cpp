// The wind wizard's seven model presets: fixed numbers per plant kind, some
// scaled by two measures of the computed tree (its height and its longest
// trunk), the quality style from the favour slider, then the leaf presets,
// the weather and the style's switches.

#include "wind/CFan.h"

#include "CSplineProperty.h"
#include "ZelBox.h"
#include "node/WindModel.h"
#include "nodes/start/StartNode.h"
#include "wind/WindCurveShape.h"
#include "wind/WindSimulationState.h"
#include "wind/WindWizardAnswers.h"

#include <algorithm>
#include <cmath>

namespace
{
using Shape = WindCurveShape;
using Choice = WindCurveChoice;

// The tree measure a distance is scaled by.
enum class Measure
{
    kNone,         // the factor alone
    kSqrtHeight,   // sqrt(H)
    kSpanA,        // sA
    kSpanB,        // sB
    kSpanC,        // sC
    kSpanAByRatio, // sA r
    kSpanCByMean,  // sC q
};

// Filled once by MeasureTree, so every scaled distance of a preset uses the same tree
// measurements.
struct TreeMeasures
{
    float m_fSqrtHeight = 0.0f;
    float m_fSpanA = 1.0f;
    float m_fSpanB = 1.0f;
    float m_fSpanC = 1.0f;
    float m_fRatio = 1.0f; // r = g / H
    float m_fMean = 1.0f;  // q = (r + 1) / 2

    // Resolves the measure a preset names into this tree's number. kNone falls to the default and
    // gives 1, which leaves the factor alone.
    float Of(Measure eMeasure) const
    {
        switch (eMeasure)
        {
        case Measure::kSqrtHeight:
            return m_fSqrtHeight;
        case Measure::kSpanA:
            return m_fSpanA;
        case Measure::kSpanB:
            return m_fSpanB;
        case Measure::kSpanC:
            return m_fSpanC;
        case Measure::kSpanAByRatio:
            return m_fSpanA * m_fRatio;
        case Measure::kSpanCByMean:
            return m_fSpanC * m_fMean;
        default:
            return 1.0f;
        }
    }
};

// H: the tree's height; g: its longest trunk.
TreeMeasures MeasureTree(float H, float g)
{
    // H must not be negative, since its root is taken directly; ApplyPlantKindPreset passes 0 or
    // more.
    TreeMeasures m;
    m.m_fSqrtHeight = std::sqrt(H);
    // A height of 0 gives ratio 1 and so mean 1, avoiding the division. With H = 32 and g = 16 the
    // ratio is 0.5 and the mean 0.75.
    m.m_fRatio = H != 0.0f ? g / H : 1.0f;
    m.m_fMean = (m.m_fRatio + 1.0f) * 0.5f;
    const float fRoot = std::sqrt(std::max(g, 0.0f));
    // Each span blends the trunk's root with its length, with weights that sum to 1, so a trunk of
    // 1 gives 1 in all three. For g = 16 the spans are A 7.6, B 5.2 and C 6.4; the larger the
    // linear weight, the faster the span grows.
    m.m_fSpanA = 0.7f * fRoot + 0.3f * g;
    m.m_fSpanB = 0.9f * fRoot + 0.1f * g;
    m.m_fSpanC = 0.8f * fRoot + 0.2f * g;
    return m;
}

// A value scaled by a measure of the tree.
struct Scaled
{
    float m_fFactor;
    Measure m_eMeasure;
};

// An optional switched curve: touched only when m_bSet.
struct Switched
{
    // False means the property keeps its present value, which is different from writing 0.
    bool m_bSet;
    float m_fValue;
};

// The builders below fill this by position, so a field added or moved here must be matched in
// TreeLevel and FrondPreset.
struct BranchLevelPreset
{
    // Written to the branch style property, where UpdateWindOptions turns 1, 2 or 3 into one of
    // three option bytes and 0 into none.
    int m_nStyle;
    Scaled m_distance;
    Choice m_distanceShape;
    float m_fFrequency;
    Choice m_frequencyShape;
    Switched m_whip;             // curve shape F
    Switched m_turbulence;       // value only
    float m_fDirectionAdherence; // curve shape E
    // Set in the order turbulence, direction adherence, whip.
    bool m_bWhipLast;
};

// The leaf description index 4 ("Long, narrow leaves") changes the fern's
// first-level direction adherence and its frond ripple.
struct ModelPreset
{
    float m_fStrengthResponse;
    float m_fDirectionResponse;
    // Only the palm and fern presets set the two anchor values.
    Switched m_anchorOffset;
    Switched m_anchorScale;
    bool m_bGlobalEnabled;
    float m_fHeightExponent;
    Scaled m_globalDistance;
    Choice m_globalDistanceShape;
    float m_fGlobalFrequency;
    float m_fGlobalDirectionAdherence;
    BranchLevelPreset m_aLevels[2];
    // At most one of these two flags is set. Either one turns frond ripple on in
    // ApplyPlantKindValues; both false turns it off.
    bool m_bFern;
    bool m_bPalm;
    // "Presets:Style" at favour 0..3.
    int m_anStyles[4];
};

const Switched kUntouched{false, 0.0f};
// Indexed by favour, from fastest to best.
constexpr int kTreeStyles[4] = {CFan::kStyleFastest, CFan::kStyleFast, CFan::kStyleBetter, CFan::kStyleBest};

Choice Named(Shape eShape)
{
    return Choice::Shape(eShape);
}

// Levels 1 and 2 of the three tree kinds and the bush: only the numbers differ.
BranchLevelPreset TreeLevel(int nStyle, Scaled distance, float fFrequency, float fDirectionAdherence)
{
    // Whip and turbulence stay untouched, so their switches and values are not written for such a
    // level.
    return {nStyle,     distance,   Named(Shape::kA),    fFrequency, Named(Shape::kB),
            kUntouched, kUntouched, fDirectionAdherence, false};
}

ModelPreset TreePreset(float fStrengthResponse, float fDirectionResponse, float fHeightExponent, float fGlobalDistance,
                       float fGlobalFrequency, float fGlobalDirectionAdherence, BranchLevelPreset level1,
                       BranchLevelPreset level2)
{
    // The global distance grows with the root of the height: a factor of 0.45 on a tree of height
    // 16 gives 1.8. The initializer is positional, so it has to follow ModelPreset's field order.
    ModelPreset preset{fStrengthResponse,
                       fDirectionResponse,
                       kUntouched,
                       kUntouched,
                       true,
                       fHeightExponent,
                       {fGlobalDistance, Measure::kSqrtHeight},
                       Named(Shape::kA),
                       fGlobalFrequency,
                       fGlobalDirectionAdherence,
                       {level1, level2},
                       false,
                       false,
                       {kTreeStyles[0], kTreeStyles[1], kTreeStyles[2], kTreeStyles[3]}};
    return preset;
}

// Palm and fern: frond-style first level, directional second level with
// turbulence and whip, and frond ripple.
ModelPreset FrondPreset(bool bPalm, float fStrengthResponse, float fAnchorOffset, float fGlobalDistance,
                        float fLevel1Frequency, float fLevel1DirectionAdherence)
{
    // Style 3 with whip 0.3 and turbulence 0.7; the final false has the whip written before the
    // turbulence.
    const BranchLevelPreset level1{3,
                                   {0.75f, Measure::kSpanC},
                                   Named(Shape::kP1),
                                   fLevel1Frequency,
                                   Named(Shape::kP2),
                                   {true, 0.3f},
                                   {true, 0.7f},
                                   fLevel1DirectionAdherence,
                                   false};
    // Style 2 with a sixth of the first level's distance factor; here the whip is written after
    // the direction adherence.
    const BranchLevelPreset level2{
        2,   {0.125f, Measure::kSpanC}, Named(Shape::kP3), 5.0f, Named(Shape::kP4), {true, 0.4f}, {true, 0.3f}, 0.2f,
        true};
    // The two kinds share everything not passed in except the flags and the style at favour 2,
    // where the palm already gets kStylePalm and the fern gets it only at favour 3.
    ModelPreset preset{
        fStrengthResponse,
        6.0f,
        {true, fAnchorOffset},
        {true, 1.15f},
        true,
        1.5f,
        {fGlobalDistance, Measure::kSqrtHeight},
        Choice::Preset(5),
        1.25f,
        0.1f,
        {level1, level2},
        !bPalm,
        bPalm,
        {CFan::kStyleFastest, CFan::kStyleFast, bPalm ? CFan::kStylePalm : CFan::kStyleBetter, CFan::kStylePalm}};
    return preset;
}

// Returns a fresh preset by value, so a case may adjust its copy without affecting others. The
// default case also takes unknown numbers, which is why callers check IsKnownKind first.
ModelPreset PresetOf(int nKind)
{
    switch (nKind)
    {
    case WindWizardAnswers::kTallPine:
        return TreePreset(6, 6, 1.75f, 0.45f, 0.6f, 0.075f, TreeLevel(1, {0.55f, Measure::kSpanB}, 1.75f, 0.1f),
                          TreeLevel(1, {0.25f, Measure::kSpanB}, 2.25f, 0.0f));
    case WindWizardAnswers::kOrnamental:
        // The ratio of trunk to height also counts here: with H = 32 and g = 16 the first level's
        // distance is 1.25 * 6.4 * 0.75 = 6.
        return TreePreset(8, 6, 1.25f, 0.25f, 0.75f, 0.1f, TreeLevel(1, {1.25f, Measure::kSpanCByMean}, 1.75f, 0.1f),
                          TreeLevel(1, {0.75f, Measure::kSpanCByMean}, 2.35f, 0.0f));
    case WindWizardAnswers::kPalm:
        return FrondPreset(true, 10, -0.25f, 0.1f, 2.5f, 0.3f);
    case WindWizardAnswers::kBush: {
        // The bush is a tree preset except at favour 3, where its style is replaced.
        ModelPreset preset =
            TreePreset(6, 6, 2.0f, 0.25f, 0.75f, 0.2f, TreeLevel(1, {0.265f, Measure::kSpanA}, 1.5f, 0.1f),
                       TreeLevel(1, {0.25f, Measure::kSpanA}, 2.0f, 0.0f));
        preset.m_anStyles[3] = CFan::kStylePalm;
        return preset;
    }
    case WindWizardAnswers::kGrass: {
        // Grass starts from the tree layout and then rewrites what differs. Its second level has
        // style 0, so no branch style is switched on there.
        ModelPreset preset =
            TreePreset(4, 4, 1.65f, 0.0f, 0.0f, 0.15f, TreeLevel(2, {0.1f, Measure::kSpanC}, 7.0f, 0.45f),
                       TreeLevel(0, {0.25f, Measure::kSpanC}, 2.35f, 0.0f));
        // Global motion is off, and the distance is a plain 0 that does not depend on the tree's
        // height.
        preset.m_bGlobalEnabled = false;
        preset.m_globalDistance = {0.0f, Measure::kNone};
        // Only the first level gets its own shapes, whip and turbulence; the second keeps what
        // TreeLevel gave it.
        BranchLevelPreset& level1 = preset.m_aLevels[0];
        level1.m_distanceShape = Named(Shape::kG1);
        level1.m_frequencyShape = Choice::Preset(3);
        level1.m_whip = {true, 0.3f};
        level1.m_turbulence = {true, 0.7f};
        preset.m_anStyles[3] = CFan::kStylePalm;
        return preset;
    }
    case WindWizardAnswers::kFern:
        // The first level's direction adherence is 0.15 unless the leaves
        // are long and narrow (see ApplyModelPreset).
        return FrondPreset(false, 10, 0.5f, 0.06f, 3.0f, 0.15f);
    default:
        // The shade tree has no case of its own and lands here. With H = 32 and g = 16 its
        // first-level distance is 0.55 * 7.6 * 0.5 = 2.09.
        return TreePreset(14, 14, 1.5f, 0.25f, 0.75f, 0.2f, TreeLevel(1, {0.55f, Measure::kSpanAByRatio}, 1.5f, 0.1f),
                          TreeLevel(1, {0.25f, Measure::kSpanAByRatio}, 2.0f, 0.0f));
    }
}

bool IsKnownKind(int nKind)
{
    return nKind >= 0 && nKind < WindWizardAnswers::kPlantKindCount;
}
} // namespace

// Recomputes the tree, then rescales the wind to it. The order matters, because the scaling sets
// the longest trunk from the computed tree and the preset reads it afterwards.
void CFan::ComputeTreeForPreset()
{
    if (m_pModel == nullptr)
        return;
    // The root's children are marked dirty first so that the compute does not pass over them as up
    // to date.
    if (CStartNode* pRoot = m_pModel->GetRootNode())
        pRoot->MarkChildrenDirty();
    m_pModel->Compute();
    m_pModel->ScaleWindToTree();
}

// Runs a whole preset: weights, compute, measure, values, style, leaves, weather, style switches,
// compute. An unknown kind or a missing model returns false before anything is changed.
bool CFan::ApplyPlantKindPreset(const WindWizardAnswers& answers)
{
    if (!IsKnownKind(answers.m_nPlantKind))
        return false;
    if (m_pModel == nullptr)
        return false;

    // The weights go in before the compute so that the tree measured below already has them.
    if (answers.m_nWeightsAndLevels == WindWizardAnswers::kSetWeightsForMe)
        SetGeneratorWindWeights(answers);
    ComputeTreeForPreset();
    // H: the top of a valid model box above 0; g: the longest trunk as the
    // wind scaling has just set it (never 0).
    const ZelBox& box = m_pModel->GetBounds();
    // An invalid box counts as height 0, unlike the parameter record, which keeps its old height.
    // A height of 0 makes the global distance 0 and the ratio 1.
    const float fHeight = box.IsValid() && box.m_vMax.z > 0.0f ? box.m_vMax.z : 0.0f;
    ApplyPlantKindValues(answers, fHeight, m_pModel->GetWindState().m_fMaxLevel1Length);

    const ModelPreset preset = PresetOf(answers.m_nPlantKind);
    // Keeps a favour outside the slider's range from indexing past the styles; kFavorQuality must
    // stay within the four entries.
    const int nFavor = std::clamp(answers.m_nFavor, 0, WindWizardAnswers::kFavorQuality);
    SetIntOf(kFanStyle, preset.m_anStyles[nFavor]);
    ApplyLeafPresets(answers, nFavor);
    ApplyWindConditions(answers.m_nConditions);
    ApplyPresetStyle();
    // The second compute rebuilds the tree with the values just written. The preset is not
    // measured again, so its distances rest on the first compute.
    ComputeTreeForPreset();
    return true;
}

// Writes the numbers that depend on the plant kind. The measurements come in as arguments, so this
// needs no model, and it checks the kind itself because it can be called without
// ApplyPlantKindPreset.
void CFan::ApplyPlantKindValues(const WindWizardAnswers& answers, float fHeight, float fLongestTrunk)
{
    if (!IsKnownKind(answers.m_nPlantKind))
        return;
    const ModelPreset preset = PresetOf(answers.m_nPlantKind);
    const TreeMeasures measures = MeasureTree(fHeight, fLongestTrunk);
    const bool bLongLeaves = answers.m_nLeafDescription == WindWizardAnswers::kLongNarrowLeaves;

    SetFloatOf(kFanStrengthResponse, preset.m_fStrengthResponse);
    SetFloatOf(kFanDirectionResponse, preset.m_fDirectionResponse);
    // The master scalars return to 1, so the preset's numbers reach BuildWindParameters unscaled.
    SetFloatOf(kFanScalarDistance, 1.0f);
    SetFloatOf(kFanScalarFrequency, 1.0f);
    SetFloatOf(kFanScalarDirectionAdherence, 1.0f);
    // Kinds without anchor values leave both properties as they are.
    if (preset.m_anchorOffset.m_bSet)
        SetFloatOf(kFanAnchorOffset, preset.m_anchorOffset.m_fValue);
    if (preset.m_anchorScale.m_bSet)
        SetFloatOf(kFanAnchorDistanceScale, preset.m_anchorScale.m_fValue);
    SetBoolOf(kFanGlobalEnabled, preset.m_bGlobalEnabled);
    SetBoolOf(kFanGlobalPreserveShape, true);
    SetFloatOf(kFanGlobalHeightExponent, preset.m_fHeightExponent);
    // Factor times measure: a tall pine of height 25 gets 0.45 * 5 = 2.25.
    SetCurvePreset(kFanGlobalDistance,
                   preset.m_globalDistance.m_fFactor * measures.Of(preset.m_globalDistance.m_eMeasure),
                   preset.m_globalDistanceShape);
    SetCurvePreset(kFanGlobalFrequency, preset.m_fGlobalFrequency, Named(Shape::kB));
    SetCurvePreset(kFanGlobalDirectionAdherence, preset.m_fGlobalDirectionAdherence, Named(Shape::kE));

    for (int nLevel = 1; nLevel <= 2; ++nLevel)
    {
        const BranchLevelPreset& level = preset.m_aLevels[nLevel - 1];
        float fDirectionAdherence = level.m_fDirectionAdherence;
        // Long, narrow leaves raise only the fern's first level, from 0.15 to 0.3; its second
        // level stays at 0.2.
        if (preset.m_bFern && nLevel == 1 && bLongLeaves)
            fDirectionAdherence = 0.3f;
        // Called from one of two places below, chosen by m_bWhipLast, so the whip is written at
        // most once per level.
        auto setWhip = [&]() {
            if (!level.m_whip.m_bSet)
                return;
            SetCurveSwitch(FanBranchProperty(nLevel, kBranchWhip), true);
            SetCurvePreset(FanBranchProperty(nLevel, kBranchWhip), level.m_whip.m_fValue, Named(Shape::kF));
        };
        SetIntOf(FanBranchProperty(nLevel, kBranchStyle), level.m_nStyle);
        // For a palm with a longest trunk of 16, the first level gets 0.75 * 6.4 = 4.8.
        SetCurvePreset(FanBranchProperty(nLevel, kBranchDistance),
                       level.m_distance.m_fFactor * measures.Of(level.m_distance.m_eMeasure), level.m_distanceShape);
        SetCurvePreset(FanBranchProperty(nLevel, kBranchFrequency), level.m_fFrequency, level.m_frequencyShape);
        if (!level.m_bWhipLast)
            setWhip();
        if (level.m_turbulence.m_bSet)
        {
            SetCurveSwitch(FanBranchProperty(nLevel, kBranchTurbulence), true);
            SetCurveValue(FanBranchProperty(nLevel, kBranchTurbulence), level.m_turbulence.m_fValue);
        }
        SetCurvePreset(FanBranchProperty(nLevel, kBranchDirectionAdherence), fDirectionAdherence, Named(Shape::kE));
        if (level.m_bWhipLast)
            setWhip();
        // Value 1 turns on the level's sixth option byte in UpdateWindOptions. This and the two
        // sway values are the same for every kind.
        SetIntOf(FanBranchProperty(nLevel, kBranchOscillationStyle), 1);
        SetFloatOf(FanBranchProperty(nLevel, kBranchSwayBias), 0.75f);
        SetFloatOf(FanBranchProperty(nLevel, kBranchSwayFreq), 0.3f);
    }

    const bool bFronds = preset.m_bPalm || preset.m_bFern;
    // Style 1 selects the one-sided ripple option and 0 neither. For kinds without fronds the
    // other ripple properties are left alone.
    SetIntOf(kFanFrondRippleStyle, bFronds ? 1 : 0);
    if (bFronds)
    {
        const float sC = measures.m_fSpanC;
        // With individual leaves, palm and fern get the same very small ripple: at a span of 6.4
        // the distance is 0.032.
        if (answers.m_bIndividualLeaves)
        {
            SetCurvePreset(kFanFrondRippleDistance, 0.005f * sC, Named(Shape::kR1));
            SetCurvePreset(kFanFrondRippleFrequency, 3.0f, Named(Shape::kR1));
            SetFloatOf(kFanFrondRippleTile, 1.0f);
        }
        else
        {
            // Palm, and fern with long narrow leaves: wide ripples; other ferns: fine ones.
            const bool bWide = preset.m_bPalm || bLongLeaves;
            // The palm is tested first, so the leaf description does not affect it. At a span of
            // 6.4 the distances are 0.16 for a palm, 0.32 for a fern with long leaves and 0.08 for
            // other ferns.
            const float fDistance = preset.m_bPalm ? 0.025f : (bLongLeaves ? 0.05f : 0.0125f);
            SetCurvePreset(kFanFrondRippleFrequency, bWide ? 2.0f : 3.0f, Named(Shape::kG));
            SetFloatOf(kFanFrondRippleTile, bWide ? 3.0f : 1.0f);
            SetCurvePreset(kFanFrondRippleDistance, fDistance * sC, Named(Shape::kB));
        }
        SetBoolOf(kFanFrondAdjustLighting, true);
        SetFloatOf(kFanFrondLightingScalar, 2.0f);
    }
}

namespace
{
// The answers with the plant kind a named preset stands for.
WindWizardAnswers WithPlantKind(WindWizardAnswers answers, int nPlantKind)
{
    // The answers arrive by value, so the caller's own copy keeps its plant kind.
    answers.m_nPlantKind = nPlantKind;
    return answers;
}
} // namespace

void CFan::ApplyShadeTreePreset(const WindWizardAnswers& answers)
{
    // The kind in the answers is overridden, while favour, leaf description and weather still
    // apply. The result is dropped, so without a model the call does nothing and reports nothing.
    ApplyPlantKindPreset(WithPlantKind(answers, WindWizardAnswers::kShadeTree));
}

void CFan::ApplyTallPinePreset(const WindWizardAnswers& answers)
{
    ApplyPlantKindPreset(WithPlantKind(answers, WindWizardAnswers::kTallPine));
}

void CFan::ApplyOrnamentalPreset(const WindWizardAnswers& answers)
{
    ApplyPlantKindPreset(WithPlantKind(answers, WindWizardAnswers::kOrnamental));
}

void CFan::ApplyPalmPreset(const WindWizardAnswers& answers)
{
    ApplyPlantKindPreset(WithPlantKind(answers, WindWizardAnswers::kPalm));
}

void CFan::ApplyBushPreset(const WindWizardAnswers& answers)
{
    ApplyPlantKindPreset(WithPlantKind(answers, WindWizardAnswers::kBush));
}

void CFan::ApplyGrassPreset(const WindWizardAnswers& answers)
{
    // The global distance is 0 for grass, so the tree's height does not affect its values; the
    // longest trunk still scales the branch distances.
    ApplyPlantKindPreset(WithPlantKind(answers, WindWizardAnswers::kGrass));
}

void CFan::ApplyFernPreset(const WindWizardAnswers& answers)
{
    // The leaf description matters here: it decides the first level's direction adherence and,
    // unless the leaves are individual, the frond ripple.
    ApplyPlantKindPreset(WithPlantKind(answers, WindWizardAnswers::kFern));
}
