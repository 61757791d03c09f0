#include "node/LightmapLayout.h"

LightmapLayoutEntry& LightmapLayout::FindOrAdd(const void* pObject, unsigned uiKind, unsigned uiSub, bool& bCreated)
{
    const auto inserted = m_index.emplace(Key(pObject, uiKind, uiSub), m_entries.size());
    bCreated = inserted.second;
    if (bCreated)
    {
        m_entries.emplace_back();
        LightmapLayoutEntry& entry = m_entries.back();
        entry.m_pObject = pObject;
        entry.m_uiKind = uiKind;
        entry.m_uiSub = uiSub;
    }
    return m_entries[inserted.first->second];
}

LightmapLayoutEntry* LightmapLayout::Find(const void* pObject, unsigned uiKind, unsigned uiSub)
{
    const auto it = m_index.find(Key(pObject, uiKind, uiSub));
    return it != m_index.end() ? &m_entries[it->second] : nullptr;
}

std::vector<LightmapPackEntry*> LightmapLayout::GetPackEntries()
{
    std::vector<LightmapPackEntry*> entries;
    entries.reserve(m_entries.size());
    for (LightmapLayoutEntry& entry : m_entries)
        entries.push_back(&entry.m_sPack);
    return entries;
}

void LightmapLayout::Clear()
{
    m_entries.clear();
    m_index.clear();
}
