/*
 * Feeds hand-made quads to a cage node and checks what Subdivide makes of them. Patches are pushed
 * onto branches and the branches registered with the cage. Subdivide then welds the patch corners
 * into the cage's vertex and face lists, refines them into m_sRefinement and fills each branch's
 * skins. The inputs are small enough to work out the expected counts and points by hand. Level and
 * patches have to be in place before Subdivide runs, and a queued branch stays queued afterwards,
 * so a test can subdivide it again.
 */
#include "../subdiv/SubDivTestTree.h"
#include "../../meshing/cage/CageStageFixture.h"

#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace
{
using cage_stage::Quad;

// A cage whose branches carry patches given by the test, queued as their
// geometry step would queue them.
class CageSubdivision : public SubDivTestTree
{
protected:
    // The base set-up comes first because AddCage builds on it. Level 1 and no relaxation are the
    // starting point for each test; one that needs another level sets it before subdividing.
    void SetUp() override
    {
        SubDivTestTree::SetUp();
        m_pCage = AddCage();
        SetLevel(1);
        SetRelax(0.0f);
    }

    void SetLevel(int nLevel) { m_pCage->SetRecordValue(CCageNode::kSubdivisionLevel, ZelVariant::FromInt(nLevel), nullptr); }
    void SetRelax(float fRelax) { m_pCage->SetRecordFloat(CCageNode::kSubdivisionRelax, fRelax, nullptr); }

    // The running number gives each branch of a test its own value, 0, 1, 2 and so on, and it
    // keeps counting even when a test empties the cage's queue.
    CSubDivNode* AddBranchWithPatches(const std::vector<Quad>& quads, int nSurface = 0)
    {
        CSubDivNode* pBranch = AddBranch(m_pCage, static_cast<uint32_t>(m_nBranches++));
        for (const Quad& quad : quads)
            AddPatch(pBranch, quad, nSurface);
        m_pCage->RegisterBranch(pBranch);
        return pBranch;
    }

    // Does not register the branch, so a test can still add a patch to a branch that is already
    // queued, as long as Subdivide has not run yet.
    static void AddPatch(CSubDivNode* pBranch, const Quad& quad, int nSurface)
    {
        pBranch->m_vecPatches.push_back(cage_stage::MakePatch(quad, nSurface));
    }

    // Positions lie flat as x, y, z, so vertex 2 starts at float 6. The index must be below
    // GetVertexCount.
    static ZelVector3 RefinedPoint(const CageRefinement::Result& result, size_t i)
    {
        return ZelVector3::Load(&result.m_vPositions[3 * i]);
    }

    // Searches all points, so a test does not rely on how the refinement numbers them. The
    // tolerance takes up float rounding in values such as 2/9.
    static bool HasPoint(const CageRefinement::Result& result, const ZelVector3& v)
    {
        for (size_t i = 0; i < result.GetVertexCount(); ++i)
        {
            if (Distance(RefinedPoint(result, i), v) < 1e-5f)
                return true;
        }
        return false;
    }

    // Counts every vertex at the position, so one that was split because its other attributes
    // differ counts more than once.
    static size_t CountPosition(const NodeSkin& skin, const ZelVector3& v)
    {
        size_t n = 0;
        for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
            n += Distance(ZelVector3::Load(skin.GetVertices()[i].m_afPosition), v) < 1e-6f ? 1 : 0;
        return n;
    }

    CCageNode* m_pCage = nullptr;
    int m_nBranches = 0;
};

// Counter-clockwise seen from +z, so the normal is +z. Corners 0 and 1 lie at y = 0.
const Quad kUnitSquare = {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(0, 1, 0)};

std::vector<Quad> UnitCube()
{
    // Bits 0, 1 and 2 of the corner number are x, y and z: corner 6 is (0, 1, 1).
    const auto v = [](int i) { return ZelVector3(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)); };
    // All faces wind outwards, so the two faces at an edge run along it in opposite directions:
    // the first goes 0 to 2, the fifth 2 to 0. Two faces running the same way would count as
    // non-manifold.
    const int aFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<Quad> quads;
    for (const auto& face : aFaces)
        quads.push_back(Quad{v(face[0]), v(face[1]), v(face[2]), v(face[3])});
    return quads;
}

