#pragma once

#include "nodes/ChildlessNodePropertyRules.h"

// What a cage node answers about its own properties: forces do not act on
// cages, nor is the children count edited per cage.
class CageNodePropertyRules : public ChildlessNodePropertyRules
{
public:
    using ChildlessNodePropertyRules::ChildlessNodePropertyRules;

    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
};
