// The leaf and the tools that read its mesh choice: the mesh drop, the mesh
// collections, the compute passes that wait for them and the mesh made from
// a selection.

#include "LeafDrawnFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
// Adds collection meshes to the drawn-leaf tests. A mesh made here is only an asset at first: the
// generator starts feeding it once EnableCollection has listed and enabled it, and several tests
// check the state before and after that step.
class LeafCollections : public LeafDrawnTest
{
protected:
    // A collection mesh gathering every category.
    int AddCollection(const char* pName)
    {
        CAssets& assets = m_model.GetAssets();
        // AddMesh's result serves as the position for GetMeshAt. Callers get the mesh's ID
        // instead, which is what GetMesh, the leaf type and the generator's mesh list work with.
        SMeshAsset* pMesh = assets.GetMeshAt(assets.AddMesh(pName, -1));
        pMesh->Collection = true;
        pMesh->SpineStyle = 2;
        return pMesh->ID;
    }
    void EnableCollection(int nId)
    {
        m_pGenerator->GetAssetReferences().SetMeshList({{"Pile", nId}});
        m_pGenerator->GetAssetReferences().EnableCollection(nId);
    }
    // Reads level 0 only, and nId must belong to an existing mesh because the result of GetMesh is
    // used directly.
    size_t CollectedVertices(int nId) { return m_model.GetAssets().GetMesh(nId)->Lods[0].Vertices.size(); }
};

TEST_F(LeafCollections, AMeshDropReadsAndClearsTheLeafTypeEdit)
{
    CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
    EXPECT_EQ(20, pLeaf->GetKindTraits().m_nMeshEditPropertyIndex);
    EXPECT_EQ(0, pLeaf->GetMeshId()) << "a card";
    pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(kMesh));
    EXPECT_EQ(kMesh, pLeaf->GetMeshId());
    // Choosing a mesh through the record changes GetMeshId but does not count as a mesh edit. Only
    // the edit made under the same property below does, and ClearMeshEdit takes that one away
    // again.
    EXPECT_FALSE(pLeaf->HasMeshEdit());
    pLeaf->Edits().PrepareNodeEditing();
    pLeaf->Edits().SetEditGeometry(kMeshNoCoarsest, CLeafNode::kLeavesType);
    EXPECT_TRUE(pLeaf->HasMeshEdit());
    pLeaf->ClearMeshEdit();
    EXPECT_FALSE(pLeaf->HasMeshEdit());
}

TEST_F(LeafCollections, TheLeafWaitsForACollectionMeshOnlyWhenItsGeneratorFeedsNone)
{
    const int nPile = AddCollection("Pile");
    CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
    EXPECT_TRUE(pLeaf->TakesPartInPass(0)) << "a card reads no mesh";
    pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(nPile));
    // Collections are filled from leaves after their compute, so a leaf that draws one has to wait
    // for pass 1, when the gathered geometry exists.
    EXPECT_FALSE(pLeaf->TakesPartInPass(0)) << "its mesh is a collection";
    EXPECT_TRUE(pLeaf->TakesPartInPass(1)) << "the second pass";
    pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(kMesh));
    EXPECT_TRUE(pLeaf->TakesPartInPass(0)) << "a plain mesh";
    pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(nPile));
    // The enabled collection is not the one the leaf draws. Feeding any collection is enough to
    // bring the leaf back into pass 0, since others may wait for its geometry.
    EnableCollection(AddCollection("Other"));
    EXPECT_TRUE(pLeaf->TakesPartInPass(0)) << "its generator feeds a collection";
}

TEST_F(LeafCollections, TheLeafUsesItsMeshAndItsGeneratorsCollections)
{
    CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
    pLeaf->Records().SetSecondaryValue(CLeafNode::kLeavesType, ZelVariant::FromInt(kMesh));
    EXPECT_TRUE(pLeaf->GetMeshCollections().UsesAnyMesh(false, {kMesh}));
    // With true as first argument, a generator that feeds a collection counts as a match whatever
    // the set holds. None is enabled yet, so this is false, while the same flag gives true for an
    // empty set further down.
    EXPECT_FALSE(pLeaf->GetMeshCollections().UsesAnyMesh(true, {kMeshNoCoarsest}));
    const int nPile = AddCollection("Pile");
    EnableCollection(nPile);
    EXPECT_TRUE(pLeaf->GetMeshCollections().UsesAnyMesh(false, {nPile}));
    EXPECT_TRUE(pLeaf->GetMeshCollections().UsesAnyMesh(true, {}));
    EXPECT_FALSE(pLeaf->GetMeshCollections().UsesAnyMesh(false, {}));

    std::set<int> ids;
    pLeaf->GetMeshCollections().AddFedCollections(ids);
    EXPECT_EQ(std::set<int>({nPile}), ids);

    for (int nChanged : {kMesh, nPile, kMeshNoCoarsest})
    {
        // Cleared in each round, otherwise the mark left by kMesh would still be there when the
        // unrelated mesh is tried.
        pLeaf->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
        pLeaf->GetMeshCollections().MarkDirtyForChangedMeshes({nChanged});
        EXPECT_EQ(nChanged != kMeshNoCoarsest, pLeaf->Flags().IsSkeletonDirty()) << nChanged;
    }
}

TEST_F(LeafCollections, AfterAComputeTheFirstLevelGoesIntoEveryEnabledCollection)
{
    const int nPile = AddCollection("Pile");
    CLeafNode* pLeaf = AddDrawnLeaf(false, 2);
    pLeaf->AfterCompute();
    EXPECT_EQ(0u, CollectedVertices(nPile)) << "not enabled";
    EnableCollection(nPile);
    pLeaf->AfterCompute();
    // Three vertices are the leaf's level 0 alone, although the leaf has two levels.
    EXPECT_EQ(3u, CollectedVertices(nPile));
}

TEST_F(LeafCollections, TheMeshFromASelectionTakesAPresentLevelInTheLeafsCategory)
{
    struct Case
    {
        int nCategory;
        int nLod;
        bool bResult;
    };
    // Two levels, level 1 absent; the leaf draws in category 6.
    const Case cases[] = {{6, 0, true}, {6, 1, false}, {6, 2, false}, {5, 0, false}, {8, 0, false}};
    // The 2u is a mask of absent levels with bit 1 set, so level 1 is refused as absent while
    // level 2 is refused as past the end. Categories 5 and 8 fail because the leaf does not draw
    // in them.
    CLeafNode* pLeaf = AddDrawnLeaf(false, 2, 2u, 0, 12);
    for (const Case& c : cases)
    {
        std::vector<NodeSkinVertex> vertices;
        std::vector<uint32_t> indices;
        int nMaterial = -1;
        EXPECT_EQ(c.bResult, pLeaf->CreateMeshAssetGeometry(c.nCategory, c.nLod, vertices, indices, nMaterial, false))
            << &c - cases;
        if (c.bResult)
        {
            EXPECT_EQ(12, nMaterial);
            EXPECT_EQ(3u, vertices.size());
            EXPECT_EQ(3u, indices.size());
        }
    }
    // Category 6 at level 0 succeeded above, so the refusal now comes from the disabled state
    // alone.
    pLeaf->SetDisabled(true);
    std::vector<NodeSkinVertex> vertices;
    std::vector<uint32_t> indices;
    int nMaterial = -1;
    EXPECT_FALSE(pLeaf->CreateMeshAssetGeometry(6, 0, vertices, indices, nMaterial, false)) << "inactive";
}
} // namespace
