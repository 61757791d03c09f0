#include "assets/MeshUnwrapCheck.h"

#include "ZelSegments.h"
#include "ZelSysApp.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <vector>

namespace
{
// A triangle of the working array: its corners pulled towards the centroid,
// and its texture-space box.
struct UvTriangle
{
    float m_aafCorner[3][2];
    float m_afMin[2];
    float m_afMax[2];
    bool m_bFinite;
    // Corners on one line: every point of that line (of the plane, when the
    // corners coincide) counts as inside, beyond the triangle's box.
    bool m_bFlat;
};

UvTriangle MakeUvTriangle(const SMeshVertex& v0, const SMeshVertex& v1, const SMeshVertex& v2)
{
    const float* apT[3] = {v0.TexCoords, v1.TexCoords, v2.TexCoords};
    UvTriangle tri;
    for (int a = 0; a < 2; ++a)
    {
        const float m = (apT[0][a] + apT[1][a] + apT[2][a]) * 0.33333334f;
        for (int k = 0; k < 3; ++k)
            tri.m_aafCorner[k][a] = apT[k][a] + (m - apT[k][a]) * 0.01f;
        tri.m_afMin[a] = std::min(tri.m_aafCorner[0][a], std::min(tri.m_aafCorner[1][a], tri.m_aafCorner[2][a]));
        tri.m_afMax[a] = std::max(tri.m_aafCorner[0][a], std::max(tri.m_aafCorner[1][a], tri.m_aafCorner[2][a]));
    }
    tri.m_bFinite = true;
    for (int k = 0; k < 3; ++k)
        tri.m_bFinite = tri.m_bFinite && std::isfinite(tri.m_aafCorner[k][0]) && std::isfinite(tri.m_aafCorner[k][1]);
    tri.m_bFlat = Collinear(ZelVector2::Load(tri.m_aafCorner[0]), ZelVector2::Load(tri.m_aafCorner[1]),
                            ZelVector2::Load(tri.m_aafCorner[2]));
    return tri;
}

// Whether a's first corner lies inside b. A triangle whose three corners
// coincide covers nothing, although the point test answers true for it: a
// mesh holding one would otherwise be reported as overlapping everywhere.
bool CornerInside(const UvTriangle& a, const UvTriangle& b)
{
    const bool bPoint = std::memcmp(b.m_aafCorner[0], b.m_aafCorner[1], sizeof(b.m_aafCorner[0])) == 0 &&
                        std::memcmp(b.m_aafCorner[0], b.m_aafCorner[2], sizeof(b.m_aafCorner[0])) == 0;
    return !bPoint && PointInTriangle(ZelVector2::Load(a.m_aafCorner[0]), ZelVector2::Load(b.m_aafCorner[0]),
                           ZelVector2::Load(b.m_aafCorner[1]), ZelVector2::Load(b.m_aafCorner[2]));
}

// Both orders of the pair: every edge of A against every edge of B, and each
// one's first corner inside the other.
bool Overlap(const UvTriangle& a, const UvTriangle& b)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const float* p = a.m_aafCorner[i];
            const float* q = a.m_aafCorner[(i + 1) % 3];
            const float* r = b.m_aafCorner[j];
            const float* s = b.m_aafCorner[(j + 1) % 3];
            if (SegmentsIntersect(p[0], p[1], q[0], q[1], r[0], r[1], s[0], s[1]))
                return true;
        }
    return CornerInside(a, b) || CornerInside(b, a);
}

bool BoxesMeet(const UvTriangle& a, const UvTriangle& b, float fMargin)
{
    return a.m_afMin[0] <= b.m_afMax[0] + fMargin && b.m_afMin[0] <= a.m_afMax[0] + fMargin &&
           a.m_afMin[1] <= b.m_afMax[1] + fMargin && b.m_afMin[1] <= a.m_afMax[1] + fMargin;
}

// Finds whether any two triangles overlap without comparing every pair: a
// pair can only overlap where their boxes meet, so the triangles are binned
// into a grid of about one cell per triangle and compared within cells, each
// pair once (in the cell of the low corner of the boxes' common part).
// Triangles covering many cells, flat ones and ones with coordinates that are
// not finite are compared with every other triangle instead.
class UvOverlapSearch
{
public:
    explicit UvOverlapSearch(const std::vector<UvTriangle>& vTriangles) : m_vTriangles(vTriangles) {}

