#include "node/LevelTeam.h"

#include <algorithm>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
thread_local bool t_bSharing = false;

// Iterations the calling thread runs alone between two reads of the clock.
const int kAloneBetweenClockReads = 16;
// The iterations run alone foretell the loop's time once there are
// kAloneBetweenClockReads of them or they took this share of the lone time:
// the very first ones, on cold caches, cost more than the rest.
const int kJudgedShare = 8;

// Sets the sharing mark and the OpenMP thread count of nested regions for
// the scope, and puts both back after.
class SharingScope
{
public:
    explicit SharingScope(bool bSharing) : m_bWasSharing(t_bSharing)
    {
        t_bSharing = bSharing;
#ifdef _OPENMP
        m_nThreads = omp_get_max_threads();
        if (bSharing)
            omp_set_num_threads(1);
#endif
    }
    ~SharingScope()
    {
        t_bSharing = m_bWasSharing;
#ifdef _OPENMP
        omp_set_num_threads(m_nThreads);
#endif
    }
    SharingScope(const SharingScope&) = delete;
    SharingScope& operator=(const SharingScope&) = delete;

private:
    bool m_bWasSharing;
    int m_nThreads = 1;
};
} // namespace

LevelTeam::~LevelTeam()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_vThreads)
        thread.join();
}

bool LevelTeam::IsSharingLoop()
{
    return t_bSharing;
}

LevelTeam& LevelTeam::OfCallingThread()
{
    thread_local LevelTeam team;
    return team;
}

void LevelTeam::Run(int nThreads, int nCount, int nChunk, const std::function<void(int, int)>& fnEach,
                    std::chrono::nanoseconds loneTime)
{
    if (nCount <= 0)
        return;
    nChunk = std::max(nChunk, 1);
    const int nChunks = (nCount - 1) / nChunk + 1;
    const int nHelpers = std::max(std::min(nThreads, nChunks) - 1, 0);
    if (nHelpers == 0)
    {
        for (int i = 0; i < nCount; ++i)
            fnEach(i, 0);
        return;
    }
    SharingScope scope(true);
    // No helper reads the loop before it is published under the mutex, and
    // the last loop's helpers have all left it.
    m_pEach = &fnEach;
    m_nCount = nCount;
    m_nChunk = nChunk;
    m_nNext.store(0, std::memory_order_relaxed);
    if (TakeIterationsAlone(loneTime))
    {
        m_pEach = nullptr;
        return;
    }
    Grow(nHelpers);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nHelpers = nHelpers;
        m_nBusy = 0;
        m_bOpen = true;
        ++m_uiLoop;
    }
    m_wake.notify_all();
    TakeIterations(0);
    // Every iteration is handed out: a helper that wakes from now on finds
    // the loop closed, so only those already in it are waited for. On a busy
    // machine a helper may be scheduled milliseconds late; the loop must not
    // wait for it.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_bOpen = false;
    m_finished.wait(lock, [this] { return m_nBusy == 0; });
    m_pEach = nullptr;
}

bool LevelTeam::TakeIterationsAlone(std::chrono::nanoseconds loneTime)
{
    const std::function<void(int, int)>& fnEach = *m_pEach;
    const auto start = std::chrono::steady_clock::now();
    // The clock is read once per few iterations: a cheap loop (an edit's
    // fill, tens of nanoseconds a node) would otherwise spend a third of its
    // time reading it. The first reads come sooner, so that a loop of
    // costly iterations is judged after a few of them.
    int nBetweenReads = 1;
    for (;;)
    {
        const int nStart = m_nNext.load(std::memory_order_relaxed);
        if (nStart >= m_nCount)
            return true;
        const std::chrono::nanoseconds spent = std::chrono::steady_clock::now() - start;
        if (spent >= loneTime)
            return false;
        // A loop whose iterations so far say it will outlast the lone time
        // is handed on now rather than once that time is over: the team
        // would be woken then anyway, and meanwhile its threads idle.
        const bool bJudged = nStart >= kAloneBetweenClockReads || spent * kJudgedShare >= loneTime;
        if (bJudged && spent * m_nCount >= loneTime * nStart)
            return false;
        const int nEnd = std::min(nStart + nBetweenReads, m_nCount);
        nBetweenReads = std::min(nBetweenReads * 2, kAloneBetweenClockReads);
        m_nNext.store(nEnd, std::memory_order_relaxed);
        for (int i = nStart; i < nEnd; ++i)
            fnEach(i, 0);
    }
}

void LevelTeam::Grow(int nHelpers)
{
    // Only the starting thread adds threads, and no loop runs meanwhile.
    while (static_cast<int>(m_vThreads.size()) < nHelpers)
    {
        const int nThread = static_cast<int>(m_vThreads.size()) + 1;
        m_vThreads.emplace_back([this, nThread] { HelperMain(nThread); });
    }
}

void LevelTeam::HelperMain(int nThread)
{
    const SharingScope scope(true);
    uint64_t uiSeen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;)
    {
        m_wake.wait(lock, [&] { return m_bStop || (m_uiLoop != uiSeen && nThread <= m_nHelpers); });
        if (m_bStop)
            return;
        uiSeen = m_uiLoop;
        if (!m_bOpen)
            continue;
        ++m_nBusy;
        lock.unlock();
        TakeIterations(nThread);
        lock.lock();
        if (--m_nBusy == 0 && !m_bOpen)
            m_finished.notify_one();
    }
}

void LevelTeam::TakeIterations(int nThread)
{
    const std::function<void(int, int)>& fnEach = *m_pEach;
    for (;;)
    {
        const int nStart = m_nNext.fetch_add(m_nChunk, std::memory_order_relaxed);
        if (nStart >= m_nCount)
            return;
        const int nEnd = std::min(nStart + m_nChunk, m_nCount);
        for (int i = nStart; i < nEnd; ++i)
            fnEach(i, nThread);
    }
}
