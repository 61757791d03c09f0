// The octree's fast build must give exactly the leaves of the plain rule: a
// triangle offered to a cell with children goes on to all eight of them, a
// childless cell keeps it when the exact triangle-box test passes and splits
// past the threshold, offering its list again. The reference below builds
// that rule literally and the leaves are compared cell by cell.

#include "geometry/GeometricTests.h"
#include "node/COctree.h"
#include "node/COctreeNode.h"
#include "node/NodeSkin.h"

#include "../TestSkins.h"
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using TestSkins::Point;

namespace
{
// A cell holds either eight children or a triangle list, never both once a split is done. Centre
// and half extents feed the overlap test, while the box is what gets compared with the built tree.
// Each cell owns its children.
struct ReferenceCell
{
    float m_afCentre[3];
    float m_afHalf[3];
    ZelBox m_box;
    std::vector<std::unique_ptr<ReferenceCell>> m_vChildren;
    std::vector<unsigned int> m_vTriangles;
};

std::unique_ptr<ReferenceCell> MakeCell(const float afCentre[3], const float afHalf[3], const ZelBox& box)
{
    auto pCell = std::make_unique<ReferenceCell>();
    for (int a = 0; a < 3; ++a)
    {
        pCell->m_afCentre[a] = afCentre[a];
        pCell->m_afHalf[a] = afHalf[a];
    }
    pCell->m_box = box;
    return pCell;
}

// Applies the plain rule to one triangle, named by the position of its first index. nDepth is the
// depth of this cell, 0 for the root, and must grow by one with each step down, as it is what ends
// the splitting.
void Offer(ReferenceCell& cell, const NodeSkin& skin, unsigned int uiFirst, int nDepth)
{
    float afCorners[9];
    // The skin's own relative flag chooses which corner positions are asked for, which matters for
    // the anchored case. A triangle whose corners cannot be had is not placed.
    if (!skin.GetTriangleCorners(uiFirst, skin.IsRelative(), afCorners))
        return;
    // No box test comes before the descent: each child decides from its own rounded centre and
    // half extents, even if the triangle would fail the parent's test.
    if (!cell.m_vChildren.empty())
    {
        for (auto& pChild : cell.m_vChildren)
            Offer(*pChild, skin, uiFirst, nDepth + 1);
        return;
    }
    if (!TriangleBoxOverlap(cell.m_afCentre, cell.m_afHalf, afCorners, afCorners + 3, afCorners + 6))
        return;
    cell.m_vTriangles.push_back(uiFirst);
    // The new triangle is already in the list here, so a cell may hold exactly kSplitThreshold
    // triangles and the next one splits it. At kMaxDepth the list grows without limit.
    if (nDepth >= COctree::kMaxDepth || cell.m_vTriangles.size() <= COctree::kSplitThreshold)
        return;
    for (int k = 0; k < 8; ++k)
    {
        // Bit 4 of k picks the x side, bit 2 the y side and bit 1 the z side; k = 5 is upper x,
        // lower y, upper z. The order of children sets the order of the leaves, so it has to match
        // the octree's.
        const int aiSide[3] = {(k & 4) ? 1 : -1, (k & 2) ? 1 : -1, (k & 1) ? 1 : -1};
        float afCentre[3], afHalf[3], afFace[3];
        const float afMin[3] = {cell.m_box.m_vMin.x, cell.m_box.m_vMin.y, cell.m_box.m_vMin.z};
        const float afMax[3] = {cell.m_box.m_vMax.x, cell.m_box.m_vMax.y, cell.m_box.m_vMax.z};
        for (int a = 0; a < 3; ++a)
        {
            // For a parent with centre 4 and half extent 4, the upper child gets half extent 2 and
            // centre 4 + 2 = 6, and its outer face stays at the parent's 8.
            afHalf[a] = 0.5f * cell.m_afHalf[a];
            afCentre[a] = cell.m_afCentre[a] + static_cast<float>(aiSide[a]) * afHalf[a];
            afFace[a] = aiSide[a] > 0 ? afMax[a] : afMin[a];
        }
        // The box runs from the parent's centre to the parent's own corner, so siblings share
        // exactly the same dividing plane.
        cell.m_vChildren.push_back(MakeCell(afCentre, afHalf, BoxFromCorners(cell.m_afCentre, afFace)));
    }
    std::vector<unsigned int> vList;
    // The list is moved out before it is offered again, which leaves the split cell empty. As
    // children now exist, each offer goes straight on to them, in the old order, and an overfull
    // child splits in turn.
    vList.swap(cell.m_vTriangles);
    for (unsigned int uiTriangle : vList)
        Offer(cell, skin, uiTriangle, nDepth);
}

// One line per non-empty leaf, depth first: its box and its triangles in order.
void ListLeaves(const ReferenceCell& cell, std::vector<std::string>& vLines)
{
    for (const auto& pChild : cell.m_vChildren)
        ListLeaves(*pChild, vLines);
    // Empty leaves are left out because the octree's own leaf list leaves them out too. A line
    // reads like "0 0 0 1 1 1: 0 3 6", so two trees compare as lists of strings.
    if (cell.m_vChildren.empty() && !cell.m_vTriangles.empty())
    {
        std::string strLine = ::testing::PrintToString(cell.m_box.m_vMin.x) + " " +
                              ::testing::PrintToString(cell.m_box.m_vMin.y) + " " +
                              ::testing::PrintToString(cell.m_box.m_vMin.z) + " " +
                              ::testing::PrintToString(cell.m_box.m_vMax.x) + " " +
                              ::testing::PrintToString(cell.m_box.m_vMax.y) + " " +
                              ::testing::PrintToString(cell.m_box.m_vMax.z) + ":";
        for (unsigned int t : cell.m_vTriangles)
            strLine += " " + std::to_string(t);
        vLines.push_back(strLine);
    }
}

std::vector<std::string> ReferenceLeaves(const NodeSkin& skin, const ZelBox& box)
{
    const float afA[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float afB[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    const ZelBox root = BoxFromCorners(afA, afB);
    const float afCentre[3] = {(root.m_vMin.x + root.m_vMax.x) / 2.0f, (root.m_vMin.y + root.m_vMax.y) / 2.0f,
                               (root.m_vMin.z + root.m_vMax.z) / 2.0f};
    const float afHalf[3] = {(root.m_vMax.x - root.m_vMin.x) / 2.0f, (root.m_vMax.y - root.m_vMin.y) / 2.0f,
                             (root.m_vMax.z - root.m_vMin.z) / 2.0f};
    std::unique_ptr<ReferenceCell> pRoot = MakeCell(afCentre, afHalf, root);
    // i is the position of a triangle's first index: 0, 3, 6 and so on. Adding 2 on the left
    // avoids the unsigned wrap that count - 2 would give for an empty skin, and it ignores an
    // incomplete last triangle.
    for (std::uint32_t i = 0; i + 2 < skin.GetIndexCount(); i += 3)
        Offer(*pRoot, skin, i, 0);
    std::vector<std::string> vLines;
    ListLeaves(*pRoot, vLines);
    return vLines;
}

std::vector<std::string> BuiltLeaves(const COctree& tree)
{
    std::vector<std::string> vLines;
    for (const COctreeNode* pLeaf : tree.GetLeaves())
    {
        // A childless cell is filled in just to share the formatting of ListLeaves, which reads
        // only the box, the children and the triangles; centre and half extents stay unset.
        ReferenceCell cell;
        cell.m_box = pLeaf->GetBox();
        cell.m_vTriangles.assign(pLeaf->GetTriangles().begin(), pLeaf->GetTriangles().end());
        ListLeaves(cell, vLines);
    }
    return vLines;
}

// Triangles lying in and across the planes that divide [0, 8]^3 into cells
// down to depth 3, where the exact test decides on touching alone.
void TrianglesOnCellPlanes(NodeSkin& skin)
{
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    for (int i = 0; i <= 32; ++i)
        for (int j = 0; j <= 32; ++j)
        {
            // Steps of 0.25 are exact in float, so touching is exact as well. The three families
            // lie in z = 2, a plane that first appears at depth 2, lie in y = 4, the root's middle
            // plane, and cut across x.
            const float x = 0.25f * static_cast<float>(i), y = 0.25f * static_cast<float>(j);
            TestSkins::AddTriangle(vPositions, vIndices, {x, y, 2.0f}, {x + 0.5f, y, 2.0f}, {x, y + 0.5f, 2.0f});
            TestSkins::AddTriangle(vPositions, vIndices, {x, 4.0f, y}, {x, 4.0f, y + 1.0f}, {x + 1.0f, 4.0f, y});
            TestSkins::AddTriangle(vPositions, vIndices, {x - 0.25f, y, 1.0f}, {x + 0.25f, y, 3.0f},
                                   {x, y + 1.0f, 5.0f});
        }
    TestSkins::AddTriangle(vPositions, vIndices, {-20, -20, 4}, {30, -20, 4}, {-20, 30, 4}); // spans every cell
    TestSkins::AddTriangle(vPositions, vIndices, {9, 9, 9}, {10, 9, 9}, {9, 10, 9});         // outside the box
    TestSkins::Fill(skin, vPositions, vIndices);
}

struct BuildCase
{
    const char* m_pName;
    void (*m_pMake)(NodeSkin& skin);
};

const BuildCase kBuildCases[] = {
    {"sphere", [](NodeSkin& skin) { TestSkins::Sphere(skin, 5.0f, 40, 40); }},
    {"sphere far from the origin",
     [](NodeSkin& skin) {
         // Near 1000 neighbouring floats are about 0.00006 apart, over a hundred times coarser
         // than near 5, so rounding in the cell planes and corners carries more weight here.
         TestSkins::Sphere(skin, 5.0f, 30, 30);
         for (std::uint32_t k = 0; k < skin.GetVertexCount(); ++k)
             for (float& f : skin.GetVertices()[k].m_afPosition)
                 f += 1000.0f;
     }},
    {"anchored sphere",
     [](NodeSkin& skin) {
         TestSkins::Sphere(skin, 2.0f, 30, 30);
         skin.SetAnchor(ZelVector3(0.5f, -3.0f, 7.0f), true);
     }},
    {"random triangles of all sizes", [](NodeSkin& skin) { TestSkins::RandomTriangles(skin, 3000, 4.0f, 3.0f, 5); }},
    {"triangles on the cell planes", TrianglesOnCellPlanes},
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const BuildCase& buildCase, std::ostream* pOut)
{
    *pOut << buildCase.m_pName;
}

class COctreeBuildTest : public ::testing::TestWithParam<BuildCase>
{
protected:
    RecordingSysApp m_app;
};

TEST_P(COctreeBuildTest, LeavesMatchThePlainRule)
{
    NodeSkin skin;
    GetParam().m_pMake(skin);
    ZelBox box;
    skin.ExpandBounds(box);
    // The large triangle would stretch the bounds to -20 to 30 in x and y. The fixed box keeps the
    // dividing planes at whole numbers, where the fixture's triangles lie.
    if (std::string(GetParam().m_pName) == "triangles on the cell planes")
        box = ZelBox(0, 0, 0, 8, 8, 8);
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), box));
    ASSERT_NE(skin.GetOctree(), nullptr);

    const std::vector<std::string> vExpected = ReferenceLeaves(skin, box);
    // One split gives at most eight leaves, so more than eight proves that a child was split too.
    ASSERT_GT(vExpected.size(), 8u) << "the fixture must split down past the first level";
    // The comparison is strict on the order of the leaves and on the order of the triangles within
    // each.
    EXPECT_EQ(BuiltLeaves(*skin.GetOctree()), vExpected);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, COctreeBuildTest, ::testing::ValuesIn(kBuildCases),
                         [](const ::testing::TestParamInfo<BuildCase>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "anchored sphere" becomes "anchored_sphere".
                             std::string strName;
                             for (const char* p = info.param.m_pName; *p != '\0'; ++p)
                                 strName += (*p == ' ') ? '_' : *p;
                             return strName;
                         });
} // namespace
