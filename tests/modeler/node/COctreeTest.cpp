/*
 * Tests how the octree splits, and what ray and closest-point queries on it return. Some tests
 * build a COctree directly, insert triangles by the position of their first index and call
 * CollectLeaves before looking at the leaves; the others let NodeSkin do this in BuildOctree and
 * then query the skin or its tree. Small hand-made scenes pin down exact results. Larger random
 * scenes with fixed seeds compare the tree with a scan over every triangle. The closest-point
 * tests build the skin's plane cache before they query.
 */
#include "geometry/GeometricTests.h"
#include "geometry/OctreeRayHit.h"
#include "node/COctree.h"
#include "node/COctreeNode.h"
#include "node/NodeSkin.h"

#include "../TestSkins.h"
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <random>
#include <set>
#include <vector>

using TestSkins::Point;

namespace
{
// Counts the steps up to the root, so the root has depth 0 and its children depth 1.
int DepthOf(const COctreeNode* pNode)
{
    int n = 0;
    for (const COctreeNode* p = pNode->GetParent(); p != nullptr; p = p->GetParent())
        ++n;
    return n;
}

// Small triangles, each one at a random spot of [lo, hi]^3.
void SmallTriangles(std::vector<Point>& vPositions, std::vector<std::uint32_t>& vIndices, int n, float lo, float hi,
                    unsigned uiSeed)
{
    // A fixed seed makes the scene repeatable. The spot is the triangle's lowest corner, so the
    // other two can reach 0.01 past hi, and the winding makes each triangle face +z.
    std::mt19937 rng(uiSeed);
    std::uniform_real_distribution<float> u(lo, hi);
    for (int i = 0; i < n; ++i)
    {
        const Point c{u(rng), u(rng), u(rng)};
        TestSkins::AddTriangle(vPositions, vIndices, c, {c.x + 0.01f, c.y, c.z}, {c.x, c.y + 0.01f, c.z});
    }
}

ZelBox BoundsOf(const NodeSkin& skin)
{
    ZelBox box;
    skin.ExpandBounds(box);
    return box;
}

class COctreeTest : public ::testing::Test
{
protected:
    RecordingSysApp m_app;
};
} // namespace

// Pins the split threshold from both sides: 100 triangles stay in the root, the 101st makes it
// split.
TEST_F(COctreeTest, HundredTrianglesMakeOneLeafAndTheNextSplitsIt)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    SmallTriangles(vPositions, vIndices, 101, 0.5f, 7.5f, 1);
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);

    COctree tree(&skin, ZelBox(0, 0, 0, 8, 8, 8));
    // Insert takes the position of a triangle's first index, so 0 to 297 in steps of three are the
    // first 100 triangles and 300 is the last one.
    for (std::uint32_t i = 0; i < 300; i += 3)
        tree.Insert(i);
    // The leaf list and count show the tree as it was at the last CollectLeaves, so this is called
    // here and again after the split.
    tree.CollectLeaves();
    ASSERT_EQ(tree.GetLeafCount(), 1u);
    EXPECT_EQ(tree.GetLeaves()[0], tree.GetRoot());
    EXPECT_FALSE(tree.GetRoot()->HasChildren());
    EXPECT_EQ(tree.GetRoot()->GetTriangles().size(), 100u);

    tree.Insert(300);
    ASSERT_TRUE(tree.GetRoot()->HasChildren());
    EXPECT_TRUE(tree.GetRoot()->GetTriangles().empty()) << "a split empties the cell's own list";
    tree.CollectLeaves();
    EXPECT_GT(tree.GetLeafCount(), 1u);
    EXPECT_EQ(tree.GetLeafCount(), tree.GetLeaves().size());

    // Every triangle reached a leaf; leaves are childless, non-empty and in
    // depth-first order (each leaf's path of child numbers increases).
    std::set<unsigned int> seen;
    // The path starts empty, and an empty vector compares less than any other, so the first leaf
    // passes.
    std::vector<int> vPrevPath;
    for (const COctreeNode* pLeaf : tree.GetLeaves())
    {
        EXPECT_FALSE(pLeaf->HasChildren());
        EXPECT_FALSE(pLeaf->GetTriangles().empty());
        for (unsigned int t : pLeaf->GetTriangles())
            seen.insert(t);
        std::vector<int> vPath;
        // The walk goes from the leaf upwards, so each child number is put in front to get a path
        // that reads from the root.
        for (const COctreeNode* p = pLeaf; p->GetParent() != nullptr; p = p->GetParent())
            for (int k = 0; k < 8; ++k)
                if (p->GetParent()->GetChild(k) == p)
                    vPath.insert(vPath.begin(), k);
        // Vectors compare element by element, so {0, 7} comes before {1}. The strict order also
        // rejects a leaf that is listed twice.
        EXPECT_LT(vPrevPath, vPath);
        vPrevPath = vPath;
    }
    // A set is needed because a triangle that crosses a cell plane is stored in several leaves.
    EXPECT_EQ(seen.size(), 101u);
}

