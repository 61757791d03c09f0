// Which assets the tree uses: the ids gathered for removing unused assets
// and the material usage the library's writer records.

#include "model/TreeModel.h"

#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/StartNode.h"

// Gathers the ids in use, then hands them to the library as the ones to keep. Collecting must be
// finished before the removal: an id that no collector reports counts as not used. The sets merge
// repeats, so an id used by a force and a generator is held once.
void CTreeModel::RemoveUnusedAssets()
{
    std::set<int> unused;
    std::set<int> materials;
    std::set<int> meshes;
    std::set<int> displacements;
    std::set<int> masks;
    if (m_pRootNode != nullptr)
        m_pRootNode->CollectUsedAssets(unused, materials, meshes, displacements, masks);
    // Forces report materials and meshes only.
    for (const CForceObject* pForce : m_vForces)
        pForce->CollectUsedMaterials(materials, meshes);
    for (const CGenerator* pGenerator : m_vGenerators)
        pGenerator->CollectUsedAssets(materials, meshes, displacements, masks);
    m_assets.RemoveAssetsNotUsed(materials, meshes, displacements, masks);
}

// Adds to the caller's sets without emptying them. Forces add only to copies, so without a root
// node atlas stays as it came.
void CTreeModel::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) const
{
    if (m_pRootNode != nullptr)
        m_pRootNode->CollectMaterialUsage(copies, atlas);
    for (const CForceObject* pForce : m_vForces)
        pForce->CollectIncludedMaterial(copies);
}
