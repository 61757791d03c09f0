/*
 * Adds a proxy's material and mesh ids to the caller's sets, then passes the same sets on to the
 * base class. Ids of 0 or below are left out, and an id shared by several proxies is stored once.
 */
#include "nodes/proxy/ProxyAssetUsage.h"

#include "nodes/proxy/ProxyNode.h"

ProxyAssetUsage::ProxyAssetUsage(CProxyNode& node)
    : NodeChildrenAssetUsage(node)
    , m_node(node)
{
}

void ProxyAssetUsage::CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                        std::set<int>& displacements, std::set<int>& masks)
{
    const int nMaterial = m_node.GetProxyMaterialId();
    if (nMaterial > 0)
        materials.insert(nMaterial);
    const int nMesh = m_node.GetProxyMeshId();
    if (nMesh > 0)
        meshes.insert(nMesh);
    NodeChildrenAssetUsage::CollectUsedAssets(unused, materials, meshes, displacements, masks);
}
