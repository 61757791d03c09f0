/*
 * Checks how the leaf template turns a generator's curves into a placement scale and a size range,
 * and how a single leaf reacts to collision spreading, restoring and culling. The size range can
 * be read only after the generator has been prepared, and later preparations rewrite the same
 * entry. In the spread tests the computed position is the fixed reference: BeginSpread moves the
 * leaf position, the collision offset and the skin anchor away from it, and RestoreLeafPositions
 * brings them back. Welded leaves, edited leaves and leaves with an ignore-spread edit each block
 * some of these steps.
 */
#include "LeafTestFixture.h"
#include "node/NodeGeneratorRules.h"

#include "ZelBezierSpline.h"
#include "ZelBox.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Leaf = CLeafNode;

TEST_F(LeafTest, CountFactorIsTheDistanceRangePlusOne)
{
    struct Case
    {
        float fMax;
        float fMin;
        float fFactor;
    };
    // The range is clamped at zero before one is added: 4 - 0.5 + 1 = 4.5, but 0.5 - 4 is negative
    // and gives 1. Negative distances work the same way, -1 - (-3) + 1 = 3.
    for (const Case& c : {Case{4.0f, 0.5f, 4.5f}, Case{0.5f, 4.0f, 1.0f}, Case{2.0f, 2.0f, 1.0f},
                          Case{-1.0f, -3.0f, 3.0f}})
    {
        Curve(Leaf::kMaxDistance)->SetCurveValue(c.fMax);
        Curve(Leaf::kMinDistance)->SetCurveValue(c.fMin);
        EXPECT_FLOAT_EQ(c.fFactor, m_model.GetNodeTemplates()
                                       .Get(CTreeModel::kTemplateLeaf)
                                       ->GetGeneratorRules()
                                       .GetPlacementScale(Properties()))
            << c.fMax << ", " << c.fMin;
    }
}

TEST_F(LeafTest, SizeRangeComesFromTheSizeCurve)
{
    CNode* pTemplate = m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf);
    CSplineProperty* pSize = Curve(Leaf::kLeavesSize);
    pSize->SetCurveValue(4.0f);
    pSize->SetVariance(-0.5f);
    // This call creates the entry that GetLodBasis looks up, so it has to come first.
    pTemplate->PrepareGeneratorCompute(m_pGenerator, Properties());
    const float* pRange = pTemplate->GetLodBasis(m_pGenerator);
    ASSERT_NE(nullptr, pRange);
    // The largest size comes first, then the smallest. The variance widens the range both ways
    // whatever its sign: 4 + 0.5 and 4 - 0.5.
    EXPECT_FLOAT_EQ(4.5f, pRange[0]);
    EXPECT_FLOAT_EQ(3.5f, pRange[1]);

    // A rising parent curve: from 0 to 1 times the value.
    pSize->EnableParentSpline()->SetPreset(3);
    m_pGenerator->PrepareTemplateData();
    EXPECT_FLOAT_EQ(4.5f, pRange[0]) << "the entry is refreshed in place";
    // At the low end of the parent curve the value is scaled to 0 x 4, and the variance still
    // comes off, leaving -0.5. The range is not clamped at zero.
    EXPECT_FLOAT_EQ(-0.5f, pRange[1]);
    EXPECT_EQ(0u, m_app.CountConsole("<error>"));
}

TEST_F(LeafTest, AGeneratorNeverPreparedHasNoSizeRange)
{
    CGenerator* pOther = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
    pOther->SetName("Unprepared");
    // The lookup for an unprepared generator returns null and logs one error naming that
    // generator, so a caller has to prepare it first.
    EXPECT_EQ(nullptr, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf)->GetLodBasis(pOther));
    EXPECT_EQ(1u, m_app.CountConsole("<error>[INTERNAL ERROR - CLeafNode Template]Failed to find LOD basis data for "
                                     "generator 'Unprepared'.\n"))
        << m_app.ConsoleText();
}

