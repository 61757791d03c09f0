// A spine generator's hooks on a real generator: the curve resets, the wind
// switch and group, the cap override and action properties, material sync,
// the rounding of the count properties by segment style (generator and node
// edits), and the length a node edit hands back.

#include "../../model/ModelTestFixture.h"
#include "node/NodeGeneratorRules.h"

#include "ZelBezierSpline.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The curve holds exactly the control points of the preset.
::testing::AssertionResult IsPreset(const ZelBezierSpline* pCurve, int nPreset)
{
    // A null curve fails with its own message instead of being dereferenced, so callers can pass a
    // getter's result unchecked.
    if (pCurve == nullptr)
        return ::testing::AssertionFailure() << "no curve";
    // The reference points come from SetPreset at run time, so no point values are written down
    // here and the check follows the presets if they change.
    ZelBezierSpline preset;
    preset.SetPreset(nPreset);
    const std::vector<ZelBezierControlPoint>& a = pCurve->GetControlPoints();
    const std::vector<ZelBezierControlPoint>& b = preset.GetControlPoints();
    // The sizes must match before the loop, which runs over a's size and uses the same index into
    // b.
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " points, preset " << nPreset << " has " << b.size();
    for (size_t i = 0; i < a.size(); ++i)
    {
        // The floats are compared exactly, without a tolerance: a curve set to the same preset
        // holds the same values, and a near match would mean that something else had shaped it.
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].tangentX != b[i].tangentX ||
            a[i].tangentY != b[i].tangentY || a[i].length != b[i].length)
            return ::testing::AssertionFailure() << "point " << i << " differs from preset " << nPreset;
    }
    return ::testing::AssertionSuccess();
}

// Gives each test its own "Branches" generator. The tests bring its properties to a known state,
// call a hook on the rules of the template node with the generator's property list, and read the
// same properties back.
class SpineGeneratorHooks : public ModelTest
{
protected:
    SpineGeneratorHooks() : m_pGenerator(MakeGenerator("Branches")) {}

    // A missing path is reported by name and null is still returned. It has to be EXPECT, because
    // a fatal ASSERT only compiles in a function returning void.
    ZelProperty* Prop(const char* pPath)
    {
        ZelProperty* pProperty = m_pGenerator->FindProperty(pPath);
        EXPECT_NE(pProperty, nullptr) << pPath;
        return pProperty;
    }
    // Null for an unknown path and also for a property that is not a curve. Scramble and
    // ExpectCurve check for this before using the result.
    CSplineProperty* Curve(const char* pPath) { return dynamic_cast<CSplineProperty*>(Prop(pPath)); }
    CNode& Template() { return *m_pGenerator->GetTemplate(); }
    const CNode::GeneratorProperties& Properties() { return m_pGenerator->GetDerivedProperties(); }

    // Every listed curve away from what a reset gives.
    void Scramble(const std::vector<const char*>& paths)
    {
        // The marks are chosen to be recognised afterwards: 0.375 and 0.125 are exact in binary,
        // and preset 9 is the one ExpectCurve takes to mean "untouched". Changing the 9 here means
        // changing it there as well.
        for (const char* pPath : paths)
        {
            CSplineProperty* pCurve = Curve(pPath);
            // Leaves only this helper, not the calling test; the curves after the failing one stay
            // unscrambled.
            ASSERT_NE(nullptr, pCurve) << pPath;
            pCurve->SetCurveValue(0.375f);
            pCurve->SetVariance(0.125f);
            pCurve->EnableParentSpline()->SetPreset(9);
            pCurve->EnableProfileSpline()->SetPreset(9);
            pCurve->Changed();
        }
    }

    CGenerator* m_pGenerator;
};

// One row of what a reset should do to a curve. "Left as it was" needs a marker that is no real
// expectation: 0 is a valid value and variance, so those use NaN, while 0 can serve for the
// presets. The "Segments:Length" row, for instance, expects value, variance and profile kept and
// the parent curve at preset 1.
struct CurveExpectation
{
    const char* pPath;
    float fValue;    // NaN: left as it was
    float fVariance; // NaN: left as it was
    int nParentPreset;  // 0: left as it was
    int nProfilePreset; // 0: left as it was
};