TEST_F(COctreeTest, ChildrenCoverTheOctantsInBitOrder)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    SmallTriangles(vPositions, vIndices, 101, 0.5f, 3.5f, 2);
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    // The corners mix high and low values, so the tree has to sort them into the box from (0, 0,
    // -4) to (8, 8, 4), whose centre is (4, 4, 0).
    COctree tree(&skin, ZelBox(8, 0, 4, 0, 8, -4)); // corners in any order
    for (std::uint32_t i = 0; i < skin.GetIndexCount(); i += 3)
        tree.Insert(i);
    const COctreeNode* pRoot = tree.GetRoot();
    EXPECT_EQ(pRoot->GetBox(), ZelBox(0, 0, -4, 8, 8, 4));
    ASSERT_TRUE(pRoot->HasChildren());
    // Child 5 = upper x, lower y, upper z.
    const COctreeNode* p5 = pRoot->GetChild(5);
    EXPECT_EQ(p5->GetBox(), ZelBox(4, 0, 0, 8, 4, 4));
    EXPECT_FLOAT_EQ(p5->GetCentre()[0], 6.0f);
    EXPECT_FLOAT_EQ(p5->GetCentre()[1], 2.0f);
    EXPECT_FLOAT_EQ(p5->GetCentre()[2], 2.0f);
    EXPECT_FLOAT_EQ(p5->GetHalfExtents()[2], 2.0f);
    EXPECT_EQ(pRoot->GetChild(0)->GetBox(), ZelBox(0, 0, -4, 4, 4, 0));
    // Child 2 has only the y bit set, so it is the upper half in y and the lower half in x and z.
    EXPECT_EQ(pRoot->GetChild(2)->GetBox(), ZelBox(0, 4, -4, 4, 8, 0));
}

TEST_F(COctreeTest, CellsAtDepthThreeNeverSplit)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    // All 1000 triangles fit into one small cell. The sides shrink from 8 to 4, 2 and 1, so they
    // end up together in the unit cell at the origin.
    SmallTriangles(vPositions, vIndices, 1000, 0.3f, 0.4f, 3);
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(0, 0, 0, 8, 8, 8)));
    const COctree* pTree = skin.GetOctree();
    ASSERT_NE(pTree, nullptr);
    ASSERT_EQ(pTree->GetLeafCount(), 1u);
    EXPECT_EQ(DepthOf(pTree->GetLeaves()[0]), COctree::kMaxDepth);
    // Ten times the split threshold stays in one list, because the depth limit comes before the
    // threshold. The empty cells around it are not counted as leaves.
    EXPECT_EQ(pTree->GetLeaves()[0]->GetTriangles().size(), 1000u);
    EXPECT_EQ(pTree->GetLeaves()[0]->GetBox(), ZelBox(0, 0, 0, 1, 1, 1));
}

