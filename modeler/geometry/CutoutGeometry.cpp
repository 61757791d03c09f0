/*
 * Fits a low-polygon outline or grid around the opaque pixels of an RGBA image and turns it into a
 * card mesh. Generate drives the work: it checks the pixels, runs FitAdaptive or FitGrid, measures
 * the area, rescales the points and calls BuildCutoutCard. Both fits work in the unit square,
 * where the image spans 0 to 1 on each axis, and rely on SegmentHitsOpaque to learn whether an
 * edge would cut into the picture. They share the points and indices held in the object, which
 * GetResult copies out after the rescaling to [-1, 1].
 */
#include "geometry/CutoutGeometry.h"

#include "geometry/CutoutCard.h"
#include "geometry/Triangulate.h"

#include "ZelPixelLine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <map>
#include <tuple>

namespace
{

// Alpha 10 still counts as transparent and 11 as opaque, so faint fringes do not hold the outline
// back.
constexpr uint8_t c_nOpaqueAbove = 10;

// Scales a non-zero vector to the given length; zero stays zero.
SCutoutPoint WithLength(const SCutoutPoint& a, float fLength)
{
    const float fOld = Length(a);
    return fOld > 0.0f ? a * (fLength / fOld) : a;
}

void ClampToUnitSquare(SCutoutPoint& p)
{
    p.x = std::min(std::max(p.x, 0.0f), 1.0f);
    p.y = std::min(std::max(p.y, 0.0f), 1.0f);
    p.z = 0.0f;
}

int32_t Clamp(int32_t n, int32_t nMin, int32_t nMax) { return std::min(std::max(n, nMin), nMax); }

} // namespace

// Copies the struct, so later changes to the caller's own struct go unnoticed until the next call.
// A null pointer leaves the earlier image in place, and results already generated stay until
// Generate runs again.
void CutoutGeometry::SetImage(const SCutoutImage* pImage)
{
    assert(pImage && "pImage");
    if (!pImage)
        return;
    m_Data = *pImage;
    m_bHasImage = true;
}

void CutoutGeometry::GetResult(std::vector<SCutoutPoint>& vPoints, std::vector<int32_t>& vIndices) const
{
    vPoints = m_Points;
    vIndices = m_Indices;
}

bool CutoutGeometry::HasPixels() const
{
    if (!m_bHasImage || !m_Data.m_pPixels || m_Data.m_nChannels != 4 || m_Data.m_nWidth <= 0 ||
        m_Data.m_nHeight <= 0)
        return false;
    // The product is formed in 64 bits because two large 32-bit sides would overflow an int. A 256
    // x 128 image needs 131072 bytes; a larger buffer is accepted, a shorter one is not.
    const uint64_t nBytes = static_cast<uint64_t>(m_Data.m_nWidth) * static_cast<uint64_t>(m_Data.m_nHeight) * 4u;
    return nBytes <= m_Data.m_uiByteCount;
}

// Makes no range check: the column and row must lie inside the image and HasPixels must hold. For
// a width of 4, column 1 of row 2 reads byte (2 * 4 + 1) * 4 + 3 = 39, the pixel's alpha.
bool CutoutGeometry::IsOpaque(int64_t nColumn, int64_t nRow) const
{
    const size_t nAt = (static_cast<size_t>(nRow) * static_cast<size_t>(m_Data.m_nWidth) +
                        static_cast<size_t>(nColumn)) * 4u + 3u;
    return m_Data.m_pPixels[nAt] > c_nOpaqueAbove;
}

bool CutoutGeometry::HasOpaquePixel() const
{
    const size_t nBytes = static_cast<size_t>(m_Data.m_nWidth) * static_cast<size_t>(m_Data.m_nHeight) * 4u;
    // Starting at byte 3 and stepping by 4 visits the alpha bytes alone. HasPixels must have
    // succeeded before, since the buffer size is not checked here.
    for (size_t i = 3; i < nBytes; i += 4)
    {
        if (m_Data.m_pPixels[i] > c_nOpaqueAbove)
            return true;
    }
    return false;
}

// The longer side sets the size: 256 x 128 gives 1/256, which is one pixel in x and half a pixel
// in y. Steps of this length therefore never skip a pixel on either axis. The image must have a
// positive size.
float CutoutGeometry::PixelSize() const
{
    return 1.0f / static_cast<float>(std::max(m_Data.m_nWidth, m_Data.m_nHeight));
}

