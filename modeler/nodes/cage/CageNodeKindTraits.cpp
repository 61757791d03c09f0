// The cage kind's constant answers, the same for every cage node.

#include "nodes/cage/CageNode.h"

namespace
{

constexpr NodeKindTraits CageTraits()
{
    NodeKindTraits traits;
    traits.m_bCage = true;
    traits.m_bNeedsLeafPass = true;
    traits.m_bCanParentGenerators = true;
    return traits;
}

constexpr NodeKindTraits kCageTraits = CageTraits();

} // namespace

const NodeKindTraits& CCageNode::GetKindTraits() const
{
    return kCageTraits;
}