TEST_F(COctreeTest, TrianglesOutsideTheBoxAreNotIndexed)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    TestSkins::AddTriangle(vPositions, vIndices, {20, 20, 20}, {21, 20, 20}, {20, 21, 20});
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(0, 0, 0, 8, 8, 8)));
    // The build still succeeds; an empty root is not listed as a leaf, so the tree has none.
    EXPECT_EQ(skin.GetOctree()->GetLeafCount(), 0u);
}

TEST_F(COctreeTest, BackFacesAndHitsBehindTheOriginNeverWin)
{
    // Two triangles facing +z: one at z = 0, one at z = -2.
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    TestSkins::AddTriangle(vPositions, vIndices, {-1, -1, 0}, {1, -1, 0}, {0, 1, 0});
    TestSkins::AddTriangle(vPositions, vIndices, {-1, -1, -2}, {1, -1, -2}, {0, 1, -2});
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(-4, -4, -4, 4, 4, 4)));

    struct Case
    {
        const char* m_pName;
        ZelVector3 o, d;
        bool m_bHit;
        float t;
    };
    // In the second case the ray starts at z = -1, so the upper triangle is at distance -1 and the
    // lower one at 1. The negative distance must not win as the smaller number.
    const Case cases[] = {
        {"from the front: the nearer one", ZelVector3(0, 0, 3), ZelVector3(0, 0, -1), true, 3.0f},
        {"between them: the one behind the origin loses", ZelVector3(0, 0, -1), ZelVector3(0, 0, -1), true, 1.0f},
        {"from below: only back faces", ZelVector3(0, 0, -3), ZelVector3(0, 0, 1), false, 0},
        {"away from both", ZelVector3(0, 0, 3), ZelVector3(0, 0, 1), false, 0},
        {"below both, pointing down", ZelVector3(0, 0, -3), ZelVector3(0, 0, -1), false, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_pName);
        NodeSkinVertex v;
        NodeSkinVertexExtra e;
        // The odd start value shows that a miss leaves the distance as the caller set it.
        float t = -7.0f;
        ASSERT_EQ(skin.RayCastOctree(k.o, k.d, v, e, t), k.m_bHit);
        EXPECT_EQ(t, k.m_bHit ? k.t : -7.0f);
        // The plain cast agrees.
        float t2 = -7.0f;
        EXPECT_EQ(skin.RayCast(k.o, k.d, v, e, t2, FLT_MAX, 0, false, false, 1.0f), k.m_bHit);
        EXPECT_EQ(t2, t);
        std::vector<OctreeRayHit> vHits;
        skin.RayCastAll(k.o, k.d, vHits);
        for (const OctreeRayHit& hit : vHits)
            EXPECT_GE(hit.m_fDistance, 0.0f);
    }
}

