#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The process-wide bookkeeping behind ZelTexture: one GL texture per path,
// reference counted. Entries whose count fell to 0 stay until the next purge,
// so reloading a path in between costs nothing; names released that the
// cache does not know wait on an orphan list. No GL call happens here: the
// purge hands the names to delete to the GL library (ZelTextureCachePurge).
// Main thread only.
class ZelTextureCache
{
public:
    struct Entry
    {
        uint32_t uiName = 0;
        int32_t nCount = 0;
        uint16_t uiWidth = 0;
        uint16_t uiHeight = 0;
        bool bHasAlpha = false;
    };

    static ZelTextureCache& Instance();

    // The entry of the path (compared exactly, case-sensitive), or null.
    Entry* Find(const std::string& strPath);
    // Adds an entry with count 1 (replacing one of the same path) and sets the dirty flag.
    void Add(const std::string& strPath, uint32_t uiName, uint16_t uiWidth, uint16_t uiHeight,
             bool bHasAlpha = false);
    // The new count of the entry holding the name; 0 for name 0 or an unknown name.
    int32_t AddRef(uint32_t uiName);
    // Name 0: 0. A cached name: its count goes down unless already 0, the
    // dirty flag is set and the new count answered. An unknown name goes on
    // the orphan list and 0 is answered.
    int32_t Release(uint32_t uiName);
    // Removes the entries to delete (those at count 0 when the dirty flag is
    // set, all of them with bForce) and the orphans, and appends their names.
    void TakeNamesToDelete(bool bForce, std::vector<uint32_t>& names);

    bool IsDirty() const { return m_bDirty; }
    size_t GetEntryCount() const { return m_entries.size(); }
    const std::vector<uint32_t>& GetOrphans() const { return m_vOrphans; }

private:
    ZelTextureCache() = default;

    Entry* FindName(uint32_t uiName);

    std::map<std::string, Entry> m_entries;
    std::vector<uint32_t> m_vOrphans;
    bool m_bDirty = false;
};

// The cache functions under their framework names.
ZelTextureCache::Entry* ZelTextureCacheFind(const std::string& strPath);
int32_t ZelTextureCacheAddRef(uint32_t uiName);
int32_t ZelTextureCacheRelease(uint32_t uiName);
