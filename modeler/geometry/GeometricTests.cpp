#include "geometry/GeometricTests.h"

#include "geometry/VectorMath.h"

#include <algorithm>
#include <cmath>

using namespace VectorMath;

namespace
{
// Direction signs (-1, 0, 1 for x, y, z) of every ray class.
constexpr signed char kClassSigns[RaySlopes::kClassCount][3] = {
    {-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1}, {1, -1, -1}, {1, -1, 1}, {1, 1, -1}, {1, 1, 1},
    {1, 0, 0},    {-1, 0, 0},  {0, 1, 0},   {0, -1, 0}, {0, 0, 1},   {0, 0, -1},
    {0, -1, -1},  {0, -1, 1},  {0, 1, -1},  {0, 1, 1},  {-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1},
    {-1, -1, 0},  {-1, 1, 0},  {1, -1, 0},  {1, 1, 0}};

// Axes (a, b) of each slope pair.
constexpr int kPairAxes[RaySlopes::kPairCount][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}};

int Sign(float f)
{
    return f < 0.0f ? -1 : (f > 0.0f ? 1 : 0);
}

int ClassOfSigns(int sx, int sy, int sz)
{
    for (int c = 0; c < RaySlopes::kClassCount; ++c)
        if (kClassSigns[c][0] == sx && kClassSigns[c][1] == sy && kClassSigns[c][2] == sz)
            return c;
    return RaySlopes::OOP; // zero direction
}

// Separating-axis test on one axis: the triangle's projection [min, max]
// against the box's projection [-r, r].
bool SeparatedOnAxis(const float* pAxis, const float* v0, const float* v1, const float* v2, const float* pHalf)
{
    const float p0 = Dot(pAxis, v0);
    const float p1 = Dot(pAxis, v1);
    const float p2 = Dot(pAxis, v2);
    const float fMin = std::min(p0, std::min(p1, p2));
    const float fMax = std::max(p0, std::max(p1, p2));
    const float r = std::fabs(pAxis[0]) * pHalf[0] + std::fabs(pAxis[1]) * pHalf[1] + std::fabs(pAxis[2]) * pHalf[2];
    return fMin > r || fMax < -r;
}
} // namespace

bool IntersectRayTriangle(const float* pOrigin, const float* pDirection, const float* pA, const float* pB,
                          const float* pC, float& fT, float& fU, float& fV)
{
    float e1[3], e2[3], p[3];
    Sub(pB, pA, e1);
    Sub(pC, pA, e2);
    Cross(pDirection, e2, p);
    const float fDet = Dot(e1, p);
    // Back faces and rays parallel to the plane miss.
    if (!(fDet >= 1e-6f))
        return false;
    float s[3];
    Sub(pOrigin, pA, s);
    const float u = Dot(s, p);
    if (u < 0.0f || u > fDet)
        return false;
    float q[3];
    Cross(s, e1, q);
    const float v = Dot(pDirection, q);
    if (v < 0.0f || u + v > fDet)
        return false;
    fT = Dot(e2, q) / fDet;
    fU = u / fDet;
    fV = v / fDet;
    return true;
}

