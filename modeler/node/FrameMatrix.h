#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

// Small builders of 3x3 frames (elements 0-2, 3-5 and 6-8 are the X, Y and
// Z axes), shared by the drawn-path code of several kinds.

inline ZelMatrix3 IdentityFrame()
{
    ZelMatrix3 m;
    m.SetIdentity();
    return m;
}

// C = A x B for frames whose elements 0-2, 3-5 and 6-8 are the axes
// (row-vector convention): axis i of C = sum over k of A[i][k] x axis k of B.
ZelMatrix3 MultiplyFrames(const ZelMatrix3& a, const ZelMatrix3& b);

// Sets the frame's three axes.
inline void SetFrameRows(ZelMatrix3& m, const ZelVector3& r0, const ZelVector3& r1, const ZelVector3& r2)
{
    r0.Store(m.m_af);
    r1.Store(m.m_af + 3);
    r2.Store(m.m_af + 6);
}

// The inverse, or the identity for a frame that has none.
inline ZelMatrix3 InverseOrIdentity(const ZelMatrix3& m)
{
    ZelMatrix3 inverse = m;
    if (!inverse.Invert())
        inverse.SetIdentity();
    return inverse;
}