TEST_F(CageSubdivision, AUnitSquareRefinesWithSharpBoundaryEdgesAndSmoothCorners)
{
    CSubDivNode* pBranch = AddBranchWithPatches({kUnitSquare});
    m_pCage->Subdivide(false);

    const CageRefinement::Result& result = m_pCage->m_sRefinement;
    // Four corners, four edge points and one face point; the four refined quads have 16 corners.
    EXPECT_EQ(9u, result.GetVertexCount());
    EXPECT_EQ(16u, result.m_vFaceVertices.size());
    // A boundary corner keeps 3/4 of itself and takes 1/8 of each neighbour along the boundary:
    // 1/8 of (1, 0) plus 1/8 of (0, 1) gives (0.125, 0.125).
    EXPECT_TRUE(HasPoint(result, ZelVector3(0.125f, 0.125f, 0.0f)));
    EXPECT_TRUE(HasPoint(result, ZelVector3(0.5f, 0.0f, 0.0f)));
    EXPECT_TRUE(HasPoint(result, ZelVector3(0.5f, 0.5f, 0.0f)));
    EXPECT_FALSE(HasPoint(result, ZelVector3(0.0f, 0.0f, 0.0f)));
    // The branch shows the refined square: four quads over nine vertices.
    EXPECT_EQ(9u, pBranch->m_sBranchSkin.GetVertexCount());
    // Four quads of two triangles, six indices each. The patch was queued with surface 0, so the
    // cap skin stays empty.
    EXPECT_EQ(24u, pBranch->m_sBranchSkin.GetIndexCount());
    EXPECT_EQ(0u, pBranch->m_sCapSkin.GetIndexCount());
    EXPECT_EQ(0, pBranch->m_bNonManifold);
}

TEST_F(CageSubdivision, AClosedCubeRefinesToTwentyFourQuadsOnTwentySixPoints)
{
    AddBranchWithPatches(UnitCube());
    m_pCage->Subdivide(false);

    const CageRefinement::Result& result = m_pCage->m_sRefinement;
    // 8 corners, 12 edge points and 6 face points make 26.
    EXPECT_EQ(26u, result.GetVertexCount());
    EXPECT_EQ(24u * 4u, result.m_vFaceVertices.size());
    // The corner where three faces meet becomes (F + 2R) / 3, with F the mean of the face centres,
    // 1/3 per axis, and R the mean of the edge midpoints, 1/6 per axis: (1/3 + 1/3) / 3 = 2/9.
    EXPECT_TRUE(HasPoint(result, ZelVector3(2.0f / 9.0f, 2.0f / 9.0f, 2.0f / 9.0f)));
    // An edge point averages the edge's two ends and the two face centres beside it: y = (0 + 0 +
    // 0.5 + 0) / 4 = 0.125.
    EXPECT_TRUE(HasPoint(result, ZelVector3(0.5f, 0.125f, 0.125f)));
}

TEST_F(CageSubdivision, FaceVaryingRingParameterAndControlQuadSurviveTheRefinement)
{
    AddBranchWithPatches(UnitCube());
    SetLevel(2);
    m_pCage->Subdivide(false);

    const CageRefinement::Result& result = m_pCage->m_sRefinement;
    const size_t nFaces = result.m_vFaceVertices.size() / 4;
    ASSERT_EQ(6u * 16u, nFaces);
    std::set<float> rings;
    for (size_t c = 0; c < nFaces * 4; ++c)
    {
        // There is one record of kChannels floats per face corner, not per vertex. Corner 100
        // belongs to refined face 25, hence to control quad 25 / 16 = 1.
        const float* pRecord = &result.m_vFaceVarying[c * CageRefinement::kChannels];
        rings.insert(pRecord[2]);
        // Refined faces follow their control quad, 16 per quad at level 2.
        EXPECT_EQ(static_cast<int>(c / 4 / 16), static_cast<int>(pRecord[1] + 0.5f)) << c;
        EXPECT_EQ(0, static_cast<int>(pRecord[0] + 0.5f));
    }
    // Level 2 cuts each control edge into four, so the ring parameter moves in quarters.
    EXPECT_EQ((std::set<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}), rings);

    SetLevel(1);
    m_pCage->m_bSubdivisionPending = true;
    m_pCage->Subdivide(false);
    // Without the clear, 0.25 and 0.75 from level 2 would still be in the set and hide the halves
    // expected at level 1.
    rings.clear();
    for (size_t c = 0; c < m_pCage->m_sRefinement.m_vFaceVertices.size(); ++c)
        rings.insert(m_pCage->m_sRefinement.m_vFaceVarying[c * CageRefinement::kChannels + 2]);
    EXPECT_EQ((std::set<float>{0.0f, 0.5f, 1.0f}), rings);
}

