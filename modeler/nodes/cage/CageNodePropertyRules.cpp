/*
 * Turns off a cage's properties whose names contain the force group prefix, and leaves the rest to
 * the childless rules.
 */
#include "nodes/cage/CageNodePropertyRules.h"

#include "ZelProperty.h"
#include "node/ModelerTexts.h"

#include <cstring>

bool CageNodePropertyRules::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty != nullptr && std::strstr(pProperty->GetName(), ModelerTexts::kForceGroupPrefix) != nullptr)
        return false;
    return ChildlessNodePropertyRules::IsPropertyEnabled(pProperty);
}
