#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Threads that share the iterations of a loop and sleep between loops. The
// level walk runs one loop per tree level; an OpenMP team's idle threads
// spin for milliseconds after each one (the runtime reads its wait policy
// only at start), which on a busy machine takes the cores from the threads
// still working. Here an idle thread waits on a condition variable.
//
// The team's threads run nested OpenMP regions on one thread, as an inner
// region inside an OpenMP team would. Not reentrant: one loop at a time,
// started from one thread.
class LevelTeam
{
public:
    LevelTeam() = default;
    ~LevelTeam();
    LevelTeam(const LevelTeam&) = delete;
    LevelTeam& operator=(const LevelTeam&) = delete;

    // Calls fnEach(i, nThread) once for every i in [0, nCount) on up to
    // nThreads threads, handing out nChunk indices at a time; the calling
    // thread is thread 0 and takes part. The calling thread first works
    // alone for up to loneTime and wakes the others only if iterations are
    // left then: a loop that costs less than waking a team runs alone, yet
    // counts as shared; a loop whose first iterations foretell that it
    // outlasts loneTime wakes them at once. Returns when every call returned.
    void Run(int nThreads, int nCount, int nChunk, const std::function<void(int, int)>& fnEach,
             std::chrono::nanoseconds loneTime = std::chrono::nanoseconds(0));

    // True on a thread while it runs a loop that other threads share.
    static bool IsSharingLoop();

    // The team of the calling thread: the compute's level walk and the
    // property updates it follows share its threads, so an edit starts no
    // team of its own beside the compute's.
    static LevelTeam& OfCallingThread();

private:
    void Grow(int nHelpers);
    void HelperMain(int nThread);
    void TakeIterations(int nThread);
    // On the calling thread alone for up to loneTime, or less when the
    // iterations done foretell a longer loop; true when none is left.
    bool TakeIterationsAlone(std::chrono::nanoseconds loneTime);

    std::mutex m_mutex;
    std::condition_variable m_wake;     // a loop started, or the team stops
    std::condition_variable m_finished; // the last helper left the loop
    std::vector<std::thread> m_vThreads;
    // The current loop; written under the mutex before the helpers wake.
    const std::function<void(int, int)>* m_pEach = nullptr;
    int m_nCount = 0;
    int m_nChunk = 1;
    int m_nHelpers = 0;    // helpers taking part, threads 1..m_nHelpers
    int m_nBusy = 0;       // helpers inside the loop now
    bool m_bOpen = false;  // helpers may still join the loop
    uint64_t m_uiLoop = 0; // counts the loops, so a helper joins each once
    bool m_bStop = false;
    std::atomic<int> m_nNext{0};
};
