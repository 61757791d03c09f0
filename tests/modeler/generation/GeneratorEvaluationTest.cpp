#include "GenerationTestDoubles.h"

#include "CSplineProperty.h"
#include "TestPropertyContainer.h"
#include "ZelBezierSpline.h"
#include "ZelMultiProperty.h"
#include "generation/CGenerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// A node at 0.4 on a parent at 0.6 on a root at 0.8; curves rise (curve(x) = x).
class CurveEvaluationTest : public ::testing::Test
{
protected:
    // The nodes are built from m_pKind in the initializer list, so m_pKind has to stay declared
    // above them: members are initialized in order of declaration, not in the order written here.
    CurveEvaluationTest()
        : m_pKind(std::make_shared<StandInKind>()), m_root(m_pKind), m_parent(m_pKind), m_node(m_pKind)
    {
        m_root.SetRelativeStartPercent(0.8f);
        m_parent.SetRelativeStartPercent(0.6f);
        m_node.SetRelativeStartPercent(0.4f);
        m_root.AddChild(&m_parent, true);
        m_parent.AddChild(&m_node, true);
        m_pProperty = AddSplineProperty(&m_container, "Test:Curve");
        m_pProperty->EnableParentSpline()->SetPreset(3);
        // Value 2 and variance 0.5 give results between 1.5 and 2.5 for draws between 0 and 1 when
        // no curve takes part. The value differs from 1, so a missing factor shows up in the
        // result.
        m_pProperty->SetCurveValue(2.0f);
        m_pProperty->SetVariance(0.5f);
        m_pProperty->SetFlagsA(CSplineProperty::kHasVariance | CSplineProperty::kHasParentCurve, true);
    }

    // Declared first, so the host is constructed before the container and the nodes and outlives
    // them on destruction.
    CurveHost m_host;
    TestPropertyContainer m_container;
    std::shared_ptr<StandInKind> m_pKind;
    StandInNode m_root;
    StandInNode m_parent;
    StandInNode m_node;
    CSplineProperty* m_pProperty = nullptr;
};

// Below 9999, the modulus of the stream starts, so a new stream has index 4321 unchanged and each
// draw can be read directly from GetIndex: 4322 after one.
const uint32_t kStreamSeed = 4321;
} // namespace

