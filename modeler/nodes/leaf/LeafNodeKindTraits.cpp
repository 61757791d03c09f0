// The leaf kind's constant answers, the same for every leaf node.

#include "nodes/leaf/LeafNode.h"

namespace
{

constexpr NodeKindTraits LeafTraits()
{
    NodeKindTraits traits;
    traits.m_bLeaf = true;
    traits.m_bNeedsLeafPass = true; // deleting a leaf changes what the leaf passes see
    traits.m_nMeshEditPropertyIndex = CLeafNode::kLeavesType;
    traits.m_nWindGroup = CLeafNode::kWindScalar;
    return traits;
}

constexpr NodeKindTraits kLeafTraits = LeafTraits();

} // namespace

const NodeKindTraits& CLeafNode::GetKindTraits() const
{
    return kLeafTraits;
}
