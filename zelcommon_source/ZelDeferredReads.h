#pragma once

#include "ZelDeferredRead.h"

#include <memory>
#include <vector>

// The pieces of reading a walk over a document hands over, run side by side
// on the idle cores once the walk is done: the geometry blocks that make up most
// of a model file decode each on its own, while the walk itself is serial.
class ZelDeferredReads
{
public:
    void Add(std::unique_ptr<ZelDeferredRead> pRead) { m_vReads.push_back(std::move(pRead)); }
    // Runs every piece handed over so far, then forgets them.
    void Run();

private:
    std::vector<std::unique_ptr<ZelDeferredRead>> m_vReads;
};
