/*
 * Builds a mesh force over a mesh asset with three distinguishable levels and checks which level
 * each of the force's pieces is copied from, at what scale and with which axes. MakeMeshForce adds
 * the asset and sets up the force, the test runs RebuildLodMeshes, and UsedMeshLevels reads the
 * choice back from the vertex counts. Where an interaction is simulated, the compute runs between
 * setup and rebuild.
 */
#include "ForceTestFixture.h"

#include "assets/CAssets.h"
#include "nodes/DegradationSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A mesh force over a mesh whose three levels are told apart by their
// vertex counts: level k holds 3 - k separate triangles (9, 6 and 3
// vertices). Level 0 is held at OrigScale 2, the others at 5, so a copy
// that scaled by its own level would show.
class ForceMeshLodTest : public ForceTest
{
protected:
    static constexpr float kScale0 = 2.0f;

    int AddLeveledMesh(bool bEmptyLod2)
    {
        CAssets& assets = m_model.GetAssets();
        SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Levels", -1));
        for (int k = 0; k < 3; ++k)
        {
            SMeshLod& lod = mesh.Lods[k];
            lod.OrigScale = k == 0 ? kScale0 : 5.0f;
            // Level 2 keeps its scale but gets no vertices, which is what forces the fallback to
            // level 1.
            if (k == 2 && bEmptyLod2)
                continue;
            const int nVertices = 3 * (3 - k);
            for (int v = 0; v < nVertices; ++v)
            {
                SMeshVertex vertex;
                // Encodes vertex and level in the place: vertex 4 of level 2 is (4, 1, 2), so a
                // copy shows both where it came from and how it was scaled.
                vertex.Position = ZelVector3(static_cast<float>(v), static_cast<float>(v % 3), static_cast<float>(k));
                vertex.Normal = ZelVector3(0, 0, 1);
                vertex.Tangent = ZelVector3(0, 1, 0);
                vertex.Binormal = ZelVector3(1, 0, 0);
                lod.Vertices.push_back(vertex);
                // Each vertex is used once, so the index count equals the vertex count and the
                // triangles are a third of it, as the tests expect.
                lod.Indices.push_back(static_cast<std::uint32_t>(v));
            }
        }
        return mesh.ID;
    }

    CForceObject* MakeMeshForce(int nLevels, bool bEmptyLod2)
    {
        const int nMesh = AddLeveledMesh(bEmptyLod2);
        CForceObject* pForce = NewForce("Levels force");
        Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
        AssetLibrary::AssetList meshes;
        m_model.GetAssets().GetMeshList(meshes);
        pForce->SetMeshList(meshes);
        Prop(pForce, "Mesh:Mesh")->SetInt(nMesh);
        pForce->UpdateFromProperties();
        pForce->SetLodCount(nLevels, true);
        return pForce;
    }

    // The mesh level each piece was copied from, by its vertex count.
    static std::vector<int> UsedMeshLevels(const CForceObject* pForce)
    {
        std::vector<int> levels;
        // Inverts the 3 * (3 - k) vertices of level k: 9 give 3 - 3 = 0, 3 give 3 - 1 = 2. An
        // empty piece would give 3, which is no mesh level.
        for (const SForceMeshLod& piece : pForce->GetMeshLods())
            levels.push_back(3 - static_cast<int>(piece.m_uiNumVertices / 3));
        return levels;
    }
};

