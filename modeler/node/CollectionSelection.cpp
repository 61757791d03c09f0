/*
 * Both queries walk the toggles in list order and pass over entries without a property; one stops
 * at the first that reads true, the other runs to the end.
 */
#include "node/CollectionSelection.h"

#include "ZelProperty.h"

bool CollectionSelection::AnyEnabled() const
{
    for (const ZelCollectionToggle& entry : m_vEntries)
    {
        if (entry.m_pToggle != nullptr && entry.m_pToggle->GetBool())
            return true;
    }
    return false;
}

void CollectionSelection::GetEnabledIds(std::vector<int32_t>& ids) const
{
    for (const ZelCollectionToggle& entry : m_vEntries)
    {
        if (entry.m_pToggle != nullptr && entry.m_pToggle->GetBool())
            ids.push_back(entry.m_nId);
    }
}