// A leaf at a computed position with a level-0 skin of two vertices.
class LeafSpreadTest : public LeafTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because AddLeaf builds on what it sets up.
        LeafTest::SetUp();
        m_pLeaf = AddLeaf();
        m_pLeaf->Records().SetSecondaryValue(Leaf::kLeavesType, ZelVariant::FromInt(0)); // a card
        m_pLeaf->m_vecComputedPosition = ZelVector3(1.0f, 2.0f, 3.0f);
        // The leaf starts unspread, with its current position equal to the computed one.
        m_pLeaf->m_vecLeafPosition = m_pLeaf->m_vecComputedPosition;
        m_pLeaf->m_fWidth = 3.0f;
        m_pLeaf->m_fHeight = 3.0f;
        // The level has to exist before a skin can be stored in it.
        m_pLeaf->ResizeLods(1);
        m_pLeaf->m_vecLods[0].pSkin = std::make_unique<NodeSkin>();
        NodeSkin& skin = *m_pLeaf->m_vecLods[0].pSkin;
        skin.ResizeVertices(2);
        // The two vertices lie one unit either side of the anchor, so a sphere measured from the
        // skin has radius 1.
        ZelVector3(-1.0f, 0.0f, 0.0f).Store(skin.GetVertices()[0].m_afPosition);
        ZelVector3(1.0f, 0.0f, 0.0f).Store(skin.GetVertices()[1].m_afPosition);
        skin.SetAnchor(m_pLeaf->m_vecLeafPosition, true);
    }

    void Spread(const ZelVector3& vTo)
    {
        // The fourth float shows up in none of the expected results: the spheres keep radius 1
        // after a spread.
        const float afTo[4] = {vTo.x, vTo.y, vTo.z, 99.0f};
        m_pLeaf->BeginSpread(afTo);
    }

    CLeafNode* m_pLeaf = nullptr;
};

TEST_F(LeafSpreadTest, SpheresFromThePositionsOrFromGeometry)
{
    float afSphere[4];
    Spread(ZelVector3(4.0f, 2.0f, 3.0f));
    // The first flag picks the computed position over the current one, so this sphere stays at the
    // old place after the spread. The second flag measures the skin instead of using a position.
    m_pLeaf->GetLeafExtent(true, false, afSphere);
    EXPECT_EQ(ZelVector3(1.0f, 2.0f, 3.0f), ZelVector3::Load(afSphere));
    EXPECT_FLOAT_EQ(1.0f, afSphere[3]);
    m_pLeaf->GetLeafExtent(false, false, afSphere);
    EXPECT_EQ(ZelVector3(4.0f, 2.0f, 3.0f), ZelVector3::Load(afSphere));
    m_pLeaf->GetLeafExtent(false, true, afSphere);
    EXPECT_EQ(ZelVector3(4.0f, 2.0f, 3.0f), ZelVector3::Load(afSphere)) << "the skin follows the spread";
    EXPECT_FLOAT_EQ(1.0f, afSphere[3]);

    m_pLeaf->FreeLodSkins();
    // Without a skin the geometry sphere is written as all zeros, so the values from the call
    // before do not survive in the array.
    m_pLeaf->GetLeafExtent(false, true, afSphere);
    EXPECT_EQ(0.0f, std::fabs(afSphere[0]) + std::fabs(afSphere[1]) + std::fabs(afSphere[2]) + afSphere[3]);
}

TEST_F(LeafSpreadTest, SpreadingMovesTheLeafAndRestoringBringsItBack)
{
    Spread(ZelVector3(4.0f, 2.0f, 1.0f));
    EXPECT_EQ(ZelVector3(4.0f, 2.0f, 1.0f), m_pLeaf->m_vecLeafPosition);
    // The offset is the target minus the computed position: (4 - 1, 2 - 2, 1 - 3).
    EXPECT_EQ(ZelVector3(3.0f, 0.0f, -2.0f), m_pLeaf->m_vecCollisionOffset);
    EXPECT_EQ(ZelVector3(4.0f, 2.0f, 1.0f), m_pLeaf->m_vecLods[0].pSkin->GetAnchor());
    // The bounds reach half the diagonal of the 3 by 3 leaf around the moved position: 4 - 0.5 x
    // 4.243 is about 1.88.
    EXPECT_FLOAT_EQ(4.0f - 0.5f * std::sqrt(18.0f), m_pLeaf->GetBounds().m_vMin.x);

    m_pLeaf->RestoreLeafPositions();
    EXPECT_EQ(m_pLeaf->m_vecComputedPosition, m_pLeaf->m_vecLeafPosition);
    EXPECT_EQ(ZelVector3(), m_pLeaf->m_vecCollisionOffset);
    EXPECT_EQ(m_pLeaf->m_vecComputedPosition, m_pLeaf->m_vecLods[0].pSkin->GetAnchor());
}

