#include "SpineFrondFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const int kMeshId = 5;

void ExpectNear(const ZelVector3& actual, const ZelVector3& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Fixture F's straight frond of two rows carrying the plane mesh: raw x in
// [-1, 1] and y in [0, 4], so the strip's aspect is 0.5. The rows run along
// the spine frame's row 1 from -W to +W at the spine's two points.
class SpineFrondMesh : public SpineFronds
{
protected:
    SpineFrondMesh()
    {
        AddPlaneMesh(kMeshId);
        SetFrondMesh(kMeshId);
    }
    const SMeshLod& Level(int n) { return m_library.m_meshes[kMeshId].Lods[n]; }
    float L() { return Samples(0, 0).back().m_fDistance - Samples(0, 0).front().m_fDistance; }
    // The mesh vertex at raw (x, y) of level 0's 3 x 3 grid.
    const NodeSkinVertex& MeshVertex(int nCol, int nRow) { return MeshSkin()->GetVertices()[nRow * 3 + nCol]; }
};
} // namespace

// The mesh's minimum y lands on the first row and its maximum on the last;
// x at the range's ends lands on the rows' ends, swapped (the strip's U runs
// against its x) unless the mesh is mirrored.
TEST_F(SpineFrondMesh, CornersLandOnTheRowEnds)
{
    Compute();
    ASSERT_NE(nullptr, MeshSkin());
    ASSERT_EQ(9u, MeshSkin()->GetVertexCount());
    EXPECT_EQ(kMeshId, m_node.m_mesh.m_nFrondMesh);
    EXPECT_TRUE(m_node.DrawsFrondsAsMeshes());
    const float W = L() * 0.5f * 0.5f;
    EXPECT_FLOAT_EQ(W, m_node.m_mesh.m_vLods[0].m_fFrondExtent);
    const ZelVector3 A = FrameRow(1);
    ExpectNear(At(MeshVertex(0, 0).m_afPosition), W * A, "minimum x and y");
    ExpectNear(At(MeshVertex(2, 0).m_afPosition), -W * A, "maximum x, minimum y");
    ExpectNear(At(MeshVertex(0, 2).m_afPosition), W * A + ZelVector3(0.0f, 0.0f, L()), "minimum x, maximum y");
    ExpectNear(At(MeshVertex(1, 1).m_afPosition), ZelVector3(0.0f, 0.0f, 0.5f * L()), "the middle");
    EXPECT_FLOAT_EQ(0.5f, LodPart(0, 0).m_vMeshVertexPercents[4]);
    EXPECT_FLOAT_EQ(Level(0).Vertices[4].TexCoords[0], MeshVertex(1, 1).m_afTexCoord[0]);
    EXPECT_FLOAT_EQ(Level(0).Vertices[4].LightmapTexCoords[0],
                    MeshSkin()->GetExtras()[4].m_afUnwrappedUv[0]);
    // The mesh's triangles; the strip is emptied but its rows stay.
    ASSERT_EQ(Level(0).Indices.size(), MeshSkin()->GetIndexCount());
    for (uint32_t i = 0; i < MeshSkin()->GetIndexCount(); ++i)
        EXPECT_EQ(Level(0).Indices[i], MeshSkin()->GetIndex(i)) << i;
    ASSERT_NE(nullptr, FrondSkin());
    EXPECT_EQ(0u, FrondSkin()->GetVertexCount());
    EXPECT_EQ(2, Samples(0, 0)[1].m_nFrondFirstVertex);

    // Mirrored ("Frond:Flip" "Shape" on an even seed id): x runs with the
    // strip, and only the triangles turn; quads keep their order.
    SetInt(Frond::kFlip, 2);
    m_draw.m_bQuadBranches = true;
    Compute();
    ExpectNear(At(MeshVertex(0, 0).m_afPosition), -W * A, "mirrored minimum x");
    for (uint32_t t = 0; t < MeshSkin()->GetIndexCount(); t += 3)
    {
        EXPECT_EQ(Level(0).Indices[t], MeshSkin()->GetIndex(t));
        EXPECT_EQ(Level(0).Indices[t + 2], MeshSkin()->GetIndex(t + 1));
        EXPECT_EQ(Level(0).Indices[t + 1], MeshSkin()->GetIndex(t + 2));
    }
    ASSERT_EQ(Level(0).QuadIndices.size(), MeshSkin()->GetQuadIndexCount());
    for (uint32_t i = 0; i < MeshSkin()->GetQuadIndexCount(); ++i)
        EXPECT_EQ(Level(0).QuadIndices[i], MeshSkin()->GetQuadIndex(i)) << i;
}

