// The proxy's geometry query and its asset bookkeeping.

#include "nodes/proxy/ProxyNode.h"

bool CProxyNode::CreateMeshAssetGeometry(int nCategory, int, std::vector<NodeSkinVertex>& vertices,
                                         std::vector<uint32_t>& indices, int& nMaterialId, bool) const
{
    if (nCategory != kCategory || !IsActiveInTree())
        return false;
    nMaterialId = GetProxyMaterialId();
    m_skin.CopyVerticesOut(vertices, indices);
    return true;
}

void CProxyNode::CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                   std::set<int>& displacements, std::set<int>& masks)
{
    const int nMaterial = GetProxyMaterialId();
    if (nMaterial > 0)
        materials.insert(nMaterial);
    const int nMesh = GetProxyMeshId();
    if (nMesh > 0)
        meshes.insert(nMesh);
    CNode::CollectUsedAssets(unused, materials, meshes, displacements, masks);
}
