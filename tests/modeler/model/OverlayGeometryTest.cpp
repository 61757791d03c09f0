// The GL-free side of the overlays: box brackets, the billboard plane and
// the nodes the hover outline covers.

#include "ModelTestFixture.h"

#include "document/TreeDocument.h"
#include "model/BillboardPlane.h"
#include "model/BoxBrackets.h"
#include "model/HoverOutline.h"

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace
{
// Takes the corners as given, without ordering or checking them, so that tests can build inverted
// and NaN boxes.
ZelBox Box(const ZelVector3& vMin, const ZelVector3& vMax)
{
    ZelBox box;
    box.m_vMin = vMin;
    box.m_vMax = vMax;
    return box;
}
} // namespace

TEST(BoxBrackets, InvalidBoxesGetNone)
{
    // NaN compares false with everything, so a plain "minimum above maximum" check lets it
    // through. It is tried once in each corner of the box.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    ZelBox empty;
    empty.SetEmpty();
    for (const ZelBox& box : {Box({1, 1, 1}, {0, 0, 0}), empty, Box({fNaN, 0, 0}, {1, 1, 1}),
                              Box({0, 0, 0}, {1, fNaN, 1})})
    {
        std::vector<ZelVector3> points;
        BoxBrackets::Build(box, points);
        EXPECT_TRUE(points.empty());
    }
}

