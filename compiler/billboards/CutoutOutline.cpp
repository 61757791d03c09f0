/*
 * Fits a triangulated outline around a silhouette mask in one of two ways. Both rest on the same
 * question, whether a line between two points touches the mask, and both move points by grid
 * steps. The slices fit starts at the silhouette's bounds and accepts only moves that stay clear.
 * The adaptive fit shrinks a polygon first and then pushes the edges that cross back out, round
 * after round, before it is cut into triangles. The output vectors are cleared first, and nothing
 * is kept between calls.
 */
#include "billboards/CutoutOutline.h"

#include "ZelPixelLine.h"
#include "ZelSegments.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <list>
#include <utility>

namespace
{
const int32_t kMaxAdaptiveIterations = 100;
const int kMaxPushSweeps = 9;
const int kMaxPushesPerEdge = 9;
const float kTinyMove = 0.000001f;

// One grid step in unit-square coordinates.
float GridStep(int32_t nWidth, int32_t nHeight)
{
    // The longer side sets the step, so a move covers at most about one pixel on either axis: 1 /
    // 128 for 128 x 64. The floor of 1 avoids dividing by zero for an empty grid.
    return 1.0f / static_cast<float>(std::max(std::max(nWidth, nHeight), 1));
}

ZelVector2 WithLength(const ZelVector2& v, float fLength)
{
    const float fCurrent = Length(v);
    // A zero vector has no direction to scale and comes back unchanged, so callers can get a move
    // of zero length.
    return fCurrent > 0.0f ? v * (fLength / fCurrent) : v;
}

void ClampToUnitSquare(ZelVector2& p)
{
    p.x = std::min(std::max(p.x, 0.0f), 1.0f);
    p.y = std::min(std::max(p.y, 0.0f), 1.0f);
}

// The outline bounds: a full-length line moved across the unit square one
// grid step at a time from fStart toward the far side, stopping at the first
// position that hits. Without a hit, where the scan stopped.
float ScanBound(const std::vector<bool>& vMask, int32_t nWidth, int32_t nHeight, bool bHorizontalLine, bool bDown,
                float fStep)
{
    float f = bDown ? 1.0f : 0.0f;
    while (bDown ? f > 0.0f : f < 1.0f)
    {
        const ZelVector2 a = bHorizontalLine ? ZelVector2(0.0f, f) : ZelVector2(f, 0.0f);
        const ZelVector2 b = bHorizontalLine ? ZelVector2(1.0f, f) : ZelVector2(f, 1.0f);
        if (MaskSegmentHits(vMask, nWidth, nHeight, a, b))
            break;
        f = bDown ? f - fStep : f + fStep;
    }
    return f;
}

// Pulls the side's points [nFirst, nFirst + nCount) inward (by fStep in x)
// until a pass moves none; no point passes fLimit.
void TightenSide(const std::vector<bool>& vMask, int32_t nWidth, int32_t nHeight, std::vector<ZelVector2>& vPoints,
                 size_t nFirst, size_t nCount, float fStep, float fLimit)
{
    const bool bLeft = fStep > 0.0f;
    bool bMoved = true;
    // One point's move can clear the way for its neighbour, so passes repeat until a whole pass
    // changes nothing.
    while (bMoved)
    {
        bMoved = false;
        for (size_t j = 0; j < nCount; ++j)
        {
            ZelVector2& p = vPoints[nFirst + j];
            const ZelVector2 tried(p.x + fStep, p.y);
            if (bLeft ? tried.x > fLimit : tried.x < fLimit)
                continue;
            // The previous point may already have moved in this pass. Testing against its present
            // place means that a move is taken only when both segments it changes miss the mask;
            // the end points have just one.
            if (j > 0 && MaskSegmentHits(vMask, nWidth, nHeight, tried, vPoints[nFirst + j - 1]))
                continue;
            if (j + 1 < nCount && MaskSegmentHits(vMask, nWidth, nHeight, tried, vPoints[nFirst + j + 1]))
                continue;
            p = tried;
            bMoved = true;
        }
    }
}

ZelVector2 Centroid(const std::vector<ZelVector2>& vPoints)
{
    ZelVector2 c;
    for (const ZelVector2& p : vPoints)
        c = c + p;
    // The points must not be empty, as their number is the divisor.
    return c * (1.0f / static_cast<float>(vPoints.size()));
}

// Pushes the edges that cross the silhouette outward, away from c.
void PushEdgesOut(const std::vector<bool>& vMask, int32_t nWidth, int32_t nHeight, std::vector<ZelVector2>& vPoints,
                  const ZelVector2& c, float fStep)
{
    const size_t n = vPoints.size();
    // Neighbouring edges share a corner, so pushing one edge also changes the next and the one
    // before, which may then cross the mask. Hence the repeated sweeps. Their number is capped, so
    // an edge can still cross on return.
    for (int nSweep = 0; nSweep < kMaxPushSweeps; ++nSweep)
    {
        bool bMoved = false;
        for (size_t j = 0; j < n; ++j)
        {
            ZelVector2& a = vPoints[j];
            ZelVector2& b = vPoints[(j + 1) % n];
            // Points stacked on one corner form edges without length, which have no normal to push
            // along.
            if (LengthSquared(b - a) == 0.0f)
                continue;
            for (int nPush = 0; nPush < kMaxPushesPerEdge && MaskSegmentHits(vMask, nWidth, nHeight, a, b); ++nPush)
            {
                const ZelVector2 e = b - a;
                const ZelVector2 m = (a + b) * 0.5f;
                // For a counter-clockwise polygon (e.y, -e.x) points outward, and twice the way
                // from c to the edge's middle is added to it. The bottom edge (0, 0) to (1, 0)
                // with c at (0.5, 0.5) gives (0, -1) + (0, -1), cut to one step downward.
                const ZelVector2 normal =
                    WithLength(ZelVector2(e.y + 2.0f * (m.x - c.x), -e.x + 2.0f * (m.y - c.y)), fStep);
                const ZelVector2 oldA = a;
                const ZelVector2 oldB = b;
                a = a + normal;
                b = b + normal;
                ClampToUnitSquare(a);
                ClampToUnitSquare(b);
                // At the border of the square the clamp can undo the push. Such an edge gains
                // nothing from more pushes and does not call for another sweep.
                if (LengthSquared((a - oldA) + (b - oldB)) >= kTinyMove)
                    bMoved = true;
                else
                    break;
            }
        }
        if (!bMoved)
            break;
    }
}

bool IsInsidePolygon(const ZelVector2& p, const std::vector<ZelVector2>& vPoints)
{
    const ZelVector2 far(1000.0f, 0.0f);
    const size_t n = vPoints.size();
    size_t nCrossings = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const ZelVector2& a = vPoints[i];
        const ZelVector2& b = vPoints[(i + 1) % n];
        if (SegmentsIntersect(p.x, p.y, far.x, far.y, a.x, a.y, b.x, b.y))
            ++nCrossings;
    }
    return (nCrossings & 1u) != 0;
}
} // namespace

