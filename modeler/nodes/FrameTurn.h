#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "node/RandomStream.h"

// Turns of a growing skeleton's frame (elements 0-2, 3-5 and 6-8 are its X, Y
// and Z axes; Z is the growth direction), shared by the spine and the
// subdivision branch skeletons.

// Turns every axis of the frame about a model-space axis (a unit vector).
inline void TurnFrameAboutModelAxis(ZelMatrix3& frame, const ZelVector3& vAxis, float fDegrees)
{
    ZelMatrix3 turn;
    turn.SetIdentity();
    turn.RotateAxis(vAxis, fDegrees);
    for (int i = 0; i < 3; ++i)
        frame.SetColumn(i, turn * frame.Column(i));
}

// Turns the frame so that its Z axis moves from vFrom to vTo, when they
// differ by more than fMinDegrees; then orthonormalises it. False (frame
// untouched) otherwise.
inline bool TurnFrameBetween(ZelMatrix3& frame, const ZelVector3& vFrom, const ZelVector3& vTo, float fMinDegrees)
{
    const float fAngle = AngleDegrees(vFrom, vTo);
    if (!(fAngle > fMinDegrees))
        return false;
    TurnFrameAboutModelAxis(frame, Normalised(Cross(vFrom, vTo)), fAngle);
    frame.Orthonormalize();
    return true;
}

// One bending step: a yaw and then a pitch, each a disturbance draw scaled
// by fDisturbance and the step's bend profile fBend plus a jink draw scaled
// by fJink. The draws alternate between the streams, disturbance first, so
// both skeletons bend alike from the same seeds.
inline void BendFrame(ZelMatrix3& frame, float fDisturbance, float fBend, float fJink, RandomStream& disturbanceStream,
                      RandomStream& jinkStream)
{
    const float rA1 = disturbanceStream.Next();
    const float rB1 = jinkStream.Next();
    const float rA2 = disturbanceStream.Next();
    const float rB2 = jinkStream.Next();
    const float fYaw = (2.0f * rA1 - 1.0f) * fDisturbance * fBend + (2.0f * rB1 - 1.0f) * fJink;
    const float fPitch = (2.0f * rA2 - 1.0f) * fDisturbance * fBend + (2.0f * rB2 - 1.0f) * fJink;
    frame.RotateY(fYaw);
    frame.RotateX(fPitch);
}
