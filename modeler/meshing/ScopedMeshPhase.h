#pragma once

#include "meshing/MeshPhaseClock.h"

#include <chrono>

// Adds the time from its construction to its end to one phase of the
// MeshPhaseClock; reads no clock while that is off.
class ScopedMeshPhase
{
public:
    explicit ScopedMeshPhase(MeshPhase ePhase) : m_ePhase(ePhase), m_bOn(MeshPhaseClock::IsEnabled())
    {
        if (m_bOn)
            m_start = std::chrono::steady_clock::now();
    }
    ~ScopedMeshPhase()
    {
        if (m_bOn)
            MeshPhaseClock::Add(m_ePhase, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::steady_clock::now() - m_start)
                                              .count());
    }
    ScopedMeshPhase(const ScopedMeshPhase&) = delete;
    ScopedMeshPhase& operator=(const ScopedMeshPhase&) = delete;

private:
    MeshPhase m_ePhase;
    bool m_bOn;
    std::chrono::steady_clock::time_point m_start;
};