TEST_F(CageSubdivision, CornersWithinTheToleranceWeldAndOthersDoNot)
{
    struct Case
    {
        float fGap;
        size_t nVertices;
    };
    // The two squares have eight corners. (1, 1) is shared exactly, and (1, 0) welds only at the
    // smaller gap, which leaves 6 or 7 vertices. The weld tolerance therefore lies between the two
    // gaps.
    for (const Case& c : {Case{0.000005f, 6u}, Case{0.00002f, 7u}})
    {
        // Both the queue and the patches of the earlier case go, so that only this case's two
        // quads are counted.
        m_pCage->m_vecBranches.clear();
        for (CNode* pNode : m_pBranchGenerator->GetNodes())
            static_cast<CSubDivNode*>(pNode)->m_vecPatches.clear();
        // The right square's corner (1, 0) lies a gap away in x.
        const Quad right = {ZelVector3(1.0f + c.fGap, 0, 0), ZelVector3(2, 0, 0), ZelVector3(2, 1, 0),
                            ZelVector3(1, 1, 0)};
        AddBranchWithPatches({kUnitSquare, right});
        m_pCage->Subdivide(true);
        EXPECT_EQ(c.nVertices, m_pCage->m_vecCageVertices.size()) << c.fGap;
        // Welding merges vertices, not face corners: two quads keep eight entries either way.
        EXPECT_EQ(8u, m_pCage->m_vecCageFaceVertices.size());
    }
}

TEST_F(CageSubdivision, AQuadThatWouldBreakTheManifoldFlagsItsBranchAndEveryBranchShowsTheCage)
{
    // Two squares on either side of the edge (1,0)-(1,1), then a third
    // quad on the same edge, or a second quad running along it the same way.
    const Quad left = kUnitSquare;
    // Runs along the shared edge from (1, 1) to (1, 0), against the left square, so these two are
    // proper neighbours. The next two quads run from (1, 0) to (1, 1).
    const Quad right = {ZelVector3(1, 1, 0), ZelVector3(1, 0, 0), ZelVector3(2, 0, 0), ZelVector3(2, 1, 0)};
    const Quad third = {ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(1, 1, 1), ZelVector3(1, 0, 1)};
    const Quad sameWay = {ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(2, 1, 0), ZelVector3(2, 0, 0)};
    struct Case
    {
        const char* pName;
        std::vector<Quad> second;
    };
    for (const Case& c : {Case{"third quad", {right, third}}, Case{"same direction", {sameWay}}})
    {
        m_pCage->m_vecBranches.clear();
        // The order of registration matters: the first branch takes the edge without a conflict,
        // so the flag falls on the second.
        CSubDivNode* pFirst = AddBranchWithPatches({left});
        CSubDivNode* pSecond = AddBranchWithPatches(c.second);
        m_pCage->Subdivide(false);
        EXPECT_EQ(0, pFirst->m_bNonManifold) << c.pName;
        EXPECT_EQ(1, pSecond->m_bNonManifold) << c.pName;
        // The control quads themselves: four vertices and two triangles each.
        EXPECT_EQ(4u, pFirst->m_sBranchSkin.GetVertexCount()) << c.pName;
        EXPECT_EQ(6u, pFirst->m_sBranchSkin.GetIndexCount()) << c.pName;
        // Six indices per control quad: 12 for the case with two quads, 6 for the other.
        EXPECT_EQ(6u * c.second.size(), pSecond->m_sBranchSkin.GetIndexCount()) << c.pName;
        EXPECT_EQ(0u, m_pCage->m_sRefinement.GetVertexCount()) << c.pName;
    }
}

