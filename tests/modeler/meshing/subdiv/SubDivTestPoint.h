#pragma once

#include "ZelVector3.h"
#include "node/SubDivPoint.h"

// A default subdivision point at vPosition with base texture coordinates (u, v).
inline SubDivPoint MakePoint(const ZelVector3& vPosition, float u = 0.0f, float v = 0.0f)
{
    SubDivPoint point;
    point.InitDefault();
    vPosition.Store(point.m_afValues + SubDivPoint::kPosition);
    point.m_afValues[SubDivPoint::kBaseTexCoord] = u;
    point.m_afValues[SubDivPoint::kBaseTexCoord + 1] = v;
    return point;
}
