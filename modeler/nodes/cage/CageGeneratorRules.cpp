/*
 * Hides force group properties from a cage generator by their names, and gives all cage nodes one
 * shared, stateless rules object.
 */
#include "nodes/cage/CageGeneratorRules.h"

#include "ZelProperty.h"
#include "node/ModelerTexts.h"
#include "nodes/cage/CageNode.h"

#include <cstring>

bool CageGeneratorRules::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties&, bool) const
{
    // The prefix is matched anywhere in the name; a null property counts as shown.
    return pProperty == nullptr || std::strstr(pProperty->GetName(), ModelerTexts::kForceGroupPrefix) == nullptr;
}

const NodeGeneratorRules& CCageNode::GetGeneratorRules() const
{
    static const CageGeneratorRules kRules;
    return kRules;
}
