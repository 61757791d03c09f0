// CTreeModel: leaf culling. Of two leaves that lie too close, one is hidden,
// chosen at random with the leaves' cull scalars as weights; the random
// stream starts at the same seed every run, so the same tree with the same
// settings loses the same leaves. Leaves with node edits are never culled.
// Restoring shows every leaf again.

#include "model/TreeCompute.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "geometry/CCullOctree.h"
#include "geometry/CullItem.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "model/GeneratorNodeGathering.h"
#include "model/LeafCullPasses.h"
#include "model/LeafCullViewPlane.h"
#include "model/PassProgress.h"
#include "node/CNode.h"
#include "node/RandomStream.h"
#include "nodes/start/StartNode.h"

#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t kCullSeed = 444;

// Culling waits while a file or an undo record is being applied: the leaves
// are not final yet.
bool IsViewStateBusy(HostActivity& host)
{
    return host.IsLoadingModelFile() || host.IsApplyingUndo();
}

// The box of the model and of every record's sphere: a leaf moved outside
// the computed bounds (by spreading) still takes part.
ZelBox OctreeBox(const ZelBox& modelBounds, const std::vector<CullItem>& records)
{
    ZelBox box = modelBounds;
    if (!box.IsValid())
        box.SetEmpty();
    for (const CullItem& r : records)
    {
        if (!std::isfinite(r.m_fX) || !std::isfinite(r.m_fY) || !std::isfinite(r.m_fZ) || !std::isfinite(r.m_fRadius))
            continue;
        const float fReach = std::fabs(r.m_fRadius);
        box.GrowToContain(ZelVector3(r.m_fX - fReach, r.m_fY - fReach, r.m_fZ - fReach));
        box.GrowToContain(ZelVector3(r.m_fX + fReach, r.m_fY + fReach, r.m_fZ + fReach));
    }
    if (!box.IsValid())
        box = ZelBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return box;
}
} // namespace

void TreeCompute::CullLeaves()
{
    HostServices& host = m_model.GetHostServices();
    if (IsViewStateBusy(host))
        return;
    const std::vector<CNode*> leaves = GatherNodesOfKind(m_vGenerators, &NodeKindTraits::m_bLeaf);
    const size_t n = leaves.size();
    const bool bViewBased = m_pRootNode != nullptr && m_pRootNode->IsLeafCullingViewBased();
    // Best guess: the octree for a tree with one level of detail.
    const int nStyle = m_settings.GetLeafCollisionStyle();
    const bool bAccelerated = !bViewBased && (nStyle == 1 || (nStyle == 2 && m_settings.GetLodCount() < 2));
    const bool bFromGeometry = m_pRootNode != nullptr && m_pRootNode->MeasuresLeavesByGeometry();

    RandomStream stream(kCullSeed);
    std::vector<CullItem> records(n);
    for (size_t i = 0; i < n; ++i)
    {
        const CNode* pLeaf = leaves[i];
        CullItem& r = records[i];
        float afSphere[4];
        pLeaf->GetLeafExtent(false, bFromGeometry, afSphere);
        const float fScalar = pLeaf->GetCullRadius();
        r.m_fX = afSphere[0];
        r.m_fY = afSphere[1];
        r.m_fZ = afSphere[2];
        r.m_fRadius = afSphere[3] * m_settings.GetLeafCullTolerance() * fScalar;
        r.m_bCulled = pLeaf->IsDisabled();
        r.m_fRatio = stream.Next();
        r.m_fSize = fScalar;
        r.m_bKeep = pLeaf->Flags().IsEdited();
    }

    FrameView view;
    const FrameViewSource* pViewSource = m_model.GetSceneDrawing().GetFrameViewSource();
    if (bViewBased && n > 0 && pViewSource != nullptr && pViewSource->GetFrameView(view))
    {
        for (size_t i = 0; i < n; ++i)
        {
            if (leaves[i]->IsHidden())
                records[i].m_bCulled = true;
        }
        ProjectCullRecordsOntoViewPlane(records, view);
    }

    PassProgress progress(m_model.GetHostServices());
    if (bAccelerated)
    {
        CCullOctree octree(OctreeBox(m_model.GetBounds(), records));
        for (size_t i = 0; i < n; ++i)
        {
            records[i].m_bCulled = records[i].m_bCulled && leaves[i]->HasValidPosition();
            octree.Insert(&records[i], 0);
        }
        if (n > 0)
            progress.Begin("Culling leaves", 0);
        octree.CullCloseItems();
    }
    else
    {
        if (n > 0)
            progress.Begin("Culling leaves", 0);
        RunClassicLeafCulling(records, progress);
    }
    for (size_t i = 0; i < n; ++i)
        leaves[i]->ResetCullState(records[i].m_bCulled);
    progress.End();
    m_model.GetDrawState().FinishCollisionPass();
}

void TreeCompute::RestoreCulledLeaves()
{
    if (IsViewStateBusy(m_model.GetHostServices()))
        return;
    const std::vector<CNode*> leaves = GatherNodesOfKind(m_vGenerators, &NodeKindTraits::m_bLeaf);
    const int n = static_cast<int>(leaves.size());
    PassProgress progress(m_model.GetHostServices());
    // Without leaves there is nothing to show progress for (as with proxies).
    if (n > 0)
        progress.Begin("Restoring culled leaves", n);
    for (int i = 0; i < n; ++i)
    {
        const bool bGoOn = progress.Step(i, "Restoring %d of %d", i, n);
        leaves[static_cast<size_t>(i)]->ResetCullState(false);
        if (!bGoOn)
            break;
    }
    progress.End();
    m_model.GetDrawState().FinishCollisionPass();
}