    bool FindOverlap()
    {
        const size_t nTriangles = m_vTriangles.size();
        if (nTriangles < 2)
            return false;
        MakeGrid();
        std::vector<uint32_t> vAlone; // compared with every other triangle
        std::vector<uint32_t> vCounts(m_nColumns * m_nRows + 1, 0);
        for (size_t t = 0; t < nTriangles; ++t)
        {
            int aCells[4];
            if (!CellRange(m_vTriangles[t], aCells))
            {
                vAlone.push_back(static_cast<uint32_t>(t));
                continue;
            }
            for (int y = aCells[1]; y <= aCells[3]; ++y)
                for (int x = aCells[0]; x <= aCells[2]; ++x)
                    ++vCounts[static_cast<size_t>(y) * m_nColumns + static_cast<size_t>(x) + 1];
        }
        for (size_t c = 1; c < vCounts.size(); ++c)
            vCounts[c] += vCounts[c - 1];
        std::vector<uint32_t> vCells(vCounts.back());
        std::vector<uint32_t> vFill(vCounts.begin(), vCounts.end() - 1);
        std::vector<char> vIsAlone(nTriangles, 0);
        for (uint32_t t : vAlone)
            vIsAlone[t] = 1;
        for (size_t t = 0; t < nTriangles; ++t)
        {
            int aCells[4];
            if (vIsAlone[t] || !CellRange(m_vTriangles[t], aCells))
                continue;
            for (int y = aCells[1]; y <= aCells[3]; ++y)
                for (int x = aCells[0]; x <= aCells[2]; ++x)
                    vCells[vFill[static_cast<size_t>(y) * m_nColumns + static_cast<size_t>(x)]++] =
                        static_cast<uint32_t>(t);
        }

        for (uint32_t a : vAlone)
            for (size_t b = 0; b < nTriangles; ++b)
                if (b != a && (!vIsAlone[b] || b > a) && PairOverlaps(a, b))
                    return true;
        for (size_t y = 0; y < m_nRows; ++y)
            for (size_t x = 0; x < m_nColumns; ++x)
            {
                const size_t c = y * m_nColumns + x;
                for (uint32_t i = vCounts[c]; i < vCounts[c + 1]; ++i)
                    for (uint32_t j = i + 1; j < vCounts[c + 1]; ++j)
                    {
                        const UvTriangle& a = m_vTriangles[vCells[i]];
                        const UvTriangle& b = m_vTriangles[vCells[j]];
                        if (!BoxesMeet(a, b, m_fMargin))
                            continue;
                        const float afLow[2] = {std::max(a.m_afMin[0], b.m_afMin[0]) - m_fMargin,
                                                std::max(a.m_afMin[1], b.m_afMin[1]) - m_fMargin};
                        if (Column(afLow[0]) == x && Row(afLow[1]) == y && Overlap(a, b))
                            return true;
                    }
            }
        return false;
    }

private:
    static const int kMaxCellsPerTriangle = 64;

    bool PairOverlaps(size_t a, size_t b) const
    {
        const UvTriangle& ta = m_vTriangles[a];
        const UvTriangle& tb = m_vTriangles[b];
        if (ta.m_bFinite && tb.m_bFinite && !ta.m_bFlat && !tb.m_bFlat && !BoxesMeet(ta, tb, m_fMargin))
            return false;
        return Overlap(ta, tb);
    }

