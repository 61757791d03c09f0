#pragma once

#include "node/DefaultNodePropertyRules.h"

class CNode;

// The property rules of a node that hosts no children of its own: the
// children count is not edited per node; everything else is listed. Holds
// only its node.
class ChildlessNodePropertyRules : public DefaultNodePropertyRules
{
public:
    explicit ChildlessNodePropertyRules(const CNode& node)
        : m_node(node)
    {
    }
    // Bound to one node: never copied along with another.
    ChildlessNodePropertyRules(const ChildlessNodePropertyRules&) = delete;
    ChildlessNodePropertyRules& operator=(const ChildlessNodePropertyRules&) = delete;

    bool IsPropertyEnabled(ZelProperty* pProperty) const override;

protected:
    const CNode& m_node;
};
