// The assets a leaf reports: its material to the atlas usage and to the
// cleanup, a positive mesh to the cleanup; and the model's cleanup keeps
// what only a leaf node uses.

#include "LeafTestFixture.h"

#include "ZelVariant.h"
#include "assets/CAssets.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
TEST_F(LeafTest, ALeafReportsItsMaterialAndAPositiveMesh)
{
    struct Case
    {
        int m_nMaterial;
        int m_nMesh;
        std::set<int> m_materials;
        std::set<int> m_meshes;
    };
    const Case cases[] = {
        {5, 7, {5}, {7}},
        // "Simple leaf" and a card name no mesh asset; 0 is no material.
        {0, -3, {}, {}},
        {5, 0, {5}, {}},
    };
    CLeafNode* pLeaf = AddLeaf();
    for (const Case& c : cases)
    {
        pLeaf->SetRecordValue(CLeafNode::kLeavesType, ZelVariant::FromInt(c.m_nMaterial), nullptr);
        pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(c.m_nMesh));
        std::set<int> unused, materials, meshes, displacements, masks;
        // From the root: the node tree's walk reaches the leaf.
        m_model.GetRootNode()->GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
        EXPECT_EQ(c.m_materials, materials) << c.m_nMaterial;
        EXPECT_EQ(c.m_meshes, meshes) << c.m_nMesh;
        EXPECT_TRUE(unused.empty() && displacements.empty() && masks.empty());

        std::set<int> copies, atlas;
        m_model.GetRootNode()->GetAssetUsage().CollectMaterialUsage(copies, atlas);
        EXPECT_TRUE(copies.empty());
        EXPECT_EQ(c.m_materials, atlas) << c.m_nMaterial;
    }
}

TEST_F(LeafTest, TheModelKeepsWhatOnlyALeafNodeUses)
{
    CAssets& assets = m_model.GetAssets();
    const int nMaterial = assets.GetMaterials()[assets.AddMaterial("Leaf", -1)].ID;
    assets.AddMaterial("Spare", -1);
    const int nMesh = assets.GetMeshes()[assets.AddMesh("Twig", -1)].ID;
    assets.AddMesh("Spare mesh", -1);
    CLeafNode* pLeaf = AddLeaf();
    pLeaf->SetRecordValue(CLeafNode::kLeavesType, ZelVariant::FromInt(nMaterial), nullptr);
    pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(nMesh));

    m_model.GetAssetTools().RemoveUnusedAssets();

    ASSERT_EQ(1u, assets.GetMaterials().size());
    EXPECT_EQ(nMaterial, assets.GetMaterials()[0].ID);
    ASSERT_EQ(1u, assets.GetMeshes().size());
    EXPECT_EQ(nMesh, assets.GetMeshes()[0].ID);
}
} // namespace
