/*
 * Hands out one mutex per destination, made on first request. Entries are not removed, so the
 * pointer taken under the map's guard stays valid after that guard is released.
 */
#include "materials/TextureDestinationLocks.h"

std::unique_lock<std::mutex> CTextureDestinationLocks::Lock(const std::string& strDestination)
{
    std::mutex* pLock = nullptr;
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        std::unique_ptr<std::mutex>& pEntry = m_mapLocks[strDestination];
        if (!pEntry)
            pEntry = std::make_unique<std::mutex>( );
        // The guard ends before the wait below, so a thread waiting for one file does not block
        // requests for others.
        pLock = pEntry.get( );
    }
    return std::unique_lock<std::mutex>(*pLock);
}

CTextureDestinationLocks& CTextureDestinationLocks::Process()
{
    static CTextureDestinationLocks s_locks;
    return s_locks;
}