bool CutoutGeometry::SegmentHitsOpaque(const SCutoutPoint& a, const SCutoutPoint& b) const
{
    assert(m_bHasImage && "m_pData");
    // Without usable pixels the answer is the same as for a free segment, so callers that must
    // tell the two apart test HasPixels first.
    if (!HasPixels())
        return false;

    const int32_t nWidth = m_Data.m_nWidth;
    const int32_t nHeight = m_Data.m_nHeight;
    return PixelLineHits(UnitToPixel(a.x, nWidth), UnitToPixel(a.y, nHeight), UnitToPixel(b.x, nWidth),
                         UnitToPixel(b.y, nHeight), nWidth, nHeight,
                         [this](int64_t nColumn, int64_t nRow) { return IsOpaque(nColumn, nRow); });
}

// Adds up unsigned triangle areas, so winding does not matter and overlapping triangles count
// twice. The corners (0,0), (1,0), (0,1) give 0.5. Triangles with an index out of range and an
// incomplete last triple are left out.
float CutoutGeometry::ComputeArea(const std::vector<SCutoutPoint>& vPoints, const std::vector<int32_t>& vIndices)
{
    const auto valid = [&vPoints](int32_t n) { return n >= 0 && static_cast<size_t>(n) < vPoints.size(); };
    float fArea = 0.0f;
    for (size_t i = 0; i + 2 < vIndices.size(); i += 3)
    {
        if (!valid(vIndices[i]) || !valid(vIndices[i + 1]) || !valid(vIndices[i + 2]))
            continue;
        const SCutoutPoint& p0 = vPoints[static_cast<size_t>(vIndices[i])];
        const SCutoutPoint e1 = vPoints[static_cast<size_t>(vIndices[i + 1])] - p0;
        const SCutoutPoint e2 = vPoints[static_cast<size_t>(vIndices[i + 2])] - p0;
        fArea += 0.5f * Length(Cross(e1, e2));
    }
    return fArea;
}

