// The tree model's render batches: the table of batches per level of detail,
// the nodes' parallel batch pass that fills one level, and the marks that
// make the per-frame update refill them.

#include "model/TreeRenderBatches.h"

#include "HostServices.h"
#include "model/TreeModel.h"

#include "model/DrawCategory.h"
#include "node/LevelTeam.h"
#include "node/NodeSkin.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <chrono>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
const int kLightmapRenderMode = 12;
const int kBoxSelectionStyle = 4;
// The calling thread fills the columns alone for this long before it wakes
// the team: a small tree's pass costs less than waking it.
constexpr std::chrono::microseconds kLoneColumnTime(2000);

// Inside a loop other threads share, the columns are filled in turn.
bool InsideATeam()
{
#ifdef _OPENMP
    if (omp_in_parallel())
        return true;
#endif
    return LevelTeam::IsSharingLoop();
}

int WorkerCount()
{
#ifdef _OPENMP
    return std::max(omp_get_max_threads(), 1);
#else
    return 1;
#endif
}
} // namespace

TreeRenderBatches::TreeRenderBatches(CTreeModel& model) : m_model(model) {}

void TreeRenderBatches::AddToRenderBatch(int nCategory, int nLod, int nColumn, uint32_t uiMaterial, NodeSkin* pSkin,
                                  int nTriangles, int nVertices)
{
    if (pSkin == nullptr || pSkin->GetVertexCount() == 0 || nLod < 0 || nColumn < 0)
        return;
    RenderBatchCell* pCell = m_renderBatches.FindOrCreateCell(static_cast<size_t>(nLod),
                                                             static_cast<size_t>(nColumn), nCategory, uiMaterial);
    if (pCell == nullptr)
        return;
    RenderBatch& batch = m_bBuildingSelected ? pCell->m_selected : pCell->m_full;
    // The "Box" selection style draws brackets only: bounds and counts suffice.
    if (m_bBuildingSelected && m_model.GetDrawState().GetSelectionStyle() == kBoxSelectionStyle)
        batch.AccountSkin(*pSkin);
    else if (!batch.AddSkin(m_model.GetHostServices(), *pSkin, false,
                            m_model.GetDrawState().GetRenderMode() == kLightmapRenderMode))
        return; // the batch reported why; its totals stay those of its geometry
    if (nCategory == DrawCategory::kTranslucent)
        batch.SetTranslucent(true);
    batch.AddToTotal(0, static_cast<uint32_t>(std::max(nTriangles, 0)));
    batch.AddToTotal(1, static_cast<uint32_t>(std::max(nVertices, 0)));
}

void TreeRenderBatches::RebuildRenderBatches(int nLod, bool bSelected)
{
    m_bBuildingSelected = bSelected;
    if (nLod < 0 || static_cast<size_t>(nLod) >= m_renderBatches.GetRowCount())
        return;
    const size_t nRow = static_cast<size_t>(nLod);
    const int nColumns = WorkerCount();
    m_renderBatches.SetColumnCount(nRow, static_cast<size_t>(nColumns));
    CStartNode* pRoot = m_model.GetRootNode();
    if (pRoot != nullptr)
    {
        // Each node adds only in the column of its own number, so no two
        // workers share a column's cells. The columns go to a team whose
        // idle threads sleep and that never waits for a thread the system
        // has not scheduled yet: an OpenMP team waits for every member at
        // its end and then spins, and on a busy machine a small tree's pass
        // took several times as long on 8 threads as on one.
        auto fillColumn = [&](int k, int) {
            pRoot->GetDrawing().AddInstanceGeometry(&m_model, nLod, k, nColumns, bSelected);
        };
        if (InsideATeam())
        {
            for (int k = 0; k < nColumns; ++k)
                fillColumn(k, 0);
        }
        else
            LevelTeam::OfCallingThread().Run(nColumns, nColumns, 1, fillColumn, kLoneColumnTime);
    }
    m_renderBatches.FinishRow(m_model.GetHostServices(), nRow, bSelected);
    if (nRow < m_vLodBatchDirty.size())
        m_vLodBatchDirty[nRow] = false;
    m_model.GetSceneDrawing().GatherDrawStatistics();
}

void TreeRenderBatches::ClearRenderBatches()
{
    m_renderBatches.Clear();
}

bool TreeRenderBatches::IsLodBatchDirty(int nLod) const
{
    const size_t nIndex = static_cast<size_t>(nLod);
    return nLod >= 0 && nIndex < m_vLodBatchDirty.size() && m_vLodBatchDirty[nIndex];
}

void TreeRenderBatches::RebuildDrawBatches()
{
    // Unbinding the program and the forces' own batches belong to the GL
    // drawing; here the batches are emptied and every level marked.
    m_vLodBatchDirty.assign(m_vLodBatchDirty.size(), true);
    const size_t nRows = static_cast<size_t>(std::max(m_model.GetLodCount(), 0));
    if (m_renderBatches.GetRowCount() != nRows)
    {
        ClearRenderBatches();
        m_renderBatches.SetRowCount(nRows);
    }
    m_renderBatches.ResetAll();
    m_model.GetDrawState().MarkSelectionChanged();
    m_model.GetOverlays().MarkGuidesDirty();
}
