// Which assets the tree uses: the ids gathered for removing unused assets
// and the material usage the library's writer records.

#include "model/TreeAssetTools.h"

#include "model/TreeModel.h"
#include "model/UsedAssetIds.h"

#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/start/StartNode.h"

void TreeAssetTools::RemoveUnusedAssets()
{
    const UsedAssetIds used = CollectUsedAssetIds(m_model);
    m_model.GetAssets().RemoveAssetsNotUsed(used.materials, used.meshes, used.displacements, used.masks);
}

void TreeAssetTools::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) const
{
    if (m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->GetAssetUsage().CollectMaterialUsage(copies, atlas);
    for (const CForceObject* pForce : m_model.GetForces())
        pForce->CollectIncludedMaterial(copies);
}
