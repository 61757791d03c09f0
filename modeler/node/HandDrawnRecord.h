#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <cstdint>
#include <vector>

// The state of a hand-drawn node: the drawn path, the control points fitted
// to it and the frame the path was drawn in. A node is hand drawn exactly
// while it owns one of these.
struct HandDrawnRecord
{
    HandDrawnRecord()
    {
        m_matStart.SetIdentity();
        m_matStartInverse.SetIdentity();
    }

    std::vector<ZelVector3> m_vPathPoints;            // world space ("HandDrawnPoints")
    ZelVector3 m_vecStartPos;                         // start when the path was taken over
    ZelMatrix3 m_matStart;                            // node frame x the class's hand-drawn frame
    ZelMatrix3 m_matStartInverse;
    float m_fStartSizeScalar = 1.0f;                  // parent size scalar at take-over
    float m_fControlPointScalar = 1.0f;               // spacing relative to the class's spacing
    std::vector<ZelVector3> m_vControlPoints;         // world space
    std::vector<ZelVector3> m_vTransformedControlPoints; // in the start frame
    std::vector<ZelVector3> m_vControlPointOffsets;   // user offsets to the transformed points
    std::vector<int32_t> m_vControlPointStyles;
    std::vector<bool> m_vDeletionMarks;
    bool m_bFrameChanged = false;                     // the start frame must be re-derived
    ZelVector3 m_vecTargetPoint;
    ZelVector3 m_vecTargetDirection{1.0f, 0.0f, 0.0f};
    float m_fTargetValue = 0.0f;
    int32_t m_nReserved = 0;
    bool m_bHasTarget = false;
    bool m_bFrameKnown = false;                       // set once the subclass has a start frame
    bool m_bControlPointsChanged = false;             // a control point was let go after an edit
};
