#pragma once

#include "node/DefaultNodePropertyRules.h"

class CStartNode;

// What the tree's root node answers about its own properties: which of its
// edits the bar lists. Holds only its node.
class StartNodePropertyRules : public DefaultNodePropertyRules
{
public:
    explicit StartNodePropertyRules(const CStartNode& node)
        : m_node(node)
    {
    }
    // Bound to one node: never copied along with another.
    StartNodePropertyRules(const StartNodePropertyRules&) = delete;
    StartNodePropertyRules& operator=(const StartNodePropertyRules&) = delete;

    // Not listed for the node: file options, level-of-detail distances, the
    // transition range, and properties whose name contains "Apex" or
    // "Degradation".
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;

private:
    const CStartNode& m_node;
};
