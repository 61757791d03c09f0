#pragma once

#include <cstdint>

class CNodeGenerator;

// Where a generator puts one child on a parent node. A generation algorithm
// appends one record per child; the parent matches them in order against its
// children of that generator (the record's index becomes the child's seed id).
struct ChildPlacement
{
    float m_fAbsoluteStartPercent = 0.0f; // along the parent, clamped to [0, 1]
    float m_fRelativeStartPercent = 0.0f; // inside the generator's window; a change means the child moved
    float m_fAngleStartPercent = 0.0f;    // turns around the parent
    float m_fSizeScalar = 1.0f;           // the child's local size scalar
    CNodeGenerator* m_pGenerator = nullptr; // the generator that made the record
    bool m_bDisabled = false;             // pruned or degraded: the child exists but is off
    float m_fSink = 0.0f;
    int32_t m_nGroup = -1;
};
