/*
 * Holds the switch and one nanosecond total per phase as atomics shared by all threads. Relaxed
 * order loses no addition but does not order the totals among themselves, so read or reset them
 * when no timed work is running.
 */
#include "meshing/MeshPhaseClock.h"

std::atomic<bool> MeshPhaseClock::s_bEnabled{false};
std::atomic<int64_t> MeshPhaseClock::s_anTotals[static_cast<int>(MeshPhase::kCount)] = {};

void MeshPhaseClock::SetEnabled(bool bEnabled)
{
    s_bEnabled.store(bEnabled, std::memory_order_relaxed);
}

void MeshPhaseClock::Reset()
{
    for (std::atomic<int64_t>& total : s_anTotals)
        total.store(0, std::memory_order_relaxed);
}

void MeshPhaseClock::Add(MeshPhase ePhase, int64_t nNanoseconds)
{
    s_anTotals[static_cast<int>(ePhase)].fetch_add(nNanoseconds, std::memory_order_relaxed);
}

int64_t MeshPhaseClock::GetNanoseconds(MeshPhase ePhase)
{
    return s_anTotals[static_cast<int>(ePhase)].load(std::memory_order_relaxed);
}