TEST_F(CageSubdivision, LevelZeroShowsTheWeldedQuadsWithTheRingParameterAtTheCorners)
{
    SetLevel(0);
    const Quad right = {ZelVector3(1, 0, 0), ZelVector3(2, 0, 0), ZelVector3(2, 1, 0), ZelVector3(1, 1, 0)};
    CSubDivNode* pBranch = AddBranchWithPatches({kUnitSquare, right});
    m_pCage->Subdivide(false);

    const NodeSkin& skin = pBranch->m_sBranchSkin;
    EXPECT_EQ(12u, skin.GetIndexCount());
    // The corners of the shared edge weld; their texture coordinates match too.
    EXPECT_EQ(6u, skin.GetVertexCount());
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        const NodeSkinVertex& vertex = skin.GetVertices()[i];
        // t is 1 at corners 0 and 1 (y = 0) and 0 at corners 2 and 3: the
        // tangent points where t grows, the binormal along the ring.
        EXPECT_NEAR(-1.0f, vertex.m_afTangent[1], 1e-6f) << i;
        EXPECT_NEAR(1.0f, vertex.m_afBinormal[0], 1e-6f) << i;
        EXPECT_NEAR(1.0f, vertex.m_afNormal[2], 1e-6f) << i;
        // Only x is compared between the position and the LOD position.
        EXPECT_EQ(vertex.m_afPosition[0], vertex.m_afLodPosition[0]);
    }
    // Bone ids: corner 1's on the t = 1 ring, corner 2's on the t = 0 ring.
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
        EXPECT_EQ(skin.GetVertices()[i].m_afPosition[1] == 0.0f ? 1 : 2, skin.GetExtras()[i].m_nBoneId) << i;
}

TEST_F(CageSubdivision, TheBonePassSubdividesOnceWhilePending)
{
    CSubDivNode* pBranch = AddBranchWithPatches({kUnitSquare});
    // Set by hand, since these patches did not come from a geometry step that would raise it.
    m_pCage->m_bSubdivisionPending = true;
    Bone root;
    m_pCage->FinishGeometry(0, &root);
    EXPECT_FALSE(m_pCage->m_bSubdivisionPending);
    EXPECT_EQ(24u, pBranch->m_sBranchSkin.GetIndexCount());

    // Emptying the skin makes a repeated subdivision visible: the second pass would fill it again.
    pBranch->m_sBranchSkin.Reset();
    m_pCage->FinishGeometry(1, &root);
    EXPECT_EQ(0u, pBranch->m_sBranchSkin.GetIndexCount());
}

TEST_F(CageSubdivision, AVertexOnTheBranchAndCapSeamAppearsOnceInEachSkin)
{
    // Starts with the edge from (0, 1) to (1, 1), which the unit square runs the other way, so the
    // two join cleanly. Surface 1 sends this quad to the cap skin.
    const Quad cap = {ZelVector3(0, 1, 0), ZelVector3(1, 1, 0), ZelVector3(1, 2, 0), ZelVector3(0, 2, 0)};
    CSubDivNode* pBranch = AddBranchWithPatches({kUnitSquare});
    AddPatch(pBranch, cap, 1);
    m_pCage->Subdivide(false);

    // The seam's refined midpoint: on the sharp boundary rule it lies on
    // the shared edge's midpoint.
    const ZelVector3 vSeam(0.5f, 1.0f, 0.0f);
    // Averaging the edge's ends with the face centres at y 0.5 and 1.5 gives y = 1 as well. Two
    // refined quads of each skin meet here, yet share one vertex.
    EXPECT_EQ(1u, CountPosition(pBranch->m_sBranchSkin, vSeam));
    EXPECT_EQ(1u, CountPosition(pBranch->m_sCapSkin, vSeam));
    EXPECT_EQ(24u, pBranch->m_sBranchSkin.GetIndexCount());
    EXPECT_EQ(24u, pBranch->m_sCapSkin.GetIndexCount());
}

TEST_F(CageSubdivision, ARefinementTooLargeForMemoryShowsTheCage)
{
    // Each level multiplies the quads by four, so a single quad would become 4^12 = 16,777,216.
    SetLevel(12);
    CSubDivNode* pBranch = AddBranchWithPatches({kUnitSquare});
    m_pCage->Subdivide(false);
    EXPECT_EQ(1u, m_app.CountConsole("<error>Subdivision exception encountered, displaying cage instead.\n"));
    // Six indices are the one control quad, so the branch still has something to show after the
    // failure.
    EXPECT_EQ(6u, pBranch->m_sBranchSkin.GetIndexCount());
}

TEST_F(CageSubdivision, AnEmptyQueueLeavesEverythingAsItWas)
{
    // No branch is registered here, so the call must leave the flag raised and weld nothing.
    m_pCage->m_bSubdivisionPending = true;
    m_pCage->Subdivide(false);
    EXPECT_TRUE(m_pCage->m_bSubdivisionPending);
    EXPECT_TRUE(m_pCage->m_vecCageVertices.empty());
}
} // namespace
