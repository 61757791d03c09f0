/*
 * Gathers asset ids into four sets by letting the root node, each force and each generator add
 * their own, so an id used in several places is held once. The unused listing starts from the same
 * collection and passes the sets on, so both answers rest on one rule.
 */
#include "model/UsedAssetIds.h"

#include "model/TreeModel.h"

#include "assets/AssetsNotUsed.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/start/StartNode.h"

UsedAssetIds CollectUsedAssetIds(const CTreeModel& model)
{
    UsedAssetIds used;
    // The node tree's collector also takes this set; it is dropped on return.
    std::set<int> unused;
    if (model.GetRootNode() != nullptr)
        model.GetRootNode()->GetAssetUsage().CollectUsedAssets(unused, used.materials, used.meshes,
                                                               used.displacements, used.masks);
    for (const CForceObject* pForce : model.GetForces())
        pForce->CollectUsedMaterials(used.materials, used.meshes);
    for (const CGenerator* pGenerator : model.GetGenerators())
        pGenerator->GetAssetReferences().CollectUsedAssets(used.materials, used.meshes, used.displacements, used.masks);
    return used;
}

std::vector<std::string> ListUnusedAssets(const CTreeModel& model)
{
    const UsedAssetIds used = CollectUsedAssetIds(model);
    return ListAssetsNotUsed(model.GetAssets(), used.materials, used.meshes, used.displacements, used.masks);
}
