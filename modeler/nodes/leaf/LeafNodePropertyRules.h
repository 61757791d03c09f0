#pragma once

#include "node/DefaultNodePropertyRules.h"

class CLeafNode;

// What a leaf node answers about its own properties: which of its edits can
// be changed on a node, the bar's seven tabs, and its two push buttons.
// Holds only its node.
class LeafNodePropertyRules : public DefaultNodePropertyRules
{
public:
    explicit LeafNodePropertyRules(CLeafNode& node)
        : m_node(node)
    {
    }
    // Bound to one node: never copied along with another.
    LeafNodePropertyRules(const LeafNodePropertyRules&) = delete;
    LeafNodePropertyRules& operator=(const LeafNodePropertyRules&) = delete;

    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    // The seven filter tabs, the list emptied first.
    void GetPropertyGroups(std::vector<PropertyGroup>& groups) const override;
    // "Placement:Edit leaf collision..." and "Wind:Edit global wind".
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // No press while a document loads or applies undo; "Wind:Edit global
    // wind" shows the wind fan (the leaf collision button acts on the
    // generator only).
    bool DoAction(ZelProperty* pProperty) const override;

private:
    CLeafNode& m_node;
};