void CutoutGeometry::FitAdaptive(int32_t nPoints, uint32_t eCenter, float fPivotX, float fPivotY)
{
    assert(m_bHasImage && "m_pData");
    m_Points.clear();
    m_Indices.clear();
    if (!HasPixels())
        return;

    // Seed counter-clockwise on the corners; coincident seeds separate as the
    // outline relaxes.
    const int32_t n = Clamp(nPoints, 4, 20);
    // With n = 10 the bounds are 2, 5 and 7, so the four corners receive 2, 3, 2 and 3 seeds. The
    // counter-clockwise order matters later, as the outward direction of an edge is derived from
    // it.
    for (int32_t i = 0; i < n; ++i)
    {
        if (i < n / 4)
            m_Points.push_back({1.0f, 1.0f, 0.0f});
        else if (i < n / 2)
            m_Points.push_back({0.0f, 1.0f, 0.0f});
        else if (i < 3 * n / 4)
            m_Points.push_back({0.0f, 0.0f, 0.0f});
        else
            m_Points.push_back({1.0f, 0.0f, 0.0f});
    }

    const float fPixel = PixelSize();
    float fStep = static_cast<float>(n) * 0.01f;
    const size_t nCount = m_Points.size();
    std::vector<SCutoutPoint> vOffsets(nCount);

    // Shrink the outline towards its centre, then push edges that cross
    // opaque pixels back out.
    for (int nIteration = 0; fStep > fPixel / 2.0f && nIteration < 100; ++nIteration)
    {
        SCutoutPoint c;
        for (const SCutoutPoint& p : m_Points)
            c = c + p;
        c = c * (1.0f / static_cast<float>(nCount));

        // Offsets are collected first and applied in a second loop, so every point is pulled by
        // its neighbours' old positions and the result does not depend on the order of the points.
        for (size_t k = 0; k < nCount; ++k)
        {
            const SCutoutPoint& p = m_Points[k];
            const SCutoutPoint& prev = m_Points[k == 0 ? nCount - 1 : k - 1];
            const SCutoutPoint& next = m_Points[k + 1 == nCount ? 0 : k + 1];
            // Both neighbours pull once and the centre twice. For four corner seeds the point
            // (1,1) gets (-2,-2) times 0.04 and moves to (0.92, 0.92).
            SCutoutPoint d = ((prev - p) + (next - p) + (c - p) * 2.0f) * fStep;
            // The move is held between one pixel and length 1. The lower bound keeps the outline
            // shrinking where the pulls nearly cancel; if they vanish altogether, the direction
            // towards the centre is used instead.
            const float fLength = Length(d);
            if (fLength > 1.0f)
                d = WithLength(d, 1.0f);
            else if (fLength < fPixel)
                d = WithLength(fLength < 1e-6f ? c - p : d, fPixel);
            vOffsets[k] = d;
        }
        fStep *= 0.975f;
        for (size_t k = 0; k < nCount; ++k)
        {
            m_Points[k] = m_Points[k] + vOffsets[k];
            ClampToUnitSquare(m_Points[k]);
        }

        bool bChanged = true;
        // Moving an edge also moves the ends of both neighbouring edges, which may then cross
        // opaque pixels themselves. The passes repeat until one changes nothing, at most nine
        // times.
        for (int nPass = 0; bChanged && nPass < 9; ++nPass)
        {
            bChanged = false;
            for (size_t k = 0; k < nCount; ++k)
            {
                SCutoutPoint& a = m_Points[k];
                SCutoutPoint& b = m_Points[k + 1 == nCount ? 0 : k + 1];
                // An edge whose ends coincide has no direction to be pushed in and is skipped.
                if (!(LengthSquared(b - a) > 0.0f))
                    continue;
                for (int nMove = 0; nMove < 9; ++nMove)
                {
                    if (!SegmentHitsOpaque(a, b))
                        break;
                    const SCutoutPoint m = (a + b) * 0.5f;
                    const SCutoutPoint e = b - a;
                    // The edge turned by a quarter clockwise points outwards on a
                    // counter-clockwise outline: the bottom edge from (0,0) to (1,0) gives (0,-1).
                    const SCutoutPoint sOutward{e.y, -e.x, e.z};
                    // The direction mixes the way from the centre to the edge's middle with the
                    // outward normal, and the length is one pixel. Here c is still the mean from
                    // before this round's shrinking.
                    const SCutoutPoint u = WithLength((m - c) * 2.0f + sOutward, fPixel);
                    const SCutoutPoint sOldSum = a + b;
                    a = a + u;
                    b = b + u;
                    ClampToUnitSquare(a);
                    ClampToUnitSquare(b);
                    // Both ends pinned at the border: the edge cannot move.
                    if (LengthSquared(sOldSum - (a + b)) < 1e-6f)
                        break;
                    bChanged = true;
                }
            }
        }
    }

    std::vector<SPolygonPoint> vPolygon;
    // Leaves room for one point more than the outline has.
    vPolygon.reserve(nCount + 1);
    SPolygonPoint sCenter;
    for (const SCutoutPoint& p : m_Points)
    {
        vPolygon.push_back({p.x, p.y});
        sCenter.x += p.x;
        sCenter.y += p.y;
    }
    // Mode 2 puts the centre at the mean of the outline points. Mode 1 takes the pivot, mapped
    // from [-1, 1] to the unit square, so pivot 0 becomes 0.5. Otherwise the middle of the image
    // is passed, and in mode 0 the triangulation is told not to use a centre.
    if (eCenter == 2)
    {
        sCenter.x /= static_cast<float>(nCount);
        sCenter.y /= static_cast<float>(nCount);
    }
    else if (eCenter == 1)
        sCenter = {fPivotX * 0.5f + 0.5f, fPivotY * 0.5f + 0.5f};
    else
        sCenter = {0.5f, 0.5f};
    TriangulatePolygon(vPolygon, m_Indices, eCenter != 0, sCenter);

    // The indices refer to the polygon as the triangulation left it, so the points are rebuilt
    // from it when their number has changed.
    if (vPolygon.size() != nCount)
    {
        m_Points.clear();
        for (const SPolygonPoint& p : vPolygon)
            m_Points.push_back({p.x, p.y, 0.0f});
    }
}

// Draws one side of the grid inwards, pixel by pixel, until no row can move. A row advances only
// if the edges to the rows before and after it stay free of opaque pixels; a row blocked now may
// get free once its neighbours have moved. There must be at least one row, and all rows must be
// equally wide.
void CutoutGeometry::SweepGridSide(std::vector<std::vector<SCutoutPoint>>& vRows, bool bLeft, bool bHasCenter,
                                   float fCenterX) const
{
    const size_t nRows = vRows.size();
    const size_t nWidth = vRows.front().size();
    const size_t nSide = bLeft ? 0 : nWidth - 1;
    const size_t nOpposite = bLeft ? nWidth - 1 : 0;
    const float fStep = bLeft ? PixelSize() : -PixelSize();

    // Every pass moves a side point by at most one pixel inside the unit
    // square, so this many passes always suffice.
    const int64_t nMaxPasses = static_cast<int64_t>(std::max(m_Data.m_nWidth, m_Data.m_nHeight)) + 2;
    for (int64_t nPass = 0; nPass < nMaxPasses; ++nPass)
    {
        bool bMoved = false;
        for (size_t j = 0; j < nRows; ++j)
        {
            std::vector<SCutoutPoint>& vRow = vRows[j];
            SCutoutPoint q = vRow[nSide];
            q.x += fStep;
            if (bHasCenter && (bLeft ? q.x > fCenterX : q.x < fCenterX))
                continue;
            // A side never passes the opposite side of its row, also where
            // no opaque pixel stops it.
            if (bLeft ? q.x > vRow[nOpposite].x : q.x < vRow[nOpposite].x)
                continue;
            if (j > 0 && SegmentHitsOpaque(q, vRows[j - 1][nSide]))
                continue;
            if (j + 1 < nRows && SegmentHitsOpaque(q, vRows[j + 1][nSide]))
                continue;
            // A step too small to change the float does not count as movement, so the sweep can
            // end early.
            if (q.x != vRow[nSide].x)
                bMoved = true;
            vRow[nSide] = q;
        }
        if (!bMoved)
            break;
    }
}

