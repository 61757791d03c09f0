/*
 * Answers exact name lookups by binary search over sorted list positions, which Build makes on
 * demand.
 */
#include "ZelPropertyNameIndex.h"

#include "ZelProperty.h"

#include <algorithm>
#include <cstring>

ZelProperty* ZelPropertyNameIndex::Find(const char* pName)
{
    if (pName == nullptr)
        return nullptr;
    // Only a changed length is noticed; one removal plus one addition keeps the count and needs
    // Forget.
    if (!m_bBuilt || m_nIndexedCount != m_vProperties.size())
        Build();
    const auto it =
        std::lower_bound(m_vSorted.begin(), m_vSorted.end(), pName, [this](uint32_t nPosition, const char* p) {
            return std::strcmp(m_vProperties[nPosition]->GetName(), p) < 0;
        });
    if (it == m_vSorted.end() || std::strcmp(m_vProperties[*it]->GetName(), pName) != 0)
        return nullptr;
    return m_vProperties[*it];
}

void ZelPropertyNameIndex::Build()
{
    m_vSorted.resize(m_vProperties.size());
    for (size_t i = 0; i < m_vProperties.size(); ++i)
        m_vSorted[i] = static_cast<uint32_t>(i);
    // Stability keeps the first of equal names in front: names B, A, B give positions 1, 0, 2, and
    // a search for B answers position 0.
    std::stable_sort(m_vSorted.begin(), m_vSorted.end(), [this](uint32_t a, uint32_t b) {
        return std::strcmp(m_vProperties[a]->GetName(), m_vProperties[b]->GetName()) < 0;
    });
    m_nIndexedCount = m_vProperties.size();
    m_bBuilt = true;
}
