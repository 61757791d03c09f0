#pragma once

#include "ZelVector3.h"

#include <cstdint>
#include <memory>

struct SpinePart;

// The geometry of a spine node at one level of detail: up to three parts
// (0 the spine, 1 and 2 the forks of a bifurcated spine), each owned by the
// record. Records move (the node's vector may grow) but are never copied, so
// two records never share a part.
struct SpineLod
{
    static const int kPartCount = 3;

    SpineLod();
    SpineLod(SpineLod&&) noexcept;
    SpineLod& operator=(SpineLod&&) noexcept;
    SpineLod(const SpineLod&) = delete;
    SpineLod& operator=(const SpineLod&) = delete;
    ~SpineLod();

    // Deletes every part; the record stays usable with no parts.
    void Free();

    std::unique_ptr<SpinePart> m_apParts[kPartCount];
    int32_t m_nWeldSamples = 1; // leading samples of part 0 in the weld zone
    ZelVector3 m_vBifurcationAxis;
    ZelVector3 m_vBifurcationPoint;
    float m_fBifurcationRadius = 0.0f;
    ZelVector3 m_vJoinPointA;
    ZelVector3 m_vJoinPointB;
    float m_fFrondExtent = 0.0f;
    bool m_bNoBranch = false;
    bool m_bNoCap = false;
    bool m_bNoFronds = false;
    bool m_bWelded = false;
};
