// Mesh fronds on a flat strip of three rows of three vertices: a flat mesh
// of the same grid lands on the strip's vertices (mirrored meshes run the
// other way and turn their triangles), and the level value, a degraded
// interaction and a dropped row decide what is built.

#include "FrondStageFixture.h"
#include "PlaneMeshLevel.h"
#include "meshing/spine/FrondMeshes.h"
#include "meshing/spine/FrondNormals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// The strip of the stage fixture, ready for a mesh, and a mesh of 3 x 3
// vertices over raw x in [-1, 1], y in [0, 4] at its finest level and of
// 2 x 2 at its coarsest.
class MeshStrip : public FrondStageFixture
{
public:
    MeshStrip()
    {
        m_settings.m_fronds.m_nMeshRecord = 1;
        m_mesh.Lods[0] = MakePlaneLevel(3, 3, -1.0f, 1.0f, 4.0f);
        m_mesh.Lods[2] = MakePlaneLevel(2, 2, -1.0f, 1.0f, 4.0f);
    }
    FrondMeshes::Result Build()
    {
        EXPECT_TRUE(BuildStrip());
        FrondNormals::Build(m_settings, m_input, m_spine, m_layout, m_skin);
        return FrondMeshes::Build(m_settings, m_input, m_mesh, m_spine, m_layout, m_skin, m_meshSkin, m_percents);
    }

    SMeshAsset m_mesh;
    NodeSkin m_meshSkin;
    std::vector<float> m_percents;
};
} // namespace

// Mesh row r lies on strip row r; mesh column c on the strip's vertex 2 - c
// (c when the node's fronds are mirrored, whose triangles turn to keep
// facing the same way).
TEST(FrondMeshes, AMeshOfTheStripsGridLandsOnItsVertices)
{
    for (bool bMirrored : {false, true})
    {
        MeshStrip f;
        f.m_settings.m_fronds.m_fLodMeshIndex = 1.0f; // the finest level
        f.m_settings.m_fronds.m_bReverseContour = bMirrored;
        ASSERT_EQ(FrondMeshes::Result::kBuilt, f.Build()) << bMirrored;
        const SMeshLod& level = f.m_mesh.Lods[0];
        ASSERT_EQ(9u, f.m_meshSkin.GetVertexCount()) << bMirrored;
        ASSERT_EQ(9u, f.m_percents.size()) << bMirrored;
        for (uint32_t r = 0; r < 3; ++r)
        {
            for (uint32_t c = 0; c < 3; ++c)
            {
                const uint32_t k = 3 * r + c;
                const uint32_t uiStrip = 3 * r + (bMirrored ? c : 2 - c);
                const ZelVector3 vPosition = ZelVector3::Load(f.m_meshSkin.GetVertices()[k].m_afPosition);
                EXPECT_NEAR(0.0f, Distance(f.Position(uiStrip), vPosition), 1e-6f) << bMirrored << ", vertex " << k;
                EXPECT_FLOAT_EQ(0.5f * static_cast<float>(r), f.m_percents[k]) << bMirrored << ", vertex " << k;
                EXPECT_FLOAT_EQ(level.Vertices[k].TexCoords[0], f.m_meshSkin.GetVertices()[k].m_afTexCoord[0]);
            }
        }
        ASSERT_EQ(static_cast<uint32_t>(level.Indices.size()), f.m_meshSkin.GetIndexCount()) << bMirrored;
        for (uint32_t i = 0; i < f.m_meshSkin.GetIndexCount(); i += 3)
        {
            EXPECT_EQ(level.Indices[i], f.m_meshSkin.GetIndex(i)) << bMirrored;
            EXPECT_EQ(level.Indices[i + (bMirrored ? 2 : 1)], f.m_meshSkin.GetIndex(i + 1)) << bMirrored;
            EXPECT_EQ(level.Indices[i + (bMirrored ? 1 : 2)], f.m_meshSkin.GetIndex(i + 2)) << bMirrored;
        }
    }
}

TEST(FrondMeshes, TheLevelAndTheStripDecideWhatIsBuilt)
{
    struct Case
    {
        const char* pWhat;
        float fLodMeshIndex;
        bool bLowest;
        bool bDropMiddleRow;
        FrondMeshes::Result result;
        uint32_t uiVertices;
    };
    const Case cases[] = {
        {"the finest level", 1.0f, false, false, FrondMeshes::Result::kBuilt, 9},
        {"an empty middle level falls back to the finest", 0.5f, false, false, FrondMeshes::Result::kBuilt, 9},
        {"the coarsest level", 0.0f, false, false, FrondMeshes::Result::kBuilt, 4},
        {"a degraded interaction takes the coarsest", 1.0f, true, false, FrondMeshes::Result::kBuilt, 4},
        {"beyond the coarsest level", -1.0f, false, false, FrondMeshes::Result::kStripDropped, 0},
        {"a dropped row on the way", 1.0f, false, true, FrondMeshes::Result::kUnmapped, 9},
    };
    for (const Case& c : cases)
    {
        MeshStrip f;
        f.m_settings.m_fronds.m_fLodMeshIndex = c.fLodMeshIndex;
        f.m_settings.m_fronds.m_bLowestMeshLevel = c.bLowest;
        ASSERT_TRUE(f.BuildStrip()) << c.pWhat;
        if (c.bDropMiddleRow)
            f.m_spine[1].m_bFrondRowDropped = true;
        EXPECT_EQ(c.result, FrondMeshes::Build(f.m_settings, f.m_input, f.m_mesh, f.m_spine, f.m_layout, f.m_skin,
                                               f.m_meshSkin, f.m_percents))
            << c.pWhat;
        EXPECT_EQ(c.uiVertices, f.m_meshSkin.GetVertexCount()) << c.pWhat;
    }
}