TEST_F(COctreeTest, HitVertexBlendsTheTriangleAndKeepsOtherFields)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    TestSkins::AddTriangle(vPositions, vIndices, {0, 0, 0}, {4, 0, 0}, {0, 4, 0});
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        NodeSkinVertex& v = skin.GetVertices()[i];
        // Every blended field is a multiple of the vertex number. With weights 0.25, 0.25 and 0.5
        // the plain number blends to 0 + 0.25 + 1 = 1.25, and a field with factor 10 to 12.5. The
        // factors differ so that mixed-up fields show.
        const float f = static_cast<float>(i);
        v.m_afTexCoord[0] = f;
        v.m_afTexCoord[1] = 10 * f;
        v.m_afTangent[1] = f;
        v.m_afBinormal[2] = f;
        v.m_afDetailTexCoord[0] = 2 * f;
        v.m_afNormal[0] = f;
        NodeSkinVertexExtra& e = skin.GetExtras()[i];
        e.m_afDetailSource[1] = 3 * f;
        e.m_afBaseUSpan[0] = 4 * f;
        e.m_afDetailUSpan[1] = 5 * f;
        e.m_afGrowthVelocity[0] = 100; // not interpolated
    }
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(-1, -1, -1, 5, 5, 1)));

    NodeSkinVertex v;
    // These values differ from those stored in the skin, so they survive only if the cast leaves
    // the fields alone. A blended growth velocity would come out as 100 and not -1.
    v.m_afWindBranch[0] = 42.0f;
    NodeSkinVertexExtra e;
    e.m_afGrowthVelocity[0] = -1;
    e.m_nBoneId = 9;
    float t = 0;
    // u = 0.25 (vertex 1), v = 0.5 (vertex 2).
    ASSERT_TRUE(skin.RayCastOctree(ZelVector3(1, 2, 5), ZelVector3(0, 0, -1), v, e, t));
    EXPECT_FLOAT_EQ(t, 5.0f);
    EXPECT_FLOAT_EQ(v.m_afPosition[0], 1.0f);
    EXPECT_FLOAT_EQ(v.m_afPosition[1], 2.0f);
    EXPECT_FLOAT_EQ(v.m_afTexCoord[0], 0.25f + 1.0f);
    EXPECT_FLOAT_EQ(v.m_afTexCoord[1], 12.5f);
    EXPECT_FLOAT_EQ(v.m_afTangent[1], 1.25f);
    EXPECT_FLOAT_EQ(v.m_afBinormal[2], 1.25f);
    EXPECT_FLOAT_EQ(v.m_afDetailTexCoord[0], 2.5f);
    // The normal is the bare weighted sum: it is not scaled back to unit length, as 1.25 is
    // already longer than that.
    EXPECT_FLOAT_EQ(v.m_afNormal[0], 1.25f);
    EXPECT_FLOAT_EQ(e.m_afDetailSource[1], 3.75f);
    EXPECT_FLOAT_EQ(e.m_afBaseUSpan[0], 5.0f);
    EXPECT_FLOAT_EQ(e.m_afDetailUSpan[1], 6.25f);
    EXPECT_EQ(v.m_afWindBranch[0], 42.0f);
    EXPECT_EQ(e.m_afGrowthVelocity[0], -1.0f);
    EXPECT_EQ(e.m_nBoneId, 9);
    // The tree remembers the last ray as origin in elements 0 to 2 and direction in elements 3 to
    // 5.
    const std::array<float, 6> pRay = skin.GetOctree()->GetLastRay();
    EXPECT_EQ(pRay[0], 1.0f);
    EXPECT_EQ(pRay[2], 5.0f);
    EXPECT_EQ(pRay[5], -1.0f);
}

TEST_F(COctreeTest, NearestHitLiesInALaterLeafThanTheFirstLeafWithAHit)
{
    // 100 filler triangles far from the ray make the root split once.
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    SmallTriangles(vPositions, vIndices, 100, 3.2f, 3.8f, 4);
    // A slanted triangle reaching into child 0 ([0,2]^3), crossed by the ray
    // only at x = 3.4, and a small one crossed at x = 2.5 inside child 4.
    const std::uint32_t uiFar = TestSkins::AddTriangle(vPositions, vIndices, {4.4f, 0, 0}, {4.4f, 0, 1},
                                                       {1.0f, 1.7f, 0.5f});
    const std::uint32_t uiNear = TestSkins::AddTriangle(vPositions, vIndices, {2.5f, 0.2f, 0.2f}, {2.5f, 0.5f, 0.8f},
                                                        {2.5f, 0.8f, 0.2f});
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(0, 0, 0, 4, 4, 4)));
    const COctree* pTree = skin.GetOctree();
    ASSERT_TRUE(pTree->GetRoot()->HasChildren());
    const auto& vFirstLeaf = pTree->GetRoot()->GetChild(0)->GetTriangles();
    // Without these two conditions the scene would prove nothing: the first cell on the ray must
    // hold the far triangle and must not hold the near one.
    ASSERT_NE(std::find(vFirstLeaf.begin(), vFirstLeaf.end(), uiFar), vFirstLeaf.end());
    ASSERT_EQ(std::find(vFirstLeaf.begin(), vFirstLeaf.end(), uiNear), vFirstLeaf.end());

    const ZelVector3 o(-1, 0.5f, 0.5f), d(1, 0, 0);
    NodeSkinVertex v;
    NodeSkinVertexExtra e;
    float t = 0;
    // Both faces are hit from the front.
    ASSERT_TRUE(skin.RayCast(o, d, v, e, t, FLT_MAX, uiFar, false, true, 1.0f));
    EXPECT_FLOAT_EQ(t, 4.4f);
    ASSERT_TRUE(skin.RayCast(o, d, v, e, t, FLT_MAX, uiNear, false, true, 1.0f));
    EXPECT_FLOAT_EQ(t, 3.5f);

    // A search that stopped at the first leaf giving a hit would return 4.4 from child 0. The cast
    // has to weigh the hit in the later leaf as well.
    ASSERT_TRUE(skin.RayCastOctree(o, d, v, e, t));
    EXPECT_FLOAT_EQ(t, 3.5f);
    EXPECT_FLOAT_EQ(v.m_afPosition[0], 2.5f);
}