// Joins points with exactly equal coordinates and renumbers the rest in order of x, then y, then
// z. The x values 0.5, 0.2, 0.5 with equal y and z become 0.2, 0.5, and the indices 0, 1, 2 become
// 1, 0, 1. Such a collapsed triangle stays in the list with area zero.
void CutoutGeometry::MergeGridPoints()
{
    std::map<std::tuple<float, float, float>, int32_t> mPoints;
    for (const SCutoutPoint& p : m_Points)
        mPoints.emplace(std::make_tuple(p.x, p.y, p.z), 0);
    int32_t nNumber = 0;
    std::vector<SCutoutPoint> vMerged;
    vMerged.reserve(mPoints.size());
    for (auto& entry : mPoints)
    {
        entry.second = nNumber++;
        vMerged.push_back({std::get<0>(entry.first), std::get<1>(entry.first), std::get<2>(entry.first)});
    }
    for (int32_t& nIndex : m_Indices)
    {
        // The old points are still needed to look up each index, so the swap has to come last.
        // Every index must be valid here.
        const SCutoutPoint& p = m_Points[static_cast<size_t>(nIndex)];
        nIndex = mPoints[std::make_tuple(p.x, p.y, p.z)];
    }
    m_Points.swap(vMerged);
}

void CutoutGeometry::FitGrid(int32_t nColumns, int32_t nRows, uint32_t eCenter, float fPivotX)
{
    assert(m_bHasImage && "m_pData");
    if (!HasPixels())
        return;

    // Opaque bounding box from scan lines across the whole square. The step
    // count is bounded so that a step lost to rounding cannot stall a scan.
    const float fPixel = PixelSize();
    const int64_t nMaxSteps = static_cast<int64_t>(std::max(m_Data.m_nWidth, m_Data.m_nHeight)) + 2;
    // Moves a full-width or full-height line inwards from one border and returns where it first
    // meets an opaque pixel. If it meets none, it ends near the opposite border.
    const auto scan = [&](float fStart, float fStep, bool bHorizontal) {
        float v = fStart;
        for (int64_t i = 0; i < nMaxSteps && (fStep < 0.0f ? v > 0.0f : v < 1.0f); ++i, v += fStep)
        {
            const SCutoutPoint a = bHorizontal ? SCutoutPoint{0.0f, v, 0.0f} : SCutoutPoint{v, 0.0f, 0.0f};
            const SCutoutPoint b = bHorizontal ? SCutoutPoint{1.0f, v, 0.0f} : SCutoutPoint{v, 1.0f, 0.0f};
            if (SegmentHitsOpaque(a, b))
                break;
        }
        return v;
    };
    const float fTop = scan(1.0f, -fPixel, true);
    const float fBottom = scan(0.0f, fPixel, true);
    const float fRight = scan(1.0f, -fPixel, false);
    const float fLeft = scan(0.0f, fPixel, false);

    // At least two columns and two rows are needed, since the spacing below divides by the count
    // less one.
    const int32_t nCols = Clamp(nColumns, 2, 20);
    const int32_t nRowCount = Clamp(nRows, 2, 20);
    const bool bHasCenter = eCenter != 0;
    float fCenterX = 0.5f;
    if (eCenter == 2)
        fCenterX = (fLeft + fRight) / 2.0f;
    else if (eCenter == 1)
        fCenterX = fPivotX * 0.5f + 0.5f;

    std::vector<std::vector<SCutoutPoint>> vRows(static_cast<size_t>(nRowCount));
    size_t nCenterAt = 0;
    for (int32_t r = 0; r < nRowCount; ++r)
    {
        const float y = static_cast<float>(r) * (fTop - fBottom) / static_cast<float>(nRowCount - 1) + fBottom;
        std::vector<SCutoutPoint>& vRow = vRows[static_cast<size_t>(r)];
        bool bCenterPlaced = !bHasCenter;
        for (int32_t c = 0; c < nCols; ++c)
        {
            const float x = static_cast<float>(c) * (fRight - fLeft) / static_cast<float>(nCols - 1) + fLeft;
            // The centre goes in before the first column to its right. Columns at 0.2, 0.4, 0.6,
            // 0.8 with the centre at 0.5 make a row of five with nCenterAt = 2. The columns are
            // the same in every row, so that index and the row width hold for the whole grid.
            if (!bCenterPlaced && x > fCenterX)
            {
                nCenterAt = vRow.size();
                vRow.push_back({fCenterX, y, 0.0f});
                bCenterPlaced = true;
            }
            vRow.push_back({x, y, 0.0f});
        }
        // No column lies to the right of the centre, so it becomes the last point of the row.
        if (!bCenterPlaced)
        {
            nCenterAt = vRow.size();
            vRow.push_back({fCenterX, y, 0.0f});
        }
    }
    const size_t nWidth = vRows.front().size();

    // The left side is finished first, and the right side then stops at the left side's final
    // position.
    SweepGridSide(vRows, true, bHasCenter, fCenterX);
    SweepGridSide(vRows, false, bHasCenter, fCenterX);

    // Inner points stay between the side points; the centre is left alone.
    for (std::vector<SCutoutPoint>& vRow : vRows)
    {
        const size_t nLeftEnd = bHasCenter ? nCenterAt : nWidth;
        for (size_t i = 1; i < nLeftEnd; ++i)
            vRow[i].x = std::max(vRow[i].x, vRow[0].x);
        const size_t nRightEnd = bHasCenter ? nCenterAt + 1 : 0;
        // The decrement in the condition makes the body start at nWidth - 2, next to the right
        // side, and run down to nRightEnd. If the centre is the last point, nothing is visited.
        for (size_t i = nWidth - 1; i-- > nRightEnd;)
            vRow[i].x = std::min(vRow[i].x, vRow[nWidth - 1].x);
    }

    const int32_t nBase = static_cast<int32_t>(m_Points.size());
    for (const std::vector<SCutoutPoint>& vRow : vRows)
        m_Points.insert(m_Points.end(), vRow.begin(), vRow.end());
    const int32_t w = static_cast<int32_t>(nWidth);
    for (int32_t r = 0; r + 1 < nRowCount; ++r)
    {
        for (int32_t c = 0; c + 1 < w; ++c)
        {
            const int32_t f = nBase + r * w + c;
            // Splits the cell along the diagonal from f to the far corner, both halves
            // counter-clockwise. With w = 3 and nBase = 0, row 1, column 0 gives f = 3 and the
            // triangles 3, 4, 7 and 3, 7, 6.
            m_Indices.insert(m_Indices.end(), {f, f + 1, f + 1 + w, f, f + 1 + w, f + w});
        }
    }
    // The sweeps and the clamping can bring points of a row together, so duplicates are joined
    // only now.
    MergeGridPoints();
}

