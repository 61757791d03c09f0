/*
 * Stateless primitives that answer hit, overlap, distance and ordering questions on raw float
 * triples, loading them into vectors where cross and dot products are needed. The triangle-box
 * test moves the triangle into the box's frame, then looks for a separating direction and leaves
 * the last one to the plane-box test. Ray-box testing takes two stages: a ray is prepared once
 * with its sign class, inverses and slopes, and the result can then be tested against many boxes.
 * Both stages read the same sign and axis-pair tables, so the order of their rows must stay
 * consistent between them.
 */
#include "geometry/GeometricTests.h"

#include <algorithm>
#include <cmath>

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

// Negative zero and NaN both give 0, so such a component counts as no movement along its axis.
int Sign(float f)
{
    return f < 0.0f ? -1 : (f > 0.0f ? 1 : 0);
}

// The row index is the class number, and IntersectRaySlopes uses it to look the signs up again;
// reordering the rows changes what a stored class means.
int ClassOfSigns(int sx, int sy, int sz)
{
    for (int c = 0; c < RaySlopes::kClassCount; ++c)
        if (kClassSigns[c][0] == sx && kClassSigns[c][1] == sy && kClassSigns[c][2] == sz)
            return c;
    return RaySlopes::OOP; // zero direction
}

// Separating-axis test on one axis: the triangle's projection [min, max]
// against the box's projection [-r, r].
bool SeparatedOnAxis(const ZelVector3& axis, const ZelVector3& v0, const ZelVector3& v1, const ZelVector3& v2,
                     const float* pHalf)
{
    // The box is taken as centred at the origin, so the corners must already be relative to its
    // centre.
    const float p0 = Dot(axis, v0);
    const float p1 = Dot(axis, v1);
    const float p2 = Dot(axis, v2);
    const float fMin = std::min(p0, std::min(p1, p2));
    const float fMax = std::max(p0, std::max(p1, p2));
    const float r = std::fabs(axis.x) * pHalf[0] + std::fabs(axis.y) * pHalf[1] + std::fabs(axis.z) * pHalf[2];
    // Strict comparisons let touching projections overlap. A zero axis, from an edge parallel to a
    // box axis, gives 0 on both sides and never separates.
    return fMin > r || fMax < -r;
}
} // namespace

bool IntersectRayTriangle(const float* pOrigin, const float* pDirection, const float* pA, const float* pB,
                          const float* pC, float& fT, float& fU, float& fV)
{
    const ZelVector3 a = ZelVector3::Load(pA);
    const ZelVector3 direction = ZelVector3::Load(pDirection);
    const ZelVector3 e1 = ZelVector3::Load(pB) - a;
    const ZelVector3 e2 = ZelVector3::Load(pC) - a;
    const ZelVector3 p = Cross(direction, e2);
    // The determinant grows with the direction's length and the triangle's area, so the threshold
    // below is not independent of scale. Written as a negated comparison, it also rejects NaN.
    const float fDet = Dot(e1, p);
    // Back faces and rays parallel to the plane miss.
    if (!(fDet >= 1e-6f))
        return false;
    const ZelVector3 s = ZelVector3::Load(pOrigin) - a;
    const float u = Dot(s, p);
    // u and v are still multiplied by the determinant here, so they are compared with fDet instead
    // of 1 and a miss costs no division.
    if (u < 0.0f || u > fDet)
        return false;
    const ZelVector3 q = Cross(s, e1);
    const float v = Dot(direction, q);
    if (v < 0.0f || u + v > fDet)
        return false;
    // With A (0,0,0), B (1,0,0), C (0,1,0), origin (0.25,0.25,1) and direction (0,0,-1), the
    // determinant is 1, u and v are 0.25 and t is 1. Doubling the direction halves t.
    fT = Dot(e2, q) / fDet;
    fU = u / fDet;
    fV = v / fDet;
    return true;
}

