// The zone kind's constant answers, the same for every zone node.

#include "nodes/zone/ZoneNode.h"

namespace
{

constexpr NodeKindTraits ZoneTraits()
{
    NodeKindTraits traits;
    traits.m_bZone = true;
    traits.m_bCanInheritMaterial = true;
    traits.m_bCanParentGenerators = true;
    traits.m_nMeshEditPropertyIndex = CZoneNode::kMeshes; // the mesh table
    return traits;
}

constexpr NodeKindTraits kZoneTraits = ZoneTraits();

} // namespace

const NodeKindTraits& CZoneNode::GetKindTraits() const
{
    return kZoneTraits;
}
