// The root kind's constant answers.

#include "nodes/start/StartNode.h"

namespace
{

constexpr NodeKindTraits StartTraits()
{
    NodeKindTraits traits;
    // Links may start at the root; its material lists offer "Inherit".
    traits.m_bCanInheritMaterial = true;
    traits.m_bCanParentGenerators = true;
    // The root generator offers no collection properties.
    traits.m_bShowsGeneratorProperties = false;
    // Records carry the tree settings: each value set reaches the settings.
    traits.m_bRecordsReact = true;
    return traits;
}

constexpr NodeKindTraits kStartTraits = StartTraits();

} // namespace

const NodeKindTraits& CStartNode::GetKindTraits() const
{
    return kStartTraits;
}