bool MaskSegmentHits(const std::vector<bool>& vMask, int32_t nWidth, int32_t nHeight, const ZelVector2& a,
                     const ZelVector2& b)
{
    const size_t nMaskSize = vMask.size();
    return PixelLineHits(UnitToPixel(a.x, nWidth), UnitToPixel(a.y, nHeight), UnitToPixel(b.x, nWidth),
                         UnitToPixel(b.y, nHeight), nWidth, nHeight, [&](int64_t nColumn, int64_t nRow) {
                             const size_t nBit = static_cast<size_t>(nColumn) +
                                                 static_cast<size_t>(nWidth) * static_cast<size_t>(nRow);
                             // A mask shorter than width x height reads as clear beyond its end.
                             return nBit < nMaskSize && vMask[nBit];
                         });
}

void FitSlicesOutline(const std::vector<bool>& vMask, int32_t nWidth, int32_t nHeight, int32_t nSlices,
                      std::vector<ZelVector2>& vVertices, std::vector<uint32_t>& vIndices)
{
    vVertices.clear();
    vIndices.clear();
    const float l = GridStep(nWidth, nHeight);
    const float fTop = ScanBound(vMask, nWidth, nHeight, true, true, l);
    const float fBottom = ScanBound(vMask, nWidth, nHeight, true, false, l);
    const float fRight = ScanBound(vMask, nWidth, nHeight, false, true, l);
    const float fLeft = ScanBound(vMask, nWidth, nHeight, false, false, l);
    // On an empty mask each scan runs to the far side, so the top ends near 0 and the bottom near
    // 1. The crossed bounds tell that there is nothing to outline.
    if (fBottom > fTop || fLeft > fRight)
        return;

    // At least two points per side also keep n - 1 from being 0 in the division below.
    const uint32_t n = static_cast<uint32_t>(std::max(nSlices, 2));
    vVertices.reserve(2 * n);
    // The left column takes indices 0 to n - 1 and the right one n to 2n - 1, both from the bottom
    // up. The triangles below depend on this layout.
    for (int nSide = 0; nSide < 2; ++nSide)
    {
        const bool bLeft = nSide == 0;
        const size_t nFirst = vVertices.size();
        for (uint32_t j = 0; j < n; ++j)
        {
            const float y = static_cast<float>(j) / static_cast<float>(n - 1) * (fTop - fBottom) + fBottom;
            vVertices.emplace_back(bLeft ? fLeft : fRight, y);
        }
        // Each side is limited by the other's original bound, not by its tightened points.
        TightenSide(vMask, nWidth, nHeight, vVertices, nFirst, n, bLeft ? l : -l, bLeft ? fRight : fLeft);
    }

    vIndices.reserve(6 * (n - 1));
    for (uint32_t b = 0; b + 1 < n; ++b)
    {
        // With n = 3 the lowest slice gives 0, 3, 4 and 0, 4, 1, both counter-clockwise.
        for (uint32_t uiIndex : {b, n + b, n + b + 1, b, n + b + 1, b + 1})
            vIndices.push_back(uiIndex);
    }
}

