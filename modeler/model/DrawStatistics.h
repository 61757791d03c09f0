#pragma once

#include "model/RenderBatchTable.h"
#include "node/TreeStatistics.h"

#include <cstdint>

// The draw statistics of the tree model's current level of detail, gathered
// from its render batches: per category the primitives and the primitive
// kind of the last batch counted, the triangle and vertex totals, and the
// bounds, once for the full batches and once for the selected ones. The
// mesh forces add their share to the records' totals and bounds.
class DrawStatistics
{
public:
    DrawStatistics() { Reset(); }

    // Counts 0, kinds triangles, totals 0, bounds empty.
    void Reset();
    // Adds every cell of the row whose category the draw flags show.
    void AddRow(const RenderBatchTable::Row& row, std::uint32_t uiDrawFlags);
    // The triangles of the categories 0 to 8 (branches, caps, fronds,
    // leaves) and of the mesh forces: what the model file reports.
    std::uint32_t TotalTriangles() const;

    // m_tree.m_bounds is the box of the geometry, m_selection.m_bounds that
    // of the selection.
    TreeStatistics m_tree;
    TreeStatistics m_selection;
    std::uint32_t m_uiTriangles = 0;
    std::uint32_t m_uiVertices = 0;
    std::uint32_t m_uiSelectedTriangles = 0;
    std::uint32_t m_uiSelectedVertices = 0;
};