// fKeptValue and fKeptVariance: what the curve held before the reset.
void ExpectCurve(CSplineProperty* pCurve, const CurveExpectation& e, float fKeptValue, float fKeptVariance)
{
    ASSERT_NE(nullptr, pCurve) << e.pPath;
    // NaN is the one float that differs from itself, so the self-comparison picks the kept number
    // just for kKept. "Level of Detail:Optimization" expects value 0 but the variance read before
    // the reset.
    EXPECT_EQ(e.fValue == e.fValue ? e.fValue : fKeptValue, pCurve->GetCurveValue()) << e.pPath;
    EXPECT_EQ(e.fVariance == e.fVariance ? e.fVariance : fKeptVariance, pCurve->GetVariance()) << e.pPath;
    // A preset of 0 stands for the 9 that Scramble put there, so an untouched curve is checked
    // point by point too.
    EXPECT_TRUE(IsPreset(pCurve->GetParentCurve(), e.nParentPreset != 0 ? e.nParentPreset : 9)) << e.pPath;
    EXPECT_TRUE(IsPreset(pCurve->GetProfileCurve(), e.nProfilePreset != 0 ? e.nProfilePreset : 9)) << e.pPath;
}

const float kKept = std::numeric_limits<float>::quiet_NaN();

TEST_F(SpineGeneratorHooks, TheCurveResetSetsEachListedPart)
{
    // The last row is a control: "Spine:Length" is scrambled like the others and must come through
    // the reset unchanged.
    const CurveExpectation expected[] = {
        {"Bifurcation:Chance", 0.0f, 0.0f, 0, 0},
        {"Spine:Alignment", 0.0f, 0.0f, 0, 0},
        {"Displacement:Branch:Jaggedness", 0.0f, 0.0f, 0, 0},
        {"Level of Detail:Branch volume threshold", 1.0f, 0.0f, 0, 1},
        {"Level of Detail:Optimization", 0.0f, kKept, 0, 2},
        {"Segments:Optimization", 0.0f, 0.0f, 0, 0},
        {"Segments:Length", kKept, kKept, 1, 0},
        {"Segments:Radial", kKept, kKept, 0, 1},
        {"Texture Coordinates:Base:V tile", kKept, kKept, 0, 1},
        {"Spine:Length", kKept, kKept, 0, 0},
    };
    std::vector<const char*> paths;
    for (const CurveExpectation& e : expected)
        paths.push_back(e.pPath);
    Scramble(paths);
    // Both styles start at 0 so that the 1 expected at the end can only come from the reset.
    Prop("Branch:Radius style")->SetInt(0);
    Prop("Branch:Welding:Style")->SetInt(0);

    std::vector<std::pair<float, float>> kept;
    // Read after Scramble and before the reset; taken any later, the kept values would match
    // whatever the reset had written.
    for (const CurveExpectation& e : expected)
        kept.emplace_back(Curve(e.pPath)->GetCurveValue(), Curve(e.pPath)->GetVariance());
    Template().GetGeneratorRules().ResetGeneratorProperties(Properties());
    for (size_t i = 0; i < kept.size(); ++i)
        ExpectCurve(Curve(expected[i].pPath), expected[i], kept[i].first, kept[i].second);
    EXPECT_EQ(1, Prop("Branch:Radius style")->GetInt());
    EXPECT_EQ(1, Prop("Branch:Welding:Style")->GetInt());
}

TEST_F(SpineGeneratorHooks, TheWindResetSetsRotationRippleAndTheWeightsParentCurve)
{
    // "Wind:Offset" is the control that must stay as scrambled. "Wind:Weight" is checked
    // separately below, because its parent curve is expected to follow another property rather
    // than a fixed preset.
    const CurveExpectation expected[] = {
        {"Wind:Rotation", 0.0f, 1.0f, 1, 0},
        {"Wind:Fronds:Ripple scale", 1.0f, 0.0f, 0, 1},
        {"Wind:Offset", kKept, kKept, 0, 0},
    };
    Scramble({"Wind:Rotation", "Wind:Fronds:Ripple scale", "Wind:Offset", "Wind:Weight"});
    // Preset 6 is neither the scrambled 9 nor the 1 expected for the rotation's parent curve, so
    // finding it on the weight shows that it was taken from the length.
    Curve("Spine:Length")->EnableParentSpline()->SetPreset(6);
    std::vector<std::pair<float, float>> kept;
    for (const CurveExpectation& e : expected)
        kept.emplace_back(Curve(e.pPath)->GetCurveValue(), Curve(e.pPath)->GetVariance());
    Template().GetGeneratorRules().ResetGeneratorCurves(Properties());
    for (size_t i = 0; i < kept.size(); ++i)
        ExpectCurve(Curve(expected[i].pPath), expected[i], kept[i].first, kept[i].second);
    EXPECT_EQ(1.0f, Curve("Wind:Weight")->GetCurveValue());
    EXPECT_EQ(0.0f, Curve("Wind:Weight")->GetVariance());
    EXPECT_TRUE(IsPreset(Curve("Wind:Weight")->GetParentCurve(), 6)) << "a copy of the length's parent curve";
}

