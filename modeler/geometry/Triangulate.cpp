#include "geometry/Triangulate.h"

#include <cfloat>
#include <cstddef>

namespace
{

// Inside tests cast a segment to this point; outlines lie in the unit square,
// so the segment acts as a ray.
constexpr float c_fFarX = 1000.0f;
constexpr float c_fFarY = 0.0f;

bool SegmentHitsEdge(const SPolygonPoint& a, const SPolygonPoint& b,
                     const SPolygonPoint& c, const SPolygonPoint& d)
{
    return SegmentsIntersect(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y);
}

// Odd number of outline edges crossed on the way to the far point.
bool IsInside(const SPolygonPoint& p, const std::vector<SPolygonPoint>& vPoints,
              const std::vector<int32_t>& vOutline)
{
    const SPolygonPoint sFar{c_fFarX, c_fFarY};
    const size_t n = vOutline.size();
    size_t nCrossings = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const SPolygonPoint& a = vPoints[static_cast<size_t>(vOutline[i])];
        const SPolygonPoint& b = vPoints[static_cast<size_t>(vOutline[(i + 1) % n])];
        if (SegmentHitsEdge(p, sFar, a, b))
            ++nCrossings;
    }
    return (nCrossings & 1u) != 0;
}

// The segment from c to vertex i meets no edge that does not end at i.
bool IsVisible(const SPolygonPoint& c, const std::vector<SPolygonPoint>& vPolygon, size_t i)
{
    const size_t n = vPolygon.size();
    for (size_t e = 0; e < n; ++e)
    {
        const size_t eNext = (e + 1) % n;
        if (e == i || eNext == i)
            continue;
        if (SegmentHitsEdge(c, vPolygon[i], vPolygon[e], vPolygon[eNext]))
            return false;
    }
    return true;
}

// Puts the centre into the outline beside its nearest visible vertex and emits
// the triangle that the new notch cuts off. Without a visible vertex there is
// no valid place for it, and the outline is left as it is.
void SpliceCenter(std::vector<SPolygonPoint>& vPolygon, std::vector<int32_t>& vIndices,
                  const SPolygonPoint& c)
{
    const int32_t n = static_cast<int32_t>(vPolygon.size());

    std::vector<int32_t> vAll(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        vAll[static_cast<size_t>(i)] = i;
    if (!IsInside(c, vPolygon, vAll))
        return;

    int32_t j = -1;
    float fBest = FLT_MAX;
    for (int32_t i = 0; i < n; ++i)
    {
        const float fDist = DistanceSquared(c, vPolygon[static_cast<size_t>(i)]);
        if (fDist < fBest && IsVisible(c, vPolygon, static_cast<size_t>(i)))
        {
            fBest = fDist;
            j = i;
        }
    }
    if (j < 0)
        return;

    const int32_t nPrev = j == 0 ? n - 1 : j - 1;
    const int32_t nNext = j == n - 1 ? 0 : j + 1;
    const bool bPrevVisible = IsVisible(c, vPolygon, static_cast<size_t>(nPrev));
    const bool bNextVisible = IsVisible(c, vPolygon, static_cast<size_t>(nNext));
    const bool bSplitPrev = bPrevVisible &&
        (!bNextVisible || DistanceSquared(c, vPolygon[static_cast<size_t>(nPrev)]) <
                              DistanceSquared(c, vPolygon[static_cast<size_t>(nNext)]));

    // Insert between the edge's ends; an edge that wraps puts the centre first.
    int32_t nAt = 0;
    int32_t a = 0, b = 0;
    if (bSplitPrev)
    {
        nAt = j;
        a = j == 0 ? n : nPrev;
        b = j + 1;
    }
    else
    {
        nAt = nNext;
        a = nNext == 0 ? n : j;
        b = nNext + 1;
    }
    vPolygon.insert(vPolygon.begin() + nAt, c);
    vIndices.push_back(a);
    vIndices.push_back(b);
    vIndices.push_back(nAt);
}

} // namespace

void TriangulatePolygon(std::vector<SPolygonPoint>& vPolygon, std::vector<int32_t>& vIndices,
                        bool bAddCenter, SPolygonPoint sCenter)
{
    vIndices.clear();
    if (vPolygon.size() < 3)
        return;

    if (bAddCenter)
        SpliceCenter(vPolygon, vIndices, sCenter);

    const int32_t n = static_cast<int32_t>(vPolygon.size());
    std::vector<int32_t> vOutline(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        vOutline[static_cast<size_t>(i)] = i;

    // Clip the ear with the shortest diagonal whose midpoint is inside; each
    // round removes one vertex or stops.
    while (vOutline.size() >= 4)
    {
        const size_t nCount = vOutline.size();
        float fBest = FLT_MAX;
        size_t nBest = nCount;
        for (size_t k = 0; k < nCount; ++k)
        {
            const SPolygonPoint& p = vPolygon[static_cast<size_t>(vOutline[(k + nCount - 1) % nCount])];
            const SPolygonPoint& q = vPolygon[static_cast<size_t>(vOutline[(k + 1) % nCount])];
            const float fDist = DistanceSquared(p, q);
            if (fDist < fBest)
            {
                const SPolygonPoint sMid = (p + q) * 0.5f;
                if (IsInside(sMid, vPolygon, vOutline))
                {
                    fBest = fDist;
                    nBest = k;
                }
            }
        }
        if (nBest == nCount)
            break;

        vIndices.push_back(vOutline[(nBest + nCount - 1) % nCount]);
        vIndices.push_back(vOutline[nBest]);
        vIndices.push_back(vOutline[(nBest + 1) % nCount]);
        vOutline.erase(vOutline.begin() + static_cast<std::ptrdiff_t>(nBest));
    }

    vIndices.push_back(vOutline[0]);
    vIndices.push_back(vOutline[1]);
    vIndices.push_back(vOutline[2]);
}