TEST_F(ForceMeshLodTest, DefaultCurvePicksMeshLevelsAndEmptyLevelsFallBack)
{
    struct Case
    {
        int nLevels;
        bool bEmptyLod2;
        std::vector<int> expected;
    };
    // With more force levels than mesh levels, neighbours share one: five levels use 0, 1, 1, 2,
    // 2. If mesh level 2 is empty, each 2 turns into the nearest filled finer level, 1.
    const Case aCases[] = {
        {1, false, {0}},
        {3, false, {0, 1, 2}},
        {5, false, {0, 1, 1, 2, 2}},
        {3, true, {0, 1, 1}},
        {5, true, {0, 1, 1, 1, 1}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.nLevels << " levels" << (c.bEmptyLod2 ? ", empty LOD 2" : ""));
        CForceObject* pForce = MakeMeshForce(c.nLevels, c.bEmptyLod2);
        pForce->RebuildLodMeshes();
        EXPECT_FALSE(pForce->NeedsLodMeshRebuild());
        EXPECT_EQ(UsedMeshLevels(pForce), c.expected);
        for (const SForceMeshLod& piece : pForce->GetMeshLods())
        {
            EXPECT_EQ(piece.m_cSkin.GetVertexCount(), piece.m_uiNumVertices);
            EXPECT_EQ(piece.m_nNumTriangles, static_cast<int>(piece.m_uiNumVertices / 3));
            EXPECT_EQ(piece.m_cSkin.GetIndexCount(), piece.m_uiNumVertices);
        }
    }
}

TEST_F(ForceMeshLodTest, EveryLevelIsCopiedCrosswiseAtLevelZerosScale)
{
    CForceObject* pForce = MakeMeshForce(3, false);
    pForce->RebuildLodMeshes();
    const std::vector<SForceMeshLod>& pieces = pForce->GetMeshLods();
    ASSERT_EQ(pieces.size(), 3u);
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        const NodeSkinVertex& v = pieces[static_cast<size_t>(k)].m_cSkin.GetVertices()[1];
        // Mesh vertex 1 of level k is (1, 1, k).
        EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afPosition), kScale0, kScale0, kScale0 * k);
        // Level 1 scaled by its own 5 would put x at 5 here; level 0's scale gives 2.
        EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afLodPosition), kScale0, kScale0, kScale0 * k);
        // The mesh has its tangent along y and its binormal along x; the copy exchanges them, so a
        // plain copy would fail.
        EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afTangent), 1, 0, 0);
        EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afBinormal), 0, 1, 0);
        EXPECT_VEC_NEAR(ZelVector3::Load(v.m_afNormal), 0, 0, 1);
    }
    // The node bounds are the level-0 box (positions 0..8 x 0..2 x 0, scaled).
    const ZelBox& bounds = pForce->GetBounds();
    EXPECT_FLOAT_EQ(bounds.m_vMin.x, 0.0f);
    EXPECT_FLOAT_EQ(bounds.m_vMax.x, 8.0f * kScale0);
    EXPECT_FLOAT_EQ(bounds.m_vMax.y, 2.0f * kScale0);
    // Pieces 1 and 2 lie at z 2 and 4, so a box over all pieces would fail here.
    EXPECT_FLOAT_EQ(bounds.m_vMax.z, 0.0f);
}

TEST_F(ForceMeshLodTest, ADegradedInteractionAskingForLowDetailDrawsTheCoarsestLevels)
{
    struct Case
    {
        bool bDragging;
        bool bUseLowest;
        bool bEmptyLod2;
        std::vector<int> expected;
    };
    // Only a drag together with the setting forces the coarsest level onto each piece; with level
    // 2 empty, that is level 1.
    const Case aCases[] = {
        {true, true, false, {2, 2, 2}},
        {true, true, true, {1, 1, 1}},
        {true, false, false, {0, 1, 2}},
        {false, true, false, {0, 1, 2}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "drag " << c.bDragging << ", lowest " << c.bUseLowest << ", empty LOD 2 "
                                        << c.bEmptyLod2);
        DegradationSettings settings;
        settings.m_bUseLowestLodMesh = c.bUseLowest;
        m_model.GetRootSettings().SetDegradationSettings(settings, false);
        m_model.GetCompute().SetInteractiveDegradation(true);
        m_app.m_bInteractiveDrag = c.bDragging;
        CForceObject* pForce = MakeMeshForce(3, c.bEmptyLod2);
        m_model.RequestCompute();
        m_model.GetCompute().Compute();
        pForce->RebuildLodMeshes();
        EXPECT_EQ(UsedMeshLevels(pForce), c.expected);
        // Ends the drag and computes again, so the next case does not start from the degraded
        // state.
        m_app.m_bInteractiveDrag = false;
        m_model.RequestCompute();
        m_model.GetCompute().Compute();
    }
}

} // namespace
