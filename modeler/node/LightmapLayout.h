#pragma once

#include "node/LightmapLayoutEntry.h"

#include <cstddef>
#include <deque>
#include <map>
#include <tuple>
#include <vector>

// The table of lightmap rectangle requests, one entry per key (display
// object or none, kind index, sub index). Entries keep their addresses while
// the table grows and are listed in the order they were made, so gathering
// the same tree twice packs it the same way.
class LightmapLayout
{
public:
    // The entry of the key, made (with bCreated set) when absent.
    LightmapLayoutEntry& FindOrAdd(const void* pObject, unsigned uiKind, unsigned uiSub, bool& bCreated);
    // Null when the key has no entry.
    LightmapLayoutEntry* Find(const void* pObject, unsigned uiKind, unsigned uiSub);

    std::size_t GetCount() const { return m_entries.size(); }
    LightmapLayoutEntry& GetEntry(std::size_t i) { return m_entries[i]; }
    const LightmapLayoutEntry& GetEntry(std::size_t i) const { return m_entries[i]; }
    // The packer's view of every entry, in table order.
    std::vector<LightmapPackEntry*> GetPackEntries();
    void Clear();

    // Owner marks: while a sink is set, every piece applied notes its object
    // and where its coordinates start in the sink (pairs of floats), so the
    // coordinates gathered after it can be traced back to their object. A
    // new sink starts a new record; a null one ends it, keeping the marks.
    struct OwnerMark
    {
        const void* m_pObject = nullptr;
        std::size_t m_uiFirstPair = 0;
    };
    void SetOwnerSink(const std::vector<float>* pCoordinates);
    void NoteOwner(const void* pObject);
    const std::vector<OwnerMark>& GetOwnerMarks() const { return m_vOwnerMarks; }

private:
    using Key = std::tuple<const void*, unsigned, unsigned>;
    std::deque<LightmapLayoutEntry> m_entries;
    std::map<Key, std::size_t> m_index;
    const std::vector<float>* m_pOwnerSink = nullptr;
    std::vector<OwnerMark> m_vOwnerMarks;
};
