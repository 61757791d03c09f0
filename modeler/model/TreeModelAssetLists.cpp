// Refreshing the asset option lists of generators and nodes after the
// asset library changed.

#include "model/TreeModel.h"

#include "ZelSysApp.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/StartNode.h"

// --- asset lists ---------------------------------------------------------------------------------

bool CTreeModel::GetAssetLists(std::vector<std::pair<std::string, int>>& materials,
                               std::vector<std::pair<std::string, int>>& displacements,
                               std::vector<std::pair<std::string, int>>& meshes) const
{
    // A const method can hand these calls to the library because m_assets is mutable.
    m_assets.GetMaterialList(materials);
    m_assets.GetDisplacementList(displacements);
    m_assets.GetMeshList(meshes);
    // True on every path, since the model holds its library by value and so has one at all times.
    return true;
}

// Marks the batches and returns all three lists by value, though each caller uses just one. The
// callers keep the result in a local, because the reference they take to one list is valid only as
// long as that local.
CTreeModel::AssetLists CTreeModel::FetchAssetListsForRefresh()
{
    // Batches hold material and mesh ids: every one is rebuilt.
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    AssetLists lists;
    GetAssetLists(lists.m_vMaterials, lists.m_vDisplacements, lists.m_vMeshes);
    return lists;
}

// Without an application instance there is no property bar or view to refresh, and the call does
// nothing.
void CTreeModel::RefreshViewsAfterAssetRefresh()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
    {
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestViewUpdate();
    }
}

// The root node is marked dirty before the request. RequestCompute only sets a flag, so the
// compute itself comes later. Without a root node no compute is requested, but the views are still
// refreshed.
void CTreeModel::RecomputeAfterAssetRefresh()
{
    if (m_pRootNode != nullptr)
    {
        m_pRootNode->MarkDirty();
        RequestCompute();
    }
    RefreshViewsAfterAssetRefresh();
}

// Ends with a view refresh and requests no compute, unlike the other three refreshes. The flags do
// not cover the forces: with (false, false) they still get the new list, and the batches are still
// marked.
void CTreeModel::RefreshMaterialLists(bool bGenerators, bool bNodes)
{
    const AssetLists lists = FetchAssetListsForRefresh();
    const auto& materials = lists.m_vMaterials;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->SetMaterialList(materials);
    }
    if (bNodes && m_pRootNode != nullptr)
        m_pRootNode->RefreshMaterialOptions(materials, true);
    for (CForceObject* pForce : m_vForces)
        pForce->SetMaterialList(materials);
    RefreshViewsAfterAssetRefresh();
}

// Forces are not visited here, as they are for materials and meshes; a compute is requested at the
// end.
void CTreeModel::RefreshDisplacementLists(bool bGenerators, bool bNodes)
{
    const AssetLists lists = FetchAssetListsForRefresh();
    const auto& displacements = lists.m_vDisplacements;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->SetDisplacementList(displacements);
    }
    if (bNodes && m_pRootNode != nullptr)
        m_pRootNode->RefreshDisplacementOptions(displacements, true);
    RecomputeAfterAssetRefresh();
}

// Forces get the list whatever the flags say, and a compute follows.
void CTreeModel::RefreshMeshLists(bool bGenerators, bool bNodes)
{
    const AssetLists lists = FetchAssetListsForRefresh();
    const auto& meshes = lists.m_vMeshes;
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->SetMeshList(meshes);
    }
    if (bNodes && m_pRootNode != nullptr)
        m_pRootNode->RefreshMeshOptions(meshes, true);
    for (CForceObject* pForce : m_vForces)
        pForce->SetMeshList(meshes);
    RecomputeAfterAssetRefresh();
}

// Masks are not among the lists GetAssetLists fills, so this sets the batch marks and fetches its
// list itself.
void CTreeModel::RefreshMaskLists(bool bGenerators, bool bNodes)
{
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    std::vector<std::pair<std::string, int>> masks;
    m_assets.GetMaskList(masks);
    if (bGenerators)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->SetMaskList(masks);
    }
    // The root node gets no list here, unlike in the other refreshes.
    if (bNodes && m_pRootNode != nullptr)
        m_pRootNode->RefreshMaskOptions();
    RecomputeAfterAssetRefresh();
}
