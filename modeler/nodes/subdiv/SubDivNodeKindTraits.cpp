// The subdivision branch kind's constant answers, the same for every node.

#include "nodes/subdiv/SubDivNode.h"

namespace
{

constexpr NodeKindTraits SubDivTraits()
{
    NodeKindTraits traits;
    traits.m_bCageDependent = true;
    traits.m_bSubdivisionBranch = true;
    traits.m_bNeedsLeafPass = true;
    traits.m_bCanParentGenerators = true;
    // Materials of 0 take the parent's, so the lists offer "Inherited".
    traits.m_bMultiMaterialGroups = true;
    traits.m_bSupportsHandDrawn = true;
    traits.m_bHoverable = true;
    // Control-point edits also refresh the root node and the hand-drawn
    // generators.
    traits.m_bNeedsRootRefresh = true;
    traits.m_bShowsGeneratorProperties = false;
    traits.m_bBranchGenerator = true;
    traits.m_nWindGroup = CSubDivNode::kWindWeight;
    return traits;
}

constexpr NodeKindTraits kSubDivTraits = SubDivTraits();

} // namespace

const NodeKindTraits& CSubDivNode::GetKindTraits() const
{
    return kSubDivTraits;
}