TEST_F(CurveEvaluationTest, EvaluatePropertyFollowsTheParentLevelOverAncestors)
{
    const float r = TableDraw(kStreamSeed, 1);
    // The draw r is mapped from 0..1 to -1..1 and then scaled by the variance 0.5. With r = 0.75
    // the spread is (1.5 - 1) x 0.5 = 0.25.
    const float fSpread = (2.0f * r - 1.0f) * 0.5f;
    struct Case
    {
        const char* pLabel;
        bool bParentCurve;
        bool bVariance;
        bool bRounded;
        // Number of ancestors whose places take part besides the node's own. Level 1 multiplies
        // two factors, node and parent; level 2 multiplies three.
        uint32_t uiLevel;
        // Weakens or strengthens the curve at the steps below the topmost one counted: 1 leaves
        // the curve as it is, 0 would make the factor 1.
        float fCascade;
        bool bStream;
        float fExpected;
        // How far the stream must have advanced, which catches a draw that is taken but not used
        // in the value.
        int nDraws;
    };
    // The spread enters differently by level. At level 0 the curve scales the value alone and the
    // spread is added afterwards: 0.4 x 2 + spread. Over ancestors the product of the factors
    // scales value and spread together: 0.42 x (2 + spread), so 0.84 without a stream. Rounding
    // adds its 0.5 last in both forms.
    const Case cases[] = {
        {"no parent curve, no stream", false, true, false, 0, 0.0f, false, 2.0f, 0},
        {"no parent curve, stream", false, true, false, 0, 0.0f, true, 2.0f + fSpread, 1},
        {"no parent curve, variance off", false, false, false, 0, 0.0f, true, 2.0f, 0},
        // Level 0: the curve along the parent at the node's place.
        {"level 0", true, true, false, 0, 0.0f, true, 0.4f * 2.0f + fSpread, 1},
        {"level 0, rounding", true, true, true, 0, 0.0f, true, 0.4f * 2.0f + fSpread + 0.5f, 1},
        {"level 0, no stream", true, true, false, 0, 0.0f, false, 0.8f, 0},
        // Level 1: cascade ((0.4 - 1) x 0.5 + 1 = 0.7) at the node, the curve (0.6) at the parent.
        {"level 1", true, true, false, 1, 0.5f, true, 0.7f * 0.6f * (2.0f + fSpread), 1},
        {"level 1, rounding", true, true, true, 1, 0.5f, true, 0.7f * 0.6f * (2.0f + fSpread) + 0.5f, 1},
        // Spread drawn over ancestors even with the random switch off.
        {"level 1, variance off", true, false, false, 1, 0.5f, true, 0.7f * 0.6f * (2.0f + fSpread), 1},
        {"level 1, no stream", true, true, false, 1, 0.5f, false, 0.7f * 0.6f * 2.0f, 0},
        // Negative cascade mirrors the curve: 1 - (curve(0.6) - 1) x -0.5 = 0.8.
        {"level 1, negative cascade", true, true, false, 1, -0.5f, false, 0.8f * 0.6f * 2.0f, 0},
        // Level 2: cascade 1 gives the curve itself at every step: 0.4 x 0.6 x 0.8.
        {"level 2", true, true, false, 2, 1.0f, false, 0.4f * 0.6f * 0.8f * 2.0f, 0},
        // Deeper than the tree: only the three nodes count, all in cascade form.
        {"level past the root", true, true, false, 5, 0.5f, false, 0.7f * 0.8f * 0.9f * 2.0f, 0},
        // (0.4 - 1) x 3 + 1 < 0 counts as 0.
        {"negative factor", true, true, false, 1, 3.0f, false, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        // Every setting is written anew for each case, since the property is shared by the whole
        // loop and would otherwise carry over the flags, level and cascade of the case before.
        m_pProperty->SetFlagsA(CSplineProperty::kHasParentCurve, c.bParentCurve);
        m_pProperty->SetFlagsA(CSplineProperty::kHasVariance, c.bVariance);
        m_pProperty->SetFlagsB(CSplineProperty::kRounded, c.bRounded);
        m_pProperty->SetParentLevel(c.uiLevel);
        m_pProperty->SetParentCascade(c.fCascade);
        RandomStream stream(kStreamSeed);
        // A null stream is a valid argument and means no spread, whatever the variance flag says.
        // The local stream is then left untouched, so the index check below expects zero draws.
        const float fValue = CGenerator::EvaluateProperty(m_pProperty, &m_node, c.bStream ? &stream : nullptr);
        // A tolerance is needed because the factors may be multiplied in another order than in the
        // expected expression, which changes the last bits of a float.
        EXPECT_NEAR(fValue, c.fExpected, 1e-5f);
        EXPECT_EQ(stream.GetIndex(), kStreamSeed + static_cast<uint32_t>(c.nDraws));
    }
}

// Both evaluations get the place 0.25 of a child that does not exist, together with the node it
// would hang on. That place counts at level 0 only; from level 1 on, the factors come from the
// places of the node and its ancestors, 0.4, 0.6 and 0.8.
TEST_F(CurveEvaluationTest, EvaluationsForChildrenNotMadeYetDrawNothingOverAncestors)
{
    struct Case
    {
        const char* pLabel;
        uint32_t uiLevel;
        float fCascade;
        bool bRounded;
        float fAt;       // EvaluatePropertyAt: L + 1 factors, cascade in its first form only
        float fPruning;  // EvaluateCurveOverAncestors: L factors
    };
    // The two results differ in the number of factors. At level 2 with cascade 0.5 the placement
    // takes three, 0.7 x 0.8 x 0.8 x 2 = 0.896, while pruning stops one step earlier and has the
    // plain curve at the parent, 0.7 x 0.6 x 2 = 0.84. At level 4 both want more factors than
    // there are nodes, so both take all three in cascade form and agree at 1.008.
    const Case cases[] = {
        // Level 0: the curve at x = 0.25 (the child's place) times the value.
        {"level 0", 0, 0.0f, false, 0.25f * 2.0f, 0.25f * 2.0f},
        {"level 0, rounding", 0, 0.0f, true, 0.25f * 2.0f + 0.5f, 0.25f * 2.0f + 0.5f},
        // Level 1: at = cascade(0.4) x curve(0.6); pruning = curve(0.4) alone.
        {"level 1", 1, 0.5f, false, 0.7f * 0.6f * 2.0f, 0.4f * 2.0f},
        // Rounding is not added over ancestors.
        {"level 1, rounding", 1, 0.5f, true, 0.7f * 0.6f * 2.0f, 0.4f * 2.0f},
        // A negative cascade keeps the first form: (0.4 - 1) x -0.5 + 1 = 1.3.
        {"level 1, negative cascade", 1, -0.5f, false, 1.3f * 0.6f * 2.0f, 0.4f * 2.0f},
        {"level 2", 2, 0.5f, false, 0.7f * 0.8f * 0.8f * 2.0f, 0.7f * 0.6f * 2.0f},
        {"level past the root", 4, 0.5f, false, 0.7f * 0.8f * 0.9f * 2.0f, 0.7f * 0.8f * 0.9f * 2.0f},
    };
    // Variance off so that level 0 draws nothing either.
    m_pProperty->SetFlagsA(CSplineProperty::kHasVariance, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        m_pProperty->SetParentLevel(c.uiLevel);
        m_pProperty->SetParentCascade(c.fCascade);
        m_pProperty->SetFlagsB(CSplineProperty::kRounded, c.bRounded);
        RandomStream stream(kStreamSeed);
        EXPECT_NEAR(CGenerator::EvaluatePropertyAt(&m_node, m_pProperty, &stream, 0.25f), c.fAt, 1e-5f);
        // The stream is passed in but must not move. EvaluateProperty differs here: over ancestors
        // it takes a draw even with the variance flag off.
        EXPECT_EQ(stream.GetIndex(), kStreamSeed);
        EXPECT_NEAR(CGenerator::EvaluateCurveOverAncestors(&m_node, m_pProperty, 0.25f), c.fPruning, 1e-5f);
    }

    // At level 0 the placement evaluation draws its spread from the stream.
    m_pProperty->SetFlagsA(CSplineProperty::kHasVariance, true);
    m_pProperty->SetFlagsB(CSplineProperty::kRounded, false);
    // The last case left the level at 4, where the place 0.25 has no influence. Back at level 0
    // the result is 0.25 x 2 = 0.5 plus the spread.
    m_pProperty->SetParentLevel(0);
    RandomStream stream(kStreamSeed);
    const float r = TableDraw(kStreamSeed, 1);
    EXPECT_NEAR(CGenerator::EvaluatePropertyAt(&m_node, m_pProperty, &stream, 0.25f), 0.5f + (2.0f * r - 1.0f) * 0.5f,
                1e-5f);
    EXPECT_EQ(stream.GetIndex(), kStreamSeed + 1);
}

namespace
{
// A generator whose template has a plain value, two seeded curves, a
// random-scale curve and a curve that hands its variance to the node; a node
// with seed id 2 under a parent and a root of seed id 0 (path seed 344444).
class ApplyPropertiesTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kPathSeed = 344444;

    ApplyPropertiesTest()
        : m_pKind(std::make_shared<StandInKind>()),
          m_template(m_pKind),
          m_root(m_pKind),
          m_parent(m_pKind),
          m_node(m_pKind)
    {
        // The arguments of CurveRecord after the name are value, variance and seed index, where -1
        // means no seed. Variance 0 makes the random scale the one random part of this record.
        PropertyTemplateRecord scaled = CurveRecord("Test:Scaled", 4.0f, 0.0f, 1);
        scaled.m_bRandomScale = true;
        PropertyTemplateRecord spread = CurveRecord("Test:Spread", 1.0f, 0.25f, -1);
        spread.m_bVarianceToNode = true;
        spread.m_bAffectsGeometry = true;
        PropertyTemplateRecord plain = PlainRecord("Test:Plain", ZEL_TYPE_REAL, ZelVariant::FromFloat(0.75f));
        plain.m_bAffectsSkeleton = true;
        m_pKind->m_vRecords = {plain, CurveRecord("Test:Curve", 2.0f, 0.5f, 0), CurveRecord("Test:Other", 1.0f, 1.0f, 1),
                               scaled, spread};
        // The records and seeds have to be complete before the generator is made below, because
        // its properties and seeds come from the kind.
        m_pKind->OrderAsTemplate();
        m_pKind->m_vSeeds = {"Random Seeds:Alpha", "Random Seeds:Beta"};
        m_pGenerator = std::make_unique<CGenerator>(&m_model, &m_template);
        // Three different seed values give the two seed streams and the force stream different
        // starts, so a record drawing from the wrong stream gets a wrong value.
        m_pGenerator->GetSeeds()[0].m_pProperty->SetInt(7);
        m_pGenerator->GetSeeds()[1].m_pProperty->SetInt(11);
        m_pGenerator->GetOwnProperties().m_pForcesSeedProperty->SetInt(13);
        // Takes in the values set so far, so that they do not count as changes when a test applies
        // properties later.
        m_pGenerator->UpdateProperties();

        // The node was constructed while the kind had no records yet, so it reads the kind again
        // now that they are set.
        m_node.ReadKind();
        m_node.m_uiSeedId = 2;
        m_root.AddChild(&m_parent, true);
        m_parent.AddChild(&m_node, true);
        // The curves are evaluated at level 0, so this place alone sets the curve factor: a record
        // of value 2 gives 0.4 x 2 = 0.8 before its spread.
        m_node.SetRelativeStartPercent(0.4f);
    }

    float Record(int nIndex) const { return m_node.Records().GetPropertyRecord(nIndex)->GetValue().GetFloat(); }

    CurveHost m_host;
    TestGenerationModel m_model;
    std::shared_ptr<StandInKind> m_pKind;
    StandInNode m_template;
    StandInNode m_root;
    StandInNode m_parent;
    StandInNode m_node;
    // Declared last and thus destroyed first, while the model and the template whose addresses it
    // was given still exist.
    std::unique_ptr<CGenerator> m_pGenerator;
};
} // namespace