TEST_F(LeafSpreadTest, SpreadingToTheOriginKeepsTheLeafOffIt)
{
    Spread(ZelVector3());
    // A target of exactly zero is nudged along z so that the leaf position is never the zero
    // vector. The offset is still expected from the target itself, 0 - 3 in z.
    EXPECT_EQ(ZelVector3(0.0f, 0.0f, 0.0001f), m_pLeaf->m_vecLeafPosition);
    EXPECT_EQ(ZelVector3(-1.0f, -2.0f, -3.0f), m_pLeaf->m_vecCollisionOffset);
}

TEST_F(LeafSpreadTest, WeldedLeavesNeverSpread)
{
    // The flag is set after the leaf is complete, so nothing but the weld can hold it in place.
    m_pLeaf->m_uiLeafFlags |= CLeafNode::kFlagWelded;
    Spread(ZelVector3(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(m_pLeaf->m_vecComputedPosition, m_pLeaf->m_vecLeafPosition);
    EXPECT_EQ(ZelVector3(), m_pLeaf->m_vecCollisionOffset);
}

TEST_F(LeafSpreadTest, AnIgnoreSpreadEditOfFalseBlocksSpreadingButNotTheRestore)
{
    PrepareEdits(m_pLeaf);
    Edit(m_pLeaf, Leaf::kIgnoreSpread)->SetInt(2); // "False"
    // Carries the edit over into the property record, which the assertion below reads.
    m_pLeaf->UpdateProperties();
    ASSERT_FALSE(m_pLeaf->Records().GetPropertyRecord(Leaf::kIgnoreSpread)->GetBool());
    m_pLeaf->Flags().SetNodeFlag(NodeFlags::kNodeEdited, false); // the edit alone, not an edited node

    Spread(ZelVector3(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(m_pLeaf->m_vecComputedPosition, m_pLeaf->m_vecLeafPosition);

    // Moved by hand because the spread is blocked, which gives the restore something to undo. The
    // mere presence of the edit stops the spread, whereas the restore goes by the edit's value.
    m_pLeaf->m_vecLeafPosition = ZelVector3(5.0f, 5.0f, 5.0f);
    m_pLeaf->RestoreLeafPositions();
    EXPECT_EQ(m_pLeaf->m_vecComputedPosition, m_pLeaf->m_vecLeafPosition);

    // "True": neither.
    Edit(m_pLeaf, Leaf::kIgnoreSpread)->SetInt(1);
    m_pLeaf->UpdateProperties();
    m_pLeaf->Flags().SetNodeFlag(NodeFlags::kNodeEdited, false);
    m_pLeaf->m_vecLeafPosition = ZelVector3(5.0f, 5.0f, 5.0f);
    m_pLeaf->RestoreLeafPositions();
    EXPECT_EQ(ZelVector3(5.0f, 5.0f, 5.0f), m_pLeaf->m_vecLeafPosition);
}

TEST_F(LeafSpreadTest, EditedLeavesAreNeitherSpreadNorRestored)
{
    m_pLeaf->Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
    Spread(ZelVector3(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(m_pLeaf->m_vecComputedPosition, m_pLeaf->m_vecLeafPosition);
    // Again moved directly, so that a restore that did run would show.
    m_pLeaf->m_vecLeafPosition = ZelVector3(5.0f, 5.0f, 5.0f);
    m_pLeaf->RestoreLeafPositions();
    EXPECT_EQ(ZelVector3(5.0f, 5.0f, 5.0f), m_pLeaf->m_vecLeafPosition);
}

TEST_F(LeafSpreadTest, CullStateAndScalars)
{
    m_pLeaf->ResetCullState(true);
    EXPECT_TRUE(m_pLeaf->IsCulled());
    // A culled leaf also counts as removed, which is what keeps it out of the drawing passes.
    EXPECT_TRUE(m_pLeaf->IsRemoved());
    m_pLeaf->ResetCullState(false);
    EXPECT_FALSE(m_pLeaf->IsCulled());
    m_pLeaf->SetRecordFloat(Leaf::kCullScalar, 0.25f, nullptr);
    m_pLeaf->SetRecordFloat(Leaf::kSpreadScalar, 3.0f, nullptr);
    EXPECT_FLOAT_EQ(0.25f, m_pLeaf->GetCullRadius());
    EXPECT_FLOAT_EQ(3.0f, m_pLeaf->GetSpreadWeight());
}

} // namespace
