/*
 * Sorts points into nested cells so that a Gaussian sum can pass over whole branches. Insert
 * descends to a childless cell and may call Split, which sends that cell's points back through
 * Insert to the new children. ComputeCentres then stores the geometry that Gather tests as it
 * recurses. The order is therefore fill, measure, gather.
 */
#include "model/AmbientOcclusionOctree.h"

#include <cmath>

namespace
{
float DistanceSquared3(const float a[3], const float b[3])
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

ZelVector3 Midpoint(const ZelBox& box)
{
    return (box.m_vMin + box.m_vMax) * 0.5f;
}
} // namespace

CAmbientOcclusionOctree::CAmbientOcclusionOctree(const ZelBox& bounds, const CAmbientOcclusionOctree* pParent)
    : m_bounds(bounds), m_pParent(pParent)
{
}

void CAmbientOcclusionOctree::Insert(const float afPosition[3], const float afValue[4], int nDepth)
{
    CAmbientOcclusionOctree* pCell = this;
    while (pCell->m_pChildren)
    {
        const ZelVector3 vMid = Midpoint(pCell->m_bounds);
        // The bits stand for the upper half in x (4), y (2) and z (1), and must match the corner
        // choice in Split. A point high in x and z but low in y goes to child 5.
        const int nIndex = (afPosition[0] >= vMid.x ? 4 : 0) + (afPosition[1] >= vMid.y ? 2 : 0) +
                           (afPosition[2] >= vMid.z ? 1 : 0);
        pCell = &pCell->m_pChildren[nIndex];
        ++nDepth;
    }
    Point point;
    for (int k = 0; k < 3; ++k)
        point.m_afPosition[k] = afPosition[k];
    for (int k = 0; k < 4; ++k)
        point.m_afValue[k] = afValue[k];
    pCell->m_vPoints.push_back(point);
    // The 101st point splits a cell. At depth 10 the list just keeps growing, which ends the
    // recursion when many points coincide.
    if (nDepth < kMaxDepth && pCell->m_vPoints.size() > kMaxPoints)
        pCell->Split(nDepth);
}

void CAmbientOcclusionOctree::Split(int nDepth)
{
    const ZelVector3 vMid = Midpoint(m_bounds);
    m_pChildren = std::make_unique<CAmbientOcclusionOctree[]>(8);
    for (int i = 0; i < 8; ++i)
    {
        const ZelVector3 vCorner((i & 4) != 0 ? m_bounds.m_vMax.x : m_bounds.m_vMin.x,
                                 (i & 2) != 0 ? m_bounds.m_vMax.y : m_bounds.m_vMin.y,
                                 (i & 1) != 0 ? m_bounds.m_vMax.z : m_bounds.m_vMin.z);
        CAmbientOcclusionOctree& child = m_pChildren[i];
        child.m_pParent = this;
        // Starting from an empty box keeps the child's bounds to exactly the span between the
        // midpoint and its own corner.
        child.m_bounds.SetEmpty();
        child.m_bounds.GrowToContain(vMid);
        child.m_bounds.GrowToContain(vCorner);
    }
    std::vector<Point> vPoints;
    // Taking the points out first leaves this cell empty, as a cell with children must be.
    vPoints.swap(m_vPoints);
    // The children exist by now, so Insert descends at once. If all the points land in one child,
    // that child splits in turn, one level deeper.
    for (const Point& point : vPoints)
        Insert(point.m_afPosition, point.m_afValue, nDepth);
}

void CAmbientOcclusionOctree::ComputeCentres()
{
    const ZelVector3 vMid = Midpoint(m_bounds);
    m_afCentre[0] = vMid.x;
    m_afCentre[1] = vMid.y;
    m_afCentre[2] = vMid.z;
    // All corners are equally far from the midpoint, so one is enough. A box of side 2 gives 3.
    m_fRadiusSquared = DistanceSquared(vMid, m_bounds.m_vMin);
    if (m_pChildren)
    {
        for (int i = 0; i < 8; ++i)
            m_pChildren[i].ComputeCentres();
    }
}

float CAmbientOcclusionOctree::Gather(const float afPosition[3], const GatherConstants& constants,
                                      float afOut[4]) const
{
    float fSum = 0.0f;
    // A cell with children has an empty list, so this loop does work only in childless cells.
    for (const Point& point : m_vPoints)
    {
        const float x = DistanceSquared3(afPosition, point.m_afPosition) * constants.m_fFactor;
        if (x > constants.m_fCutoff)
        {
            const float fWeight = constants.m_fScale * std::exp(x);
            for (int k = 0; k < 4; ++k)
                afOut[k] += fWeight * point.m_afValue[k];
            fSum += fWeight;
        }
    }
    if (!m_pChildren)
        return fSum;
    for (int i = 0; i < 8; ++i)
    {
        const CAmbientOcclusionOctree& child = m_pChildren[i];
        // An estimate of the nearest distance: the child's centre less this
        // cell's radius (a generous bound, the child being half as wide).
        const float x = (DistanceSquared3(afPosition, child.m_afCentre) - m_fRadiusSquared) * constants.m_fFactor;
        if (x > constants.m_fCutoff)
            fSum += child.Gather(afPosition, constants, afOut);
    }
    return fSum;
}