// "Level of Detail:Frond mesh index" x its curve picks the level
// (c = trunc(2 (1 - index) + 0.5)); an empty level falls back to the next
// finer one; a product that leaves a > 1 empties both skins.
TEST_F(SpineFrondMesh, MeshLevelFromTheIndex)
{
    const struct
    {
        float fIndex;
        bool bEmptyCoarsest;
        uint32_t uiVertices;
    } cases[] = {{1.0f, false, 9u}, {0.5f, false, 6u}, {0.0f, false, 4u}, {0.0f, true, 6u}};
    for (const auto& c : cases)
    {
        AddPlaneMesh(kMeshId);
        if (c.bEmptyCoarsest)
            m_library.m_meshes[kMeshId].Lods[2] = SMeshLod();
        SetFloatCurve(Frond::kLodMeshIndex, c.fIndex, FlatCurve(1.0f));
        Compute();
        ASSERT_NE(nullptr, MeshSkin()) << c.fIndex;
        EXPECT_EQ(c.uiVertices, MeshSkin()->GetVertexCount()) << c.fIndex << ' ' << c.bEmptyCoarsest;
    }

    SetFloatCurve(Frond::kLodMeshIndex, -1.0f, FlatCurve(1.0f));
    Compute();
    EXPECT_EQ(nullptr, FrondSkin());
    ASSERT_NE(nullptr, MeshSkin());
    EXPECT_EQ(0u, MeshSkin()->GetVertexCount());
    EXPECT_EQ(0u, MeshSkin()->GetIndexCount());
}

// "Centered surface" maps the mesh origin's x to the middle of each row,
// "Surface" maps the raw x range onto the row.
TEST_F(SpineFrondMesh, CenteredSurfaceMapsTheOriginToTheMiddle)
{
    SMeshAsset& mesh = m_library.m_meshes[kMeshId];
    mesh.Lods[0] = MakePlaneLevel(5, 2, -1.0f, 3.0f, 4.0f); // x = -1, 0, 1, 2, 3
    const struct
    {
        int nMapping;
        float fAcross; // of the half width W, along the rows
    } cases[] = {{Frond::kMappingCenteredSurface, 0.0f}, {Frond::kMappingSurface, 0.5f}};
    for (const auto& c : cases)
    {
        SetInt(Frond::kMapping, c.nMapping);
        Compute();
        const float W = m_node.m_mesh.m_vLods[0].m_fFrondExtent;
        for (int nRow = 0; nRow < 2; ++nRow)
            EXPECT_NEAR(c.fAcross * W, Dot(At(MeshSkin()->GetVertices()[nRow * 5 + 1].m_afPosition), FrameRow(1)), 1e-4f)
                << "mapping " << c.nMapping << " row " << nRow;
    }
}

// Bias 0 keeps the strip's normal (-row 0); bias 1 takes the mesh's own
// normal in the frond's frame, where the mesh's +x runs against the rows.
TEST_F(SpineFrondMesh, NormalBias)
{
    for (SMeshVertex& vertex : m_library.m_meshes[kMeshId].Lods[0].Vertices)
        vertex.Normal = ZelVector3(1.0f, 0.0f, 0.0f);
    Compute();
    const struct
    {
        float fBias;
        ZelVector3 vNormal;
    } cases[] = {{0.0f, -FrameRow(0)}, {1.0f, -FrameRow(1)}};
    for (const auto& c : cases)
    {
        SetFloat(Frond::kMeshNormalBias, c.fBias);
        Compute();
        ExpectNear(At(MeshVertex(0, 0).m_afNormal), c.vNormal, "bias " + std::to_string(c.fBias));
    }
}

