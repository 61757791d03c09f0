/*
 * Checks what the root node of a tree model does with its ground disc: placing children,
 * projecting points back, meeting rays, scaling and handing passes on. The fixture tests that need
 * a disc write its radius, sink and roll into the node's property records and then compute the
 * skeleton before they query it. The scaling and length factor checks work on the generator's
 * properties instead. The last test builds its own model, links a second generator to the root and
 * lets a full compute place the children, so the same placement rule is seen from end to end.
 */
#include "../../node/StandInNode.h"

#include "CSplineProperty.h"
#include "RecordingSysApp.h"
#include "ZelProperty.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/Bone.h"
#include "node/NodePropertyRecord.h"
#include "node/NodeSkinVertex.h"
#include "node/NodeSkinVertexExtra.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Turns a share of a full turn into radians: 0.25 becomes a quarter turn, about 1.571.
const float kTwoPi = 6.28318530717958647692f;
// A view looking down onto the disc; the root ignores the view.
const ZelVector3 kViewAxisA(1.0f, 0.0f, 0.0f);
const ZelVector3 kViewAxisB(0.0f, 1.0f, 0.0f);
const ZelVector3 kViewDirection(0.0f, 0.0f, -1.0f);

// The application object is declared before the model, so it is constructed first and destroyed
// last, and is alive for as long as the model is.
class RootGeometry : public ::testing::Test
{
protected:
    CStartNode* Root() const { return m_model.GetRootNode(); }
    CGenerator* TreeGenerator() const { return m_model.GetTreeGenerator(); }
    // Writes straight into the node's record, bypassing the generator's property of the same
    // index. No geometry follows from it until the skeleton is computed.
    void SetRecord(int nIndex, float fValue)
    {
        Root()->Records().GetPropertyRecord(nIndex)->AssignFloat(fValue, nullptr);
    }
    // Radius, sink and roll of the disc, then its skeleton.
    void MakeDisc(float fRadius, float fSink, float fRoll)
    {
        // All three values have to be in the records before ComputeSkeleton runs, as the queries
        // afterwards are expected to see this disc and not the previous one.
        SetRecord(CStartNode::kShapeRadius, fRadius);
        SetRecord(CStartNode::kShapeSink, fSink);
        SetRecord(CStartNode::kShapeRoll, fRoll);
        Root()->ComputeSkeleton();
    }

    RecordingSysApp m_app;
    CTreeModel m_model;
};

// ComputeChildFrame turns a start share and an angle into a point, and GetHandDrawnRange must undo
// that, sink and roll included. In the second case start 0.9 on radius 2 lies 1.8 from the centre
// at z -0.5. The angle comes back signed as -0.4, not as 0.6, and without the roll that was added
// when the point was placed.
TEST_F(RootGeometry, ProjectingAPlacedPointGivesItsPlaceBack)
{
    struct Case
    {
        float fRadius, fSink, fRoll, fStart, fAngle;
    };
    const Case cases[] = {
        {10.0f, 0.0f, 0.0f, 0.5f, 0.25f},
        {2.0f, 0.5f, 0.0f, 0.9f, -0.4f},
        {4.0f, -1.0f, 0.5f, 0.25f, 0.1f},
        {3.0f, 2.0f, -0.3f, 0.75f, 0.45f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fAngle);
        MakeDisc(c.fRadius, c.fSink, c.fRoll);
        ZelVector3 position;
        ZelMatrix3 frame;
        ZelMatrix3 startFrame;
        float fBaseDistance = 0.0f;
        ASSERT_TRUE(Root()->ComputeChildFrame(c.fStart, c.fAngle, position, frame, startFrame, fBaseDistance, nullptr,
                                              0, nullptr, true));
        float fFrom = 0.0f;
        float fTo = 0.0f;
        // Starts away from 0 so that the check below proves the call wrote it.
        int nPart = 7;
        ASSERT_TRUE(Root()->GetHandDrawnEditing().GetHandDrawnRange(position, fFrom, fTo, nPart, kViewAxisA, kViewAxisB,
                                                                    kViewDirection));
        EXPECT_NEAR(fFrom, c.fStart, 1e-5f);
        EXPECT_NEAR(fTo, c.fAngle, 1e-5f);
        EXPECT_EQ(nPart, 0);
    }
}

