// Which assets the tree uses: the ids gathered for removing unused assets
// and the material usage the library's writer records.

#include "model/TreeAssetTools.h"

#include "model/TreeModel.h"

#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/start/StartNode.h"

void TreeAssetTools::RemoveUnusedAssets()
{
    std::set<int> unused;
    std::set<int> materials;
    std::set<int> meshes;
    std::set<int> displacements;
    std::set<int> masks;
    if (m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
    for (const CForceObject* pForce : m_model.GetForces())
        pForce->CollectUsedMaterials(materials, meshes);
    for (const CGenerator* pGenerator : m_model.GetGenerators())
        pGenerator->CollectUsedAssets(materials, meshes, displacements, masks);
    m_model.GetAssets().RemoveAssetsNotUsed(materials, meshes, displacements, masks);
}

void TreeAssetTools::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) const
{
    if (m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->GetAssetUsage().CollectMaterialUsage(copies, atlas);
    for (const CForceObject* pForce : m_model.GetForces())
        pForce->CollectIncludedMaterial(copies);
}
