/*
 * Build fits a uniform grid to the finite cube centres and sorts item numbers into one flat array,
 * cell after cell; Query collects the cells its cube touches, adds the items kept outside the grid
 * and sorts the result. Both get their cells from CellRange, whose clamping puts whatever lies
 * beyond the grid into its border cells, so an item and a query that touch out there still meet.
 * Query writes the stamps, so two queries must not run on one grid at the same time.
 */
#include "geometry/NeighbourGrid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
bool IsFiniteBox(const float* pBox)
{
    return std::isfinite(pBox[0]) && std::isfinite(pBox[1]) && std::isfinite(pBox[2]) && std::isfinite(pBox[3]);
}

float HalfOf(const float* pBox)
{
    return std::max(pBox[3], 0.0f);
}

// Cells per item at most; more buys nothing but memory.
constexpr double kCellsPerItem = 2.0;
// Cells one entered cube may cover before it is answered everywhere instead.
constexpr double kMaxCellsPerCube = 64.0;
} // namespace

void NeighbourGrid::Build(const float* pBoxes, std::size_t uiCount, float fCell)
{
    m_uiCount = uiCount;
    m_vEverywhere.clear();
    // Query raises the counter before using it, so a stamp of 0 means the item has not been taken
    // yet.
    m_vStamp.assign(uiCount, 0);
    m_uiStamp = 0;

    float afMin[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float afMax[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    std::size_t uiFinite = 0;
    for (std::size_t i = 0; i < uiCount; ++i)
    {
        const float* pBox = pBoxes + 4 * i;
        if (!IsFiniteBox(pBox))
            continue;
        ++uiFinite;
        for (int a = 0; a < 3; ++a)
        {
            afMin[a] = std::min(afMin[a], pBox[a]);
            afMax[a] = std::max(afMax[a], pBox[a]);
        }
    }
    // Without a finite centre the bounds are still inverted; zeros give a grid of one cell.
    if (uiFinite == 0)
    {
        afMin[0] = afMin[1] = afMin[2] = 0.0f;
        afMax[0] = afMax[1] = afMax[2] = 0.0f;
    }

    // The cell side: as asked, but never so small that the grid holds more
    // than a few cells per item, nor zero.
    double dSide = 0.0;
    for (int a = 0; a < 3; ++a)
        dSide = std::max(dSide, static_cast<double>(afMax[a]) - afMin[a]);
    // Without a usable request the side is the largest extent over the cube root of the finite
    // count: 1000 items over 50 units give 5.
    double dCell = std::isfinite(fCell) && fCell > 0.0f ? fCell : 0.0;
    if (dCell <= 0.0)
        dCell = dSide > 0.0 ? dSide / std::cbrt(static_cast<double>(std::max<std::size_t>(uiFinite, 1))) : 1.0;
    // For 100 items the limit is 208 cells. Over a cube of side 100, a side of 10 gives 11 * 11 *
    // 11 = 1331 cells; four enlargements bring it to about 24.4 and 5 * 5 * 5 = 125. The loop ends
    // because each axis falls to one cell once the side exceeds its extent.
    const double dMaxCells = kCellsPerItem * static_cast<double>(uiFinite) + 8.0;
    for (;;)
    {
        double dCells = 1.0;
        for (int a = 0; a < 3; ++a)
            dCells *= std::floor((static_cast<double>(afMax[a]) - afMin[a]) / dCell) + 1.0;
        if (dCells <= dMaxCells)
            break;
        dCell *= 1.25;
    }
    m_fCell = static_cast<float>(dCell);
    for (int a = 0; a < 3; ++a)
    {
        m_afMin[a] = afMin[a];
        m_aiDims[a] = static_cast<int>(std::floor((static_cast<double>(afMax[a]) - afMin[a]) / dCell)) + 1;
    }

    // Counting pass, then the items cell by cell in ascending item order. A
    // cube that spans a large part of the grid meets nearly everything
    // anyway: it joins the items answered to every query.
    const std::size_t uiCells =
        static_cast<std::size_t>(m_aiDims[0]) * static_cast<std::size_t>(m_aiDims[1]) * static_cast<std::size_t>(m_aiDims[2]);
    // Counts go one slot further on, so the running sum turns them into starts: cells with 2, 0
    // and 3 items give 0, 2, 0, 3 and then 0, 2, 2, 5.
    m_vCellStart.assign(uiCells + 1, 0);
    for (std::size_t i = 0; i < uiCount; ++i)
    {
        const float* pBox = pBoxes + 4 * i;
        int aiFirst[3], aiLast[3];
        // CellRange reads the minimum, cell side and dimensions, which must therefore be set
        // before this pass.
        if (!IsFiniteBox(pBox) || !CellRange(pBox, HalfOf(pBox), aiFirst, aiLast))
        {
            m_vEverywhere.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (int z = aiFirst[2]; z <= aiLast[2]; ++z)
            for (int y = aiFirst[1]; y <= aiLast[1]; ++y)
                for (int x = aiFirst[0]; x <= aiLast[0]; ++x)
                    ++m_vCellStart[CellIndex(x, y, z) + 1];
    }
    for (std::size_t c = 0; c < uiCells; ++c)
        m_vCellStart[c + 1] += m_vCellStart[c];
    m_vCellItems.resize(m_vCellStart[uiCells]);
    // The cursors advance while filling; the starts must stay intact for Query.
    m_vCursor.assign(m_vCellStart.begin(), m_vCellStart.end() - 1);
    std::size_t uiEverywhere = 0;
    for (std::size_t i = 0; i < uiCount; ++i)
    {
        // The list was filled in ascending order, so one moving index is enough to recognise its
        // items.
        if (uiEverywhere < m_vEverywhere.size() && m_vEverywhere[uiEverywhere] == i)
        {
            ++uiEverywhere;
            continue;
        }
        const float* pBox = pBoxes + 4 * i;
        int aiFirst[3], aiLast[3];
        // The result can be ignored: the first pass accepted this item, and the same input yields
        // the same cells that were counted.
        CellRange(pBox, HalfOf(pBox), aiFirst, aiLast);
        for (int z = aiFirst[2]; z <= aiLast[2]; ++z)
            for (int y = aiFirst[1]; y <= aiLast[1]; ++y)
                for (int x = aiFirst[0]; x <= aiLast[0]; ++x)
                    m_vCellItems[m_vCursor[CellIndex(x, y, z)]++] = static_cast<uint32_t>(i);
    }
}

void NeighbourGrid::Query(const float afCentre[3], float fHalf, std::vector<uint32_t>& items)
{
    items.clear();
    const float afBox[4] = {afCentre[0], afCentre[1], afCentre[2], fHalf};
    if (!IsFiniteBox(afBox))
    {
        for (std::size_t i = 0; i < m_uiCount; ++i)
            items.push_back(static_cast<uint32_t>(i));
        return;
    }
    // After a wrap, an old stamp could equal the new counter and hide an item from the answer.
    if (++m_uiStamp == 0)
    {
        // The stamps wrapped: start them over.
        std::fill(m_vStamp.begin(), m_vStamp.end(), 0);
        m_uiStamp = 1;
    }
    int aiFirst[3], aiLast[3];
    // The cell limit applies only to entered cubes; a query walks its whole range, which is filled
    // in even when the result is false.
    CellRange(afBox, HalfOf(afBox), aiFirst, aiLast);
    for (int z = aiFirst[2]; z <= aiLast[2]; ++z)
        for (int y = aiFirst[1]; y <= aiLast[1]; ++y)
            for (int x = aiFirst[0]; x <= aiLast[0]; ++x)
            {
                const std::size_t c = CellIndex(x, y, z);
                for (uint32_t k = m_vCellStart[c]; k < m_vCellStart[c + 1]; ++k)
                {
                    const uint32_t i = m_vCellItems[k];
                    if (m_vStamp[i] == m_uiStamp)
                        continue;
                    m_vStamp[i] = m_uiStamp;
                    items.push_back(i);
                }
            }
    // These items were never entered into cells, so appending them creates no duplicates.
    items.insert(items.end(), m_vEverywhere.begin(), m_vEverywhere.end());
    std::sort(items.begin(), items.end());
}

bool NeighbourGrid::CellRange(const float afCentre[3], float fHalf, int aiFirst[3], int aiLast[3]) const
{
    double dCells = 1.0;
    for (int a = 0; a < 3; ++a)
    {
        // The pair tests of the callers round in float: widen by a few ulps of
        // the largest magnitude involved.
        const double dSlack =
            8.0 * FLT_EPSILON * (std::fabs(static_cast<double>(afCentre[a])) + fHalf + std::fabs(m_afMin[a]) + m_fCell);
        const double dLow = (static_cast<double>(afCentre[a]) - fHalf - dSlack - m_afMin[a]) / m_fCell;
        const double dHigh = (static_cast<double>(afCentre[a]) + fHalf + dSlack - m_afMin[a]) / m_fCell;
        const double dLast = static_cast<double>(m_aiDims[a] - 1);
        // Clamped as doubles, because converting a value outside the range of int is undefined.
        // With minimum 0, side 10, centre 25 and half size 7, the interval 18 to 32 covers cells 1
        // to 3, or 1 to 2 if the axis has three cells.
        aiFirst[a] = static_cast<int>(std::clamp(std::floor(dLow), 0.0, dLast));
        aiLast[a] = static_cast<int>(std::clamp(std::floor(dHigh), 0.0, dLast));
        dCells *= static_cast<double>(aiLast[a] - aiFirst[a] + 1);
    }
    // A block of 4 * 4 * 4 = 64 cells is still accepted, 5 * 4 * 4 = 80 is not.
    return dCells <= kMaxCellsPerCube;
}

// x runs fastest, then y, then z, matching the nesting of the loops: with dimensions 4, 3, 2 the
// cell (1, 2, 1) is (1 * 3 + 2) * 4 + 1 = 21.
std::size_t NeighbourGrid::CellIndex(int x, int y, int z) const
{
    return (static_cast<std::size_t>(z) * static_cast<std::size_t>(m_aiDims[1]) + static_cast<std::size_t>(y)) *
               static_cast<std::size_t>(m_aiDims[0]) +
           static_cast<std::size_t>(x);
}