void ClosestPointOnTriangle(const float* pA, const float* pB, const float* pC, const float* pAB, const float* pAC,
                            const float* pP, float* pOut)
{
    auto set = [pOut](const float* q) {
        pOut[0] = q[0];
        pOut[1] = q[1];
        pOut[2] = q[2];
    };
    auto along = [pOut](const float* q, const float* e, float w) {
        pOut[0] = q[0] + w * e[0];
        pOut[1] = q[1] + w * e[1];
        pOut[2] = q[2] + w * e[2];
    };

    float ap[3];
    Sub(pP, pA, ap);
    const float d1 = Dot(pAB, ap);
    const float d2 = Dot(pAC, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return set(pA);

    float bp[3];
    Sub(pP, pB, bp);
    const float d3 = Dot(pAB, bp);
    const float d4 = Dot(pAC, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return set(pB);

    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return along(pA, pAB, d1 / (d1 - d3));

    float cp[3];
    Sub(pP, pC, cp);
    const float d5 = Dot(pAB, cp);
    const float d6 = Dot(pAC, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return set(pC);

    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return along(pA, pAC, d2 / (d2 - d6));

    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        float bc[3];
        Sub(pC, pB, bc);
        return along(pB, bc, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }

    const float fSum = va + vb + vc;
    // A degenerate triangle that reached no region above has no interior.
    if (fSum == 0.0f)
        return set(pA);
    const float v = vb / fSum;
    const float w = vc / fSum;
    pOut[0] = pA[0] + pAB[0] * v + pAC[0] * w;
    pOut[1] = pA[1] + pAB[1] * v + pAC[1] * w;
    pOut[2] = pA[2] + pAB[2] * v + pAC[2] * w;
}

float PlaneFromPoints(const float* pA, const float* pB, const float* pC, float* pPlane)
{
    float e1[3], e2[3], n[3];
    Sub(pB, pA, e1);
    Sub(pC, pA, e2);
    Cross(e1, e2, n);
    const float fLength = std::sqrt(LengthSquared(n));
    if (fLength != 0.0f)
    {
        n[0] /= fLength;
        n[1] /= fLength;
        n[2] /= fLength;
    }
    pPlane[0] = n[0];
    pPlane[1] = n[1];
    pPlane[2] = n[2];
    pPlane[3] = -Dot(n, pA);
    return fLength;
}

bool PlaneBoxOverlap(const float* pNormal, float fD, const float* pHalf)
{
    const float r = std::fabs(pNormal[0]) * pHalf[0] + std::fabs(pNormal[1]) * pHalf[1] + std::fabs(pNormal[2]) * pHalf[2];
    return -r <= fD && fD <= r;
}

bool TriangleBoxOverlap(const float* pCentre, const float* pHalf, const float* pA, const float* pB, const float* pC)
{
    float v0[3], v1[3], v2[3];
    Sub(pA, pCentre, v0);
    Sub(pB, pCentre, v1);
    Sub(pC, pCentre, v2);

    // Nine axes: each box axis crossed with each triangle edge.
    float aafEdges[3][3];
    Sub(v1, v0, aafEdges[0]);
    Sub(v2, v1, aafEdges[1]);
    Sub(v0, v2, aafEdges[2]);
    for (const float* e : aafEdges)
    {
        const float afX[3] = {0.0f, -e[2], e[1]};
        const float afY[3] = {e[2], 0.0f, -e[0]};
        const float afZ[3] = {-e[1], e[0], 0.0f};
        if (SeparatedOnAxis(afX, v0, v1, v2, pHalf) || SeparatedOnAxis(afY, v0, v1, v2, pHalf) ||
            SeparatedOnAxis(afZ, v0, v1, v2, pHalf))
            return false;
    }

    // The box's own axes.
    for (int k = 0; k < 3; ++k)
    {
        const float fMin = std::min(v0[k], std::min(v1[k], v2[k]));
        const float fMax = std::max(v0[k], std::max(v1[k], v2[k]));
        if (fMin > pHalf[k] || fMax < -pHalf[k])
            return false;
    }

    // The triangle's plane.
    float n[3];
    Cross(aafEdges[0], aafEdges[1], n);
    return PlaneBoxOverlap(n, -Dot(n, v0), pHalf);
}

ZelBox BoxFromCorners(const float* pCornerA, const float* pCornerB)
{
    return ZelBox(std::min(pCornerA[0], pCornerB[0]), std::min(pCornerA[1], pCornerB[1]),
                  std::min(pCornerA[2], pCornerB[2]), std::max(pCornerA[0], pCornerB[0]),
                  std::max(pCornerA[1], pCornerB[1]), std::max(pCornerA[2], pCornerB[2]));
}

float PointBoxDistanceSquared(const ZelBox& box, const float* pP)
{
    const float afMin[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float afMax[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    float fSum = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        float d = 0.0f;
        if (pP[k] < afMin[k])
            d = afMin[k] - pP[k];
        else if (pP[k] > afMax[k])
            d = pP[k] - afMax[k];
        fSum += d * d;
    }
    return fSum;
}

RaySlopes MakeRaySlopes(const float* pOrigin, const float* pDirection)
{
    RaySlopes r;
    for (int k = 0; k < 3; ++k)
    {
        r.m_afOrigin[k] = pOrigin[k];
        r.m_afDirection[k] = pDirection[k];
        r.m_afInverse[k] = 1.0f / pDirection[k];
    }
    r.m_nClass = ClassOfSigns(Sign(pDirection[0]), Sign(pDirection[1]), Sign(pDirection[2]));
    for (int p = 0; p < RaySlopes::kPairCount; ++p)
    {
        const int a = kPairAxes[p][0];
        const int b = kPairAxes[p][1];
        r.m_afSlope[p] = r.m_afDirection[b] * r.m_afInverse[a];
        r.m_afIntercept[p] = r.m_afOrigin[b] - r.m_afSlope[p] * r.m_afOrigin[a];
    }
    return r;
}

bool IntersectRaySlopes(const RaySlopes& ray, const ZelBox& box, float& fEntry)
{
    if (ray.m_nClass < 0 || ray.m_nClass >= RaySlopes::kClassCount)
        return false;
    const signed char* s = kClassSigns[ray.m_nClass];
    const float afMin[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float afMax[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    const float* o = ray.m_afOrigin;

    // The origin against the faces: beyond the face the ray moves away from,
    // or outside the slab of an axis the ray does not move along.
    for (int k = 0; k < 3; ++k)
    {
        if (s[k] < 0 ? o[k] < afMin[k] : (s[k] > 0 ? o[k] > afMax[k] : (o[k] < afMin[k] || o[k] > afMax[k])))
            return false;
    }

    // Slopes: where the ray leaves the slab of axis a, its coordinate b must
    // not still lie beyond the side of b's slab it is moving towards.
    for (int p = 0; p < RaySlopes::kPairCount; ++p)
    {
        const int a = kPairAxes[p][0];
        const int b = kPairAxes[p][1];
        if (s[a] == 0 || s[b] == 0)
            continue;
        const float fExitA = s[a] < 0 ? afMin[a] : afMax[a];
        const float fFaceB = s[b] < 0 ? afMax[b] : afMin[b];
        const float f = ray.m_afSlope[p] * fExitA - fFaceB + ray.m_afIntercept[p];
        if (s[b] < 0 ? f > 0.0f : f < 0.0f)
            return false;
    }

    // Entry: the largest per-axis entry parameter.
    bool bFirst = true;
    float t = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        if (s[k] == 0)
            continue;
        const float fFace = s[k] < 0 ? afMax[k] : afMin[k];
        const float tk = (fFace - o[k]) * ray.m_afInverse[k];
        if (bFirst || tk > t)
            t = tk;
        bFirst = false;
    }
    fEntry = t;
    return true;
}

bool PointInTriangle(const ZelVector3& p, const ZelVector3& a, const ZelVector3& b, const ZelVector3& c)
{
    const float P[3] = {p.x, p.y, p.z};
    const float A[3] = {a.x, a.y, a.z};
    const float B[3] = {b.x, b.y, b.z};
    const float C[3] = {c.x, c.y, c.z};
    auto same = [](const float* u, const float* v) { return u[0] == v[0] && u[1] == v[1] && u[2] == v[2]; };
    if (same(A, B) || same(B, C) || same(A, C))
        return false;

    // P on the same side of edge (from, to) as the opposite corner.
    auto inside = [&P](const float* pFrom, const float* pTo, const float* pOpposite) {
        float e[3], o[3], q[3], n1[3], n2[3];
        Sub(pTo, pFrom, e);
        Sub(pOpposite, pFrom, o);
        Sub(P, pFrom, q);
        Cross(e, o, n1);
        Cross(e, q, n2);
        return Dot(n1, n2) >= 0.0f;
    };
    return inside(B, C, A) && inside(A, C, B) && inside(A, B, C);
}

bool PositionLess(const float* pA, const float* pB)
{
    constexpr float kTolerance = 0.00001f;
    for (int k = 0; k < 3; ++k)
    {
        if (pA[k] < pB[k] - kTolerance)
            return true;
        if (pA[k] > pB[k] + kTolerance)
            return false;
    }
    return false;
}