void ClosestPointOnTriangle(const float* pA, const float* pB, const float* pC, const float* pAB, const float* pAC,
                            const float* pP, float* pOut)
{
    const ZelVector3 a = ZelVector3::Load(pA);
    const ZelVector3 b = ZelVector3::Load(pB);
    const ZelVector3 c = ZelVector3::Load(pC);
    const ZelVector3 ab = ZelVector3::Load(pAB);
    const ZelVector3 ac = ZelVector3::Load(pAC);
    const ZelVector3 p = ZelVector3::Load(pP);

    // The regions are tried in turn: corner A, corner B, edge AB, corner C, edge AC, edge BC, then
    // the interior. Later tests rely on the earlier ones having failed.
    const ZelVector3 ap = p - a;
    const float d1 = Dot(ab, ap);
    const float d2 = Dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a.Store(pOut);

    const ZelVector3 bp = p - b;
    const float d3 = Dot(ab, bp);
    const float d4 = Dot(ac, bp);
    // d4 - d3 is the projection of bp on the edge from B to C, so this means p lies beyond B as
    // seen along both of its edges.
    if (d3 >= 0.0f && d4 <= d3)
        return b.Store(pOut);

    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, which makes the quotient the fraction along the
    // edge. For A (0,0,0), B (4,0,0), C (0,4,0) and p (1,-2,0), d1 is 4 and d3 is -12, giving 4/16
    // and the point (1,0,0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return (a + (d1 / (d1 - d3)) * ab).Store(pOut);

    const ZelVector3 cp = p - c;
    const float d5 = Dot(ab, cp);
    const float d6 = Dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c.Store(pOut);

    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return (a + (d2 / (d2 - d6)) * ac).Store(pOut);

    const float va = d3 * d6 - d5 * d4;
    // The two differences are the projections of p on BC measured from B and from C; their sum is
    // the squared edge length.
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return (b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (c - b)).Store(pOut);

    const float fSum = va + vb + vc;
    // A degenerate triangle that reached no region above has no interior.
    if (fSum == 0.0f)
        return a.Store(pOut);
    // va, vb and vc are unnormalised weights of the corners; dividing by their sum gives the
    // barycentric coordinates of p's projection onto the plane.
    const float v = vb / fSum;
    const float w = vc / fSum;
    (a + ab * v + ac * w).Store(pOut);
}

float PlaneFromPoints(const float* pA, const float* pB, const float* pC, float* pPlane)
{
    const ZelVector3 a = ZelVector3::Load(pA);
    ZelVector3 n = Cross(ZelVector3::Load(pB) - a, ZelVector3::Load(pC) - a);
    const float fLength = Length(n);
    // Collinear or coincident points keep a zero normal instead of dividing by zero; the returned
    // length, twice the triangle's area, lets a caller detect this.
    if (fLength != 0.0f)
        n = n / fLength;
    n.Store(pPlane);
    pPlane[3] = -Dot(n, a);
    return fLength;
}

bool PlaneBoxOverlap(const float* pNormal, float fD, const float* pHalf)
{
    // r and fD both scale with the normal, so it need not have unit length. Normal (0,0,2), fD
    // -1.5 and half extents of 1 give r = 2: the plane z = 0.75 meets the box.
    const float r = std::fabs(pNormal[0]) * pHalf[0] + std::fabs(pNormal[1]) * pHalf[1] + std::fabs(pNormal[2]) * pHalf[2];
    return -r <= fD && fD <= r;
}

