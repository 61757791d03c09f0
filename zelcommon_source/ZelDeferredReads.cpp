#include "ZelDeferredReads.h"

#include "ZelIdleThreads.h"

void ZelDeferredReads::Run()
{
    std::vector<std::unique_ptr<ZelDeferredRead>> vReads;
    vReads.swap(m_vReads);
    const long nReads = static_cast<long>(vReads.size());
    const int nThreads = nReads > 1 ? ZelIdleThreads() : 1;
    // Pieces differ in size by orders of magnitude: handed out a few at a time.
#pragma omp parallel for schedule(dynamic, 4) num_threads(nThreads) if (nThreads > 1)
    for (long i = 0; i < nReads; ++i)
        vReads[static_cast<size_t>(i)]->Run();
}
