// A mesh force's part in the collection meshes it is ticked for.

#include "forces/CForceObject.h"

#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "assets/CAssets.h"
#include "node/ForceModel.h"

// Copies the force's first LOD piece into each collection mesh whose checkbox is ticked, in two
// passes that share m_bCollectionsDirty. The collecting pass acts if the flag is set or one of the
// force's ticked ids is already in the set; it then sets the flag and adds all its ticked ids,
// which can pull in a force asked later with the same set. The contributing pass clears the flag
// only if the piece had vertices to copy.
void CForceObject::CollectUsedCollections(std::set<int>& ids)
{
    bool bNeeded = m_rebuild.m_bCollectionsDirty;
    for (const SCollectionCheckbox& checkbox : m_vCollections)
    {
        if (checkbox.m_pCheckbox->GetBool() && ids.count(checkbox.m_nMeshId) != 0)
            bNeeded = true;
    }
    if (!bNeeded)
        return;
    m_rebuild.m_bCollectionsDirty = true;
    for (const SCollectionCheckbox& checkbox : m_vCollections)
    {
        if (checkbox.m_pCheckbox->GetBool())
            ids.insert(checkbox.m_nMeshId);
    }
}

void CForceObject::ContributeToCollections()
{
    if (!AnyCollectionTicked() || m_pTreeModel == nullptr)
        return;
    const NodeSkin* pSkin = m_vLods.empty() ? nullptr : &m_vLods[0].m_cSkin;
    const ZelMatrix4 matLocal = GetLocalMatrix();
    const float* pTransform = pSkin != nullptr ? matLocal.Data() : nullptr;
    bool bEmpty = false;
    for (const SCollectionCheckbox& checkbox : m_vCollections)
    {
        if (!checkbox.m_pCheckbox->GetBool())
            continue;
        m_pTreeModel->CopyMeshIntoGeometry(pSkin, checkbox.m_nMeshId, m_evaluation.GetPosition(), kCollectionCategory,
                                           pTransform);
        // The calls run even with no piece to copy; bEmpty then keeps the flag set for another
        // round.
        if (pSkin == nullptr || pSkin->GetVertexCount() == 0)
            bEmpty = true;
    }
    // The pieces are built at the next draw, which asks for this compute again.
    if (bEmpty)
        RequestModelCompute();
    else
        m_rebuild.m_bCollectionsDirty = false;
}