TEST_F(SpineGeneratorHooks, AnIndividualWindChoiceFlattensTheWeightInGroupZero)
{
    // Starts the profile away from preset 1, so the check below cannot pass on a curve the hook
    // left alone.
    Curve("Wind:Weight")->EnableProfileSpline()->SetPreset(9);
    Template().GetGeneratorRules().NotifyGeneratorUpdate(0, true, Properties());
    EXPECT_EQ(0, Prop("Wind:Group")->GetInt());
    EXPECT_TRUE(IsPreset(Curve("Wind:Weight")->GetProfileCurve(), 1));
}

TEST_F(SpineGeneratorHooks, TheLightmapScaleResetAndTheWindSwitch)
{
    Scramble({"Lightmap:Scale"});
    // Only the variance has to be remembered. The row names a value of 1, so the 0.0f passed as
    // kept value below is not used.
    const float fVariance = Curve("Lightmap:Scale")->GetVariance();
    Template().GetGeneratorRules().ResetGeneratorCurve(Properties());
    ExpectCurve(Curve("Lightmap:Scale"), {"Lightmap:Scale", 1.0f, kKept, 1, 8}, 0.0f, fVariance);

    // On, off and on again shows that the hook reads the property at each call and does not hold
    // on to its first answer.
    for (bool bOn : {true, false, true})
    {
        Prop("Wind:Apply")->SetBool(bOn);
        EXPECT_EQ(bOn, Template().GetGeneratorRules().GetGeneratorToggle(Properties()));
    }
    EXPECT_FALSE(Template().GetGeneratorRules().GetGeneratorToggle({})) << "no properties";
}

TEST_F(SpineGeneratorHooks, CapOverrideAndActionProperties)
{
    // The hook must pick out this one property: a material table, a plain curve and an action
    // property are refused, and null gives false.
    EXPECT_TRUE(Template().GetGeneratorRules().IsSpecialGeneratorProperty(Prop("Physics:Cap override"), Properties()));
    for (const char* pPath : {"Materials:Cap", "Spine:Length", "Wind:Edit global wind"})
        EXPECT_FALSE(Template().GetGeneratorRules().IsSpecialGeneratorProperty(Prop(pPath), Properties())) << pPath;
    EXPECT_FALSE(Template().GetGeneratorRules().IsSpecialGeneratorProperty(nullptr, Properties()));

    for (const char* pPath : {"Wind:Edit global wind", "Hand Drawn:Toggle hand drawn"})
    {
        EXPECT_TRUE(Template().GetGeneratorRules().IsGeneratorActionProperty(Prop(pPath), Properties())) << pPath;
        // The generator's own query must agree with the hook of its template node.
        EXPECT_TRUE(m_pGenerator->IsActionProperty(Prop(pPath))) << pPath;
    }
    for (const char* pPath : {"Wind:Apply", "Physics:Cap override", "Geometry Types:Frond"})
        EXPECT_FALSE(Template().GetGeneratorRules().IsGeneratorActionProperty(Prop(pPath), Properties())) << pPath;
    EXPECT_FALSE(Template().GetGeneratorRules().IsGeneratorActionProperty(nullptr, Properties()));
}

TEST_F(SpineGeneratorHooks, MaterialSyncNeedsSeveralBranchRowsAndSeveralFrondOrCapRows)
{
    // Works from whatever row count the previous case left: one loop shrinks the table, the other
    // grows it, and at most one of them runs. The ASSERT on AddRow also ends the growing loop,
    // which would otherwise never finish if no row could be added.
    auto setRows = [this](const char* pPath, int nRows) {
        auto* pTable = dynamic_cast<ZelMultiProperty*>(Prop(pPath));
        ASSERT_NE(nullptr, pTable) << pPath;
        while (pTable->GetRowCount() > nRows)
            pTable->RemoveRow();
        while (pTable->GetRowCount() < nRows)
            ASSERT_NE(nullptr, pTable->AddRow()) << pPath;
    };
    struct Case
    {
        bool bSync;
        int nBranch, nFrond, nCap;
        bool bFlag;
    };
    // The flag needs the sync switch, more than one branch row, and more than one row in the frond
    // or the cap table. So 2, 1, 1 fails for lack of a second frond or cap row, 1, 2, 2 for lack
    // of a second branch row, and 2, 2, 2 with the switch off fails as well.
    const Case cases[] = {
        {true, 2, 2, 1, true},  {true, 2, 1, 2, true},  {true, 2, 1, 1, false},
        {true, 1, 2, 2, false}, {false, 2, 2, 2, false}, {true, 3, 3, 3, true},
    };
    for (const Case& c : cases)
    {
        Prop("Materials:Sync index")->SetBool(c.bSync);
        setRows("Materials:Branch", c.nBranch);
        setRows("Materials:Frond", c.nFrond);
        setRows("Materials:Cap", c.nCap);
        EXPECT_EQ(c.bFlag, Template().GetGeneratorRules().ReusesFirstMaterialRow(Properties()))
            << c.bSync << " " << c.nBranch << " " << c.nFrond << " " << c.nCap;
    }
}

