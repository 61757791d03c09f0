// Which assets a subdivision branch uses: its branch and cap materials and
// its branch displacement source.

#include "nodes/subdiv/SubDivAssetUsage.h"

#include "nodes/subdiv/SubDivNode.h"

#include "node/NodePropertyRecord.h"

SubDivAssetUsage::SubDivAssetUsage(CSubDivNode& node)
    : NodeChildrenAssetUsage(node)
    , m_node(node)
{
}

void SubDivAssetUsage::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas)
{
    // The materials of the last geometry compute, the parent's fallback
    // included.
    if (m_node.m_nBranchMaterial != 0)
        copies.insert(m_node.m_nBranchMaterial);
    if (m_node.m_nCapMaterial != 0)
        atlas.insert(m_node.m_nCapMaterial);
    NodeChildrenAssetUsage::CollectMaterialUsage(copies, atlas);
}

void SubDivAssetUsage::CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                         std::set<int>& displacements, std::set<int>& masks)
{
    // The node's own values: an inherited material is its parent's to report.
    for (int nIndex : {static_cast<int>(CSubDivNode::kMaterialsBranch), static_cast<int>(CSubDivNode::kMaterialsCap)})
    {
        const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex);
        if (pRecord != nullptr && pRecord->GetIndex() > 0)
            materials.insert(pRecord->GetIndex());
    }
    if (const NodePropertyRecord* pSource = m_node.Records().GetPropertyRecord(CSubDivNode::kDisplacementBranchSource))
    {
        if (pSource->GetEditedInt() >= 0)
            displacements.insert(pSource->GetEditedInt());
    }
    NodeChildrenAssetUsage::CollectUsedAssets(unused, materials, meshes, displacements, masks);
}
