// The leaf part of the wind presets: the wizard's classification of the leaf
// generators puts each into wind group 1 or 2, the leaves' average size is
// measured, and leaf groups 1 and 2 get one of four leaf presets.

#include "wind/CFan.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelBox.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"
#include "node/NodeGeneratorRules.h"
#include "node/WindModel.h"
#include "wind/GeneratorWindWeight.h"
#include "wind/WindCurveShape.h"
#include "wind/WindWizardAnswers.h"

#include <algorithm>
#include <cmath>

namespace
{
using Shape = WindCurveShape;
using Choice = WindCurveChoice;

Choice Named(Shape eShape)
{
    return Choice::Shape(eShape);
}

// The largest extent of a valid box, added to the sum of a drawn leaf.
void MeasureLeaves(const CGenerator& generator, float& fSum, int& nCount)
{
    // Sum and count are added to, not reset, so calls for several generators build one average
    // over their leaves.
    for (const CNode* pNode : generator.GetNodes())
    {
        // Hidden, culled and uncomputed leaves are no part of the tree's look.
        if (pNode == nullptr || !pNode->IsDrawable(true) || pNode->IsCulled())
            continue;
        // The count is raised before the box check, so a drawn leaf with an invalid box enters the
        // average with size 0.
        ++nCount;
        const ZelBox& box = pNode->GetBounds();
        if (!box.IsValid())
            continue;
        const ZelVector3 vSize = box.m_vMax - box.m_vMin;
        // The longest side stands for the leaf whatever its orientation: a box of 1 x 4 x 2 adds
        // 4.
        fSum += std::max({std::fabs(vSize.x), std::fabs(vSize.y), std::fabs(vSize.z)});
    }
}

// Leaf group 1 factors by the leaf description: ripple distance, ripple
// frequency, tumble angles, tumble frequency.
struct LeafFactors
{
    // These are multipliers on the base values in the two preset methods, so 1 keeps the base. The
    // tumble angle factor scales both flip and twist.
    float m_fRippleDistance, m_fRippleFrequency, m_fTumbleAngles, m_fTumbleFrequency;
};

// Descriptions 1, 3 and 4 share one row here, while IndividualFactors gives 3 and 4 the neutral
// row. A description without a case scales nothing.
LeafFactors CardFactors(int t)
{
    switch (t)
    {
    case 0:
        return {0.5f, 0.75f, 1.0f, 1.0f};
    case 1:
    case 3:
    case 4:
        return {1.0f, 0.55f, 1.5f, 0.75f};
    case 2:
        return {0.25f, 0.75f, 0.65f, 0.75f};
    default:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

LeafFactors IndividualFactors(int t)
{
    switch (t)
    {
    case 0:
        return {0.33f, 1.0f, 1.0f, 1.0f};
    case 1:
        return {0.5f, 0.5f, 1.0f, 0.5f};
    case 2:
        return {0.25f, 0.75f, 0.65f, 0.75f};
    default:
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

} // namespace

// The values of one leaf group 1 preset, in the order they are set.
struct CFan::LeafGroupValues
{
    // The presets fill this record by position. Reordering fields, or inserting one, shifts values
    // between neighbours of the same type without a compile error.
    float m_fRippleDistance;
    Choice m_rippleDistanceShape;
    float m_fRippleFrequency;
    Choice m_rippleFrequencyShape;
    float m_fFlip;
    Choice m_flipShape;
    float m_fTwist;
    Choice m_twistShape;
    float m_fTumbleFrequency;
    Choice m_tumbleFrequencyShape;
    float m_fDirectionAdherence;
    Choice m_directionAdherenceShape;
    float m_fThrow;
    Choice m_throwShape;
    float m_fTwitchFrequency;
    Choice m_twitchFrequencyShape;
    float m_fSharpness;
};

// The order matters: ApplyLeafPresets pairs entry i of this list with role i of the answers. A
// changed filter or order would give generators the wrong roles. Without a model the list is
// empty.
std::vector<CGenerator*> CFan::GetLeafGenerators() const
{
    std::vector<CGenerator*> leafGenerators;
    if (m_pModel == nullptr)
        return leafGenerators;
    for (CGenerator* pGenerator : m_pModel->GetGenerators())
    {
        const CNode* pTemplate = pGenerator->GetTemplate();
        if (pTemplate != nullptr && pTemplate->GetGeneratorRules().HasWindShape(pGenerator->GetDerivedProperties()))
            leafGenerators.push_back(pGenerator);
    }
    return leafGenerators;
}

// One pass over the generators assigns groups and weights and gathers the leaf size and the fruit
// and flower flags. The two leaf groups are set afterwards because they depend on those totals.
void CFan::ApplyLeafPresets(const WindWizardAnswers& answers, int nFavor)
{
    const bool bIndividual = answers.m_bIndividualLeaves;
    const std::vector<CGenerator*> leafGenerators = GetLeafGenerators();
    float fSum = 0.0f;
    int nCount = 0;
    bool bFruit = false;
    bool bFlowers = false;
    // The shorter list sets the limit, so a generator without a role keeps its settings and a
    // surplus role is ignored.
    const size_t nRows = std::min(leafGenerators.size(), answers.m_vLeafRoles.size());
    for (size_t i = 0; i < nRows; ++i)
    {
        CGenerator& generator = *leafGenerators[i];
        const int k = answers.m_vLeafRoles[i];
        // A role out of range skips the whole row: no group, no measuring and no change notice.
        if (k < 0 || k >= WindWizardAnswers::kLeafRoleCount)
            continue;
        // The comparison relies on the order of the role constants: kFruit and every role after it
        // pass true. A role added to the list changes group with its position.
        generator.ApplyWindWizardChoice(k >= WindWizardAnswers::kFruit, bIndividual);
        CSplineProperty* pWeight = GeneratorWindWeight(generator);
        // Fruit, flowers and stationary parts are not measured, so the average describes the
        // leaves alone, although group 2 uses it too.
        if (k == WindWizardAnswers::kLeaves)
        {
            MeasureLeaves(generator, fSum, nCount);
            if (answers.m_nPlantKind == WindWizardAnswers::kGrass && pWeight != nullptr)
                pWeight->EnableProfileSpline()->SetPreset(5);
        }
        bFruit = bFruit || k == WindWizardAnswers::kFruit;
        bFlowers = bFlowers || k == WindWizardAnswers::kFlowers;
        // Weight 0 takes a stationary generator out of the motion. The test avoids setting a value
        // that is already 0.
        if (k == WindWizardAnswers::kStationary && pWeight != nullptr && pWeight->GetCurveValue() != 0.0f)
            pWeight->SetCurveValue(0.0f);
        // The generator's nodes take the new group and weights at the next compute.
        if (pWeight != nullptr)
            pWeight->Changed();
    }
    // Leaves of size 4 and 6 give 5. With no leaf counted the size is 0, which makes the ripple
    // distances 0 and leaves the other preset values unaffected.
    const float fSize = nCount > 0 ? fSum / static_cast<float>(nCount) : 0.0f;

    const int nQuality = 3;
    // Grass is tested first, so it gets its own preset even when the answers ask for individual
    // leaves.
    if (answers.m_nPlantKind == WindWizardAnswers::kGrass)
        ApplyGrassLeafPreset(fSize, nQuality);
    else if (bIndividual)
        ApplyIndividualLeafPreset(fSize, answers.m_nLeafDescription, nFavor);
    else
        ApplyLeafCardPreset(fSize, answers.m_nLeafDescription, nFavor);
    // Flowers count here when no generator is fruit. A tree with both gets the group 2 values
    // without ripple.
    ApplyLeafGroup2Preset(answers.m_nPlantKind == WindWizardAnswers::kPalm, bFlowers && !bFruit,
                          answers.m_nPlantKind == WindWizardAnswers::kFern, fSize, nQuality);
}

// The three group 1 presets share this sequence, so a switch they have in common is set here and
// not passed in. Ripple style 1, tumble and twitch go on, occlusion goes off.
void CFan::ApplyLeafGroup1(const LeafGroupValues& values)
{
    SetIntOf(FanLeafProperty(1, kLeafRippleStyle), 1);
    SetCurvePreset(FanLeafProperty(1, kLeafRippleDistance), values.m_fRippleDistance, values.m_rippleDistanceShape);
    SetCurvePreset(FanLeafProperty(1, kLeafRippleFrequency), values.m_fRippleFrequency, values.m_rippleFrequencyShape);
    SetBoolOf(FanLeafProperty(1, kLeafTumbleEnabled), true);
    SetCurvePreset(FanLeafProperty(1, kLeafTumbleFlip), values.m_fFlip, values.m_flipShape);
    SetCurvePreset(FanLeafProperty(1, kLeafTumbleTwist), values.m_fTwist, values.m_twistShape);
    SetCurvePreset(FanLeafProperty(1, kLeafTumbleFrequency), values.m_fTumbleFrequency, values.m_tumbleFrequencyShape);
    SetCurvePreset(FanLeafProperty(1, kLeafTumbleDirectionAdherence), values.m_fDirectionAdherence,
                   values.m_directionAdherenceShape);
    SetBoolOf(FanLeafProperty(1, kLeafTwitchEnabled), true);
    SetCurvePreset(FanLeafProperty(1, kLeafTwitchThrow), values.m_fThrow, values.m_throwShape);
    SetCurvePreset(FanLeafProperty(1, kLeafTwitchFrequency), values.m_fTwitchFrequency, values.m_twitchFrequencyShape);
    SetFloatOf(FanLeafProperty(1, kLeafTwitchSharpness), values.m_fSharpness);
    SetBoolOf(FanLeafProperty(1, kLeafOcclusionEnabled), false);
}

void CFan::ApplyGrassLeafPreset(float fSize, int nQuality)
{
    const bool bQuality = nQuality == 3;
    const Choice tumble = Named(Shape::kGrassTumble);
    const Choice preset5 = Choice::Preset(5);
    // The ripple distance grows with the leaf: at quality 3 a size of 2 gives 2 * 0.015 = 0.03.
    ApplyLeafGroup1({fSize * (bQuality ? 0.015f : 0.15f), Named(Shape::kT), bQuality ? 12.0f : 3.0f,
                     Named(Shape::kGrassRippleFrequency), 2.5f, tumble, 5.0f, tumble, 10.0f, preset5, 0.35f, preset5,
                     20.0f, Named(Shape::kT), 6.0f, preset5, 0.1f});
}

void CFan::ApplyLeafCardPreset(float fSize, int nLeafDescription, int nFavor)
{
    LeafFactors f = CardFactors(nLeafDescription);
    // Any favour other than quality makes the ripple wider and slower. Description 0 with size 2
    // then gives a distance of 2 * 0.15 * 0.5 * 1.5 = 0.225 and a frequency of 5 * 0.75 * 0.85 =
    // 3.1875.
    if (nFavor != WindWizardAnswers::kFavorQuality)
    {
        f.m_fRippleDistance *= 1.5f;
        f.m_fRippleFrequency *= 0.85f;
    }
    // Shape C goes to the distance, angle and throw curves, D to the frequencies, and E to the
    // direction adherence.
    const Choice c = Named(Shape::kC);
    const Choice d = Named(Shape::kD);
    ApplyLeafGroup1({fSize * 0.15f * f.m_fRippleDistance, c, 5.0f * f.m_fRippleFrequency, d, 12.0f * f.m_fTumbleAngles,
                     c, 6.0f * f.m_fTumbleAngles, c, 3.0f * f.m_fTumbleFrequency, d, 0.25f, Named(Shape::kE), 20.0f, c,
                     2.0f, d, 0.05f});
}

void CFan::ApplyIndividualLeafPreset(float fSize, int nLeafDescription, int nFavor)
{
    LeafFactors f = IndividualFactors(nLeafDescription);
    // The step is far larger than for cards because the base distance is small. Description 1 with
    // size 2 goes from 0.02 to 0.4, while its frequency drops from 10 to 2.5.
    if (nFavor != WindWizardAnswers::kFavorQuality)
    {
        f.m_fRippleDistance *= 20.0f;
        f.m_fRippleFrequency *= 0.25f;
    }
    const Choice c = Named(Shape::kC);
    const Choice d = Named(Shape::kD);
    ApplyLeafGroup1({fSize * 0.02f * f.m_fRippleDistance, c, 20.0f * f.m_fRippleFrequency, d, 20.0f * f.m_fTumbleAngles,
                     c, 20.0f * f.m_fTumbleAngles, c, 4.0f * f.m_fTumbleFrequency, d, 0.75f, Named(Shape::kE), 10.0f, c,
                     0.3f, d, 1.0f});
}

void CFan::ApplyLeafGroup2Preset(bool bPalm, bool bFlowersOnly, bool bFern, float fSize, int nQuality)
{
    const bool bQuality = nQuality == 3;
    // Ripple is for flowers without fruit. Otherwise both the style and the distance are 0, though
    // the frequency below is still set.
    SetIntOf(FanLeafProperty(2, kLeafRippleStyle), bFlowersOnly ? 1 : 0);
    // For flowers of size 2 at quality 3 this is 2 * 0.02 * 10 = 0.4.
    SetCurvePreset(FanLeafProperty(2, kLeafRippleDistance),
                   bFlowersOnly ? fSize * 0.02f * (bQuality ? 10.0f : 1.0f) : 0.0f, Named(Shape::kC));
    SetCurvePreset(FanLeafProperty(2, kLeafRippleFrequency), bQuality ? 6.0f : 2.0f, Named(Shape::kD));
    SetBoolOf(FanLeafProperty(2, kLeafTumbleEnabled), true);
    // Palm is tested before fern. Flip and twist become 1.5 for a palm, 0.5 for a fern and 10 for
    // the rest.
    const float h = bPalm ? 0.15f : (bFern ? 0.05f : 1.0f);
    // The plant kind outranks the flowers: a palm with flowers tumbles at 0.5, while another tree
    // with flowers and no fruit gets 2.
    const float l = (bPalm || bFern) ? 0.5f : (bFlowersOnly ? 2.0f : 1.0f);
    SetCurvePreset(FanLeafProperty(2, kLeafTumbleFlip), 10.0f * h, Named(Shape::kT));
    SetCurvePreset(FanLeafProperty(2, kLeafTumbleTwist), 10.0f * h, Named(Shape::kT));
    SetCurvePreset(FanLeafProperty(2, kLeafTumbleFrequency), l, Named(Shape::kGroup2TumbleFrequency));
    SetCurvePreset(FanLeafProperty(2, kLeafTumbleDirectionAdherence), 0.5f, Named(Shape::kGroup2DirectionAdherence));
    SetBoolOf(FanLeafProperty(2, kLeafTwitchEnabled), true);
    SetCurvePreset(FanLeafProperty(2, kLeafTwitchThrow), 5.0f, Named(Shape::kT));
    SetCurvePreset(FanLeafProperty(2, kLeafTwitchFrequency), 0.3f, Named(Shape::kGroup2TwitchFrequency));
    SetFloatOf(FanLeafProperty(2, kLeafTwitchSharpness), 1.0f);
    SetBoolOf(FanLeafProperty(2, kLeafOcclusionEnabled), false);
}