TEST_F(ApplyPropertiesTest, EveryRecordDrawsFromTheSeedStreamOfItsPlaceInTheTree)
{
    ASSERT_EQ(m_node.GetPathSeed(), kPathSeed);
    // The last argument asks for every record whether or not its seed changed. The force stream is
    // started as well, although the argument for forces is false.
    m_pGenerator->ApplyPropertiesToNode(&m_node, false, true);

    const uint32_t uiAlpha = kPathSeed * 7u; // stream starts reduce modulo 9999
    const uint32_t uiBeta = kPathSeed * 11u;
    EXPECT_FLOAT_EQ(Record(0), 0.75f);
    // curve(0.4) x 2 plus the spread of the first Alpha draw.
    EXPECT_NEAR(Record(1), 0.8f + (2.0f * TableDraw(uiAlpha, 1) - 1.0f) * 0.5f, 1e-5f);
    // Records are filled in index order, and this one and the next share Beta. It takes Beta's
    // first draw, which is why the random scale record starts at the second.
    EXPECT_NEAR(Record(2), 0.4f + (2.0f * TableDraw(uiBeta, 1) - 1.0f) * 1.0f, 1e-5f);
    // Random scale: the evaluation takes Beta's second draw, the scale its third.
    EXPECT_NEAR(Record(3), 1.6f * TableDraw(uiBeta, 3), 1e-5f);
    // No seed: no spread; the variance goes to the node as the second value.
    EXPECT_NEAR(Record(4), 0.4f, 1e-6f);
    ASSERT_NE(m_node.Records().GetPropertyRecord(4)->GetSecondaryValue(), nullptr);
    EXPECT_FLOAT_EQ(m_node.Records().GetPropertyRecord(4)->GetSecondaryValue()->GetFloat(), 0.25f);
    // Curves reach the node with their profile curve.
    EXPECT_NE(m_node.Records().GetPropertyRecord(1)->GetCurve(), nullptr);

    // With numbers: 344444 x 7 = 2411108, which is 1349 modulo 9999, so Alpha stands at 1350 after
    // its single draw. Beta starts at 9262 and stands at 9265 after three.
    EXPECT_EQ(m_node.m_vSeedStreams[0].GetIndex(), uiAlpha % 9999u + 1u);
    EXPECT_EQ(m_node.m_vSeedStreams[1].GetIndex(), uiBeta % 9999u + 3u);
    // The force stream is put at its start, 344444 x 13 modulo 9999 = 8219, and nothing is drawn
    // from it during the fill.
    EXPECT_EQ(m_node.m_rsProperties.GetIndex(), (kPathSeed * 13u) % 9999u);
    EXPECT_GE(m_node.m_nDirtyMarks, 1);
}