void CutoutGeometry::Generate(const CutoutSettings* pSettings)
{
    assert(pSettings && "pSettings");
    if (!pSettings)
        return;
    const CutoutSettings& s = *pSettings;

    const bool bHasAlpha = HasPixels() && HasOpaquePixel();
    m_Points.clear();
    m_Indices.clear();
    m_Mesh.clear();
    // With no opaque pixel the points, indices and mesh are left empty.
    if (!bHasAlpha)
        return;

    if (s.m_eAlgorithm == 0)
        FitAdaptive(s.m_nPoints, s.m_eCenter, s.m_fPivotX, s.m_fPivotY);
    else if (s.m_eAlgorithm == 1)
        FitGrid(s.m_nWidthSteps, s.m_nHeightSteps, s.m_eCenter, s.m_fPivotX);
    // Measured while the points still lie in the unit square, so the full image has area 1; after
    // the rescaling below it would be 4.
    m_fArea = ComputeArea(m_Points, m_Indices);

    // Maps [0, 1] to [-1, 1], the range the card builder expects: 0.25 becomes -0.5.
    for (SCutoutPoint& p : m_Points)
        p = {p.x * 2.0f - 1.0f, p.y * 2.0f - 1.0f, p.z * 2.0f};

    // The mesh gets a single level of detail, which the card builder fills.
    m_Mesh.resize(1);
    BuildCutoutCard(m_Points, m_Indices, s, m_Data.m_nWidth, m_Data.m_nHeight, m_Mesh.front());
}
