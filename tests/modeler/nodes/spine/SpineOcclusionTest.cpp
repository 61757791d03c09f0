// The ambient-occlusion bake's walks over a spine: the gathered sample
// points and their sides, and the write-back of the results to the same
// vertices in the same order, on a computed branch with a bordered cap.

#include "SpinePassFixture.h"
#include "SpineSurfaceFixture.h"

#include "meshing/spine/Cap.h"

#include <vector>

namespace
{
// Fixture F's surface (two rings of nine) with a flat cap and a border ring.
class SpineOcclusion : public SpineSurface
{
protected:
    SpineOcclusion()
    {
        SetBool(CSpineNode::kGeometryTypesCap, true);
        SetFloat(CSpineNode::kBranchCapSlope, 0.0f);
        SetFloat(CSpineNode::kDisplacementCapAmount, 0.0f);
        SetFloat(CSpineNode::kBranchCapBorder, 0.5f);
        m_model.m_pAssetLibrary = &m_sideLibrary;
        Compute();
        // The materials the passes report, after the compute chose its own.
        m_node.m_mesh.m_nBranchMaterial = 11;
        m_node.m_mesh.m_nCapMaterial = 12;
    }
    NodeSkin& Branch() { return *LodPart(0, 0).m_pBranchSkin; }
    Cap& CapOf() { return *LodPart(0, 0).m_pCap; }
    size_t CapVertices()
    {
        size_t n = 0;
        for (const CapRing& ring : CapOf().m_aRings)
            n += ring.m_aVertices.size();
        return n;
    }
    void Gather(int nMask)
    {
        m_positions.clear();
        m_normals.clear();
        m_sides.clear();
        m_node.GetOcclusionPass().GatherOcclusionGeometry(0, nMask, m_positions, m_normals, m_sides);
    }

