/*
 * Decides which properties can be edited on the root node itself, refusing some by their record
 * and others by a part of their name.
 */
#include "nodes/start/StartNodePropertyRules.h"

#include "ZelProperty.h"
#include "node/NodePropertyRecord.h"
#include "nodes/start/StartNode.h"

#include <cstring>

bool StartNodePropertyRules::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return false;
    // File options, level-of-detail distances and the transition range are
    // set on the generator only.
    for (int nIndex : {46, 45, 48, 4, 5, 6, 7, 9, 47})
    {
        const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex);
        // Compared by address, so the property's name plays no part here.
        if (pRecord != nullptr && pRecord->GetEditProperty() == pProperty)
            return false;
    }
    const char* pName = pProperty->GetName();
    return std::strstr(pName, "Apex") == nullptr && std::strstr(pName, "Degradation") == nullptr;
}
