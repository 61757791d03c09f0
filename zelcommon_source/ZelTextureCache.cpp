/*
 * Keeps a map from path to counted GL name, plus a list of names that no entry owns. Add, AddRef
 * and Release only change counts and mark the cache dirty; TakeNamesToDelete later empties out
 * what nobody holds. The free functions at the end forward to the single instance.
 */
#include "ZelTextureCache.h"

ZelTextureCache& ZelTextureCache::Instance()
{
    static ZelTextureCache s_cache;
    return s_cache;
}

ZelTextureCache::Entry* ZelTextureCache::Find(const std::string& strPath)
{
    auto it = m_entries.find(strPath);
    return (it != m_entries.end()) ? &it->second : nullptr;
}

ZelTextureCache::Entry* ZelTextureCache::FindName(uint32_t uiName)
{
    // The map is keyed by path, so a name needs a linear search. AddRef and Release turn away name
    // 0 before coming here.
    for (auto& item : m_entries)
    {
        if (item.second.uiName == uiName)
            return &item.second;
    }
    return nullptr;
}

void ZelTextureCache::Add(const std::string& strPath, uint32_t uiName, uint16_t uiWidth, uint16_t uiHeight,
                          bool bHasAlpha)
{
    // A new path gets a default entry with name 0, which the orphan test below skips.
    Entry& entry = m_entries[strPath];
    // A replaced entry's texture must still be deleted at some purge.
    if (entry.uiName != 0 && entry.uiName != uiName)
        m_vOrphans.push_back(entry.uiName);
    entry.uiName = uiName;
    entry.nCount = 1;
    entry.uiWidth = uiWidth;
    entry.uiHeight = uiHeight;
    entry.bHasAlpha = bHasAlpha;
    m_bDirty = true;
}

int32_t ZelTextureCache::AddRef(uint32_t uiName)
{
    if (uiName == 0)
        return 0;
    Entry* pEntry = FindName(uiName);
    if (pEntry == nullptr)
        return 0;
    return ++pEntry->nCount;
}

int32_t ZelTextureCache::Release(uint32_t uiName)
{
    if (uiName == 0)
        return 0;
    Entry* pEntry = FindName(uiName);
    if (pEntry == nullptr)
    {
        m_vOrphans.push_back(uiName);
        return 0;
    }
    if (pEntry->nCount > 0)
        --pEntry->nCount;
    m_bDirty = true;
    return pEntry->nCount;
}

void ZelTextureCache::TakeNamesToDelete(bool bForce, std::vector<uint32_t>& names)
{
    // Release sets the flag whenever it finds an entry, so a clear flag lets the scan be skipped.
    // Orphans are handed over either way.
    if (m_bDirty || bForce)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();)
        {
            if (bForce || it->second.nCount == 0)
            {
                names.push_back(it->second.uiName);
                // erase returns the following entry, so only the other branch advances the
                // iterator.
                it = m_entries.erase(it);
            }
            else
                ++it;
        }
        m_bDirty = false;
    }
    names.insert(names.end(), m_vOrphans.begin(), m_vOrphans.end());
    m_vOrphans.clear();
}

ZelTextureCache::Entry* ZelTextureCacheFind(const std::string& strPath)
{
    return ZelTextureCache::Instance().Find(strPath);
}

int32_t ZelTextureCacheAddRef(uint32_t uiName)
{
    return ZelTextureCache::Instance().AddRef(uiName);
}

int32_t ZelTextureCacheRelease(uint32_t uiName)
{
    return ZelTextureCache::Instance().Release(uiName);
}