    PassLibrary m_sideLibrary;
    std::vector<float> m_positions;
    std::vector<float> m_normals;
    std::vector<uint8_t> m_sides;
};

TEST_F(SpineOcclusion, TheWriteBackTakesOneRecordPerGatheredPointInTheSameOrder)
{
    ASSERT_TRUE(LodPart(0, 0).m_pCap);
    ASSERT_EQ(27u, Branch().GetVertexCount()) << "two rings and the border ring";
    Gather(1);
    const size_t nPoints = m_sides.size();
    ASSERT_EQ(2u * 8u + 8u + CapVertices(), nPoints) << "rings and border without seams, then every cap vertex";
    ASSERT_EQ(3 * nPoints, m_positions.size());
    ASSERT_EQ(3 * nPoints, m_normals.size());

    // Record k carries k in every value.
    std::vector<float> results;
    for (size_t k = 0; k < nPoints; ++k)
        results.insert(results.end(), 4, static_cast<float>(k));
    size_t nIndex = 0;
    m_node.GetOcclusionPass().ApplyOcclusion(0, 1, results, nIndex);
    EXPECT_EQ(results.size(), nIndex) << "every record consumed, none more";

    // Each gathered point's vertex took the record of its place in the list.
    const auto recordOf = [](const NodeSkinVertexExtra& extra) { return extra.m_afAmbientOcclusion[0]; };
    for (uint32_t v : {0u, 1u, 7u, 9u, 16u, 18u, 25u})
    {
        const size_t nExpected = v < 9 ? v : (v < 18 ? v - 1 : v - 2);
        EXPECT_EQ(static_cast<float>(nExpected), recordOf(Branch().GetExtras()[v])) << "vertex " << v;
        EXPECT_EQ(Branch().GetVertices()[v].m_afPosition[2], m_positions[3 * nExpected + 2]) << "vertex " << v;
    }
    // Every ring's seam vertex repeats its first vertex's record.
    EXPECT_EQ(0.0f, recordOf(Branch().GetExtras()[8]));
    EXPECT_EQ(8.0f, recordOf(Branch().GetExtras()[17]));
    EXPECT_EQ(16.0f, recordOf(Branch().GetExtras()[26]));
    // The cap's rings follow, ring by ring.
    EXPECT_EQ(24.0f, recordOf(*CapOf().m_aRings[0].m_aExtras[0]));
    EXPECT_EQ(static_cast<float>(nPoints - 1), recordOf(*CapOf().m_aRings.back().m_aExtras.back()));
}

TEST_F(SpineOcclusion, SidesFollowTheMaterialsCullingAndCapRingsAreOneSided)
{
    m_sideLibrary.m_culled.insert(11);
    Gather(1);
    ASSERT_FALSE(m_sides.empty());
    for (size_t k = 0; k < m_sides.size(); ++k)
    {
        const uint8_t uiExpected = k < 16 ? 0 : (k < 24 ? 1 : 0);
        EXPECT_EQ(uiExpected, m_sides[k]) << "point " << k;
    }
}

TEST_F(SpineOcclusion, NothingIsReadPastTheResultsAndDroppedPiecesAreSkipped)
{
    Gather(1);
    const std::vector<float> shortList(4 * 5 + 2, 0.5f);
    size_t nIndex = 0;
    m_node.GetOcclusionPass().ApplyOcclusion(0, 1, shortList, nIndex);
    EXPECT_EQ(4u * 5u, nIndex);

    // A level without branch and cap, or a mask for fronds only, gathers nothing.
    m_node.m_mesh.m_vLods[0].m_bNoBranch = true;
    m_node.m_mesh.m_vLods[0].m_bNoCap = true;
    Gather(1);
    EXPECT_TRUE(m_sides.empty());
    m_node.m_mesh.m_vLods[0].m_bNoBranch = false;
    Gather(2);
    EXPECT_TRUE(m_sides.empty());
    nIndex = 0;
    m_node.GetOcclusionPass().ApplyOcclusion(0, 2, shortList, nIndex);
    EXPECT_EQ(0u, nIndex);
}

class SpineFrondOcclusion : public SpinePassFixture
{
};

TEST_F(SpineFrondOcclusion, FrondPointsComeFromTheFrondGeometryWithLeafAnchorsAdded)
{
    SpinePart& part = Part(0, 0);
    part.m_pFrondSkin = Triangles(1);
    part.m_pFrondMeshSkin = Triangles(2, 5.0f);
    for (uint32_t i = 0; i < 6; ++i)
        part.m_pFrondMeshSkin->GetVertices()[i].m_afAnchor[0] = 100.0f;
    for (bool bLeafStyle : {false, true})
    {
        SCOPED_TRACE(bLeafStyle);
        SetLeafStyleFronds(bLeafStyle);
        std::vector<float> positions, normals;
        std::vector<uint8_t> sides;
        m_node.GetOcclusionPass().GatherOcclusionGeometry(0, 2, positions, normals, sides);
        ASSERT_EQ(6u, sides.size()) << "the mesh fronds, which have triangles";
        EXPECT_EQ(bLeafStyle ? 101.0f : 1.0f, positions[3]) << "second vertex at x = 1";
        EXPECT_EQ(5.0f, positions[2]);
    }
    // Mesh fronds without triangles leave the frond strips.
    part.m_pFrondMeshSkin = VerticesOnly(6);
    std::vector<float> positions, normals;
    std::vector<uint8_t> sides;
    m_node.GetOcclusionPass().GatherOcclusionGeometry(0, 2, positions, normals, sides);
    EXPECT_EQ(3u, sides.size());
    std::vector<float> results(4 * 3, 0.25f);
    size_t nIndex = 0;
    m_node.GetOcclusionPass().ApplyOcclusion(0, 2, results, nIndex);
    EXPECT_EQ(12u, nIndex);
    EXPECT_EQ(0.25f, part.m_pFrondSkin->GetExtras()[2].m_afAmbientOcclusion[3]);
}
} // namespace