// --- rounding of the counts ----------------------------------------------------------------------

TEST_F(SpineGeneratorHooks, CountsAreRoundedFromOneInTheStylesThatCountThem)
{
    auto rounded = [this](const char* pPath) { return Curve(pPath)->HasFlagsB(CSplineProperty::kRounded); };
    // Returns the lower clamp and checks on the way that the upper one is open. Both start at -1,
    // which no check accepts, so a clamp that was not filled in shows up as a failure.
    auto minimum = [this](const char* pPath) {
        float fMin = -1.0f;
        float fMax = -1.0f;
        Curve(pPath)->GetValueClamp(fMin, fMax);
        EXPECT_EQ(FLT_MAX, fMax) << pPath;
        return fMin;
    };
    // Style 2 counts along the length and style 1 counts the other three; styles 0 and 3 count
    // none of them. With style 1, "Segments:Length" is unrounded from 0 while "Segments:Radial" is
    // rounded from 1. Running through the styles in order also shows that rounding is taken back
    // when the style moves on.
    for (int nStyle = 0; nStyle < 4; ++nStyle)
    {
        Prop("Segments:Style")->SetInt(nStyle);
        Template().GetGeneratorRules().OnGeneratorPropertyChanged(Properties());
        const std::string what = "style " + std::to_string(nStyle);
        EXPECT_EQ(nStyle == 2, rounded("Segments:Length")) << what;
        EXPECT_EQ(nStyle == 2 ? 1.0f : 0.0f, minimum("Segments:Length")) << what;
        for (const char* pPath : {"Segments:Radial", "Segments:Cap", "Segments:Frond shape"})
        {
            EXPECT_EQ(nStyle == 1, rounded(pPath)) << what << " " << pPath;
            EXPECT_EQ(nStyle == 1 ? 1.0f : 0.0f, minimum(pPath)) << what << " " << pPath;
        }
    }
    // The bone count follows its own style property, and its minimum stays 0 whether or not it is
    // rounded, unlike the segment counts, which start from 1 when rounded.
    for (int nBoneStyle : {0, 1})
    {
        Prop("Physics:Bone style")->SetInt(nBoneStyle);
        Template().GetGeneratorRules().OnGeneratorPropertyChanged(Properties());
        EXPECT_EQ(nBoneStyle != 1, rounded("Physics:Bones")) << "bone style " << nBoneStyle;
        EXPECT_EQ(0.0f, minimum("Physics:Bones"));
    }
}