TEST_F(COctreeTest, RayQueriesAgreeWithTestingEveryTriangle)
{
    NodeSkin skin;
    TestSkins::RandomTriangles(skin, 3000, 10.0f, 4.0f, 5);
    ZelBox box = BoundsOf(skin);
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), box));
    // Two levels of splits give at most 64 leaves, so more than 64 means that some cells reach the
    // third level.
    ASSERT_GT(skin.GetOctree()->GetLeafCount(), 64u);

    std::mt19937 rng(6);
    std::uniform_real_distribution<float> pos(-14.0f, 14.0f);
    std::uniform_real_distribution<float> dir(-1.0f, 1.0f);
    int nHits = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const ZelVector3 o(pos(rng), pos(rng), pos(rng));
        const ZelVector3 d(dir(rng), dir(rng), dir(rng));
        NodeSkinVertex v1, v2;
        NodeSkinVertexExtra e1, e2;
        float t1 = -1, t2 = -1;
        const bool bBrute = skin.RayCast(o, d, v1, e1, t1, FLT_MAX, 0, false, false, 1.0f);
        const bool bTree = skin.RayCastOctree(o, d, v2, e2, t2);
        // Asserted rather than expected, because the comparisons below need both casts to agree on
        // whether there is a hit.
        ASSERT_EQ(bTree, bBrute) << "ray " << i;
        if (!bBrute)
            continue;
        ++nHits;
        // The distances have to be equal to the last bit, while the blended position may differ a
        // little.
        EXPECT_EQ(t2, t1) << "ray " << i;
        EXPECT_NEAR(v2.m_afPosition[0], v1.m_afPosition[0], 1e-4f);

        // The all-hits query finds exactly the triangles a scan of every
        // triangle hits, the nearest at the closest-hit distance.
        std::vector<OctreeRayHit> vHits;
        skin.RayCastAll(o, d, vHits);
        // RayCastAll can list a triangle once for each leaf, so both sides are gathered in sets,
        // which drop the repeats.
        std::set<std::uint32_t> found;
        float fMin = FLT_MAX;
        for (const OctreeRayHit& hit : vHits)
        {
            found.insert(hit.m_uiFirstIndex);
            fMin = std::min(fMin, hit.m_fDistance);
        }
        EXPECT_EQ(fMin, t1);
        std::set<std::uint32_t> expected;
        const float afO[3] = {o.x, o.y, o.z}, afD[3] = {d.x, d.y, d.z};
        for (std::uint32_t first = 0; first < skin.GetIndexCount(); first += 3)
        {
            float c[9], t, u, w;
            ASSERT_TRUE(skin.GetTriangleCorners(first, false, c));
            // This is the hit rule of the queries written out: a front-face hit whose distance is
            // not negative. Distance 0 counts as a hit.
            if (IntersectRayTriangle(afO, afD, c, c + 3, c + 6, t, u, w) && t >= 0.0f)
                expected.insert(first);
        }
        EXPECT_EQ(found, expected) << "ray " << i;
    }
    // Rays that miss skip most of the checks, so enough of them must hit for the test to mean
    // anything.
    EXPECT_GT(nHits, 500);
}