// A whole fill marks the node as marking after each record would: a
// geometry mark before any skeleton mark also reaches the children that
// follow the node's geometry; after one it adds nothing.
TEST(ApplyPropertiesMarks, GeometryMarkReachesTheChildrenOnlyWhenItComesFirst)
{
    const uint8_t kMarks = NodeFlags::kStateSkeletonDirty | NodeFlags::kStateGeometryDirty |
                           NodeFlags::kStateChildrenDirty | NodeFlags::kStatePropertiesTouched;
    for (const bool bGeometryFirst : {true, false})
    {
        SCOPED_TRACE(bGeometryFirst ? "geometry first" : "skeleton first");
        CurveHost host;
        TestGenerationModel model;
        auto pKind = std::make_shared<StandInKind>();
        PropertyTemplateRecord skeleton = PlainRecord("Test:Skeleton", ZEL_TYPE_REAL, ZelVariant::FromFloat(1.0f));
        skeleton.m_bAffectsSkeleton = true;
        PropertyTemplateRecord geometry = CurveRecord("Test:Geometry", 1.0f, 0.0f, -1);
        geometry.m_bAffectsGeometry = true;
        pKind->m_vRecords = {skeleton, geometry};
        // Swapped before the kind is ordered and the generator built, because the index order of
        // the records is the order in which the fill sets its marks.
        if (bGeometryFirst)
            std::swap(pKind->m_vRecords[0], pKind->m_vRecords[1]);
        pKind->OrderAsTemplate();
        pKind->m_vSeeds = {"Random Seeds:Alpha"};
        StandInNode templ(pKind);
        StandInNode node(pKind);
        StandInNode child(pKind);
        CGenerator generator(&model, &templ);
        generator.UpdateProperties();
        node.ReadKind();
        node.AddChild(&child, true);
        // Makes this a child that follows its parent's geometry, the sort that a geometry mark on
        // the node is passed on to.
        child.m_bDependsOnParent = true;
        // Cleared after the tree is complete, so that the marks found below come from the fill and
        // not from the set-up.
        node.Flags().SetStateFlag(kMarks, false);
        child.Flags().SetStateFlag(kMarks, false);

        generator.ApplyPropertiesToNode(&node, false, true);
        EXPECT_TRUE(node.Flags().IsSkeletonDirty());
        EXPECT_TRUE(node.Flags().IsGeometryDirty());
        EXPECT_EQ(child.Flags().IsGeometryDirty(), bGeometryFirst);
        EXPECT_EQ((child.Flags().GetStateFlags() & NodeFlags::kStatePropertiesTouched) != 0, bGeometryFirst);
        // The skeleton mark stays on the node in both orders; it is the geometry mark alone that
        // can be passed down.
        EXPECT_FALSE(child.Flags().IsSkeletonDirty());
    }
}

