/*
 * Keeps a set of names in step with a growing property list, adding on each question only the
 * entries appended since the last one.
 */
#include "ZelPropertyNameSet.h"

#include "ZelProperty.h"

#include <string_view>

ZelPropertyNameSet::ZelPropertyNameSet(const std::vector<ZelProperty*>& vProperties)
    : m_vProperties(vProperties)
    , m_names(vProperties.size())
{
}

bool ZelPropertyNameSet::Contains(const char* pName)
{
    if (pName == nullptr)
        return false;
    if (m_vProperties.size() < m_nTakenIn)
    {
        // Names already taken in may have left the list, so counting restarts at zero.
        m_names = TextViewSet(m_vProperties.size());
        m_nTakenIn = 0;
    }
    for (; m_nTakenIn < m_vProperties.size(); ++m_nTakenIn)
        m_names.Insert(m_vProperties[m_nTakenIn]->GetName());
    return m_names.Contains(pName);
}
