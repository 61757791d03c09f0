#pragma once

#include "model/RenderBatchCell.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class HostViewState;

// The tree model's render batches: one row per level of detail, one column
// per worker thread of the last rebuild of the row, and in each column one
// cell per (geometry category, material id), in key order.
//
// Threads: during a rebuild each worker creates and fills cells only in its
// own column; rows and columns are resized between rebuilds only.
class RenderBatchTable
{
public:
    using Key = std::pair<int, std::uint32_t>;
    using Column = std::map<Key, std::unique_ptr<RenderBatchCell>>;
    using Row = std::vector<Column>;

    std::size_t GetRowCount() const { return m_vRows.size(); }
    // Frees every cell and row.
    void Clear() { m_vRows.clear(); }
    // New rows are empty; surplus rows are freed with their cells.
    void SetRowCount(std::size_t nRows) { m_vRows.resize(nRows); }
    // Empties every batch of every cell (cells and storage stay).
    void ResetAll();
    // Empties the selected batch of every cell.
    void ResetSelected();

    // New columns are empty; surplus columns are freed with their cells.
    // Nothing for a row outside the table.
    void SetColumnCount(std::size_t nRow, std::size_t nColumns);
    std::size_t GetColumnCount(std::size_t nRow) const;
    // The cell of the key, made with empty batches when missing; null for a
    // row or column outside the table.
    RenderBatchCell* FindOrCreateCell(std::size_t nRow, std::size_t nColumn, int nCategory, std::uint32_t uiMaterial);
    // Null for a row outside the table.
    const Row* GetRow(std::size_t nRow) const { return nRow < m_vRows.size() ? &m_vRows[nRow] : nullptr; }
    Row* GetRow(std::size_t nRow) { return nRow < m_vRows.size() ? &m_vRows[nRow] : nullptr; }
    // The selected (or full) batch of every cell of the row goes to its
    // buffer objects when the host uses them.
    void FinishRow(HostViewState& host, std::size_t nRow, bool bSelected);

private:
    std::vector<Row> m_vRows;
};