TEST(BoxBrackets, EachCornerGetsThreeInwardSegmentsOfATenthOfItsAxis)
{
    const ZelBox box = Box({0, 0, 0}, {10, 20, 40});
    std::vector<ZelVector3> points;
    BoxBrackets::Build(box, points);
    // 8 corners with 3 segments of 2 end points each make 48 points.
    ASSERT_EQ(points.size(), 48u);
    std::map<std::tuple<float, float, float>, int> corners;
    const float afTenth[3] = {1.0f, 2.0f, 4.0f};
    // The points come in pairs, and the first of each pair is the box corner the segment starts
    // from.
    for (size_t i = 0; i < points.size(); i += 2)
    {
        const ZelVector3& a = points[i];
        const ZelVector3& b = points[i + 1];
        // Exact floats can serve as keys because the start points are the box's own limits. Eight
        // keys with a count of three each show that no corner is missed or served twice.
        ++corners[std::make_tuple(a.x, a.y, a.z)];
        const float afDelta[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const float afCorner[3] = {a.x, a.y, a.z};
        const float afMax[3] = {10, 20, 40};
        int nMoved = 0;
        for (int k = 0; k < 3; ++k)
        {
            // An exact zero is expected on the two axes the segment does not follow, so exactly
            // one component may differ.
            if (afDelta[k] == 0.0f)
                continue;
            ++nMoved;
            EXPECT_FLOAT_EQ(std::fabs(afDelta[k]), afTenth[k]);
            // Inwards: up from the minimum, down from the maximum.
            EXPECT_EQ(afDelta[k] > 0.0f, afCorner[k] == 0.0f);
            EXPECT_TRUE(afCorner[k] == 0.0f || afCorner[k] == afMax[k]);
        }
        EXPECT_EQ(nMoved, 1);
    }
    EXPECT_EQ(corners.size(), 8u);
    for (const auto& entry : corners)
        EXPECT_EQ(entry.second, 3);
}

TEST(BillboardPlane, ShownOnlyInTheDistancePreviewBetweenTheDistancesAndNotFromAbove)
{
    BillboardPlane::Inputs inputs;
    inputs.m_nLodPreviewStyle = BillboardPlane::kDistancePreview;
    inputs.m_fBillboardStart = 10.0f;
    inputs.m_fBillboardEnd = 20.0f;
    inputs.m_fCameraDistance = 15.0f;
    inputs.m_vCameraDirection = ZelVector3(0.0f, 1.0f, 0.0f);
    // Neither of unit length nor level. The expected corners show that the plane drops the z part
    // and normalises the rest: (2, 0, 0.5) becomes (1, 0, 0), then is scaled by the half width.
    inputs.m_vCameraRight = ZelVector3(2.0f, 0.0f, 0.5f);
    // 4 wide in x and 3 deep in y, which gives the diagonal of 5. The box is off centre in x, yet
    // the corners are expected at -2.5 and 2.5: the plane stands centred on the origin and takes
    // only its height, 0 to 5, from the box.
    inputs.m_bounds = Box({-3, -1, 0}, {1, 2, 5});

    BillboardPlane plane;
    ASSERT_TRUE(plane.Build(inputs));
    // (15 - 10) / (20 - 10) = 0.5.
    EXPECT_FLOAT_EQ(plane.m_fFade, 0.5f);
    const float fHalf = 2.5f; // half of the XY diagonal 5
    EXPECT_FLOAT_EQ(plane.m_avCorners[0].x, -fHalf);
    EXPECT_FLOAT_EQ(plane.m_avCorners[1].x, fHalf);
    EXPECT_FLOAT_EQ(plane.m_avCorners[1].y, 0.0f);
    EXPECT_FLOAT_EQ(plane.m_avCorners[0].z, 0.0f);
    EXPECT_FLOAT_EQ(plane.m_avCorners[2].z, 5.0f);

    // Past the end distance the plane is still built. The ratio would be (30 - 10) / 10 = 2, and
    // the fade stops at 1.
    inputs.m_fCameraDistance = 30.0f;
    ASSERT_TRUE(plane.Build(inputs));
    EXPECT_FLOAT_EQ(plane.m_fFade, 1.0f);

    struct Case
    {
        const char* m_pWhat;
        void (*m_fnChange)(BillboardPlane::Inputs&);
    };
    // Each row changes one value in a copy of inputs that do build, at distance 30, so a refusal
    // has a single cause. Lambdas without captures convert to the plain function pointer.
    const Case aCases[] = {
        {"looking down the up axis", [](BillboardPlane::Inputs& i) { i.m_vCameraDirection = ZelVector3(0, 0.1f, -0.995f); }},
        {"another preview style", [](BillboardPlane::Inputs& i) { i.m_nLodPreviewStyle = 0; }},
        {"nearer than the start", [](BillboardPlane::Inputs& i) { i.m_fCameraDistance = 9.0f; }},
        {"no billboard range", [](BillboardPlane::Inputs& i) { i.m_fBillboardEnd = i.m_fBillboardStart; }},
    };
    for (const Case& c : aCases)
    {
        BillboardPlane::Inputs changed = inputs;
        c.m_fnChange(changed);
        EXPECT_FALSE(plane.Build(changed)) << c.m_pWhat;
    }
}

namespace
{
// Exact comparison is enough here: the expected components 0, 0.5 and 1 have exact float values.
bool SameColor(const ZelRgba& a, const ZelRgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class FocusPickWindow : public CTreeDocument
{
public:
    int GetFocusPickMode() const override { return m_nFocusPick; }
    bool IsSpaceBarNavigation() const override { return m_bSpaceBar; }
    int m_nFocusPick = 0;
    bool m_bSpaceBar = false;
};

class SpaceBarApp : public ModelTestApp
{
public:
    // Answers from this class's own flag, so the base class's m_bSpaceHeld has no effect in these
    // tests.
    bool IsKeyDown(int nCharacter) override { return nCharacter == 32 && m_bSpaceBar; }
    bool m_bSpaceBar = false;
};

class HoverSet : public ::testing::Test
{
protected:
    // Builds the generator chain tree, branches, twigs, and then the nodes by hand: three branches
    // below the root, a twig on the first branch and a second twig on that twig. The two twigs
    // share a generator, so one node's subtree and its generator's nodes are different sets.
    HoverSet()
    {
        m_app.m_pActiveDisplaySystem = &m_window;
        CGenerator* pBranches = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        CreateLink(&m_model, m_model.GetTreeGenerator(), pBranches);
        CGenerator* pTwigs = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        CreateLink(&m_model, pBranches, pTwigs);
        for (int i = 0; i < 3; ++i)
            m_vBranches.push_back(AddNode(pBranches, m_model.GetRootNode()));
        m_pTwig = AddNode(pTwigs, m_vBranches[0]);
        m_pTwigOfTwig = AddNode(pTwigs, m_pTwig);
    }

    // Makes the links without a compute. The node has to be both in its generator's list and among
    // its parent's children, as the tests expect outlines by generator as well as by descent.
    CNode* AddNode(CGenerator* pGenerator, CNode* pParent)
    {
        CNode* pNode = pGenerator->CreateNode();
        pNode->m_pGenerator = pGenerator;
        pGenerator->AddNode(pNode);
        pParent->AddChild(pNode, true);
        return pNode;
    }

    std::vector<CNode*> Outlined(CNode* pNode)
    {
        // Dropping the hover first lets the same node be hovered again after only the mode has
        // changed. The node set is read after the draw call, which gathers it.
        m_model.GetHover().SetHoverObject(nullptr);
        m_model.GetHover().SetHoverObject(pNode);
        m_model.GetOverlays().DrawHoverOutline();
        return m_model.GetOverlays().GetHoverNodes();
    }

    // The host is declared ahead of the window and the model, so it is constructed before them and
    // destroyed after them.
    SpaceBarApp m_app;
    FocusPickWindow m_window;
    CTreeModel m_model;
    std::vector<CNode*> m_vBranches;
    CNode* m_pTwig = nullptr;
    CNode* m_pTwigOfTwig = nullptr;
};
} // namespace

TEST_F(HoverSet, ANodeOutlinesItsGeneratorsNodesItselfOrItsSubtree)
{
    // Hovering the middle branch gives all three in creation order; the vector comparison is
    // sensitive to order.
    EXPECT_EQ(Outlined(m_vBranches[1]), m_vBranches);
    EXPECT_TRUE(SameColor(m_model.GetOverlays().GetHoverColor(), ZelRgba(1.0f, 1.0f, 1.0f, 1.0f)));

    // Holding the space bar (branch nodes stay hoverable): the node alone.
    m_app.m_bSpaceBar = true;
    EXPECT_EQ(Outlined(m_vBranches[1]), std::vector<CNode*>{m_vBranches[1]});
    m_app.m_bSpaceBar = false;

    // Picking a navigation focus: the node alone.
    m_window.m_nFocusPick = HoverOutline::kFocusPickNavigation;
    EXPECT_EQ(Outlined(m_vBranches[0]), std::vector<CNode*>{m_vBranches[0]});

    // Picking a compute focus: the node and its descendants, in orange.
    m_window.m_nFocusPick = HoverOutline::kFocusPickCompute;
    // The hovered node comes first, then its descendants from the top down. The other two branches
    // stay out although they share its generator.
    EXPECT_EQ(Outlined(m_vBranches[0]), (std::vector<CNode*>{m_vBranches[0], m_pTwig, m_pTwigOfTwig}));
    EXPECT_TRUE(SameColor(m_model.GetOverlays().GetHoverColor(), ZelRgba(1.0f, 0.5f, 0.0f, 1.0f)));
    m_window.m_nFocusPick = HoverOutline::kFocusPickNone;

    // Node editing: the node alone.
    m_model.GetEditTools().SetNodeEditing(true);
    // This twig has another node in its generator and a child of its own, so a single result rules
    // out both wider sets.
    EXPECT_EQ(Outlined(m_pTwig), std::vector<CNode*>{m_pTwig});
}

TEST_F(HoverSet, TheRootsGuidePassPutsItsDiscIntoTheGuideSetsOnceMarked)
{
    CStartNode* pRoot = m_model.GetRootNode();
    // The radius and the selection stay the same for both passes, so only the 0x40 bit can account
    // for the difference in the buffers.
    pRoot->m_fRadius = 2.0f;
    m_model.GetTreeGenerator()->SetSelected(true);
    // Without the frame bit nothing is gathered.
    m_model.GetDrawState().SetDrawFlags(TreeDrawState::kDefaultDrawFlags & ~0x40u);
    m_model.GetOverlays().DrawNodeGuides();
    EXPECT_TRUE(m_model.GetOverlays().GetGuideBuffers(0).Lines().IsEmpty());
    m_model.GetDrawState().SetDrawFlags(TreeDrawState::kDefaultDrawFlags | 0x40u);
    // The first pass, which gathered nothing, must not keep this one from filling the buffers.
    m_model.GetOverlays().DrawNodeGuides();
    EXPECT_FALSE(m_model.GetOverlays().GetGuideBuffers(0).Lines().IsEmpty());
    EXPECT_FALSE(m_model.GetOverlays().GetGuideBuffers(0).Points().IsEmpty());
    EXPECT_TRUE(m_model.GetOverlays().GetGuideBuffers(1).Lines().IsEmpty()) << "the root carries no node edits";
    EXPECT_FALSE(m_model.GetOverlays().AreGuidesDirty());
}
