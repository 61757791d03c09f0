// Which assets a subdivision branch uses: its branch and cap materials and
// its branch displacement source.

#include "nodes/subdiv/SubDivNode.h"

#include "node/NodePropertyRecord.h"

void CSubDivNode::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas)
{
    // The materials of the last geometry compute, the parent's fallback
    // included.
    if (m_nBranchMaterial != 0)
        copies.insert(m_nBranchMaterial);
    if (m_nCapMaterial != 0)
        atlas.insert(m_nCapMaterial);
    CNode::CollectMaterialUsage(copies, atlas);
}

void CSubDivNode::CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                    std::set<int>& displacements, std::set<int>& masks)
{
    // The node's own values: an inherited material is its parent's to report.
    for (int nIndex : {static_cast<int>(kMaterialsBranch), static_cast<int>(kMaterialsCap)})
    {
        const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
        if (pRecord != nullptr && pRecord->GetIndex() > 0)
            materials.insert(pRecord->GetIndex());
    }
    if (const NodePropertyRecord* pSource = GetPropertyRecord(kDisplacementBranchSource))
    {
        if (pSource->GetEditedInt() >= 0)
            displacements.insert(pSource->GetEditedInt());
    }
    CNode::CollectUsedAssets(unused, materials, meshes, displacements, masks);
}