TEST_F(COctreeTest, AllHitsReportsATriangleOncePerLeafItCrosses)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    // The fillers stay in the upper cell, child 7; with the wide triangle they make 101, just
    // enough to split the root.
    SmallTriangles(vPositions, vIndices, 100, 3.2f, 3.8f, 8);
    // Faces +z at z = 1, across children 0 and 4 (x below and above 2).
    const std::uint32_t uiWide = TestSkins::AddTriangle(vPositions, vIndices, {0.5f, 0.5f, 1}, {3.5f, 0.5f, 1},
                                                        {2.0f, 1.5f, 1});
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(0, 0, 0, 4, 4, 4)));

    // The ray runs down the face shared by the two cells.
    std::vector<OctreeRayHit> vHits;
    vHits.push_back(OctreeRayHit{777, {0, 0, 0}, {0, 0, 0}, 0}); // appended to, not replaced
    skin.RayCastAll(ZelVector3(2, 1, 5), ZelVector3(0, 0, -1), vHits);
    // The caller's own entry stays in front, followed by the wide triangle twice, once from child
    // 0 and once from child 4. Nothing removes repeats, so callers that need distinct triangles
    // have to do it.
    ASSERT_EQ(vHits.size(), 3u);
    EXPECT_EQ(vHits[0].m_uiFirstIndex, 777u);
    for (std::size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ(vHits[i].m_uiFirstIndex, uiWide);
        EXPECT_FLOAT_EQ(vHits[i].m_afNormal[2], 1.0f);
        EXPECT_FLOAT_EQ(vHits[i].m_afPosition[0], 2.0f);
        EXPECT_FLOAT_EQ(vHits[i].m_afPosition[1], 1.0f);
        EXPECT_FLOAT_EQ(vHits[i].m_afPosition[2], 1.0f);
        EXPECT_FLOAT_EQ(vHits[i].m_fDistance, 4.0f);
    }
}

TEST_F(COctreeTest, AnchoredSkinIsIndexedAndHitAtAnchoredPositions)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    TestSkins::AddTriangle(vPositions, vIndices, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    // The anchor is set before the build because the tree stores anchored positions: the triangle
    // then spans x = 10 to 12, inside the box from 9 to 13.
    skin.SetAnchor(ZelVector3(10, 0, 0), true);
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(9, -1, -1, 13, 3, 1)));
    ASSERT_EQ(skin.GetOctree()->GetLeafCount(), 1u);

    NodeSkinVertex v;
    NodeSkinVertexExtra e;
    float t = 0;
    ASSERT_TRUE(skin.RayCastOctree(ZelVector3(10.5f, 0.5f, 1), ZelVector3(0, 0, -1), v, e, t));
    EXPECT_FLOAT_EQ(v.m_afPosition[0], 10.5f);
    // This ray would hit the stored position of the triangle, so the miss shows that casts see the
    // anchored one only.
    EXPECT_FALSE(skin.RayCastOctree(ZelVector3(0.5f, 0.5f, 1), ZelVector3(0, 0, -1), v, e, t));

    std::vector<OctreeRayHit> vHits;
    skin.RayCastAll(ZelVector3(10.5f, 0.5f, 1), ZelVector3(0, 0, -1), vHits);
    ASSERT_EQ(vHits.size(), 1u);
    EXPECT_FLOAT_EQ(vHits[0].m_afPosition[0], 10.5f);
    EXPECT_FLOAT_EQ(vHits[0].m_afNormal[2], 1.0f);

    // Closest points work in stored positions, with or without the octree.
    skin.BuildPlaneCache();
    ZelVector3 c;
    float fDistance = 0;
    // Unlike the ray casts, this query takes no account of the anchor: the point (0.5, 0.5, 2) is
    // 2 above the stored triangle. The result 0 is the triangle's first index, not a failure.
    EXPECT_EQ(skin.FindClosestPoint(UnownedHostServices(), ZelVector3(0.5f, 0.5f, 2), c, fDistance), 0);
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(fDistance, 2.0f);
}

