/*
 * Neutral answers for classes that override only some of the queries; the property argument is
 * ignored, so null is accepted here, and the group query adds nothing.
 */
#include "CVerdaxionBaseObject.h"

CVerdaxionBaseObject::~CVerdaxionBaseObject() = default;

bool CVerdaxionBaseObject::IsPropertyEnabled(ZelProperty* pProperty) const
{
    (void)pProperty;
    return true;
}

bool CVerdaxionBaseObject::HasRandomizeButton(ZelProperty* pProperty) const
{
    (void)pProperty;
    return false;
}

bool CVerdaxionBaseObject::ReservedQuery(ZelProperty* pProperty) const
{
    (void)pProperty;
    return false;
}

void CVerdaxionBaseObject::GetPropertyGroups(std::vector<PropertyGroup>& groups) const
{
    (void)groups;
}
