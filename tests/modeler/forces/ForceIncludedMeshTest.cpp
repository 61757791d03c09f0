/*
 * Checks that a mesh force hands out its level-0 skin moved by the force's translation, and
 * refuses once it is hidden or no longer included. The piece is filled by hand instead of copied
 * from a mesh asset, so geometry is there while bounds are not.
 */
#include "ForceTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A mesh force's level-0 piece as part of the model: moved by the force's
// transform, only while the force is shown and included.
TEST_F(ForceTest, IncludedMeshGeometryIsInModelSpaceWhileShownAndIncluded)
{
    CForceObject* pForce = NewForce();
    Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
    Prop(pForce, "Mesh:Include in model")->SetBool(true);
    pForce->SetTranslation(ZelVector3(0.0f, 0.0f, 100.0f));
    pForce->GetMeshLods().resize(1);
    TestSkins::Fill(pForce->GetMeshLods()[0].m_cSkin, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 1, 2});
    pForce->UpdateProperties();

    std::vector<NodeSkinVertex> vertices;
    std::vector<uint32_t> indices;
    // No valid result, so the 0 expected below proves that the call wrote it.
    int nMaterial = -5;
    ASSERT_TRUE(pForce->GetIncludedMeshGeometry(vertices, indices, nMaterial));
    ASSERT_EQ(3u, vertices.size());
    // Corner 1 is (1, 0, 1), raised by 100; the normal must not take up the translation.
    EXPECT_EQ(ZelVector3(1.0f, 0.0f, 101.0f), ZelVector3::Load(vertices[1].m_afPosition));
    EXPECT_EQ(ZelVector3(0.0f, 0.0f, 1.0f), ZelVector3::Load(vertices[1].m_afNormal));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), indices);
    EXPECT_EQ(0, nMaterial);

    ZelBox box;
    EXPECT_FALSE(pForce->GetIncludedMeshBounds(box)) << "no mesh built from an asset yet";

    pForce->SetHidden(true);
    EXPECT_FALSE(pForce->GetIncludedMeshGeometry(vertices, indices, nMaterial));
    pForce->SetHidden(false);
    Prop(pForce, "Mesh:Include in model")->SetBool(false);
    EXPECT_FALSE(pForce->GetIncludedMeshGeometry(vertices, indices, nMaterial));
    EXPECT_FALSE(pForce->GetIncludedMeshBounds(box));
}

} // namespace