TEST_F(COctreeTest, ClosestPointInFrontAndBehindASingleTriangle)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    TestSkins::AddTriangle(vPositions, vIndices, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    skin.BuildPlaneCache();
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(-1, -1, -1, 3, 3, 1)));

    ZelVector3 c(-5, -5, -5);
    float fDistance = -1;
    EXPECT_EQ(skin.GetOctree()->ClosestPoint(ZelVector3(0.5f, 0.5f, 3), c, fDistance), 0);
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.y, 0.5f);
    EXPECT_FLOAT_EQ(c.z, 0.0f);
    EXPECT_FLOAT_EQ(fDistance, 3.0f);

    // The first query overwrote c, so it is set again to show whether the next one writes to it.
    c = ZelVector3(-5, -5, -5);
    // The point lies behind the only triangle, so none qualifies and -1 comes back. The distance
    // is still overwritten with a huge value, so callers must test the returned index before using
    // either output.
    EXPECT_EQ(skin.GetOctree()->ClosestPoint(ZelVector3(0.5f, 0.5f, -3), c, fDistance), -1);
    EXPECT_FLOAT_EQ(fDistance, 1.8446743e19f);
    EXPECT_EQ(c.x, -5.0f) << "closest point untouched";

    // No leaves at all: outputs untouched.
    NodeSkin empty;
    // With no leaf to visit, the distance keeps the caller's value too, unlike the case above
    // where a leaf was searched.
    empty.BuildPlaneCache();
    ASSERT_TRUE(empty.BuildOctree(UnownedHostServices(), ZelBox(0, 0, 0, 1, 1, 1)));
    fDistance = -1;
    EXPECT_EQ(empty.GetOctree()->ClosestPoint(ZelVector3(0, 0, 0), c, fDistance), -1);
    EXPECT_EQ(fDistance, -1.0f);
}

TEST_F(COctreeTest, ClosestPointAgreesWithTestingEveryTriangle)
{
    NodeSkin skin;
    TestSkins::Sphere(skin, 5.0f, 30, 40);
    skin.BuildPlaneCache();
    // The copy is taken after the plane cache is built but before the octree, so it answers the
    // same queries without a tree.
    NodeSkin plain(skin);
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), BoundsOf(skin)));
    ASSERT_GT(skin.GetOctree()->GetLeafCount(), 8u);

    std::mt19937 rng(9);
    // Points up to 8 on each axis around a sphere of radius 5 fall both inside and outside it.
    std::uniform_real_distribution<float> pos(-8.0f, 8.0f);
    int nFound = 0;
    for (int i = 0; i < 2000; ++i)
    {
        const ZelVector3 p(pos(rng), pos(rng), pos(rng));
        ZelVector3 c1, c2;
        float d1 = 0, d2 = 0;
        const std::int64_t n1 = plain.FindClosestPoint(UnownedHostServices(), p, c1, d1);
        const std::int64_t n2 = skin.FindClosestPoint(UnownedHostServices(), p, c2, d2);
        // Only found or not found is compared, not the index itself: neighbouring triangles share
        // edges and corners, so two of them can be equally near.
        ASSERT_EQ(n1 < 0, n2 < 0) << "point " << i;
        EXPECT_FLOAT_EQ(d2, d1) << "point " << i;
        if (n1 >= 0)
            ++nFound;
    }
    // Both sides agreeing on "nothing found" would pass too, so more than half of the points must
    // find a triangle.
    EXPECT_GT(nFound, 1000);
}
