#pragma once

#include "ZelVector3.h"

class ZelMatrix4;

// Axis-aligned box: minimum x, y, z then maximum x, y, z. Empty is the
// minimum at FLT_MAX and the maximum at -FLT_MAX, so that growing it by any
// point gives that point.
class ZelBox
{
public:
    ZelVector3 m_vMin;
    ZelVector3 m_vMax;

    ZelBox();
    ZelBox(float fMinX, float fMinY, float fMinZ, float fMaxX, float fMaxY, float fMaxZ);

    void SetEmpty();
    // No minimum at FLT_MAX, no maximum at -FLT_MAX, minimum <= maximum on every axis.
    bool IsValid() const;

    void GrowToContain(const ZelVector3& point);
    void Union(const ZelBox& other);
    // Replaces the box by the axis-aligned box of its eight corners transformed
    // by the matrix. The box is not tested for emptiness.
    void Transform(const ZelMatrix4& matrix);

    bool operator==(const ZelBox& other) const;
    bool operator!=(const ZelBox& other) const { return !(*this == other); }
};
