// The form a proxy's mesh asset gives, called directly: which form each
// kind of asset takes and that the forms face outwards.

#include "meshing/proxy/ProxySkinForms.h"
#include "assets/SMeshAsset.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
ZelVector3 Position(const NodeSkin& skin, uint32_t k)
{
    return ZelVector3::Load(skin.GetVertices()[k].m_afPosition);
}

// Every triangle's face points away from the proxy's axis, as its corners'
// normals do.
void ExpectFacingOut(const NodeSkin& skin, const ZelVector3& vStart)
{
    for (uint32_t t = 0; t < skin.GetTriangleCount(); ++t)
    {
        const uint32_t* p = skin.GetIndices() + 3 * t;
        const ZelVector3 vFace =
            Cross(Position(skin, p[1]) - Position(skin, p[0]), Position(skin, p[2]) - Position(skin, p[0]));
        const ZelVector3 vMiddle = (Position(skin, p[0]) + Position(skin, p[1]) + Position(skin, p[2])) / 3.0f;
        // Dropping z leaves the direction straight out from a vertical axis through the start
        // point. A face whose middle lies on that axis gives 0 and fails, so the forms tested here
        // cannot include a level base centred on it.
        EXPECT_GT(Dot(vFace, ZelVector3(vMiddle.x - vStart.x, vMiddle.y - vStart.y, 0.0f)), 0.0f) << "triangle " << t;
    }
}
} // namespace

TEST(ProxySkinForms, EachAssetTakesItsForm)
{
    // A pyramid of the spike's own winding as the mesh, at unit scale.
    SMeshAsset pyramid;
    NodeSkin spike;
    ZelMatrix3 frame;
    frame.SetIdentity();
    // Building at the origin with an identity frame lets the spike's positions serve directly as
    // the mesh's local coordinates.
    ProxySkinForms::BuildSpike(spike, ZelVector3(), frame, 1.0f, 2.0f);
    for (uint32_t k = 0; k < spike.GetVertexCount(); ++k)
    {
        SMeshVertex vertex;
        vertex.Position = Position(spike, k);
        pyramid.Lods[0].Vertices.push_back(vertex);
    }
    pyramid.Lods[0].Indices.assign(spike.GetIndices(), spike.GetIndices() + spike.GetIndexCount());
    pyramid.Lods[0].OrigScale = 1.0f;
    // Both variants are copied after the pyramid is complete and are changed on their own, so the
    // pyramid stays valid for its case.
    SMeshAsset broken = pyramid;
    // The mesh has vertices 0 to 3, so 9 names none. It is the second triangle's middle corner:
    // the first triangle is still valid, and a build that stopped halfway would leave vertices
    // where the case expects 0.
    broken.Lods[0].Indices[4] = 9;
    SMeshAsset noTriangles = pyramid;
    noTriangles.Lods[0].Indices.clear();

    struct Case
    {
        const char* pWhat;
        const SMeshAsset* pMesh;
        bool bMeshForm;
        uint32_t uiVertices;
    };
    // The spike and the pyramid both have 4 vertices, so the returned flag is what tells them
    // apart. A bad index still returns true with an empty skin: the mesh form was chosen and does
    // not fall back to the spike.
    const Case cases[] = {
        {"no asset: the spike", nullptr, false, 4},
        {"a mesh with triangles: the mesh", &pyramid, true, 4},
        {"a mesh whose index names no vertex: nothing", &broken, true, 0},
        {"a mesh without triangles: the spike", &noTriangles, false, 4},
    };
    const ZelVector3 vStart(1.0f, 2.0f, 3.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        NodeSkin skin;
        float fHeight = 5.0f;
        EXPECT_EQ(c.bMeshForm, ProxySkinForms::BuildAssetForm(skin, vStart, frame, 2.0f, 1.0f, c.pMesh, fHeight));
        ASSERT_EQ(c.uiVertices, skin.GetVertexCount());
        EXPECT_EQ(5.0f, fHeight) << "only billboards set the height";
        // An empty skin has no faces to test, and its flags are left unchecked.
        if (c.uiVertices == 0)
            continue;
        EXPECT_NE(0, skin.GetFlags() & ProxySkinForms::kSkinFlagProxy);
        ExpectFacingOut(skin, vStart);
    }
}
