#pragma once

#include "node/DefaultGeneratorRules.h"

// What a cage kind answers its generator about the generator's properties.
class CageGeneratorRules : public DefaultGeneratorRules
{
public:
    // Everything but the force groups.
    bool IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool bHandDrawn) const override;
};