// The disc has radius 2 and lies at z -1. The first point is on that plane but 2.5 from the
// centre, the second is within the rim but 3 units too high, and the third is on the disc, so only
// its cleared draw flag can make it fail.
TEST_F(RootGeometry, ProjectingFailsOffTheDiscOrWithoutZones)
{
    MakeDisc(2.0f, 1.0f, 0.0f);
    struct Case
    {
        const char* pName;
        ZelVector3 point;
        uint32_t uiDrawFlags;
    };
    const Case cases[] = {
        {"beyond the rim", ZelVector3(2.5f, 0.0f, -1.0f), TreeDrawState::kDefaultDrawFlags},
        {"above the disc", ZelVector3(0.5f, 0.5f, 2.0f), TreeDrawState::kDefaultDrawFlags},
        {"zones hidden", ZelVector3(0.5f, 0.0f, -1.0f), TreeDrawState::kDefaultDrawFlags & ~0x200u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // Set on every pass, so that no case depends on the flags of the one before.
        m_model.GetDrawState().SetDrawFlags(c.uiDrawFlags);
        // A failed projection still writes its outputs: -1, 0 and 0. The fives show that they are
        // overwritten and not just left alone.
        float fFrom = 5.0f;
        float fTo = 5.0f;
        int nPart = 5;
        EXPECT_FALSE(Root()->GetHandDrawnEditing().GetHandDrawnRange(c.point, fFrom, fTo, nPart, kViewAxisA, kViewAxisB,
                                                                     kViewDirection));
        EXPECT_EQ(fFrom, -1.0f);
        EXPECT_EQ(fTo, 0.0f);
        EXPECT_EQ(nPart, 0);
    }
    // A root node outside a model has no zones to draw on.
    CStartNode loose;
    // The field is set directly because no skeleton is computed here. The point at 0.1 is well
    // inside this radius, which leaves the absent model as the cause of the failure.
    loose.m_fRadius = 2.0f;
    float fFrom = 0.0f;
    float fTo = 0.0f;
    int nPart = 0;
    EXPECT_FALSE(loose.GetHandDrawnEditing().GetHandDrawnRange(ZelVector3(0.1f, 0.0f, 0.0f), fFrom, fTo, nPart,
                                                               kViewAxisA, kViewAxisB, kViewDirection));
}

// With a sink of 0.5 the plane is z = -0.5. The slanted ray starts at 1.5 and has to drop 2, so it
// travels twice its direction and arrives at x = 40. A plane behind the origin or parallel to the
// ray is a miss, while a hit from below counts.
TEST_F(RootGeometry, RaysMeetTheGroundPlaneBelowTheSink)
{
    MakeDisc(1.0f, 0.5f, 0.0f);
    struct Case
    {
        const char* pName;
        ZelVector3 origin;
        ZelVector3 direction;
        bool bHit;
        ZelVector3 point;
    };
    const Case cases[] = {
        {"straight down", ZelVector3(1.0f, 2.0f, 10.0f), ZelVector3(0.0f, 0.0f, -1.0f), true,
         ZelVector3(1.0f, 2.0f, -0.5f)},
        // Far outside the disc: the plane is unbounded.
        {"slanted", ZelVector3(0.0f, 0.0f, 1.5f), ZelVector3(20.0f, 0.0f, -1.0f), true, ZelVector3(40.0f, 0.0f, -0.5f)},
        {"from below, upwards", ZelVector3(0.0f, 0.0f, -3.0f), ZelVector3(0.0f, 0.0f, 1.0f), true,
         ZelVector3(0.0f, 0.0f, -0.5f)},
        {"away from the plane", ZelVector3(0.0f, 0.0f, 3.0f), ZelVector3(0.0f, 0.0f, 1.0f), false, ZelVector3()},
        {"parallel", ZelVector3(0.0f, 0.0f, 3.0f), ZelVector3(1.0f, 0.0f, 0.0f), false, ZelVector3()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        NodeSkinVertex hit;
        // A marker that a miss must leave in place and a hit must replace by the tangent.
        hit.m_afTangent[0] = 7.0f;
        NodeSkinVertexExtra extra;
        int nOut = 0;
        ASSERT_EQ(Root()->HitTestSurface(c.origin, c.direction, 0.0f, hit, extra, 0, 1.0f, nullptr, nOut), c.bHit);
        if (!c.bHit)
        {
            EXPECT_EQ(hit.m_afTangent[0], 7.0f) << "a miss leaves the record alone";
            continue;
        }
        EXPECT_NEAR(hit.m_afPosition[0], c.point.x, 1e-4f);
        EXPECT_NEAR(hit.m_afPosition[1], c.point.y, 1e-4f);
        EXPECT_NEAR(hit.m_afPosition[2], c.point.z, 1e-5f);
        // A hit reports the world axes as its frame, whichever side the ray came from: the normal
        // points up even for the ray from below.
        const float afExpected[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(hit.m_afTangent[i], afExpected[0][i]);
            EXPECT_EQ(hit.m_afBinormal[i], afExpected[1][i]);
            EXPECT_EQ(hit.m_afNormal[i], afExpected[2][i]);
        }
    }

    // The four numbers form a plane equation, the normal first and then the offset: z + 0.5 = 0
    // holds at z = -0.5. So the last entry is the sink itself, with a positive sign.
    float afPlane[4] = {9, 9, 9, 9};
    Root()->GetUpVector(afPlane);
    EXPECT_EQ(afPlane[0], 0.0f);
    EXPECT_EQ(afPlane[1], 0.0f);
    EXPECT_EQ(afPlane[2], 1.0f);
    EXPECT_EQ(afPlane[3], 0.5f);
}

TEST_F(RootGeometry, ScalingTheSceneScalesSizeSinkAndDistancesButNotTheRadius)
{
    auto* pSize = dynamic_cast<CSplineProperty*>(TreeGenerator()->FindProperty("Generation:Size scalar"));
    ASSERT_NE(pSize, nullptr);
    pSize->SetCurveValue(1.5f);
    struct Value
    {
        const char* pPath;
        float fBefore;
        float fAfter;
    };
    // Each length doubles with the factor 2, and the negative sink keeps its sign. The radius row
    // expects 10 before and after, while the size scalar checked separately goes from 1.5 to 3.
    const Value values[] = {
        {"Shape:Sink", -0.5f, -1.0f},
        {"Level of Detail:Near", 100.0f, 200.0f},
        {"Level of Detail:Far", 300.0f, 600.0f},
        {"Level of Detail:Billboard start", 400.0f, 800.0f},
        {"Level of Detail:Billboard end", 500.0f, 1000.0f},
        {"Shape:Radius", 10.0f, 10.0f},
    };
    for (const Value& v : values)
        TreeGenerator()->FindProperty(v.pPath)->SetFloat(v.fBefore);
    TreeGenerator()->UpdateProperties();

    Root()->ScaleScene(2.0f, "scale");
    EXPECT_FLOAT_EQ(pSize->GetCurveValue(), 3.0f);
    for (const Value& v : values)
        EXPECT_FLOAT_EQ(TreeGenerator()->FindProperty(v.pPath)->GetFloat(), v.fAfter) << v.pPath;

    // Without a generator only the node base scales.
    CStartNode loose;
    // Nothing is compared here; the call just has to return without a generator to work on.
    loose.ScaleScene(2.0f, "scale");
}

// Counts the bone passes it is handed.
class BoneCountingNode : public StandInNode
{
public:
    void FinishGeometry(int nLod, Bone* pRoot) override
    {
        ++m_nCalls;
        m_nLod = nLod;
        m_pRoot = pRoot;
    }
    int m_nCalls = 0;
    // Starts at -1 so that the level 1 expected later can come only from a call.
    int m_nLod = -1;
    Bone* m_pRoot = nullptr;
};

TEST_F(RootGeometry, TheRootHandsItsPassesAndQueriesOn)
{
    // The bone pass goes to every child with the same arguments.
    BoneCountingNode first;
    BoneCountingNode second;
    Root()->AddChild(&first, true);
    Root()->AddChild(&second, true);
    Bone root;
    Root()->FinishGeometry(1, &root);
    for (const BoneCountingNode* pChild : {&first, &second})
    {
        EXPECT_EQ(pChild->m_nCalls, 1);
        EXPECT_EQ(pChild->m_nLod, 1);
        EXPECT_EQ(pChild->m_pRoot, &root);
    }
    // The children are locals of this test while the root lives in the fixture, which is torn down
    // later. Without the removal the root would be left with pointers to destroyed nodes.
    Root()->RemoveChild(&first, true);
    Root()->RemoveChild(&second, true);

    // The query nodes hand to their parents ends at the root.
    float afResult[4] = {1, 2, 3, 4};
    // The result and the count start out non-zero, so the zeros below prove that the root clears
    // both.
    int nCount = 9;
    Root()->GetWindDataAt(afResult, 0.5f, 3, nCount);
    for (float f : afResult)
        EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(nCount, 0);

    // Never removed, always drawable, even when hidden or disabled.
    Root()->SetDisabled(true);
    EXPECT_FALSE(Root()->IsSubtreeHidden());
    EXPECT_TRUE(Root()->IsDrawable(true));
    // Restored because the checks that follow use the same root.
    Root()->SetDisabled(false);
    EXPECT_TRUE(Root()->GetKindTraits().m_bCanInheritMaterial) << "links may start at the root";

    // The generation modes measure the root against the generator's radius.
    TreeGenerator()->FindProperty("Shape:Radius")->SetFloat(4.0f);
    // The factor is the radius when the generator's derived properties are passed. With an empty
    // set it falls back to the neutral 1, although the generator's radius is still 4.
    EXPECT_FLOAT_EQ(Root()->GetLengthFactor(TreeGenerator(), TreeGenerator()->GetDerivedProperties()), 4.0f);
    EXPECT_FLOAT_EQ(Root()->GetLengthFactor(TreeGenerator(), {}), 1.0f);
}

TEST_F(RootGeometry, NodePropertiesOfFileOptionsDistancesApexAndDegradationAreNotListed)
{
    // Creates the edit properties that the loop asks for, so it has to come first.
    Root()->Edits().CreateNodeEditProperties(Root()->GetPropertyTemplate());
    std::vector<int> hidden;
    std::vector<int> shown;
    for (int i = 0; i < CStartNode::kTemplateSize; ++i)
    {
        ZelProperty* pEdit = Root()->Records().GetPropertyRecord(i)->GetEditProperty();
        // Skipped, not sorted in: IsPropertyEnabled returns false for null, so a record without an
        // edit property would wrongly count as hidden.
        if (pEdit == nullptr)
            continue;
        (Root()->IsPropertyEnabled(pEdit) ? shown : hidden).push_back(i);
    }
    // The numbers are template indices: 4 to 7 are the level of detail distances, 9 is the
    // transition range and 45 to 48 are file options.
    for (int i : {4, 5, 6, 7, 9, 45, 46, 47, 48})
        EXPECT_NE(std::find(hidden.begin(), hidden.end(), i), hidden.end()) << i;
    for (int i : {0, 1, 2, 3, 10, 16, 86, 89})
        EXPECT_NE(std::find(shown.begin(), shown.end(), i), shown.end()) << i;
    EXPECT_FALSE(Root()->IsPropertyEnabled(nullptr));
}

// Tree -> Spine with the spines placed by the root itself on its disc.
TEST(RootPlacement, TheRootPlacesItsChildrenOnTheDisc)
{
    RecordingSysApp app;
    // Declared before the model and so destroyed after it, because the generator created below is
    // given its address.
    StandInNode spineTemplate;
    spineTemplate.BuildPropertyTemplate();
    CTreeModel model;
    CGenerator* pTree = model.GetTreeGenerator();
    pTree->FindProperty("Shape:Radius")->SetFloat(2.0f);
    pTree->FindProperty("Shape:Sink")->SetFloat(0.25f);
    pTree->UpdateProperties();
    CGenerator* pSpine = CreateGenerator(&model, &spineTemplate);
    // A fixed seed makes the run repeatable. The checks still take each spine's own start and
    // angle, so they do not depend on which places the seed yields.
    pSpine->GetOwnProperties().m_pGenerationSeedProperty->SetInt(7);
    pSpine->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    auto* pNumber = dynamic_cast<CSplineProperty*>(pSpine->FindProperty("Generation:Absolute:Number"));
    ASSERT_NE(pNumber, nullptr);
    // Without variance the number is exact, which is why four nodes can be demanded below.
    pNumber->SetCurveValue(4.0f);
    pNumber->SetVariance(0.0f);
    pNumber->Changed();
    pSpine->UpdateProperties();
    ASSERT_NE(CreateLink(&model, pTree, pSpine), nullptr);
    model.GetCompute().InvalidateTree();

    ASSERT_TRUE(model.GetCompute().Compute());
    CStartNode* pRoot = model.GetRootNode();
    // The radius was set only on the generator, so finding it here shows that the compute carried
    // it to the node.
    EXPECT_FLOAT_EQ(pRoot->m_fRadius, 2.0f);
    ASSERT_EQ(pSpine->GetNodes().size(), 4u);
    for (CNode* pNode : pSpine->GetNodes())
    {
        EXPECT_EQ(pNode->GetParentNode(), pRoot);
        EXPECT_TRUE(pNode->HasValidPosition());
        const ZelVector3& position = pNode->GetPosition();
        EXPECT_FLOAT_EQ(position.z, -0.25f);
        const float fDistance = std::sqrt(position.x * position.x + position.y * position.y);
        EXPECT_NEAR(fDistance, pNode->GetAbsoluteStartPercent() * 2.0f, 1e-4f);
        EXPECT_LE(fDistance, 2.0f + 1e-4f);
        // There is no roll term, so this direction is right only for a roll of 0.
        const float fTurn = kTwoPi * pNode->GetAngleStartPercent();
        // Near the centre the direction is lost in the tolerance, so it is not compared.
        if (fDistance > 1e-3f)
        {
            EXPECT_NEAR(position.x, std::cos(fTurn) * fDistance, 1e-4f);
            EXPECT_NEAR(position.y, std::sin(fTurn) * fDistance, 1e-4f);
        }
    }
    EXPECT_EQ(app.CountConsole("<error>"), 0u);

    // A second compute keeps the same spines.
    const std::vector<CNode*> spines = pSpine->GetNodes();
    pRoot->MarkDirty();
    ASSERT_TRUE(model.GetCompute().Compute());
    EXPECT_EQ(pSpine->GetNodes(), spines);
}
} // namespace
