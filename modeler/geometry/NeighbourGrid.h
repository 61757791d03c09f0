#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Narrows a pairwise test over many items to the items that can be near.
// Each item is a cube (centre and half size) entered into every cell of a
// uniform grid that it touches; a query cube answers every item whose cube
// may touch it, in ascending item order and each once. A caller that walks
// the answer applies an order-dependent pair rule exactly as a loop over all
// items would, only without visiting the far ones.
//
// Cubes with a non-finite centre or size, or so large that they would fill
// many cells, are answered to every query, and a
// query with a non-finite cube answers every item, so no pair a plain loop
// would meet is ever missed. All storage is kept between builds and queries.
class NeighbourGrid
{
public:
    // pBoxes: four floats per item (centre x, y, z and half size; a negative
    // size counts as 0). fCell: the cell side wanted, about the size of a
    // typical query; the grid coarsens it to keep at most a few cells per item.
    void Build(const float* pBoxes, std::size_t uiCount, float fCell);

    // The items whose cubes may touch the cube of half size fHalf at the
    // centre, ascending. The vector is overwritten.
    void Query(const float afCentre[3], float fHalf, std::vector<uint32_t>& items);

    std::size_t GetItemCount() const { return m_uiCount; }
    float GetCellSize() const { return m_fCell; }

private:
    // The range of cells [first, last] per axis that the interval touches,
    // widened by a few ulps so rounding never drops a touching cell; false
    // when the range covers more cells than one entered cube may.
    bool CellRange(const float afCentre[3], float fHalf, int aiFirst[3], int aiLast[3]) const;
    std::size_t CellIndex(int x, int y, int z) const;

    std::size_t m_uiCount = 0;
    float m_afMin[3] = {0.0f, 0.0f, 0.0f};
    float m_fCell = 1.0f;
    int m_aiDims[3] = {1, 1, 1};
    // Per cell the start of its items in m_vCellItems; one entry more than cells.
    std::vector<uint32_t> m_vCellStart;
    std::vector<uint32_t> m_vCellItems;
    // Items with a non-finite cube: part of every answer.
    std::vector<uint32_t> m_vEverywhere;
    // Per item the query that last took it, so an item in several cells is
    // answered once.
    std::vector<uint32_t> m_vStamp;
    uint32_t m_uiStamp = 0;
    std::vector<uint32_t> m_vCursor;
};
