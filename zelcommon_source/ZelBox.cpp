/*
 * Keeps an axis-aligned box as two corners that start inverted and spread apart as points are
 * added. Union and Transform both work through GrowToContain, so they rely on that inverted start.
 */
#include "ZelBox.h"

#include "ZelMatrix4.h"

#include <algorithm>
#include <cfloat>

ZelBox::ZelBox()
{
    SetEmpty();
}

ZelBox::ZelBox(float fMinX, float fMinY, float fMinZ, float fMaxX, float fMaxY, float fMaxZ)
    : m_vMin(fMinX, fMinY, fMinZ), m_vMax(fMaxX, fMaxY, fMaxZ)
{
}

void ZelBox::SetEmpty()
{
    m_vMin = ZelVector3(FLT_MAX, FLT_MAX, FLT_MAX);
    m_vMax = ZelVector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

bool ZelBox::IsValid() const
{
    if (m_vMin.x == FLT_MAX || m_vMin.y == FLT_MAX || m_vMin.z == FLT_MAX)
        return false;
    if (m_vMax.x == -FLT_MAX || m_vMax.y == -FLT_MAX || m_vMax.z == -FLT_MAX)
        return false;
    return m_vMin.x <= m_vMax.x && m_vMin.y <= m_vMax.y && m_vMin.z <= m_vMax.z;
}

void ZelBox::GrowToContain(const ZelVector3& point)
{
    // A NaN coordinate compares false and leaves the bound as it was.
    m_vMin.x = std::min(m_vMin.x, point.x);
    m_vMin.y = std::min(m_vMin.y, point.y);
    m_vMin.z = std::min(m_vMin.z, point.z);
    m_vMax.x = std::max(m_vMax.x, point.x);
    m_vMax.y = std::max(m_vMax.y, point.y);
    m_vMax.z = std::max(m_vMax.z, point.z);
}

void ZelBox::Union(const ZelBox& other)
{
    GrowToContain(other.m_vMin);
    GrowToContain(other.m_vMax);
}

void ZelBox::Transform(const ZelMatrix4& m)
{
    // The corners are read from this box while the result grows, so the two must stay separate.
    ZelBox result;
    for (int nCorner = 0; nCorner < 8; ++nCorner)
    {
        // Each bit of the corner number picks one axis: corner 5 (binary 101) takes maximum x,
        // minimum y and maximum z.
        const float x = (nCorner & 1) ? m_vMax.x : m_vMin.x;
        const float y = (nCorner & 2) ? m_vMax.y : m_vMin.y;
        const float z = (nCorner & 4) ? m_vMax.z : m_vMin.z;
        result.GrowToContain(m.TransformPoint(ZelVector3(x, y, z)));
    }
    *this = result;
}

bool ZelBox::operator==(const ZelBox& other) const
{
    return m_vMin.x == other.m_vMin.x && m_vMin.y == other.m_vMin.y && m_vMin.z == other.m_vMin.z &&
           m_vMax.x == other.m_vMax.x && m_vMax.y == other.m_vMax.y && m_vMax.z == other.m_vMax.z;
}