bool TriangleBoxOverlap(const float* pCentre, const float* pHalf, const float* pA, const float* pB, const float* pC)
{
    const ZelVector3 centre = ZelVector3::Load(pCentre);
    const ZelVector3 v0 = ZelVector3::Load(pA) - centre;
    const ZelVector3 v1 = ZelVector3::Load(pB) - centre;
    const ZelVector3 v2 = ZelVector3::Load(pC) - centre;

    // Nine axes: each box axis crossed with each triangle edge.
    const ZelVector3 aEdges[3] = {v1 - v0, v2 - v1, v0 - v2};
    for (const ZelVector3& e : aEdges)
    {
        // These are the cross products of the x, y and z axes with the edge, written out without
        // their zero terms.
        if (SeparatedOnAxis(ZelVector3(0.0f, -e.z, e.y), v0, v1, v2, pHalf) ||
            SeparatedOnAxis(ZelVector3(e.z, 0.0f, -e.x), v0, v1, v2, pHalf) ||
            SeparatedOnAxis(ZelVector3(-e.y, e.x, 0.0f), v0, v1, v2, pHalf))
            return false;
    }

    // The box's own axes.
    const float afMin[3] = {std::min(v0.x, std::min(v1.x, v2.x)), std::min(v0.y, std::min(v1.y, v2.y)),
                            std::min(v0.z, std::min(v1.z, v2.z))};
    const float afMax[3] = {std::max(v0.x, std::max(v1.x, v2.x)), std::max(v0.y, std::max(v1.y, v2.y)),
                            std::max(v0.z, std::max(v1.z, v2.z))};
    for (int k = 0; k < 3; ++k)
    {
        if (afMin[k] > pHalf[k] || afMax[k] < -pHalf[k])
            return false;
    }

    // The triangle's plane.
    const ZelVector3 n = Cross(aEdges[0], aEdges[1]);
    // A degenerate triangle has a zero normal here, which cannot separate, so the earlier axes
    // decide the result.
    float afNormal[3];
    n.Store(afNormal);
    return PlaneBoxOverlap(afNormal, -Dot(n, v0), pHalf);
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
        // An axis on which p lies within the box adds nothing. For a box from 0 to 1 on each axis
        // and p (2,-1,0.5), the sum is 1 + 1 + 0 = 2.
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
        // A zero component makes this infinite, and slopes built from it may be infinite or NaN.
        // IntersectRaySlopes skips axes and pairs whose sign is 0, so these values are not used
        // there.
        r.m_afInverse[k] = 1.0f / pDirection[k];
    }
    r.m_nClass = ClassOfSigns(Sign(pDirection[0]), Sign(pDirection[1]), Sign(pDirection[2]));
    for (int p = 0; p < RaySlopes::kPairCount; ++p)
    {
        const int a = kPairAxes[p][0];
        const int b = kPairAxes[p][1];
        r.m_afSlope[p] = r.m_afDirection[b] * r.m_afInverse[a];
        // Together with the slope this gives coordinate b as a function of coordinate a: b = slope
        // * a + intercept.
        r.m_afIntercept[p] = r.m_afOrigin[b] - r.m_afSlope[p] * r.m_afOrigin[a];
    }
    return r;
}

bool IntersectRaySlopes(const RaySlopes& ray, const ZelBox& box, float& fEntry)
{
    // This guard must precede the table lookup, which the class indexes directly.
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
        // f is the ray's b at the exit of a's slab, relative to b's near face. In 2D, origin
        // (-1,0), direction (1,2) and a box from 0 to 1 pass for (x, y), but for (y, x) the ray
        // has only reached x = -0.5 at y = 1, so f is -0.5 and it misses. Hence both orders of a
        // pair are tested.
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
        // The first moving axis is taken unconditionally, because the initial 0 would otherwise
        // hide negative entries. From 0.5 inside a slab from 0 to 1, moving at +1, the entry is
        // -0.5.
        if (bFirst || tk > t)
            t = tk;
        bFirst = false;
    }
    fEntry = t;
    return true;
}

bool PointInTriangle(const ZelVector3& p, const ZelVector3& a, const ZelVector3& b, const ZelVector3& c)
{
    // Two equal corners make every cross product comparison below come out as 0, which would
    // accept any point.
    if (a == b || b == c || a == c)
        return false;

    // p on the same side of edge (from, to) as the opposite corner.
    auto inside = [&p](const ZelVector3& from, const ZelVector3& to, const ZelVector3& opposite) {
        const ZelVector3 e = to - from;
        // Comparing the two cross products with each other, not with a fixed normal, makes the
        // result independent of the winding.
        return Dot(Cross(e, opposite - from), Cross(e, p - from)) >= 0.0f;
    };
    return inside(b, c, a) && inside(a, c, b) && inside(a, b, c);
}

bool PositionLess(const float* pA, const float* pB)
{
    // The first coordinate differing by more than this decides. (1,0,0) against (1.000005,2,0)
    // ties on x and is less on y.
    constexpr float kTolerance = 0.00001f;
    for (int k = 0; k < 3; ++k)
    {
        if (pA[k] < pB[k] - kTolerance)
            return true;
        // Stopping here keeps a later coordinate from overruling an earlier one that is already
        // greater.
        if (pA[k] > pB[k] + kTolerance)
            return false;
    }
    return false;
}
