#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <vector>

class CControlPoint;

// What a hand-drawn spine node keeps beside the node base's hand-drawn
// source data: the control points as the curve uses them, the sampled curve,
// the frames of the latest build and the on-screen control points. Made by
// the node's first hand-drawn skeleton build; the control-point objects are
// deleted by the node (ReleaseControlPointObjects), never by the record.
struct SpineHandDrawnRecord
{
    SpineHandDrawnRecord()
    {
        m_matFirstFrame.SetIdentity();
        m_matStartFrame.SetIdentity();
    }

    std::vector<ZelVector3> m_vControlPointPositions; // model space, offsets applied
    std::vector<ZelVector3> m_vCurvePoints;           // evenly spaced by arc length
    ZelMatrix3 m_matFirstFrame;                       // frame of the first drawn segment
    std::vector<CControlPoint*> m_vManipulators;      // one per control point; not owned here
    ZelMatrix3 m_matStartFrame;                       // start orientation x node frame of the latest build
    // The build on a worker asked the model to re-place the control points
    // on the main thread after the compute.
    bool m_bControlPointsQueued = false;
};
