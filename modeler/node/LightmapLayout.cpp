/*
 * Keeps entries in a deque and a map from key to deque position, so a lookup goes through the map
 * and then indexes the deque. Entries are only appended or cleared together, which keeps the
 * stored positions valid. The owner marks are a separate record, for which NoteOwner reads only
 * the sink's size.
 */
#include "node/LightmapLayout.h"

LightmapLayoutEntry& LightmapLayout::FindOrAdd(const void* pObject, unsigned uiKind, unsigned uiSub, bool& bCreated)
{
    // An existing key keeps its position. A new one gets the size before the append below, so the
    // third key maps to position 2.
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
    m_vOwnerMarks.clear();
}

void LightmapLayout::SetOwnerSink(const std::vector<float>* pCoordinates)
{
    // Ending the record (null) keeps its marks for the reader.
    if (pCoordinates != nullptr)
        m_vOwnerMarks.clear();
    m_pOwnerSink = pCoordinates;
}

void LightmapLayout::NoteOwner(const void* pObject)
{
    if (m_pOwnerSink == nullptr)
        return;
    // Two floats make a pair: a sink holding 10 floats puts the mark at pair 5.
    const std::size_t uiFirst = m_pOwnerSink->size() / 2;
    // A piece that gathered nothing gives its place to the next one.
    if (!m_vOwnerMarks.empty() && m_vOwnerMarks.back().m_uiFirstPair == uiFirst)
        m_vOwnerMarks.back().m_pObject = pObject;
    else
        m_vOwnerMarks.push_back({pObject, uiFirst});
}