// Leaf-style mesh fronds hold positions relative to the node's start and a
// random blend value per vertex.
TEST_F(SpineFrondMesh, LeafStyleIsRelativeToTheStart)
{
    m_parent.m_vPlace = ZelVector3(1.0f, 2.0f, 3.0f);
    SetBool(CSpineNode::kLeafStyleFronds, true);
    Compute();
    const float W = m_node.m_mesh.m_vLods[0].m_fFrondExtent;
    ExpectNear(At(MeshVertex(0, 0).m_afPosition), W * FrameRow(1), "relative corner");
    EXPECT_NE(MeshVertex(0, 0).m_afBlendTexCoord[0], MeshVertex(1, 0).m_afBlendTexCoord[0]);
    EXPECT_FLOAT_EQ(MeshVertex(0, 0).m_afBlendTexCoord[1], MeshVertex(1, 0).m_afBlendTexCoord[1]);
}

// A dropped row on the walk fails the mesh: one warning, and every frond
// skin of the node goes.
TEST_F(SpineFrondMesh, ADroppedRowClearsTheNodesFronds)
{
    SetAbsoluteSegments(2);
    UseModel(2);
    m_model.m_pAssetLibrary = &m_library;
    m_model.m_pDrawModel = &m_draw;
    Compute();
    ASSERT_NE(nullptr, MeshSkin(1));
    ASSERT_EQ(3u, Samples(0, 0).size());
    // The strip as the stage leaves it before the mesh step, with a dropped
    // row in the middle.
    BuildFrondStrip();
    ComputeFrondNormals();
    LodPart(0, 0).m_vSpine[1].m_bFrondRowDropped = true;
    SpineNodeMesher(m_node).m_mesher.BuildMeshFronds(0, 0.0f, 0);
    const std::string strWarning =
        "<warning> Failed to map mesh to frond for node '" + std::string(m_node.GetName()) + "'.\n";
    EXPECT_EQ(1u, m_app.CountConsole(strWarning)) << m_app.ConsoleText();
    for (int n = 0; n < 2; ++n)
    {
        EXPECT_EQ(nullptr, FrondSkin(n)) << n;
        EXPECT_EQ(nullptr, MeshSkin(n)) << n;
    }
}

// Copies are not made of a mesh frond, and an unknown mesh leaves the strip.
TEST_F(SpineFrondMesh, CopiesAndMissingMeshes)
{
    SetInt(CSpineNode::kFrondCount, 3);
    Compute();
    EXPECT_EQ(9u, MeshSkin()->GetVertexCount());
    EXPECT_EQ(0u, FrondSkin()->GetVertexCount());

    SetFrondMesh(kMeshId + 1);
    Compute();
    EXPECT_EQ(nullptr, MeshSkin());
    EXPECT_EQ(12u, FrondSkin()->GetVertexCount());
    EXPECT_EQ(0, m_node.m_mesh.m_nFrondMesh);
}

// A row of one vertex samples as that vertex.
TEST_F(SpineFrondMesh, OneVertexRow)
{
    NodeSkin skin;
    skin.ResizeVertices(2);
    skin.GetVertices()[1].InitComplete();
    ZelVector3(1.0f, 2.0f, 3.0f).Store(skin.GetVertices()[1].m_afPosition);
    skin.GetExtras()[1].m_nBoneId = 4;
    SpineVertex row;
    row.m_nFrondFirstVertex = 1;
    row.m_nFrondVertexCount = 1;
    const float afTable[1] = {0.0f};
    NodeSkinVertex vertex;
    NodeSkinVertexExtra extra;
    ZelVector3 vSegment(9.0f, 9.0f, 9.0f);
    FrondMeshes::SampleRow(row, 0.7f, skin, 0.0f, afTable, false, vertex, extra, vSegment);
    ExpectNear(At(vertex.m_afPosition), ZelVector3(1.0f, 2.0f, 3.0f), "position");
    EXPECT_EQ(4, extra.m_nBoneId);
    EXPECT_EQ(ZelVector3(), vSegment);
}