TEST_F(ApplyPropertiesTest, OnlyRecordsOfChangedSeedsAreRefilled)
{
    m_pGenerator->ApplyPropertiesToNode(&m_node, false, true);
    const float fAlphaRecord = Record(1);
    // -9 lies outside what a fill can give here: the Alpha record, for example, stays between 0.3
    // and 1.3. A record still holding -9 was therefore not written.
    for (int i = 0; i < 5; ++i)
        m_node.SetRecordFloat(i, -9.0f, nullptr);
    // 17 and 23 are markers. A stream that is started again would jump to its computed start, 1349
    // for Alpha and 8219 for forces.
    m_node.m_vSeedStreams[0].SetIndex(17);
    m_node.m_rsProperties.SetIndex(23);
    m_node.m_nDirtyMarks = 0;

    m_pGenerator->GetSeeds()[1].m_bChanged = true;
    m_pGenerator->ApplyPropertiesToNode(&m_node, false, false);
    EXPECT_FLOAT_EQ(Record(0), -9.0f);
    EXPECT_FLOAT_EQ(Record(1), -9.0f);
    // Beta is started again before the refill, so this is its first draw once more and not a
    // continuation of the earlier stream.
    EXPECT_NEAR(Record(2), 0.4f + (2.0f * TableDraw(kPathSeed * 11u, 1) - 1.0f), 1e-5f);
    // A record without a seed has no seed that could change, so it is skipped in this mode just
    // like the plain value.
    EXPECT_FLOAT_EQ(Record(4), -9.0f);
    EXPECT_EQ(m_node.m_vSeedStreams[0].GetIndex(), 17u);
    // Without forces nothing more: no force stream, no dirty mark.
    EXPECT_EQ(m_node.m_rsProperties.GetIndex(), 23u);
    EXPECT_EQ(m_node.m_nDirtyMarks, 0);

    m_pGenerator->GetSeeds()[1].m_bChanged = false;
    // No seed is marked as changed now. Asking for forces is enough to start the force stream and
    // to mark the node dirty once, even though no record is refilled.
    m_pGenerator->ApplyPropertiesToNode(&m_node, true, false);
    EXPECT_EQ(m_node.m_rsProperties.GetIndex(), (kPathSeed * 13u) % 9999u);
    EXPECT_EQ(m_node.m_nDirtyMarks, 1);

    // A changed seed reseeds from the same place: the same value again.
    m_pGenerator->GetSeeds()[0].m_bChanged = true;
    m_pGenerator->ApplyPropertiesToNode(&m_node, false, false);
    EXPECT_FLOAT_EQ(Record(1), fAlphaRecord);
}

TEST_F(ApplyPropertiesTest, HiddenNodesAndAFrozenModelReceiveNothing)
{
    m_node.SetRecordFloat(0, -9.0f, nullptr);
    m_node.SetHidden(true);
    m_pGenerator->ApplyPropertiesToNode(&m_node, true, true);
    EXPECT_FLOAT_EQ(Record(0), -9.0f);

    m_node.SetHidden(false);
    m_model.m_bFrozen = true;
    // Both calls that must do nothing ask for forces and for all records, so it is the hidden flag
    // or the frozen model that holds the fill back.
    m_pGenerator->ApplyPropertiesToNode(&m_node, true, true);
    EXPECT_FLOAT_EQ(Record(0), -9.0f);

    m_model.m_bFrozen = false;
    // The same call with both obstacles gone does write the record, which shows that the -9 above
    // was kept because of them.
    m_pGenerator->ApplyPropertiesToNode(&m_node, true, true);
    EXPECT_FLOAT_EQ(Record(0), 0.75f);
}

TEST_F(ApplyPropertiesTest, BadIndicesAndSeedReferencesAreReported)
{
    // Drops what the set-up wrote to the console, so that the counts below cover just the calls
    // made here.
    m_host.ClearRecords();
    // The kind has five records, so 4 is the last valid index and 5 the first one outside.
    m_pGenerator->ApplyPropertyToNode(&m_node, 5);
    EXPECT_EQ(m_host.CountConsole("<error>[INTERNAL ERROR - 'Stand-in'] property index out of range (5 not int [0, 5)) "
                                  "in generator 'Stand-in'\n"),
              1u);

    // Two seeds exist, with indices 0 and 1, so 2 is the first bad reference. The record is
    // changed in the kind, which is why a second generator is built from it.
    m_pKind->m_vRecords[2].m_nSeedIndex = 2;
    CGenerator broken(&m_model, &m_template);
    m_node.SetRecordFloat(2, -9.0f, nullptr);
    m_host.ClearRecords();
    broken.ApplyPropertyToNode(&m_node, 2);
    EXPECT_EQ(m_host.CountConsole("<error>[INTERNAL ERROR] 'Test:Other' seed reference greater than the number of "
                                  "reported seeds"),
              1u);
    // After the report the fill of this record is given up, so the marker value is still there.
    EXPECT_FLOAT_EQ(Record(2), -9.0f);
}