TEST_F(SpineGeneratorHooks, NodeEditsFollowTheSegmentStyle)
{
    auto* pNode = dynamic_cast<CSpineNode*>(AddNodes(m_pGenerator, m_model.GetRootNode(), 1)[0]);
    ASSERT_NE(nullptr, pNode);
    // Without edits nothing is touched.
    pNode->SyncEditedProperties();
    // Must come before the loop: the lambda edit returns the record's edit property, and its type
    // is read there without a null check.
    pNode->Edits().CreateNodeEditProperties(pNode->GetPropertyTemplate());
    // Looks the property up again at each call, since a sync can change its type between integer
    // and real; a pointer kept from an earlier style might not be the current one.
    auto edit = [pNode](int nIndex) { return pNode->Records().GetPropertyRecord(nIndex)->GetEditProperty(); };
    auto rounded = [pNode](int nIndex) {
        const CSplineProperty* pCurve = pNode->Records().GetPropertyRecord(nIndex)->GetEditCurve();
        return pCurve != nullptr && pCurve->HasFlagsB(CSplineProperty::kRounded);
    };
    const int kPhysicsBones = 96;
    const int kSegmentsCap = 55;
    const int kSegmentsFrondShape = 72;
    for (int nStyle = 0; nStyle < 4; ++nStyle)
    {
        // The style is set on the node's own record, not on the generator, so the sync has to
        // follow the node's value.
        pNode->SetRecordValue(CSpineNode::kSegmentsStyle, ZelVariant::FromInt(nStyle), nullptr);
        // Other reactions may schedule a rebuild; an unselected node never asks for one at once.
        auto immediate = [this] {
            const auto refreshes = m_app.PropertyBarRefreshes();
            return std::count_if(refreshes.begin(), refreshes.end(), [](const auto& r) { return r.m_bNow; });
        };
        // The baseline is taken anew for each style just before the sync, so only an immediate
        // refresh caused by that sync can change the count.
        const auto nRefreshes = immediate();
        pNode->SyncEditedProperties();
        const std::string what = "style " + std::to_string(nStyle);
        // Node edits round the length in styles 2 and 3, where the generator test above expects it
        // in style 2 alone.
        EXPECT_EQ(nStyle >= 2, rounded(CSpineNode::kSegmentsLength)) << what;
        // Here the bones follow the segment style, not the bone style that decides it on the
        // generator.
        EXPECT_EQ(nStyle != 1, rounded(kPhysicsBones)) << what;
        EXPECT_EQ(nStyle == 1, rounded(CSpineNode::kSegmentsRadial)) << what;
        // For these two the style changes the type of the edit property itself: an integer in
        // style 1, a real number in the others.
        const uint32_t uiType = nStyle == 1 ? ZEL_TYPE_INTEGER : ZEL_TYPE_REAL;
        EXPECT_EQ(uiType, edit(kSegmentsCap)->GetType()) << what;
        EXPECT_EQ(uiType, edit(kSegmentsFrondShape)->GetType()) << what;
        EXPECT_EQ(nRefreshes, immediate()) << "an unselected node leaves the bar";
    }
}

// --- the length a node edit hands back ---------------------------------------------------------

TEST_F(SpineGeneratorHooks, AnEditedNodeHandsItsLengthToTheGenerator)
{
    // A second generator with a single node, because a shorter length is treated differently when
    // the node has no siblings.
    CGenerator* pSingle = MakeGenerator("Single");
    auto* pPair = dynamic_cast<CSpineNode*>(AddNodes(m_pGenerator, m_model.GetRootNode(), 2)[0]);
    auto* pAlone = dynamic_cast<CSpineNode*>(AddNodes(pSingle, m_model.GetRootNode(), 1)[0]);
    ASSERT_NE(nullptr, pPair);
    ASSERT_NE(nullptr, pAlone);
    struct Case
    {
        const char* pName;
        CSpineNode* pNode;
        CGenerator* pGenerator;
        float fNodeLength;
        float fValue;
    };
    // The generator starts at 20 in each case. A node of 30 raises it to 30; a node of 10 with a
    // sibling leaves it at 20; a node of 10 that is the only one brings it down to 10.
    const Case cases[] = {
        {"longer", pPair, m_pGenerator, 30.0f, 30.0f},
        {"shorter among two", pPair, m_pGenerator, 10.0f, 20.0f},
        {"shorter but the only node", pAlone, pSingle, 10.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        auto* pLength = dynamic_cast<CSplineProperty*>(c.pGenerator->FindProperty("Spine:Length"));
        ASSERT_NE(nullptr, pLength);
        // Set up again for each case, since the first two share a generator and the first leaves
        // 30 behind. Variance and curves start away from their expected results.
        pLength->SetCurveValue(20.0f);
        pLength->SetVariance(5.0f);
        pLength->EnableParentSpline()->SetPreset(9);
        pLength->EnableProfileSpline()->SetPreset(9);
        pLength->Changed();
        // Sets the node's length directly, standing in for an edit, before the hook that reports
        // the edit's end.
        c.pNode->m_shape.m_fLength = c.fNodeLength;
        c.pNode->OnNodeEditEnded();
        EXPECT_EQ(c.fValue, pLength->GetCurveValue()) << c.pName;
        // Variance and both curves are reset even in the case where the value stays at 20.
        EXPECT_EQ(0.0f, pLength->GetVariance()) << c.pName;
        EXPECT_TRUE(IsPreset(pLength->GetParentCurve(), 1)) << c.pName;
        EXPECT_TRUE(IsPreset(pLength->GetProfileCurve(), 1)) << c.pName;
    }
}

} // namespace
