#pragma once

#include "ZelVector3.h"

// A plane as a unit normal and an offset: Dot(normal, x) + offset is the
// signed distance of x.
struct SForcePlane
{
    ZelVector3 m_vNormal;
    float m_fOffset = 0.0f;

    float Distance(const ZelVector3& v) const { return Dot(m_vNormal, v) + m_fOffset; }
    // The foot of v on the plane.
    ZelVector3 Project(const ZelVector3& v) const { return v - m_vNormal * Distance(v); }
};

// The normal normalised (a zero normal stays zero) and the offset -Dot(n, p).
inline SForcePlane PlaneFromNormalAndPoint(const ZelVector3& vNormal, const ZelVector3& vPoint)
{
    SForcePlane plane;
    plane.m_vNormal = Normalised(vNormal);
    plane.m_fOffset = -Dot(plane.m_vNormal, vPoint);
    return plane;
}