    void MakeGrid()
    {
        double adMin[2] = {DBL_MAX, DBL_MAX};
        double adMax[2] = {-DBL_MAX, -DBL_MAX};
        for (const UvTriangle& t : m_vTriangles)
        {
            if (!t.m_bFinite)
                continue;
            for (int a = 0; a < 2; ++a)
            {
                adMin[a] = std::min(adMin[a], static_cast<double>(t.m_afMin[a]));
                adMax[a] = std::max(adMax[a], static_cast<double>(t.m_afMax[a]));
            }
        }
        const size_t nSide =
            std::max<size_t>(1, static_cast<size_t>(std::sqrt(static_cast<double>(m_vTriangles.size()))));
        double dLargest = 0.0;
        for (int a = 0; a < 2; ++a)
        {
            if (adMin[a] > adMax[a])
                adMin[a] = adMax[a] = 0.0;
            dLargest = std::max(dLargest, std::max(std::fabs(adMin[a]), std::fabs(adMax[a])));
            m_adOrigin[a] = adMin[a];
            const double dSize = adMax[a] - adMin[a];
            m_adCellsPerUnit[a] = dSize > 0.0 ? static_cast<double>(nSide) / dSize : 0.0;
        }
        // Room for rounding in the edge tests near a box's border.
        m_fMargin = static_cast<float>(1e-5 * std::max(1.0, dLargest));
        m_nColumns = m_adCellsPerUnit[0] > 0.0 ? nSide : 1;
        m_nRows = m_adCellsPerUnit[1] > 0.0 ? nSide : 1;
    }

    size_t CellOf(double d, int nAxis, size_t nCount) const
    {
        const double dCell = std::floor((d - m_adOrigin[nAxis]) * m_adCellsPerUnit[nAxis]);
        if (!(dCell > 0.0))
            return 0;
        return std::min(nCount - 1, static_cast<size_t>(std::min(dCell, 1e9)));
    }
    size_t Column(float f) const { return CellOf(f, 0, m_nColumns); }
    size_t Row(float f) const { return CellOf(f, 1, m_nRows); }

    // The cells of the triangle's widened box (x0, y0, x1, y1); false when it
    // is to be compared with every triangle instead.
    bool CellRange(const UvTriangle& t, int* pCells) const
    {
        if (!t.m_bFinite || t.m_bFlat)
            return false;
        pCells[0] = static_cast<int>(Column(t.m_afMin[0] - m_fMargin));
        pCells[1] = static_cast<int>(Row(t.m_afMin[1] - m_fMargin));
        pCells[2] = static_cast<int>(Column(t.m_afMax[0] + m_fMargin));
        pCells[3] = static_cast<int>(Row(t.m_afMax[1] + m_fMargin));
        return static_cast<long long>(pCells[2] - pCells[0] + 1) * (pCells[3] - pCells[1] + 1) <= kMaxCellsPerTriangle;
    }

    const std::vector<UvTriangle>& m_vTriangles;
    double m_adOrigin[2] = {0.0, 0.0};
    double m_adCellsPerUnit[2] = {0.0, 0.0};
    float m_fMargin = 0.0f;
    size_t m_nColumns = 1;
    size_t m_nRows = 1;
};
} // namespace

void CheckUnwrappedUVs(SMeshAsset& mesh, int nLevel)
{
    if (nLevel < 0 || nLevel >= SMeshAsset::kLodCount)
        return;
    SMeshLod& lod = mesh.Lods[nLevel];
    const std::vector<uint32_t>& vIndices = lod.Indices;
    const size_t nTriangles = vIndices.size() / 3;
    bool bInRange = true;
    for (size_t i = 0; i < 3 * nTriangles; ++i)
        bInRange = bInRange && vIndices[i] < lod.Vertices.size();

    bool bOverlap = false;
    if (bInRange)
    {
        std::vector<UvTriangle> vTriangles;
        vTriangles.reserve(nTriangles);
        for (size_t t = 0; t < nTriangles; ++t)
            vTriangles.push_back(MakeUvTriangle(lod.Vertices[vIndices[3 * t]], lod.Vertices[vIndices[3 * t + 1]],
                                                lod.Vertices[vIndices[3 * t + 2]]));
        bOverlap = UvOverlapSearch(vTriangles).FindOverlap();
    }

    for (SMeshVertex& v : lod.Vertices)
    {
        v.LightmapTexCoords[0] = v.TexCoords[0];
        v.LightmapTexCoords[1] = v.TexCoords[1];
    }
    if (bOverlap)
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<warning> Mesh '%s' does not have unwrapped uv coordinates and will not work with glowcast in "
                  "Orvane\n",
                  mesh.Name.c_str());
        mesh.HasUnwrappedUVs = false;
    }
}
