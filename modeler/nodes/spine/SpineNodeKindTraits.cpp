// The spine kind's constant answers, the same for every spine node.

#include "nodes/spine/SpineNode.h"

namespace
{

constexpr NodeKindTraits SpineTraits()
{
    NodeKindTraits traits;
    traits.m_bCanInheritMaterial = true;
    traits.m_bCanParentGenerators = true;
    traits.m_bMultiMaterialGroups = true;
    traits.m_bSupportsHandDrawn = true;
    traits.m_bHoverable = true;
    traits.m_bBranchGenerator = true; // wind presets apply to spine generators
    // The seed block goes before "Geometry Types:Branch".
    traits.m_nSeedInsertPosition = 2;
    // Changing "Materials:Sync index" re-applies every material group.
    traits.m_nDependentPropertyIndex = CSpineNode::kMaterialsSyncIndex;
    traits.m_nMeshEditPropertyIndex = CSpineNode::kMaterialsFrond;
    traits.m_nWindGroup = CSpineNode::kWindWeight;
    return traits;
}

constexpr NodeKindTraits kSpineTraits = SpineTraits();

} // namespace

const NodeKindTraits& CSpineNode::GetKindTraits() const
{
    return kSpineTraits;
}
