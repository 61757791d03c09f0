#include "ZelPropertyNameIndex.h"

#include "ZelProperty.h"

#include <algorithm>
#include <cstring>

namespace
{
// Short lists are scanned: sorting them costs more than it saves.
const size_t kScanLimit = 8;

ZelProperty* ScanForName(const std::vector<ZelProperty*>& vProperties, const char* pName)
{
    for (ZelProperty* pProperty : vProperties)
    {
        if (std::strcmp(pProperty->GetName(), pName) == 0)
            return pProperty;
    }
    return nullptr;
}
} // namespace

ZelProperty* ZelPropertyNameIndex::Find(const std::vector<ZelProperty*>& vProperties, const char* pName) const
{
    if (vProperties.size() <= kScanLimit)
        return ScanForName(vProperties, pName);
    if (!m_bBuilt.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bBuilt.load(std::memory_order_relaxed))
        {
            Build(vProperties);
            m_bBuilt.store(true, std::memory_order_release);
        }
    }
    const auto it = std::lower_bound(m_vSorted.begin(), m_vSorted.end(), pName, [&](uint32_t nPosition, const char* p) {
        return std::strcmp(vProperties[nPosition]->GetName(), p) < 0;
    });
    if (it == m_vSorted.end() || std::strcmp(vProperties[*it]->GetName(), pName) != 0)
        return nullptr;
    return vProperties[*it];
}

void ZelPropertyNameIndex::Build(const std::vector<ZelProperty*>& vProperties) const
{
    m_vSorted.resize(vProperties.size());
    for (size_t i = 0; i < vProperties.size(); ++i)
        m_vSorted[i] = static_cast<uint32_t>(i);
    std::stable_sort(m_vSorted.begin(), m_vSorted.end(), [&](uint32_t a, uint32_t b) {
        return std::strcmp(vProperties[a]->GetName(), vProperties[b]->GetName()) < 0;
    });
}