TEST_F(ApplyPropertiesTest, TheRootNodeTakesTheSizeScalarAtItsBase)
{
    auto pTreeKind = std::make_shared<StandInKind>();
    // A kind of its own without records, so the size scalar is the value this fill has to bring to
    // the node.
    pTreeKind->m_strName = "Tree";
    StandInNode treeTemplate(pTreeKind);
    StandInNode rootNode(pTreeKind);
    CGenerator root(&m_model, &treeTemplate);
    root.GetOwnProperties().m_pSizeScalarProperty->SetCurveValue(2.5f);
    root.GetOwnProperties().m_pSizeScalarProperty->Changed();
    root.ApplyPropertiesToNode(&rootNode, false, true);
    EXPECT_FLOAT_EQ(rootNode.GetLocalSizeScalar(), 2.5f);

    // Other nodes keep theirs.
    m_pGenerator->GetOwnProperties().m_pSizeScalarProperty->SetCurveValue(3.0f);
    m_pGenerator->ApplyPropertiesToNode(&m_node, false, true);
    // 1 is the scalar the node had from the start. The 3 set on its generator must not reach it
    // through this fill.
    EXPECT_FLOAT_EQ(m_node.GetLocalSizeScalar(), 1.0f);
}

TEST_F(ApplyPropertiesTest, ChangedHandDrawnShapingPropertiesRefitTheControlPoints)
{
    m_pKind->m_vRecords[0].m_bRefitsHandDrawn = true;
    // The flag is set in the kind after the fixture built its generator, so a new one is made that
    // takes it in. Its UpdateProperties call accepts 0.75 as the starting value, and the first
    // apply then sees no change and refits nothing.
    CGenerator generator(&m_model, &m_template);
    generator.UpdateProperties();

    generator.ApplyPropertyToNode(&m_node, 0);
    EXPECT_TRUE(m_model.m_vRemovedControlPoints.empty());
    EXPECT_EQ(m_node.m_nRebuilds, 0);

    // The change from 0.75 to 0.5 is noticed by the apply itself, without an UpdateProperties in
    // between. Control points are removed once for the node, and the node is rebuilt once.
    generator.GetProperty(0)->SetFloat(0.5);
    generator.ApplyPropertyToNode(&m_node, 0);
    ASSERT_EQ(m_model.m_vRemovedControlPoints.size(), 1u);
    EXPECT_EQ(m_model.m_vRemovedControlPoints[0].first, &m_node);
    EXPECT_TRUE(m_model.m_vRemovedControlPoints[0].second);
    EXPECT_EQ(m_node.m_nRebuilds, 1);

    // Not while objects are being read.
    m_host.m_bActiveViewBusy = true;
    // A new value again, so there is a change to react to, and the rebuild count stays at 1
    // because of the busy flag alone.
    generator.GetProperty(0)->SetFloat(0.25);
    generator.ApplyPropertyToNode(&m_node, 0);
    EXPECT_EQ(m_node.m_nRebuilds, 1);
}

TEST_F(ApplyPropertiesTest, HandDrawnNodesGetSizeAndSinkFromTheirPathSeeds)
{
    // ApplyHandDrawnScalars takes no node and works through the generator's own list, so the node
    // has to be listed first.
    m_pGenerator->AddNode(&m_node);
    CSplineProperty* pSize = m_pGenerator->GetOwnProperties().m_pSizeScalarProperty;
    pSize->SetCurveValue(2.0f);
    pSize->SetVariance(0.5f);
    CSplineProperty* pSink = m_pGenerator->GetOwnProperties().m_pSinkProperty;
    pSink->SetCurveValue(0.3f);
    pSink->EnableParentSpline()->SetPreset(3);
    pSink->SetParentLevel(1);
    pSink->SetParentCascade(1.0f);

    // The two arguments choose size and sink separately. With the second one false the sink stays
    // at 0 although its value is already set.
    m_pGenerator->ApplyHandDrawnScalars(true, false);
    // The stream for the size starts at the path seed itself, not multiplied by a seed property as
    // for the records.
    EXPECT_NEAR(m_node.GetLocalSizeScalar(), 2.0f + 0.5f * (2.0f * TableDraw(kPathSeed, 1) - 1.0f), 1e-5f);
    EXPECT_FLOAT_EQ(m_node.GetSink(), 0.0f);

    // Over ancestors: cascade 1 at the node (0.4) times the curve at the parent (0.5).
    m_parent.SetRelativeStartPercent(0.5f);
    m_pGenerator->ApplyHandDrawnScalars(false, true);
    // Level 1 gives two factors: with cascade 1 the node's is (0.4 - 1) x 1 + 1 = 0.4, the
    // parent's is the curve at 0.5. Times the value 0.3 this makes 0.06.
    EXPECT_NEAR(m_node.GetSink(), 0.4f * 0.5f * 0.3f, 1e-6f);
}

