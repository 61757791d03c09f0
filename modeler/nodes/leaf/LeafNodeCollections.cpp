// The leaf and the tools that read its mesh choice: a mesh dropped onto the
// node, the mesh collections its generator feeds, the compute passes that
// wait for them, and the mesh made from a selection.

#include "nodes/leaf/LeafNode.h"

#include "node/AssetLibrary.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"

#include <algorithm>

namespace
{
// "Force:Type" of a mesh force.
const int kMeshForceType = 6;
} // namespace

bool CLeafNode::HasMeshEdit() const
{
    return Edits().IsRecordEdited(kLeavesType);
}

void CLeafNode::ClearMeshEdit()
{
    Edits().ClearRecordEdit(kLeavesType);
}

void CLeafNode::AfterCompute()
{
    if (m_vecLods.empty() || m_pGenerator == nullptr)
        return;
    CNodeTreeModel* pModel = GetTreeModel();
    const NodeSkin* pSkin = m_vecLods[0].pSkin.get();
    if (pModel == nullptr || pSkin == nullptr)
        return;
    std::vector<int> enabled;
    m_pGenerator->GetEnabledCollections(enabled);
    const int nCategory = RecordOption(kWindGroup) != 0 ? kCategoryFixed2 : kCategoryFixed1;
    for (int nId : enabled)
        pModel->CopyMeshIntoGeometry(pSkin, nId, m_vecPosition, nCategory, nullptr);
}

bool CLeafNode::TakesPartInPass(int nPass) const
{
    const CNodeTreeModel* pModel = GetTreeModel();
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    if (nPass != 0 || pAssets == nullptr || !pAssets->HasMeshCollection())
        return true;
    if (m_pGenerator != nullptr && m_pGenerator->AnyCollectionEnabled())
        return true;
    // The leaf waits for the collections its mesh forces or its mesh read.
    for (const NodeForceProperty& entry : Forces().GetForceProperties())
    {
        if (entry.m_pForce == nullptr || !Forces().IsForceActive(entry) ||
            entry.m_pForce->GetForceType() != kMeshForceType)
            continue;
        if (pAssets->IsMeshCollection(entry.m_pForce->GetMeshAssetId()))
            return false;
    }
    const int nMesh = GetLeafMeshId();
    return !(nMesh != 0 && pAssets->IsMeshCollection(nMesh));
}

bool CLeafNode::CreateMeshAssetGeometry(int nCategory, int nLod, std::vector<NodeSkinVertex>& vertices,
                                        std::vector<uint32_t>& indices, int& nMaterialId, bool) const
{
    // The gathering asks every category: the leaf answers in its own.
    if (nCategory != GetDrawCategory() || nLod < 0 || static_cast<size_t>(nLod) >= m_vecLods.size() ||
        !IsActiveInTree())
        return false;
    const LeafLod& lod = m_vecLods[static_cast<size_t>(nLod)];
    if ((lod.uFlags & LeafLod::kFlagAbsent) != 0)
        return false;
    nMaterialId = GetLeafMaterialId();
    if (!lod.pSkin)
        return false;
    if (GetLeafMeshId() != 0)
    {
        NodeSkin copy(*lod.pSkin);
        copy.FixWindingByNormals();
        copy.CopyVerticesOut(vertices, indices);
    }
    else
    {
        lod.pSkin->CopyVerticesOut(vertices, indices);
    }
    return !vertices.empty();
}
