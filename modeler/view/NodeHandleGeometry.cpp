/*
 * Converts between window pixels and world space and does the line, plane and distance arithmetic
 * for handles. A pointer position becomes a ray in UnprojectRay, which the plane intersection
 * builds on; the line and segment functions work on plain points. ComputeDragAmounts turns a start
 * point, an end point and the mouse movement into signed step amounts. No function keeps state
 * between calls.
 */
#include "view/NodeHandleGeometry.h"

#include "model/RenderContext.h"

#include "ZelViewMath.h"

#include <cmath>

namespace NodeHandleGeometry
{
// Compares unit directions, so the lengths do not matter and opposite directions count as
// parallel.
bool AreLinesParallel(const Line& a, const Line& b)
{
    const ZelVector3 u = Normalised(a.m_vEnd - a.m_vStart);
    const ZelVector3 v = Normalised(b.m_vEnd - b.m_vStart);
    return u == v || u == -v;
}

void ClosestPointsBetweenLines(const Line& a, const Line& b, ZelVector3& vOnA, ZelVector3& vOnB)
{
    // Set before the tests, so that each early return leaves the two start points as the answer;
    // parallel lines have no single closest pair.
    vOnA = a.m_vStart;
    vOnB = b.m_vStart;
    if (AreLinesParallel(a, b))
        return;
    // In double: the two lines are often nearly parallel (a ray along a ring
    // seen edge-on).
    const double u[3] = {a.m_vEnd.x - a.m_vStart.x, a.m_vEnd.y - a.m_vStart.y, a.m_vEnd.z - a.m_vStart.z};
    const double v[3] = {b.m_vEnd.x - b.m_vStart.x, b.m_vEnd.y - b.m_vStart.y, b.m_vEnd.z - b.m_vStart.z};
    const double w[3] = {a.m_vStart.x - b.m_vStart.x, a.m_vStart.y - b.m_vStart.y, a.m_vStart.z - b.m_vStart.z};
    auto dot = [](const double* p, const double* q) { return p[0] * q[0] + p[1] * q[1] + p[2] * q[2]; };
    const double dA = dot(u, u);
    const double dB = dot(u, v);
    const double dC = dot(v, v);
    const double dD = dot(u, w);
    const double dE = dot(v, w);
    const double dDenominator = dA * dC - dB * dB;
    // Lines that pass the parallel test can still cancel to 0 here, and NaN or infinite input ends
    // here too.
    if (dDenominator == 0.0 || !std::isfinite(dDenominator))
        return;
    // s and t are not limited to 0..1, so the lines count as endless. For a from (0, 0, 0) to (1,
    // 0, 0) and b from (3, -2, 1) to (3, -1, 1), s is 3 and t is 2, giving (3, 0, 0) and (3, 0,
    // 1).
    const double s = (dB * dE - dC * dD) / dDenominator;
    const double t = (dA * dE - dB * dD) / dDenominator;
    vOnA = a.m_vStart + static_cast<float>(s) * (a.m_vEnd - a.m_vStart);
    vOnB = b.m_vStart + static_cast<float>(t) * (b.m_vEnd - b.m_vStart);
}

// Works in x and y alone; the z of both points is ignored.
float SegmentDistanceSquared(float fX, float fY, const ZelVector3& a, const ZelVector3& b)
{
    const float fDx = b.x - a.x;
    const float fDy = b.y - a.y;
    const float fPx = fX - a.x;
    const float fPy = fY - a.y;
    const float fLengthSquared = fDx * fDx + fDy * fDy;
    const float fProjection = fPx * fDx + fPy * fDy;
    // A segment without length has projection 0 and returns here, before the division below.
    if (fProjection <= 0.0f)
        return fPx * fPx + fPy * fPy;
    if (fProjection >= fLengthSquared)
    {
        const float fQx = fX - b.x;
        const float fQy = fY - b.y;
        return fQx * fQx + fQy * fQy;
    }
    // For (0, 0) to (10, 0) and the point (4, 3), t is 40 / 100 = 0.4, the rest is (0, 3) and the
    // result 9.
    const float t = fProjection / fLengthSquared;
    const float fFx = fPx - t * fDx;
    const float fFy = fPy - t * fDy;
    return fFx * fFx + fFy * fFy;
}

void UnprojectRay(const RenderContext& view, double dX, double dY, ZelVector3& vNear, ZelVector3& vFar,
                  bool& bNearOk, bool& bFarOk)
{
    double adNear[3] = {0.0, 0.0, 0.0};
    double adFar[3] = {0.0, 0.0, 0.0};
    // Window depth 0 is the near plane and 1 the far plane. A failed side still fills its vector,
    // so callers must check both flags before using the ray.
    const double adWindowNear[3] = {dX, dY, 0.0};
    const double adWindowFar[3] = {dX, dY, 1.0};
    const int aiViewport[4] = {view.m_aiViewport[0], view.m_aiViewport[1], view.m_aiViewport[2],
                               view.m_aiViewport[3]};
    bNearOk = ZelViewMath::UnProject(adWindowNear, view.m_adModelview, view.m_adProjection, aiViewport, adNear);
    bFarOk = ZelViewMath::UnProject(adWindowFar, view.m_adModelview, view.m_adProjection, aiViewport, adFar);
    vNear = ZelVector3(static_cast<float>(adNear[0]), static_cast<float>(adNear[1]), static_cast<float>(adNear[2]));
    vFar = ZelVector3(static_cast<float>(adFar[0]), static_cast<float>(adFar[1]), static_cast<float>(adFar[2]));
}

bool IntersectPointerWithPlane(const RenderContext& view, int nX, int nY, const ZelVector3& vNormal, float fDistance,
                               ZelVector3& vHit)
{
    ZelVector3 vNear;
    ZelVector3 vFar;
    bool bNear = false;
    bool bFar = false;
    UnprojectRay(view, nX, nY, vNear, vFar, bNear, bFar);
    if (!bNear || !bFar)
        return false;
    const ZelVector3 vDirection = Normalised(vFar - vNear);
    const float fDenominator = Dot(vNormal, vDirection);
    // A ray parallel to the plane has no single hit; vHit keeps its old value on this and the
    // other false return.
    if (fDenominator == 0.0f)
        return false;
    // The plane holds the points p with Dot(vNormal, p) + fDistance = 0. For normal (0, 0, 1) and
    // distance -2, a ray from (0, 0, 10) along (0, 0, -1) gives (10 - 2) / -1 = -8 and hits (0, 0,
    // 2). The hit may also lie behind the near point.
    vHit = vNear - ((Dot(vNormal, vNear) + fDistance) / fDenominator) * vDirection;
    return true;
}

bool ProjectToWindow(const RenderContext& view, const ZelVector3& vPoint, ZelVector3& vWindow)
{
    const double adObject[3] = {vPoint.x, vPoint.y, vPoint.z};
    double adWindow[3] = {0.0, 0.0, 0.0};
    const int aiViewport[4] = {view.m_aiViewport[0], view.m_aiViewport[1], view.m_aiViewport[2],
                               view.m_aiViewport[3]};
    if (!ZelViewMath::Project(adObject, view.m_adModelview, view.m_adProjection, aiViewport, adWindow))
        return false;
    // The depth is dropped and z set to 0; on failure vWindow stays as it was.
    vWindow = ZelVector3(static_cast<float>(adWindow[0]), static_cast<float>(adWindow[1]), 0.0f);
    return true;
}

bool ComputeDragAmounts(const Line& axis, const ZelVector3& vFrom, const ZelVector3& vTo, float fMouseDx,
                        float fMouseDy, float fUnitsPerStep, bool bShift, bool bAlt, DragAmounts& amounts)
{
    amounts = DragAmounts();
    if (fUnitsPerStep == 0.0f || !std::isfinite(fUnitsPerStep))
        return false;
    float fWorld = Distance(vTo, vFrom);
    float fScreen = std::sqrt(fMouseDx * fMouseDx + fMouseDy * fMouseDy);
    // Only the sign comes from the axis: the amounts use the full distances, not their share along
    // it. A move at right angles to the axis counts as positive.
    if (Dot(axis.m_vEnd - axis.m_vStart, vTo - vFrom) < 0.0f)
    {
        fWorld = -fWorld;
        fScreen = -fScreen;
    }
    float fFactor = 1.0f / fUnitsPerStep;
    // A world distance of 2 at 0.5 units per step gives 4 steps, 1 with Shift and 16 with Alt.
    // Shift wins when both are held.
    if (bShift)
        fFactor *= 0.25f;
    else if (bAlt)
        fFactor *= 4.0f;
    amounts.m_fWorld = fWorld * fFactor;
    amounts.m_fScreen = fScreen * fFactor;
    // A tiny step size can overflow the factor, and 0 times infinity is NaN; both amounts are then
    // reset, so the caller gets no half-valid pair.
    if (!std::isfinite(amounts.m_fWorld) || !std::isfinite(amounts.m_fScreen))
    {
        amounts = DragAmounts();
        return false;
    }
    return true;
}
} // namespace NodeHandleGeometry
