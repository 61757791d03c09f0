/*
 * Gives nearby positions a common vertex index by way of a hashed grid. FindOrAdd searches the
 * position's cell and its neighbours, and only when nothing matches does it append a vertex and
 * put it at the head of its cell's chain. A vertex keeps the position it was first added with, so
 * later matches don't shift it. m_vPositions and m_vNext grow together and share their indices.
 */
#include "meshing/cage/CageWeld.h"

#include <cmath>
#include <limits>

namespace
{
const uint32_t kNone = std::numeric_limits<uint32_t>::max();

bool IsWithin(const ZelVector3& a, const ZelVector3& b)
{
    return std::fabs(a.x - b.x) <= CageWeld::kTolerance && std::fabs(a.y - b.y) <= CageWeld::kTolerance &&
           std::fabs(a.z - b.z) <= CageWeld::kTolerance;
}

int64_t CellCoordinate(float f)
{
    // Non-finite and huge values share the outermost cells; they still
    // compare exactly against the vertices there.
    const double d = std::floor(static_cast<double>(f) / static_cast<double>(CageWeld::kTolerance));
    // The limit lies well inside the int64_t range, so the cast is defined and the search can
    // still add or subtract 1 without overflow.
    const double dLimit = 4.0e18;
    // Written as a negated comparison so that a NaN lands here too; it goes to cell 0.
    if (!(d > -dLimit))
        return d != d ? 0 : static_cast<int64_t>(-dLimit);
    if (d > dLimit)
        return static_cast<int64_t>(dLimit);
    return static_cast<int64_t>(d);
}
} // namespace

size_t CageWeld::CellHash::operator()(const Cell& cell) const
{
    uint64_t h = static_cast<uint64_t>(cell.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(cell.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(cell.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h ^ (h >> 29));
}

CageWeld::Cell CageWeld::CellOf(const ZelVector3& vPosition)
{
    return Cell{CellCoordinate(vPosition.x), CellCoordinate(vPosition.y), CellCoordinate(vPosition.z)};
}

void CageWeld::Reserve(size_t nVertices)
{
    m_vPositions.reserve(nVertices);
    m_vNext.reserve(nVertices);
    m_mapCells.reserve(nVertices);
}

uint32_t CageWeld::FindOrAdd(const ZelVector3& vPosition, bool& bAdded)
{
    const Cell centre = CellOf(vPosition);
    uint32_t uiFound = kNone;
    // Near positions can fall on either side of a cell border: 0.000009 and 0.000011 lie in cells
    // 0 and 1 though only 0.000002 apart.
    for (int64_t dx = -1; dx <= 1; ++dx)
    {
        for (int64_t dy = -1; dy <= 1; ++dy)
        {
            for (int64_t dz = -1; dz <= 1; ++dz)
            {
                const auto it = m_mapCells.find(Cell{centre.x + dx, centre.y + dy, centre.z + dz});
                if (it == m_mapCells.end())
                    continue;
                // The chain runs from the newest vertex back: the smallest
                // matching index is the first one added.
                for (uint32_t i = it->second; i != kNone; i = m_vNext[i])
                {
                    // The minimum is kept across all the cells, so the order in which they are
                    // visited doesn't affect the result.
                    if (i < uiFound && IsWithin(m_vPositions[i], vPosition))
                        uiFound = i;
                }
            }
        }
    }
    if (uiFound != kNone)
    {
        bAdded = false;
        return uiFound;
    }
    const uint32_t uiIndex = static_cast<uint32_t>(m_vPositions.size());
    m_vPositions.push_back(vPosition);
    auto [it, bInserted] = m_mapCells.try_emplace(centre, uiIndex);
    // For a cell already in use, it->second is still the previous head here; it must be read
    // before the next line replaces it.
    m_vNext.push_back(bInserted ? kNone : it->second);
    it->second = uiIndex;
    bAdded = true;
    return uiIndex;
}