TEST_F(ApplyPropertiesTest, RandomizeDrawsNewSeedsButKeepsAHandDrawnGeneratorsPlacement)
{
    // The same srand value yields the same sequence, so the numbers Randomize will get can be read
    // in advance. The generator is seeded again before each run to replay them.
    std::srand(42);
    const int e1 = std::rand();
    const int e2 = std::rand();
    const int e3 = std::rand();
    const int e4 = std::rand();

    std::srand(42);
    m_pGenerator->Randomize();
    // The order of the draws is part of what is fixed here: generation seed, forces seed, then the
    // random seeds by index.
    EXPECT_EQ(m_pGenerator->GetOwnProperties().m_pGenerationSeedProperty->GetInt(), e1);
    EXPECT_EQ(m_pGenerator->GetOwnProperties().m_pForcesSeedProperty->GetInt(), e2);
    EXPECT_EQ(m_pGenerator->GetSeeds()[0].m_pProperty->GetInt(), e3);
    EXPECT_EQ(m_pGenerator->GetSeeds()[1].m_pProperty->GetInt(), e4);
    // All four new seeds belong to a single undo step.
    ASSERT_EQ(m_host.UndoPushes().size(), 1u);
    EXPECT_EQ(m_host.UndoPushes()[0].m_pObject, m_pGenerator.get());
    EXPECT_EQ(m_host.UndoPushes()[0].m_strDescription, "randomize");
    EXPECT_FALSE(m_host.UndoPushes()[0].m_bCreated);

    m_pGenerator->SetHandDrawnFlag(true);
    std::srand(42);
    m_pGenerator->Randomize();
    EXPECT_EQ(m_pGenerator->GetOwnProperties().m_pGenerationSeedProperty->GetInt(), e1);
    // The forces seed moves up to the first number, and this shows that no draw was spent on the
    // generation seed. That seed holds e1 from the run before.
    EXPECT_EQ(m_pGenerator->GetOwnProperties().m_pForcesSeedProperty->GetInt(), e1);
    EXPECT_EQ(m_pGenerator->GetSeeds()[0].m_pProperty->GetInt(), e2);
}

namespace
{
// Three material rows (materials 10, 20, 30) in a group with a geometry
// column, and a second group of two rows (materials 40, 50).
class MaterialGroupTest : public ::testing::Test
{
protected:
    MaterialGroupTest() : m_pKind(std::make_shared<StandInKind>()), m_template(m_pKind), m_node(m_pKind) {}

    // Separate from the constructor because the matching switch has to be in the kind before the
    // generator is built, and because the ASSERT macros need a function returning void.
    void Build(bool bMatch)
    {
        PropertyTemplateRecord first = PlainRecord("Test:Materials", ZEL_TYPE_INTEGER, ZelVariant::FromInt(0));
        first.m_bMaterialGroup = true;
        first.m_bGeometryColumn = true;
        first.m_nSeedIndex = 0;
        // The copy keeps seed index 0, so both groups draw from the same stream, one after the
        // other.
        PropertyTemplateRecord second = first;
        second.m_strName = "Test:Bark";
        second.m_bGeometryColumn = false;
        m_pKind->m_vRecords = {first, second};
        m_pKind->OrderAsTemplate();
        m_pKind->m_vSeeds = {"Random Seeds:Material"};
        m_pKind->m_bMatchGroups = bMatch;
        m_pGenerator = std::make_unique<CGenerator>(&m_model, &m_template);
        m_pFirst = dynamic_cast<ZelMultiProperty*>(m_pGenerator->GetProperty(0));
        m_pSecond = dynamic_cast<ZelMultiProperty*>(m_pGenerator->GetProperty(1));
        ASSERT_NE(m_pFirst, nullptr);
        ASSERT_NE(m_pSecond, nullptr);
        // A group starts with one row, so two added rows make three here and one added row makes
        // two in the second group.
        m_pFirst->AddRow();
        m_pFirst->AddRow();
        m_pSecond->AddRow();
        for (int nRow = 0; nRow < 3; ++nRow)
        {
            // With a geometry column the geometry is in column 0 and the material in column 1. The
            // second group has none, so its material is in column 0.
            m_pFirst->GetChild(nRow, 0)->SetInt(100 + nRow);
            m_pFirst->GetChild(nRow, 1)->SetInt(10 * (nRow + 1));
        }
        m_pSecond->GetChild(0, 0)->SetInt(40);
        m_pSecond->GetChild(1, 0)->SetInt(50);
        m_pGenerator->GetSeeds()[0].m_pProperty->SetInt(1);
        m_node.ReadKind();
    }

