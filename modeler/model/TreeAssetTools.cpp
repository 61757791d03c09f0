// Refreshing the asset option lists of generators and nodes after the
// asset library changed.

#include "model/TreeAssetTools.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/start/StartNode.h"

TreeAssetTools::TreeAssetTools(CTreeModel& model)
    : m_model(model)
{
}

// Shared first step of the material, displacement and mesh refreshes. All three lists are fetched
// even though each caller hands out one of them.
TreeAssetTools::AssetLists TreeAssetTools::FetchAssetListsForRefresh()
{
    // Batches hold material and mesh ids: every one is rebuilt.
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    AssetLists lists;
    m_model.GetAssetLists(lists.m_vMaterials, lists.m_vDisplacements, lists.m_vMeshes);
    return lists;
}

void TreeAssetTools::RefreshViewsAfterAssetRefresh()
{
    HostServices& host = m_model.GetHostServices();
    host.RefreshPropertyBar(false, false);
    host.RequestViewUpdate();
}

void TreeAssetTools::RecomputeAfterAssetRefresh()
{
    // Without a root node no compute is requested, but the property bar and the views are still
    // refreshed.
    if (m_model.GetRootNode() != nullptr)
    {
        m_model.GetRootNode()->MarkDirty();
        m_model.RequestCompute();
    }
    RefreshViewsAfterAssetRefresh();
}

// Ends with a view refresh alone: unlike the displacement, mesh and mask refreshes, it neither
// marks the root node dirty nor requests a compute.
void TreeAssetTools::RefreshMaterialLists(bool bGenerators, bool bNodes)
{
    const AssetLists lists = FetchAssetListsForRefresh();
    const auto& materials = lists.m_vMaterials;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_model.GetGenerators())
            pGenerator->GetAssetReferences().SetMaterialList(materials);
    }
    if (bNodes && m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->RefreshMaterialOptions(materials, true);
    // Forces have no flag of their own: they receive the list even when bGenerators and bNodes are
    // both false.
    for (CForceObject* pForce : m_model.GetForces())
        pForce->SetMaterialList(materials);
    RefreshViewsAfterAssetRefresh();
}

// Goes to generators and nodes but not to forces, and ends with a recompute of the tree when there
// is a root node.
void TreeAssetTools::RefreshDisplacementLists(bool bGenerators, bool bNodes)
{
    const AssetLists lists = FetchAssetListsForRefresh();
    const auto& displacements = lists.m_vDisplacements;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_model.GetGenerators())
            pGenerator->GetAssetReferences().SetDisplacementList(displacements);
    }
    if (bNodes && m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->RefreshDisplacementOptions(displacements, true);
    RecomputeAfterAssetRefresh();
}

// Serves all three kinds of user, the forces regardless of the flags, then recomputes.
// CreateMeshAssetFromSelection calls it after adding or rewriting a mesh, so the lists are up to
// date before a collection is switched on by id.
void TreeAssetTools::RefreshMeshLists(bool bGenerators, bool bNodes)
{
    const AssetLists lists = FetchAssetListsForRefresh();
    const auto& meshes = lists.m_vMeshes;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_model.GetGenerators())
            pGenerator->GetAssetReferences().SetMeshList(meshes);
    }
    if (bNodes && m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->RefreshMeshOptions(meshes, true);
    for (CForceObject* pForce : m_model.GetForces())
        pForce->SetMeshList(meshes);
    RecomputeAfterAssetRefresh();
}

void TreeAssetTools::RefreshMaskLists(bool bGenerators, bool bNodes)
{
    // AssetLists carries no masks, so this method marks the batches itself, with the same two
    // calls as FetchAssetListsForRefresh, and asks the library directly for the mask list.
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    std::vector<std::pair<std::string, int>> masks;
    m_model.GetAssets().GetMaskList(masks);
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_model.GetGenerators())
            pGenerator->GetAssetReferences().SetMaskList(masks);
    }
    if (bNodes && m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->RefreshMaskOptions();
    RecomputeAfterAssetRefresh();
}
