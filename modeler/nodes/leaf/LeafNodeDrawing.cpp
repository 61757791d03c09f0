// The leaf's draw queries: its material, wind group and draw category, and
// the skin a level shows.

#include "nodes/leaf/LeafNode.h"

#include "ZelDisplayObject.h"
#include "node/CNodeGenerator.h"
#include "node/NodeDrawQueries.h"
#include "node/NodePropertyRecord.h"

int CLeafNode::GetLeafMaterialId() const
{
    // A leaf without a type record falls back to index 0.
    const NodePropertyRecord* pType = Records().GetPropertyRecord(kLeavesType);
    return pType != nullptr ? pType->GetIndex() : 0;
}

int CLeafNode::GetLeafWindGroup() const
{
    // RecordOption gives 0 when the record is missing, so the groups start at 1 and option 0 means
    // group 1.
    return RecordOption(kWindGroup) + 1;
}

int CLeafNode::GetDrawCategory() const
{
    const bool bFacing = HasLeafFlag(kFlagFacing);
    // Group 1 has its own pair of categories; the other groups share the second pair.
    if (GetLeafWindGroup() == 1)
        return bFacing ? kCategoryFacing1 : kCategoryFixed1;
    return bFacing ? kCategoryFacing2 : kCategoryFixed2;
}

bool CLeafNode::IsShown() const
{
    return !IsHiddenWithGenerator(*this);
}

bool CLeafNode::IsSelectedWithGenerator() const
{
    // The leading :: reaches the free function, since the bare name would find this member.
    return ::IsSelectedWithGenerator(*this);
}

NodeSkin* CLeafNode::PresentSkin(int nLod) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (nLod < 0 || static_cast<size_t>(nLod) >= m_vecLods.size())
        return nullptr;
    const LeafLod& lod = m_vecLods[static_cast<size_t>(nLod)];
    if ((lod.uFlags & LeafLod::kFlagAbsent) != 0)
        return nullptr;
    return lod.pSkin.get();
}
