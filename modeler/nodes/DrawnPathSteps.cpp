/*
 * Derives turns from the frames of a drawn path, and rebuilds frames along grown points by passing
 * a side axis from one point to the next.
 */
#include "nodes/DrawnPathSteps.h"

#include "ZelVector3.h"
#include "meshing/spine/SpineVertex.h"
#include "node/CNode.h"
#include "node/FrameMatrix.h"

std::vector<ZelMatrix3> TurnsBetweenFrames(const std::vector<ZelMatrix3>& frames)
{
    std::vector<ZelMatrix3> turns(frames.size(), IdentityFrame());
    // Written as i + 1 < size because size - 1 would wrap around on an empty list.
    for (size_t i = 1; i + 1 < frames.size(); ++i)
    {
        turns[i] = MultiplyFrames(frames[i], InverseOrIdentity(frames[i - 1]));
        turns[i].Orthonormalize();
    }
    return turns;
}

void CarrySideAxes(std::vector<SpineVertex>& points, const std::vector<float>& rollDegrees)
{
    const size_t q = points.size();
    if (q < 2)
        return;
    ZelVector3 vSide;
    for (size_t i = 0; i + 1 < q; ++i)
    {
        ZelMatrix3& frame = points[i].m_mFrame;
        if (i == 0)
        {
            SetFrameRows(frame, Normalised(frame.Column(0)), Normalised(frame.Column(1)), Normalised(frame.Column(2)));
        }
        else
        {
            const ZelVector3 r2 = Normalised(points[i + 1].m_vPosition - points[i].m_vPosition);
            const ZelVector3 r1 = Normalised(Cross(r2, vSide));
            SetFrameRows(frame, Normalised(Cross(r1, r2)), r1, r2);
        }
        if (!rollDegrees.empty())
            frame.RotateZ(rollDegrees[i]);
        // Read after the roll, so rolls add up: on a straight path, 10 degrees at each of three
        // points leaves the third turned by 30.
        vSide = Normalised(frame.Column(0));
    }
    points[q - 1].m_mFrame = points[q - 2].m_mFrame;
}
