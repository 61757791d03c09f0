#pragma once

#include "ZelVector3.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Welds positions that lie within a tolerance of each other in every
// component. A position joins the first-added vertex it matches; the
// lookup hashes positions into a grid of tolerance-sized cells and looks at
// the 27 cells around it, so each lookup costs a few comparisons however
// many vertices there are. (An ordered map with a tolerant comparator would
// not be a strict weak ordering: chains of near positions break it.)
class CageWeld
{
public:
    static constexpr float kTolerance = 0.00001f;

    // Room for about this many vertices without rehashing.
    void Reserve(size_t nVertices);
    // The index of the first vertex within the tolerance of the position;
    // a new vertex (index = the count so far) when there is none.
    uint32_t FindOrAdd(const ZelVector3& vPosition, bool& bAdded);
    const std::vector<ZelVector3>& GetPositions() const { return m_vPositions; }
    std::vector<ZelVector3>& GetPositions() { return m_vPositions; }

private:
    struct Cell
    {
        int64_t x, y, z;
        bool operator==(const Cell& other) const { return x == other.x && y == other.y && z == other.z; }
    };
    struct CellHash
    {
        size_t operator()(const Cell& cell) const;
    };

    static Cell CellOf(const ZelVector3& vPosition);

    std::vector<ZelVector3> m_vPositions;
    // The last vertex added to each cell; m_vNext chains the earlier ones.
    std::unordered_map<Cell, uint32_t, CellHash> m_mapCells;
    std::vector<uint32_t> m_vNext;
};
