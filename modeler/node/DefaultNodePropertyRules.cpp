/*
 * Gives fixed answers that ignore the property or index asked about and leave the group list
 * untouched. The rules hold no state, so one shared object, built at the first Instance call, can
 * serve many nodes.
 */
#include "node/DefaultNodePropertyRules.h"

bool DefaultNodePropertyRules::IsPropertyEnabled(ZelProperty*) const
{
    return true;
}

void DefaultNodePropertyRules::GetPropertyGroups(std::vector<PropertyGroup>&) const {}

bool DefaultNodePropertyRules::HasRandomizeButton(ZelProperty*) const
{
    return false;
}

bool DefaultNodePropertyRules::IsActionProperty(ZelProperty*) const
{
    return false;
}

bool DefaultNodePropertyRules::DoAction(ZelProperty*) const
{
    return true;
}

int DefaultNodePropertyRules::GetMaterialIndexOf(int) const
{
    return 0;
}

int DefaultNodePropertyRules::GetSecondaryMaterialIndexOf(int) const
{
    return 0;
}

const DefaultNodePropertyRules& DefaultNodePropertyRules::Instance()
{
    static const DefaultNodePropertyRules kRules;
    return kRules;
}
