#pragma once

#include "node/DefaultNodePropertyRules.h"

class CZoneNode;

// What a zone node answers about its own properties: which of its edits can
// be changed on a node. Holds only its node.
class ZoneNodePropertyRules : public DefaultNodePropertyRules
{
public:
    explicit ZoneNodePropertyRules(CZoneNode& node)
        : m_node(node)
    {
    }
    // Bound to one node: never copied along with another.
    ZoneNodePropertyRules(const ZoneNodePropertyRules&) = delete;
    ZoneNodePropertyRules& operator=(const ZoneNodePropertyRules&) = delete;

    // Also switches the editability of the size, iteration scale and
    // apply-wind edits.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;

private:
    CZoneNode& m_node;
};
