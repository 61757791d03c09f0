#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

// One lock per destination file, so that trees loaded in parallel that share
// a texture write its copy one after the other. Locks live as long as the
// object; a run has a few hundred destinations at most.
class CTextureDestinationLocks
{
public:
    // Holds the destination's lock until the returned object goes. Paths are
    // compared as given; callers pass canonical ones.
    std::unique_lock<std::mutex> Lock(const std::string& strDestination);

    // The locks of the whole process.
    static CTextureDestinationLocks& Process();

private:
    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<std::mutex>> m_mapLocks;
};
