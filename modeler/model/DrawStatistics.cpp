/*
 * Adds up what the visible render batches contain, once for the full batches and once for the
 * selected parts. AddRow filters a row's cells by draw flag and hands both batches of a cell to
 * AddBatch, which adds to the record and running totals given. The sums grow until Reset, so a new
 * count must begin with it.
 */
#include "model/DrawStatistics.h"

#include "model/DrawCategory.h"

namespace
{
const int kLastCountedCategory = 8;

void AddBatch(const RenderBatch& batch, int nCategory, TreeStatistics& statistics, std::uint32_t& uiTriangles,
              std::uint32_t& uiVertices)
{
    // The category is not checked here: AddRow lets through only those with a show bit, and
    // numbers outside the table have none.
    TreeStatistics::Count& count = statistics.m_aCategories[nCategory];
    count.m_uiTriangles += batch.GetPrimitiveCount();
    count.m_nPrimitiveType = batch.GetPrimitive();
    // Bounds that are not valid are left out of the union.
    if (batch.GetBounds().IsValid())
        statistics.m_bounds.Union(batch.GetBounds());
    uiTriangles += batch.GetTotal(0);
    uiVertices += batch.GetTotal(1);
}
} // namespace

void DrawStatistics::Reset()
{
    InitTreeStatistics(m_tree);
    InitTreeStatistics(m_selection);
    m_uiTriangles = 0;
    m_uiVertices = 0;
    m_uiSelectedTriangles = 0;
    m_uiSelectedVertices = 0;
}

void DrawStatistics::AddRow(const RenderBatchTable::Row& row, std::uint32_t uiDrawFlags)
{
    for (const RenderBatchTable::Column& column : row)
    {
        for (const auto& entry : column)
        {
            const int nCategory = entry.first.first;
            if (!DrawCategory::IsShown(nCategory, uiDrawFlags))
                continue;
            AddBatch(entry.second->m_full, nCategory, m_tree, m_uiTriangles, m_uiVertices);
            AddBatch(entry.second->m_selected, nCategory, m_selection, m_uiSelectedTriangles, m_uiSelectedVertices);
        }
    }
}

std::uint32_t DrawStatistics::TotalTriangles() const
{
    // AddBatch never writes m_total, so adding it to the categories counts no batch twice.
    std::uint32_t uiTotal = m_tree.m_total.m_uiTriangles;
    for (int i = 0; i <= kLastCountedCategory; ++i)
        uiTotal += m_tree.m_aCategories[i].m_uiTriangles;
    return uiTotal;
}