    // The weight is in the last column, whose index depends on whether the group has a geometry
    // column, so it is found from the column count.
    CSplineProperty* Weight(ZelMultiProperty* pGroup, int nRow) const
    {
        return dynamic_cast<CSplineProperty*>(pGroup->GetChild(nRow, pGroup->GetColumnCount() - 1));
    }

    // Weights are given by row from row 0 on, with at most one for each existing row; rows beyond
    // the list keep theirs.
    void SetWeights(ZelMultiProperty* pGroup, const std::vector<float>& weights) const
    {
        for (size_t i = 0; i < weights.size(); ++i)
            Weight(pGroup, static_cast<int>(i))->SetCurveValue(weights[i]);
    }

    int Material(int nIndex) const { return m_node.Records().GetPropertyRecord(nIndex)->GetValue().GetInt(); }

    CurveHost m_host;
    TestGenerationModel m_model;
    std::shared_ptr<StandInKind> m_pKind;
    StandInNode m_template;
    StandInNode m_node;
    std::unique_ptr<CGenerator> m_pGenerator;
    ZelMultiProperty* m_pFirst = nullptr;
    ZelMultiProperty* m_pSecond = nullptr;
};
} // namespace

TEST_F(MaterialGroupTest, ARowIsPickedByItsShareOfTheWeightsWithOneDrawPerGroup)
{
    Build(false);
    // Weight -2 counts as 0 and is written back: cumulative 1, 1, 4.
    SetWeights(m_pFirst, {1.0f, -2.0f, 3.0f});
    SetWeights(m_pSecond, {0.0f, 0.0f});
    m_node.m_uiSeedId = 0; // path seed 100000, stream start (100000 x 1) mod 9999
    const uint32_t uiStart = 100000u % 9999u;
    m_pGenerator->ApplyPropertiesToNode(&m_node, false, true);

    const float r = TableDraw(uiStart, 1);
    // The draw is scaled by the total weight 4 and the first row whose cumulative weight reaches
    // it is taken. r = 0.25 gives 1 and row 0, r = 0.5 gives 2 and row 2. Row 1 adds nothing to
    // the sum, so it cannot be reached first.
    const int nRow = 4.0f * r <= 1.0f ? 0 : 2;
    EXPECT_EQ(Material(0), 10 * (nRow + 1));
    ASSERT_NE(m_node.Records().GetPropertyRecord(0)->GetSecondaryValue(), nullptr);
    // The geometry of the chosen row travels as the second value of the same record.
    EXPECT_EQ(m_node.Records().GetPropertyRecord(0)->GetSecondaryValue()->GetInt(), 100 + nRow);
    EXPECT_FLOAT_EQ(Weight(m_pFirst, 1)->GetCurveValue(), 0.0f);
    EXPECT_EQ(m_pGenerator->GetMaterialRows().GetChosenMaterialRow(), nRow);
    // All weights 0: the first row, still after one draw.
    EXPECT_EQ(Material(1), 40);
    EXPECT_EQ(m_node.Records().GetPropertyRecord(1)->GetSecondaryValue(), nullptr);
    // 100000 modulo 9999 is 10, so the stream stands at 12 after one draw for each group.
    EXPECT_EQ(m_node.m_vSeedStreams[0].GetIndex(), uiStart + 2u);

    // Over many places every row with weight is met and the zero row never is.
    std::vector<int> counts(3, 0);
    // Each seed id gives another path seed and so another stream start. The shares of 1/4 and 3/4
    // suggest about 50 and 150 picks out of 200, and the limits 20 and 100 leave wide room around
    // them.
    for (uint32_t uiId = 0; uiId < 200; ++uiId)
    {
        m_node.m_uiSeedId = uiId;
        m_pGenerator->ApplyPropertiesToNode(&m_node, false, true);
        ++counts[static_cast<size_t>(Material(0) / 10 - 1)];
    }
    EXPECT_GT(counts[0], 20);
    EXPECT_EQ(counts[1], 0);
    EXPECT_GT(counts[2], 100);
}

TEST_F(MaterialGroupTest, MatchedGroupsFollowTheRowOfTheFirstGroup)
{
    Build(true);
    SetWeights(m_pFirst, {0.0f, 1.0f, 0.0f}); // always row 1
    SetWeights(m_pSecond, {1.0f, 0.0f});      // alone: always row 0
    m_pGenerator->ApplyPropertiesToNode(&m_node, false, true);
    EXPECT_EQ(Material(0), 20);
    // Row 1 of the second group, although its own weights would have given row 0 and material 40.
    EXPECT_EQ(Material(1), 50);

    // The remembered row must exist in the later group.
    SetWeights(m_pFirst, {0.0f, 0.0f, 1.0f}); // row 2: the second group has no row 2
    m_pGenerator->ApplyPropertiesToNode(&m_node, false, true);
    EXPECT_EQ(Material(0), 30);
    // With no row 2 to follow, the second group falls back on its own weights and takes row 0.
    EXPECT_EQ(Material(1), 40);
}
