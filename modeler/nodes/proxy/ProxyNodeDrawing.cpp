// The proxy's geometry query and its asset bookkeeping.

#include "nodes/proxy/ProxyNode.h"

// On false the output arguments are left untouched. The level and the last flag are ignored, so
// every level gets the same skin.
bool CProxyNode::CreateMeshAssetGeometry(int nCategory, int, std::vector<NodeSkinVertex>& vertices,
                                         std::vector<uint32_t>& indices, int& nMaterialId, bool) const
{
    if (nCategory != kCategory || !IsActiveInTree())
        return false;
    nMaterialId = GetProxyMaterialId();
    m_skin.CopyVerticesOut(vertices, indices);
    return true;
}
