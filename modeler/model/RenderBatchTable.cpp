/*
 * Stores and walks the render batches of the tree model, row by row and column by column. Workers
 * call FindOrCreateCell to reach the batches they fill; FinishRow then hands a finished row to the
 * host. The reset methods empty batches but keep the cells, so the next rebuild finds its keys
 * again.
 */
#include "model/RenderBatchTable.h"

void RenderBatchTable::ResetSelected()
{
    for (Row& row : m_vRows)
        for (Column& column : row)
            for (auto& entry : column)
                entry.second->m_selected.Reset();
}

void RenderBatchTable::ResetAll()
{
    for (Row& row : m_vRows)
    {
        for (Column& column : row)
        {
            for (auto& entry : column)
            {
                entry.second->m_full.Reset();
                entry.second->m_selected.Reset();
            }
        }
    }
}

void RenderBatchTable::SetColumnCount(std::size_t nRow, std::size_t nColumns)
{
    if (nRow < m_vRows.size())
        m_vRows[nRow].resize(nColumns);
}

std::size_t RenderBatchTable::GetColumnCount(std::size_t nRow) const
{
    return nRow < m_vRows.size() ? m_vRows[nRow].size() : 0;
}

// Takes no lock, which holds only while each worker passes its own column. Cells live behind
// unique_ptr, so a returned pointer stays valid when other keys are added.
RenderBatchCell* RenderBatchTable::FindOrCreateCell(std::size_t nRow, std::size_t nColumn, int nCategory,
                                                    std::uint32_t uiMaterial)
{
    if (nRow >= m_vRows.size() || nColumn >= m_vRows[nRow].size())
        return nullptr;
    // The map's operator[] adds a null entry for a new key, which the next test fills.
    std::unique_ptr<RenderBatchCell>& pCell = m_vRows[nRow][nColumn][Key(nCategory, uiMaterial)];
    if (!pCell)
        pCell = std::make_unique<RenderBatchCell>();
    return pCell.get();
}

void RenderBatchTable::FinishRow(HostViewState& host, std::size_t nRow, bool bSelected)
{
    if (nRow >= m_vRows.size())
        return;
    for (Column& column : m_vRows[nRow])
    {
        for (auto& entry : column)
        {
            RenderBatch& batch = bSelected ? entry.second->m_selected : entry.second->m_full;
            batch.UploadIfBuffered(host);
        }
    }
}
