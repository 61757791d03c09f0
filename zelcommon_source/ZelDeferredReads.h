#pragma once

#include "ZelDeferredRead.h"

#include <cstddef>
#include <memory>
#include <vector>

// The pieces of reading a walk over a document hands over, run side by side
// on the idle cores once the walk is done: the geometry blocks that make up most
// of a model file decode each on its own, while the walk itself is serial.
class ZelDeferredReads
{
public:
    // Below this much text in all, the pieces run on the calling thread:
    // a small document's few blocks decode in less time than a team takes
    // to wake, and a busy machine may not run the team's threads at once.
    static constexpr size_t kLeastSharedBytes = size_t(1) << 18;

    // nTextBytes: the text the piece reads.
    void Add(std::unique_ptr<ZelDeferredRead> pRead, size_t nTextBytes)
    {
        m_vReads.push_back(std::move(pRead));
        m_nTextBytes += nTextBytes;
    }
    // Runs every piece handed over so far, then forgets them.
    void Run();

private:
    std::vector<std::unique_ptr<ZelDeferredRead>> m_vReads;
    size_t m_nTextBytes = 0;
};
