#include "ZelDeferredReads.h"

#include "ZelIdleThreads.h"

void ZelDeferredReads::Run()
{
    std::vector<std::unique_ptr<ZelDeferredRead>> vReads;
    vReads.swap(m_vReads);
    const bool bShared = vReads.size() > 1 && m_nTextBytes >= kLeastSharedBytes;
    m_nTextBytes = 0;
    const long nReads = static_cast<long>(vReads.size());
    const int nThreads = bShared ? ZelIdleThreads() : 1;
    // Pieces differ in size by orders of magnitude: handed out a few at a time.
#pragma omp parallel for schedule(dynamic, 4) num_threads(nThreads) if (nThreads > 1)
    for (long i = 0; i < nReads; ++i)
        vReads[static_cast<size_t>(i)]->Run();
}
