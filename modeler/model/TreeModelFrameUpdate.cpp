// The tree model's per-frame update: the library's deferred work, a pending
// compute, the edited nodes' control points, the level of detail and the
// batches the frame draws.

#include "model/TreeModel.h"

#include "ZelDisplaySystem.h"
#include "HostServices.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"

#include <unordered_set>

// --- per-frame update ---------------------------------------------------------------------------

void CTreeModel::UpdateForDraw(ZelDisplaySystem* pDisplay)
{
    // Textures first: new layer images refresh the material lists, which
    // marks the batches rebuilt below.
    m_assets.ApplyTextureFiltering();
    HostServices& host = GetHostServices();
    const bool bNavigating = host.IsNavigationInput(0) || host.IsNavigationInput(1);
    // The recomputed mark survives only while the user navigates. During navigation it therefore
    // keeps requesting another view update each frame; otherwise it is cleared here before the
    // test below.
    if (!bNavigating)
        m_compute.ClearRecomputed();
    if (m_compute.WasRecomputed())
        host.RequestViewUpdate();
    if (m_forceRegistry.IsObjectRefreshRequested())
        m_forceRegistry.SyncForceGroups();
    if (m_compute.HasPendingForces())
        m_compute.ProcessPendingForces();
    if (m_compute.IsWindRescalePending())
        m_compute.ScaleWindToTree();

    // A degraded result counts as a reason to compute even without a request, so it gets replaced
    // once the drag is over.
    if (m_compute.IsComputeRequested() || m_compute.IsDegradedResultShown())
    {
        // After the drag, cage generators are invalidated first so that the compute below does not
        // keep their degraded nodes.
        if (m_compute.IsDegradedResultShown() && !host.IsInteractiveDrag())
        {
            for (CGenerator* pGenerator : m_vGenerators)
            {
                if (pGenerator->GetTemplate() != nullptr && pGenerator->GetTemplate()->GetKindTraits().m_bCage)
                    pGenerator->GetNodeList().InvalidateNodes();
            }
        }
        // When the compute does not succeed the frame's update ends here, leaving edited nodes and
        // dirty batches for a later frame.
        if (!m_compute.Compute())
            return;
    }

    FrameView view;
    const bool bHasView = DescribeFrameView(pDisplay, view);
    // Without a view description the edited nodes are always processed; a view can ask to keep
    // them.
    if (!(bHasView && view.m_bKeepEditedNodes) && !m_editTools.GetEditedNodes().empty())
    {
        // The compute may have deleted edited nodes with their parents: only
        // nodes still held by a generator are touched.
        std::unordered_set<const CNode*> live;
        for (const CGenerator* pGenerator : m_vGenerators)
            live.insert(pGenerator->GetNodes().begin(), pGenerator->GetNodes().end());
        for (CNode* pNode : m_editTools.GetEditedNodes())
        {
            // The lookup must come first: it compares only the pointer, while IsSelected would
            // read a node that may already be deleted.
            if (live.count(pNode) != 0 && !pNode->IsSelected())
                m_editTools.RemoveControlPoints(pNode, false);
        }
        m_editTools.ClearEditedNodes();
    }
    if (m_editTools.IsControlPointGrowRequested())
        m_editTools.GrowControlPointSelection();
    if (m_editTools.IsControlPointShrinkRequested())
        m_editTools.ShrinkControlPointSelection();

    m_levelOfDetail.ValidateLod(pDisplay);
    m_compute.PrepareDegradation();

    const bool bInteractive = m_compute.GetComputeState().m_bDegradationEnabled;
    // Degradation is switched off for the rebuilds below while a cage is selected. The saved value
    // is put back on the last line, so a return added in between would have to restore it too.
    if (bInteractive && m_editTools.SelectionHasCage())
        m_compute.GetComputeState().m_bDegradationEnabled = false;
    // The plain dirty flag triggers a rebuild only with selection style 0; the flag for all
    // batches does so with any style.
    if (m_drawState.AreAllBatchesDirty() || (m_drawState.AreBatchesDirty() && m_drawState.GetSelectionStyle() == 0))
    {
        m_batches.RebuildDrawBatches();
        m_drawState.ClearBatchesDirty();
    }
    if (!m_levelOfDetail.IsLodByIndex())
    {
        const bool bShadersAvailable = !(m_batches.IsShaderLoadFailed() || m_batches.AreShadersOff());
        m_drawState.DeriveDrawFlags(bShadersAvailable);
    }
    const int nLod = m_levelOfDetail.GetCurrentLod();
    // Only the current level is rebuilt; other dirty levels wait until they become current.
    if (m_batches.IsLodBatchDirty(nLod))
        m_batches.RebuildRenderBatches(nLod, false);
    m_compute.GetComputeState().m_bDegradationEnabled = bInteractive;
}
