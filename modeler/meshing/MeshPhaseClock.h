#pragma once

#include "meshing/MeshPhase.h"

#include <atomic>
#include <cstdint>

// Where a tree's meshing spends its time, phase by phase. Off unless a
// measuring tool turns it on; then every thread adds the time of the phases
// it runs, so a phase's total is summed over the threads that ran it.
class MeshPhaseClock
{
public:
    static void SetEnabled(bool bEnabled);
    static bool IsEnabled() { return s_bEnabled.load(std::memory_order_relaxed); }
    // Every phase back to 0.
    static void Reset();
    static void Add(MeshPhase ePhase, int64_t nNanoseconds);
    static int64_t GetNanoseconds(MeshPhase ePhase);

private:
    static std::atomic<bool> s_bEnabled;
    static std::atomic<int64_t> s_anTotals[static_cast<int>(MeshPhase::kCount)];
};