int32_t FitAdaptiveOutline(const std::vector<bool>& vMask, int32_t nWidth, int32_t nHeight, int32_t nCorners,
                           std::vector<ZelVector2>& vVertices, std::vector<uint32_t>& vIndices)
{
    vVertices.clear();
    vIndices.clear();
    const int32_t n = std::max(nCorners, 0);
    if (n == 0)
        return 0;

    // Counter-clockwise, stacked on the corners from the top right.
    std::vector<ZelVector2> vPoints(static_cast<size_t>(n));
    // Integer division spreads the points when n is not a multiple of 4: 6 corners are placed as
    // 1, 2, 1, 2. The counter-clockwise order is what the outward normal in PushEdgesOut needs.
    for (int32_t i = 0; i < n; ++i)
    {
        if (i < n / 4)
            vPoints[static_cast<size_t>(i)] = ZelVector2(1.0f, 1.0f);
        else if (i < n / 2)
            vPoints[static_cast<size_t>(i)] = ZelVector2(0.0f, 1.0f);
        else if (i < 3 * n / 4)
            vPoints[static_cast<size_t>(i)] = ZelVector2(0.0f, 0.0f);
        else
            vPoints[static_cast<size_t>(i)] = ZelVector2(1.0f, 0.0f);
    }

    const float l = GridStep(nWidth, nHeight);
    // More corners start with a larger factor. With 4 corners and a 64-pixel side it falls from
    // 0.04 to 1 / 128 in 65 iterations; larger counts or finer grids can reach the cap first.
    float t = 0.01f * static_cast<float>(n);
    std::vector<ZelVector2> vMoves(vPoints.size());
    int32_t nIterations = 0;
    while (nIterations < kMaxAdaptiveIterations && t > l / 2.0f)
    {
        ++nIterations;
        const ZelVector2 c = Centroid(vPoints);
        // All moves are worked out before one is applied, so each point sees its neighbours where
        // the last iteration left them.
        for (size_t i = 0; i < vPoints.size(); ++i)
        {
            const ZelVector2& p = vPoints[i];
            const ZelVector2& prev = vPoints[(i + vPoints.size() - 1) % vPoints.size()];
            const ZelVector2& next = vPoints[(i + 1) % vPoints.size()];
            // The pull toward both neighbours evens out the spacing, and the doubled pull toward
            // the centroid shrinks the outline.
            ZelVector2 d = ((prev - p) + (next - p) + 2.0f * (c - p)) * t;
            const float fLength = Length(d);
            if (fLength > 1.0f)
                d = WithLength(d, 1.0f);
            else if (fLength < l)
                d = fLength < kTinyMove ? WithLength(c - p, l) : WithLength(d, l);
            vMoves[i] = d;
        }
        t *= 0.975f;
        for (size_t i = 0; i < vPoints.size(); ++i)
        {
            vPoints[i] = vPoints[i] + vMoves[i];
            ClampToUnitSquare(vPoints[i]);
        }
        // Pushing comes after shrinking, so an iteration ends with the repair. It uses the
        // centroid from before the moves.
        PushEdgesOut(vMask, nWidth, nHeight, vPoints, c, l);
    }

    vVertices = vPoints;
    // One or two corners leave vertices without triangles.
    TriangulatePolygon(vVertices, vIndices);
    return nIterations;
}

void TriangulatePolygon(const std::vector<ZelVector2>& vPoints, std::vector<uint32_t>& vIndices)
{
    vIndices.clear();
    if (vPoints.size() < 3)
        return;
    std::list<uint32_t> remaining;
    for (uint32_t i = 0; i < static_cast<uint32_t>(vPoints.size()); ++i)
        remaining.push_back(i);

    while (remaining.size() > 3)
    {
        float fShortest = FLT_MAX;
        std::list<uint32_t>::iterator best = remaining.end();
        for (auto g = remaining.begin(); g != remaining.end(); ++g)
        {
            // The list stands for a closed ring, so the first and last entries are neighbours.
            const uint32_t k = g == remaining.begin() ? remaining.back() : *std::prev(g);
            const uint32_t j = std::next(g) == remaining.end() ? remaining.front() : *std::next(g);
            const float fLength = DistanceSquared(vPoints[k], vPoints[j]);
            if (fLength < fShortest && IsInsidePolygon((vPoints[k] + vPoints[j]) * 0.5f, vPoints))
            {
                fShortest = fLength;
                best = g;
            }
        }
        if (best == remaining.end())
            break;
        const uint32_t k = best == remaining.begin() ? remaining.back() : *std::prev(best);
        const uint32_t j = std::next(best) == remaining.end() ? remaining.front() : *std::next(best);
        // Previous, ear, next keeps the polygon's winding. A unit square has equal diagonals, and
        // the strict comparison keeps the first ear: 3, 0, 1, then 1, 2, 3 from the rest.
        vIndices.push_back(k);
        vIndices.push_back(*best);
        vIndices.push_back(j);
        remaining.erase(best);
    }
    auto it = remaining.begin();
    for (int i = 0; i < 3; ++i, ++it)
        vIndices.push_back(*it);
}
