// The tree model's compute and per-frame update: request flags, the
// level-by-level walk over the nodes, interactive degradation, and the
// level-of-detail selection and validation.

#include "model/TreeModel.h"

#include "ZelDisplaySystem.h"
#include "ZelSysApp.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "model/GeneratorNodeOrder.h"
#include "model/RenderModeFlags.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "node/Bone.h"
#include "node/CNode.h"
#include "node/ChildGenerationPlan.h"
#include "nodes/StartNode.h"
#include "wind/CFan.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <unordered_set>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// Turns edits, forces and settings into finished tree geometry, and picks the detail level that a
// frame shows. UpdateForDraw drives it: it settles pending forces and wind, runs Compute when a
// request or a degraded result is outstanding, then has ValidateLod choose the level before
// batches are rebuilt. Compute brings forces and collection meshes up to date, then calls
// RunLevelWalk, which updates one level of nodes, joins their children on the calling thread and
// gathers them as the next level. Worker threads run inside a level only; shared flags change
// between levels, and CopyMeshIntoGeometry guards its shared data with a mutex. Compute and
// drawing share m_sComputeState, which PrepareDegradation must refresh whenever the interaction
// flags change.
const char* const kLodNearFarError = "LOD Error: 'Near' must be less than 'Far'";
const char* const kLodFarBillboardError = "LOD Error: 'Billboard start' must be greater than 'Far'";
const char* const kLodBillboardEndError = "LOD Error: 'Billboard end' must be greater than 'Billboard start'";

// Levels with fewer nodes run on the master thread: sharing them costs more
// than they take.
const int kParallelLevelMin = 8;
// Nodes a thread takes at a time: their cost varies with their children.
const int kNodesPerTake = 2;

// Built without OpenMP this returns 0, so the one running thread counts as the master and still
// reports progress in RunLevelWalk.
int CurrentThread()
{
#ifdef _OPENMP
    return omp_get_thread_num();
#else
    return 0;
#endif
}

// A box that was never grown (or is inverted) adds nothing to the model's box.
bool IsBoxUsable(const ZelBox& box)
{
    const float* pMin = &box.m_vMin.x;
    const float* pMax = &box.m_vMax.x;
    for (int i = 0; i < 3; ++i)
    {
        // A box that was never grown still holds the FLT_MAX markers it started with. They are
        // tested before the inversion check, and one bad axis rejects the whole box.
        if (pMin[i] >= FLT_MAX || pMin[i] <= -FLT_MAX || pMax[i] >= FLT_MAX || pMax[i] <= -FLT_MAX)
            return false;
        if (pMin[i] > pMax[i])
            return false;
    }
    return true;
}

// A node with no generator, or one whose generator is not a CGenerator, sorts with value 0.
int OrderValueOf(const CNode* pNode)
{
    const auto* pGenerator = dynamic_cast<const CGenerator*>(pNode->GetGenerator());
    return pGenerator != nullptr ? pGenerator->GetOrderValue() : 0;
}

// Generator order value, then seed id: the order in which cage-dependent
// nodes must be computed.
void SortLevel(std::vector<CNode*>& level)
{
    std::sort(level.begin(), level.end(), [](const CNode* a, const CNode* b) {
        const int nA = OrderValueOf(a);
        const int nB = OrderValueOf(b);
        if (nA != nB)
            return nA < nB;
        // std::sort may reorder equal elements, so the seed id settles ties and keeps the order
        // independent of how the level was gathered.
        return a->m_uiSeedId < b->m_uiSeedId;
    });
}

// 1 - t, t the share of the screen the model's bounding sphere covers,
// mapped from [s x 0.005 x s, s x 0.05 x s] onto [0, 1]: the more of the
// screen the tree fills, the more detailed the level.
float ScreenAreaFraction(const ZelBox& box, const FrameView& view, float fScale)
{
    if (!box.IsValid())
        return 0.0f; // nothing computed yet: nothing to measure
    const double adExtent[3] = {static_cast<double>(box.m_vMax.x) - box.m_vMin.x,
                                static_cast<double>(box.m_vMax.y) - box.m_vMin.y,
                                static_cast<double>(box.m_vMax.z) - box.m_vMin.z};
    const double dRadius =
        0.5 * std::sqrt(adExtent[0] * adExtent[0] + adExtent[1] * adExtent[1] + adExtent[2] * adExtent[2]);
    const float fArea = static_cast<float>(view.m_aiViewport[2]) * static_cast<float>(view.m_aiViewport[3]);
    // The negated test also turns away a NaN radius, which a plain "dRadius <= 0" would let
    // through.
    if (!(dRadius > 0.0) || fArea < 0.0f)
        return 0.0f;
    const double adCentre[3] = {(static_cast<double>(box.m_vMin.x) + box.m_vMax.x) * 0.5,
                                (static_cast<double>(box.m_vMin.y) + box.m_vMax.y) * 0.5,
                                (static_cast<double>(box.m_vMin.z) + box.m_vMax.z) * 0.5};
    // The camera's up axis in world space: the modelview's second row.
    const double* m = view.m_adModelview;
    // The matrix is stored column by column, so its second row sits at indices 1, 5 and 9. Moving
    // along that axis puts the rim point beside the centre on screen rather than in front of it,
    // and the projected distance then measures the sphere's radius.
    const double adRim[3] = {adCentre[0] + dRadius * m[1], adCentre[1] + dRadius * m[5],
                             adCentre[2] + dRadius * m[9]};
    double adA[3];
    double adB[3];
    if (!view.ProjectToWindow(adCentre, adA) || !view.ProjectToWindow(adRim, adB))
        return 0.0f;
    const double dx = adB[0] - adA[0];
    const double dy = adB[1] - adA[1];
    const double dz = adB[2] - adA[2];
    // The cap keeps the square below in float range: 1e6 squared is 1e12.
    const float d = static_cast<float>(std::min(std::sqrt(dx * dx + dy * dy + dz * dz), 1000000.0));
    // With a scale of 1 the limits are 0.005 and 0.05. A d * d / fArea of 0.0275 gives t = 0.5 and
    // a result of 0.5; from 0.05 upwards the result is 0, the most detailed level.
    const float fLow = fScale * 0.005f * fScale;
    const float fHigh = fScale * 0.05f * fScale;
    float t = (d * d / fArea - fLow) / (fHigh - fLow);
    // A zero distance over a zero area gives 0 / 0. NaN would slip through the clamping
    // unpredictably, so it is treated as a tree too small to measure.
    if (std::isnan(t))
        t = 0.0f;
    return 1.0f - std::min(1.0f, std::max(0.0f, t));
}

// Tells whether the generator's icon is selected, which RunLevelWalk treats like a selected node.
// A generator without such an icon counts as unselected.
bool IsNodeGeneratorSelected(const CNode* pNode)
{
    const CNodeGenerator* pGenerator = pNode->GetGenerator();
    if (pGenerator == nullptr)
        return false;
    const auto* pIcon = dynamic_cast<const ZelSandboxIcon*>(pGenerator->AsDisplayObject());
    return pIcon != nullptr && pIcon->IsSelected();
}
} // namespace

// --- requests --------------------------------------------------------------------------------

void CTreeModel::InvalidateTree()
{
    // Nothing is computed here. The request waits until the view update leads to UpdateForDraw,
    // which runs Compute.
    if (m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    RequestCompute();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

void CTreeModel::ToggleComputeFreeze()
{
    const bool bWasFrozen = m_bComputeFrozen;
    m_bComputeFrozen = !m_bComputeFrozen;
    // Compute returns early while frozen, so edits made meanwhile never reached the nodes; the
    // root is marked dirty on thawing. Compute requests made during the freeze still stand,
    // because the early return comes before ClearComputeRequest.
    if (bWasFrozen && m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

// --- degradation -----------------------------------------------------------------------------

void CTreeModel::PrepareDegradation()
{
    // Interactive allow propagation is always off for the model.
    const bool bEnabled = m_sComputeState.m_bDegradationEnabled;
    // Degraded work needs all three: an interaction running, degradation enabled, and the
    // interaction not flagged as ended. If one fails, everything is drawn and the level limit
    // stays at INT_MAX.
    const bool bFull = !(m_bDegraded && bEnabled && !m_bDegradationEnded);
    m_sComputeState.m_nLevelLimit = INT_MAX;
    m_sComputeState.m_bDrawEverything = bFull;
    m_sComputeState.m_bDegradingInteractively = !bFull;
    m_sComputeState.m_pEditedNode = m_pEditedNode;
    m_sComputeState.m_bInteractionInProgress = m_bDegraded;
    m_sComputeState.m_bInteractionStateChanged = m_bDegradationEnded;
    // While degraded, an edited node sets the limit to its generator's level. With no edited node,
    // or one without a generator, the limit stays open.
    if (!bFull && m_pEditedNode != nullptr && m_pEditedNode->GetGenerator() != nullptr)
        m_sComputeState.m_nLevelLimit = m_pEditedNode->GetGenerator()->GetLevel();
    // Low-detail navigation is always off, so navigation never keeps it.
    m_bNavigationDegraded = false;
}

// --- compute ---------------------------------------------------------------------------------

bool CTreeModel::Compute()
{
    // Reports success although nothing was computed, so UpdateForDraw goes on to draw the last
    // result.
    if (m_bComputeFrozen)
        return true;
    ZelSysApp* pApp = ZelSysApp::Instance();

    if (m_nRenderMode == kLightmapRenderMode && m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    PrepareDegradation();
    m_sTimelineData.m_bGrowth = false;
    m_sTimelineData.m_bSeason = false;

    const bool bCollections = m_assets.HasMeshCollection() && !m_bAmbientOcclusionBaking;
    if (bCollections && m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    // The set is copied and emptied at once, so ids added to the member from here on wait for the
    // next compute. The local copy grows during this one, as the walk finds more collections.
    std::set<int> changed = m_setChangedCollections;
    m_setChangedCollections.clear();
    if (bCollections)
    {
        m_setDeferredMeshIds.clear();
        if (m_pRootNode != nullptr)
            m_pRootNode->CollectBeforeForces(changed);
    }

    // Every force's cached frame, one force per iteration. Pending property
    // updates run first, here on this thread: their change handling talks
    // to the host and the model, which the workers must not.
    for (CForceObject* pForce : m_vForces)
    {
        if (pForce->NeedsUpdate())
            pForce->UpdateProperties();
    }
    // The count and index are signed because OpenMP before 3.0 does not accept an unsigned loop
    // variable.
    const long nForces = static_cast<long>(m_vForces.size());
#pragma omp parallel for schedule(static) if (nForces > 1)
    for (long i = 0; i < nForces; ++i)
        m_vForces[static_cast<size_t>(i)]->UpdateCachedFrame();
    if (bCollections)
    {
        // The collection meshes in use start empty; the forces give theirs
        // first, the nodes theirs as they compute.
        for (CForceObject* pForce : m_vForces)
            pForce->CollectUsedCollections(changed);
        if (m_pRootNode != nullptr)
            m_pRootNode->CollectAfterForces(changed);
        m_assets.ResetCollectionMeshes(changed);
        // Must go along with the reset meshes. A leftover entry would make CopyMeshIntoGeometry
        // ask to replace a skin whose geometry is no longer in the mesh.
        m_mapLastReplaceableSkin.clear();
        for (int nMeshId : changed)
        {
            for (CForceObject* pForce : m_vForces)
                pForce->OnMeshAssetChanged(nMeshId);
        }
        for (CForceObject* pForce : m_vForces)
            pForce->ContributeToCollections();
    }

    // The points are inserted before the walk so that it computes with them. The map is kept until
    // the end of the compute, where the same entries are selected and then dropped.
    if (!m_mapPendingControlPointInserts.empty())
    {
        if (pApp != nullptr)
            pApp->RefreshPropertyBar(true, false);
        for (const auto& entry : m_mapPendingControlPointInserts)
            entry.first->InsertControlPoints(entry.second);
    }

    m_bBatchesDirty = true;
    if (!m_bAmbientOcclusionBaking)
        m_bLeafPassPending = true;
    m_bBatchesDirtyAll = true;

    // Settles the interaction state in two steps. During a drag m_bDegraded and
    // m_bDegradedResultShown go on. The first compute after it turns m_bDegraded off and, as a
    // degraded result is still on screen, sets m_bDegradationEnded and clears
    // m_bDegradedResultShown.
    if (m_sComputeState.m_bDegradationEnabled)
    {
        if (pApp != nullptr && pApp->IsSavingDocument())
            m_bDegradationEnded = false;
        else if ((pApp != nullptr && pApp->IsInteractiveDrag()) || m_pEditedNode != nullptr)
        {
            m_bDegraded = true;
            m_bDegradationEnded = false;
            m_bDegradedResultShown = true;
            if (pApp != nullptr)
                pApp->StartDegradationRecovery();
        }
        else
        {
            m_bDegraded = false;
            if (m_bDegradedResultShown)
            {
                m_bDegradationEnded = true;
                m_bDegradedResultShown = false;
            }
        }
    }
    else
        m_bDegradationEnded = false;
    m_pPreviousEditedNode = m_pEditedNode;
    // Again after the interaction state changed, so that the first compute of
    // a drag already runs degraded and the first one after it runs in full
    // (otherwise the degraded picture would stay on screen once the drag ends).
    PrepareDegradation();

    const auto start = std::chrono::steady_clock::now();

    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->PrepareTemplateData();
    // The curves' caches are built here, not by the first of many workers.
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->PrepareCurves();

    // Playback shows no progress, and EndProgress further down depends on the same condition, so
    // the calls stay paired. A refusal ends the compute with its request still set.
    if (!m_bTimelinePlaying && pApp != nullptr && !pApp->BeginProgress("Compute", 0, true))
        return false;

    ZelBox box;
    bool bCollectionsChanged = false;
    int nPasses = 0;
    // Without collections one pass is enough. With them there are two: after pass 0
    // ContributeCageCollections adds its share, and pass 1 walks again with the meshes that
    // resulted. Each walk resets the box, so the last pass decides the bounds.
    do
    {
        if (!RunLevelWalk(nPasses, bCollections, changed, bCollectionsChanged, box))
        {
            // A cancelled walk still has to finish the collection meshes that were opened above.
            // ClearComputeRequest is not reached, so an outstanding request survives the cancel.
            m_assets.FinishCollectionMeshes();
            return false;
        }
        OrderGeneratorNodesByTree(m_pRootNode, m_vGenerators);
        if (bCollections && nPasses == 0)
            ContributeCageCollections();
        ++nPasses;
    } while (bCollections && nPasses < 2);
    // The gathering is over: the collection meshes go to unit size once.
    m_assets.FinishCollectionMeshes();

    SetBounds(box);
    // The tree size is the longest edge of the box: 4 x 3 x 10 gives 10. It stays 0 when no node
    // had a usable box.
    m_fTreeSize = 0.0f;
    if (IsBoxUsable(box))
    {
        m_fTreeSize = std::max({box.m_vMax.x - box.m_vMin.x, box.m_vMax.y - box.m_vMin.y,
                                box.m_vMax.z - box.m_vMin.z});
    }
    ComputeBones();

    if (pApp != nullptr)
    {
        if (!m_bTimelinePlaying)
            pApp->EndProgress();
        pApp->SetMultithreading(true);
    }
    m_fComputeMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();

    ClearComputeRequest();
    m_bRecomputed = true;
    m_bAmbientOcclusionCurrent = false;
    m_bSelectionBatchesDirty = true;
    MarkGuidesDirty();
    // New geometry outdates the ambient occlusion unless the keep flag was set beforehand. That
    // flag holds for one compute only and is cleared right after.
    if (m_bKeepAmbientOcclusion)
        m_bAmbientOcclusionCurrent = true;
    m_bKeepAmbientOcclusion = false;

    if (m_pFan != nullptr)
        m_pFan->BuildWindParameters(m_sWind);
    // UpdateForDraw rescales the wind before it computes, so the new tree size takes effect in the
    // next frame, which the view update below asks for.
    m_bWindRescalePending = true;
    if (pApp != nullptr)
        pApp->RequestViewUpdate();
    // With degradation enabled the state step above has already done this. With it disabled that
    // step is skipped, and a flag left on would make UpdateForDraw compute again every frame.
    if (m_bDegradedResultShown && !m_bDegraded)
        m_bDegradedResultShown = false;
    // The walk met collections that were not in the set when the meshes were reset. Setting
    // m_bDegradedResultShown makes UpdateForDraw compute once more even without a request.
    if (bCollections && bCollectionsChanged)
    {
        if (m_pRootNode != nullptr)
            m_pRootNode->CollectAfterForces(changed);
        m_bDegradedResultShown = true;
        if (pApp != nullptr)
            pApp->StartDegradationRecovery();
    }
    for (const auto& entry : m_mapPendingControlPointInserts)
        entry.first->SetSelected(true);
    m_mapPendingControlPointInserts.clear();
    // The selection history only reaches back to the last compute.
    if (m_fnComputeFinished)
        m_fnComputeFinished();
    if (!changed.empty() && pApp != nullptr)
    {
        pApp->RequestMeshPaneRefresh(true);
        pApp->RequestViewUpdate();
    }
    if (m_nRenderMode == kLightmapRenderMode)
        EnsureLightmapUVs(false);
    if (pApp != nullptr && !pApp->IsSavingDocument() && pApp->HighlightsSelectedGeneratorsNodes())
        m_bHighlighting = false;
    m_bComputedOnce = true;
    if (pApp != nullptr)
        pApp->SetMultithreading(true);
    return true;
}

// Walks the tree breadth first, so a parent is finished and its children joined before they are
// updated themselves. Returns false only when cancelled. The box is reset here and then grown;
// bCollectionsChanged is only ever switched on, so the caller must clear it before the first pass.
bool CTreeModel::RunLevelWalk(int nPass, bool bCollections, std::set<int>& changed, bool& bCollectionsChanged,
                              ZelBox& box)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    size_t nTotal = 0;
    for (const CGenerator* pGenerator : m_vGenerators)
        nTotal += pGenerator->GetNodes().size();
    std::vector<CNode*> current;
    std::vector<CNode*> next;
    current.reserve(nTotal + 1);
    next.reserve(nTotal + 1);
    if (m_pRootNode != nullptr)
        current.push_back(m_pRootNode);
    // An inverted box: the first usable node box replaces it entirely, and if none comes
    // IsBoxUsable turns it down in Compute.
    box = ZelBox(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);

    const bool bAoFlag = m_bAmbientOcclusionCurrent && !(pApp != nullptr && pApp->IsSavingDocument());
    bool bFeedOk = false;
    bool bSerial = false;
    bool bOrdered = false;
    const bool bSkipSelected = m_bDegraded && m_sComputeState.m_bDegradationEnabled;

    // One plan per node of the level, kept over the levels for their capacity.
    std::vector<ChildGenerationPlan> plans;
    // Set by the master thread only; the others read it before each node so a
    // cancel stops the level everywhere.
    std::atomic<bool> bCancelled{false};
    // Nodes updated so far, by every thread.
    std::atomic<long> nProgress{0};
    const bool bReport = !m_bTimelinePlaying && pApp != nullptr;

    // Shared by the team; written by the master thread between barriers.
    int n = 0;
    bool bLevelParallel = false;
    bool bDone = false;

    // Runs between levels, while no worker is active, so the flags it writes need no lock. A level
    // without nodes sets bDone and ends the walk.
    auto prepareLevel = [&]() {
        n = static_cast<int>(current.size());
        bDone = n == 0;
        if (bDone)
            return;
        // Tells CopyMeshIntoGeometry whether to queue mesh notices for this level. It is off for
        // the root's level, because bFeedOk starts out false.
        m_bDeferMeshForceUpdates = bFeedOk;
        // Cage-dependent skeletons have to be computed in sorted order, which a shared loop cannot
        // promise, so they are done here first. A serial level needs no such step, as its updates
        // already follow that order.
        if (bOrdered && !bSerial)
        {
            for (CNode* pNode : current)
                pNode->ComputeSkeletonIfDirty();
        }
        if (plans.size() < current.size())
            plans.resize(current.size());
        // A level that must keep its order (meshes gathered into collections)
        // or is too small to share runs on the master thread alone.
        bLevelParallel = n >= kParallelLevelMin && !(bCollections && bSerial);
    };

    auto updateNode = [&](int i) {
        if (bReport && CurrentThread() == 0)
        {
            // Only the master thread may talk to the application. Relaxed ordering is enough for
            // the flag and the counter, since neither publishes other data; the end of the
            // parallel loop makes the nodes' results visible.
            if (!pApp->StepProgress(static_cast<int>(nProgress.load(std::memory_order_relaxed)), "Computing..."))
                bCancelled.store(true, std::memory_order_relaxed);
        }
        if (bCancelled.load(std::memory_order_relaxed))
            return;
        // Each index has its own plan, so threads record children without touching a shared list.
        // Joining them is left to finishLevel.
        current[static_cast<size_t>(i)]->Update(nPass, &plans[static_cast<size_t>(i)]);
        nProgress.fetch_add(1, std::memory_order_relaxed);
    };

    // After the level: children joined in level order (so the generators'
    // lists and the ids of new nodes do not depend on the thread count), then
    // the next level gathered. False when cancelled.
    auto finishLevel = [&]() {
        // Stands before the cancel test, so children planned in a cancelled level are joined as
        // well.
        for (int i = 0; i < n; ++i)
            current[static_cast<size_t>(i)]->JoinChildren(plans[static_cast<size_t>(i)]);

        // bFeedOk still describes the level just finished and so matches the deferral chosen in
        // prepareLevel. It must be read before it is reset for the next level below.
        if (nPass == 0 && bCollections && bFeedOk)
            ApplyDeferredMeshChanges();
        // The level's nodes are all alive here; later levels never delete them.
        m_editTools.RunQueuedControlPointUpdates();
        if (bCancelled.load(std::memory_order_relaxed))
            return false;

        for (CNode* pNode : current)
        {
            if (IsBoxUsable(pNode->GetBounds()))
                box.Union(pNode->GetBounds());
        }

        next.clear();
        // From here the flags describe the next level. They start at their most permissive values
        // and each child can only tighten them.
        bSerial = false;
        bFeedOk = true;
        bOrdered = false;
        const size_t nBefore = changed.size();
        for (CNode* pNode : current)
        {
            // The node itself was updated and its box counted, but the walk stops here: nothing
            // below it is updated or measured.
            if (pNode->IsHidden() || pNode->IsDisabled())
                continue;
            // During a degraded interaction the part below the selection is left out, which keeps
            // the drag responsive.
            if (bSkipSelected && (pNode->IsSelected() || IsNodeGeneratorSelected(pNode)))
                continue;
            for (ZelDisplayObject* pObject : pNode->GetChildren())
            {
                auto* pChild = dynamic_cast<CNode*>(pObject);
                if (pChild == nullptr)
                    continue;
                if (pChild->IsCageDependent())
                    bOrdered = true;
                if (bCollections)
                {
                    // A child that uses a changed mesh makes the whole next level serial, since
                    // the order in which geometry enters a collection matters. While ambient
                    // occlusion is baked, a leaf does the same.
                    if (!bSerial && pChild->UsesAnyMesh(bAoFlag, changed))
                        bSerial = true;
                    else if (m_bAmbientOcclusionBaking && pChild->IsLeafKind())
                        bSerial = true;
                    pChild->CollectBeforeForces(changed);
                    // One child with a forced collection switches deferral off for the whole
                    // level, so the forces then hear of each mesh at once.
                    if (bFeedOk)
                        bFeedOk = !pChild->HasForcedCollection();
                    // A child that sits out this pass has still reported its collections, but
                    // neither it nor its descendants are updated in the pass.
                    if (pChild->TakesPartInPass(nPass))
                        next.push_back(pChild);
                }
                else
                    next.push_back(pChild);
            }
        }

        if (bCollections)
        {
            // Children tested early may use a mesh that a later sibling added to the set.
            // Comparing sizes catches this: a set growing from 1 to 2 ids makes the level serial
            // whatever the single tests said.
            if (changed.size() != nBefore)
            {
                bCollectionsChanged = true;
                bSerial = true;
            }
            if (pApp != nullptr)
                pApp->SetMultithreading(!bSerial);
            if (bSerial || bOrdered)
                SortLevel(next);
        }
        else if (bOrdered)
            SortLevel(next);

        // Swapping hands over the new level and keeps both vectors' capacity, leaving next empty
        // for the following round.
        current.clear();
        current.swap(next);
        return true;
    };

    bool bStopped = false;
    prepareLevel();
    // The parallel loop ends with a barrier, so finishLevel and prepareLevel run alone on the
    // calling thread.
    while (!bDone)
    {
#pragma omp parallel for schedule(dynamic, kNodesPerTake) if (bLevelParallel)
        for (int i = 0; i < n; ++i)
            updateNode(i);
        if (!finishLevel())
        {
            bStopped = true;
            break;
        }
        prepareLevel();
    }

    // Progress is closed here because Compute returns at once on false and does not reach its own
    // EndProgress.
    if (bStopped)
    {
        if (pApp != nullptr)
        {
            pApp->CancelCurrentAction();
            pApp->EndProgress();
        }
        return false;
    }
    return true;
}

// Builds the bones anew for each detail level, or for one level when detail levels are off, and
// returns how many it handled. The root bone lives for one iteration only, so its address must not
// be kept beyond it.
int CTreeModel::ComputeBones()
{
    const int nLevels = m_bLodEnabled ? m_nActiveLodCount : 1;
    for (int l = 0; l < nLevels; ++l)
    {
        Bone root;
        if (m_pRootNode != nullptr)
            m_pRootNode->FinishGeometry(l, &root);
        root.ComputeMassWithChildren();
        root.CountDescendants();
        root.ComputeDepth(0);
    }
    return nLevels;
}

// Ids are held in a set, so a mesh that received ten copies during a level is announced to each
// force once.
void CTreeModel::ApplyDeferredMeshChanges()
{
    for (int nMeshId : m_setDeferredMeshIds)
    {
        for (CForceObject* pForce : m_vForces)
            pForce->OnMeshAssetChanged(nMeshId);
    }
    m_setDeferredMeshIds.clear();
}

// Adds geometry to a collection mesh and tells the forces, now or after the level. The inner block
// limits the lock to the shared map, meshes and id set. The forces are called after its release,
// because a std::mutex is not recursive and a call leading back here would deadlock.
void CTreeModel::CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                                      const float* pTransform)
{
    {
        std::lock_guard<std::mutex> lock(m_collectionMutex);
        bool bReplace = false;
        if (nCategory == 1 || nCategory == 3)
        {
            // For these two categories, geometry replaces the previous one only when the same skin
            // comes twice in a row for a mesh. Skins A, A replace on the second call; A, B, A
            // never do. A first call finds a null entry and so adds.
            const NodeSkin*& pLast = m_mapLastReplaceableSkin[nMeshId];
            bReplace = pSkin != nullptr && pLast == pSkin;
            pLast = pSkin;
        }
        m_assets.AddGeometryToCollection(pSkin, nMeshId, vPoint, nCategory, pTransform, bReplace);
        // While a level computes, the forces hear of the mesh after it
        // (ApplyDeferredMeshChanges), not from the workers.
        if (m_bDeferMeshForceUpdates)
        {
            m_setDeferredMeshIds.insert(nMeshId);
            return;
        }
    }
    for (CForceObject* pForce : m_vForces)
        pForce->OnMeshAssetChanged(nMeshId);
}

// --- per-frame update ---------------------------------------------------------------------------

void CTreeModel::UpdateForDraw(ZelDisplaySystem* pDisplay)
{
    // Textures first: new layer images refresh the material lists, which
    // marks the batches rebuilt below.
    m_assets.ApplyTextureFiltering();
    ZelSysApp* pApp = ZelSysApp::Instance();
    const bool bNavigating = pApp != nullptr && (pApp->IsNavigationInput(0) || pApp->IsNavigationInput(1));
    // The flag outlives a frame only while navigation input is held. Until then it keeps asking
    // for further view updates.
    if (!bNavigating)
        m_bRecomputed = false;
    if (m_bRecomputed && pApp != nullptr)
        pApp->RequestViewUpdate();
    if (m_bSyncForceGroupsRequested)
        SyncForceGroups();
    if (!m_setPendingForces.empty() || !m_setDeferredForces.empty())
        ProcessPendingForces();
    if (m_bWindRescalePending)
        ScaleWindToTree();

    // A degraded result on screen counts as a reason to compute even when nothing was requested;
    // this is how the full picture returns after a drag.
    if (IsComputeRequested() || m_bDegradedResultShown)
    {
        if (m_bDegradedResultShown && !(pApp != nullptr && pApp->IsInteractiveDrag()))
        {
            for (CGenerator* pGenerator : m_vGenerators)
            {
                if (pGenerator->GetTemplate() != nullptr && pGenerator->GetTemplate()->IsCage())
                    pGenerator->InvalidateNodes();
            }
        }
        // On a cancel the rest of the frame's work is skipped, so the detail level and batches
        // stay as they were.
        if (!Compute())
            return;
    }

    FrameView view;
    const bool bHasView = DescribeFrameView(pDisplay, view);
    if (!(bHasView && view.m_bKeepEditedNodes) && !m_vEditedNodes.empty())
    {
        // The compute may have deleted edited nodes with their parents: only
        // nodes still held by a generator are touched.
        std::unordered_set<const CNode*> live;
        for (const CGenerator* pGenerator : m_vGenerators)
            live.insert(pGenerator->GetNodes().begin(), pGenerator->GetNodes().end());
        for (CNode* pNode : m_vEditedNodes)
        {
            if (live.count(pNode) != 0 && !pNode->IsSelected())
                RemoveControlPoints(pNode, false);
        }
        m_vEditedNodes.clear();
    }
    if (m_editTools.IsControlPointGrowRequested())
        m_editTools.GrowControlPointSelection();
    if (m_editTools.IsControlPointShrinkRequested())
        m_editTools.ShrinkControlPointSelection();

    // Follows the compute because the screen-area style measures the new bounds, and comes before
    // the batch checks because they use the level chosen here.
    ValidateLod(pDisplay);
    PrepareDegradation();

    const bool bInteractive = m_sComputeState.m_bDegradationEnabled;
    // With a cage in the selection the batches are built with degradation off. The setting is put
    // back at the end, so no return may be added in between.
    if (bInteractive && m_bSelectionHasCage)
        m_sComputeState.m_bDegradationEnabled = false;
    if (m_bBatchesDirtyAll || (m_bBatchesDirty && m_nSelectionStyle == 0))
    {
        RebuildDrawBatches();
        m_bBatchesDirtyAll = false;
        m_bBatchesDirty = false;
    }
    // When the level is chosen by index, the draw flags and frame colour keep the values they
    // already have.
    if (!m_bLodByIndex)
    {
        m_uiDrawFlags =
            RenderModeFlags::Derive(m_uiDrawFlags, m_nRenderMode, !(m_bShaderLoadFailed || m_bShadersOff));
        m_frameColor = ZelRgba(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (IsLodBatchDirty(m_nCurrentLod))
        RebuildRenderBatches(m_nCurrentLod, false);
    m_sComputeState.m_bDegradationEnabled = bInteractive;
}

// --- level of detail ------------------------------------------------------------------------------

void CTreeModel::ValidateLod(ZelDisplaySystem* pDisplay)
{
    FrameView view;
    const bool bHasView = DescribeFrameView(pDisplay, view);
    bool bValidate = !m_bSkipLodValidation;
    if (m_bLodByIndex)
    {
        // Derives the fraction from the index: level 2 of 4 active levels gives 2 / 3. A single
        // level is handled apart, as it would divide by zero.
        m_fLodFraction = m_nActiveLodCount == 1
                             ? 0.0f
                             : static_cast<float>(m_nCurrentLod) / static_cast<float>(m_nActiveLodCount - 1);
        m_fLodTransition = 1.0f;
    }
    else
    {
        switch (m_nLodPreviewStyle)
        {
        case 0:
            m_fLodFraction = m_fManualLod;
            break;
        case 1:
            // Without a view to measure in, the most detailed level shows.
            m_fLodFraction = bHasView ? ScreenAreaFraction(GetBounds(), view, m_fLodScreenAreaScale) : 0.0f;
            break;
        case 2:
            // Equal limits would divide by zero, so the least detailed end is taken.
            if (m_fLodNear == m_fLodFar)
                m_fLodFraction = 1.0f;
            else
            {
                // Without a view the last known distance stands.
                if (bHasView)
                {
                    m_fCameraDistance = Length(ZelVector3::Load(view.m_afCameraPosition));
                }
                // With near 100 and far 500 a distance of 300 gives 0.5. Closer than near clamps
                // to 0, beyond far to 1.
                const float f = (m_fCameraDistance - m_fLodNear) / (m_fLodFar - m_fLodNear);
                m_fLodFraction = std::isnan(f) ? 0.0f : std::min(1.0f, std::max(0.0f, f));
            }
            break;
        default:
            m_fLodFraction = 0.0f;
            break;
        }

        const int nOld = m_nCurrentLod;
        // Truncation gives the last level only to a fraction of exactly 1: with 4 levels, 0.5
        // gives 1.5 and so level 1. The clamps below keep the index within the level count and
        // never negative, even when a count is 0.
        int nLod = static_cast<int>(static_cast<float>(m_nActiveLodCount - 1) * m_fLodFraction);
        nLod = std::min(nLod, m_nLodCount - 1);
        m_nCurrentLod = std::max(nLod, 0);
        if (m_nCurrentLod != nOld)
        {
            m_bSelectionBatchesDirty = true;
            MarkGuidesDirty();
        }

        const float w = m_fLodTransitionRange;
        if (w == 0.0f)
            m_fLodTransition = 1.0f;
        else
        {
            const float f = 1.0f - m_fLodFraction;
            // With one level the transition falls as the fraction nears 1: at 0.9 and a range of
            // 0.25 it is 0.1 / 0.25 = 0.4.
            if (m_nActiveLodCount == 1)
                m_fLodTransition = std::min(1.0f, f / w);
            else if (f >= 1.0f)
                m_fLodTransition = 1.0f;
            else
            {
                // g is the distance left to the next coarser level, as a share of one level. With
                // 4 levels, a fraction of 0.6 and a range of 0.5, x is 1.2, g is 0.2 and the
                // transition 0.4. It drops towards 0 just before the switch, and g = 0 means a new
                // level starts at full strength.
                const float x = static_cast<float>(m_nActiveLodCount - 1) * f;
                const float g = x - std::floor(x);
                m_fLodTransition = (g == 0.0f || g / w > 1.0f) ? 1.0f : g / w;
            }
        }
    }

    if (!bValidate)
        return;
    m_bLodValid = false;
    // In the manual style only the near and far limits are checked; the billboard distances do not
    // affect validity.
    if (m_nLodPreviewStyle == 0)
    {
        if (m_fLodFar > m_fLodNear)
            m_bLodValid = true;
        else
            m_vLodErrors.emplace_back(kLodNearFarError);
        return;
    }
    m_bLodValid = true;
    // The limits must rise strictly, so equal values fail too. The checks are independent, and one
    // call can add up to three messages; the list is not emptied here.
    if (m_fLodNear >= m_fLodFar)
    {
        m_bLodValid = false;
        m_vLodErrors.emplace_back(kLodNearFarError);
    }
    if (m_fLodFar >= m_fBillboardStart)
    {
        m_bLodValid = false;
        m_vLodErrors.emplace_back(kLodFarBillboardError);
    }
    if (m_fBillboardStart >= m_fBillboardEnd)
    {
        m_bLodValid = false;
        m_vLodErrors.emplace_back(kLodBillboardEndError);
    }
}

void CTreeModel::SetLodCount(int nCount)
{
    // The requested count is remembered even while detail levels are off, so SetLodEnabled can
    // pass it back in when they are switched on. Until then one level stays active and no compute
    // is requested.
    m_nLodCount = nCount;
    for (CForceObject* pForce : m_vForces)
        pForce->SetLodCount(nCount, m_bLodEnabled);
    RebuildDrawBatches();
    if (m_bLodEnabled)
    {
        m_nActiveLodCount = nCount;
        if (m_pRootNode != nullptr)
            m_pRootNode->MarkDirty();
        RequestCompute();
    }
    else
        m_nActiveLodCount = 1;
    // Sized by the active levels and set dirty throughout, so UpdateForDraw rebuilds each level's
    // batches when it is first shown. The lower bound matters because a negative count would turn
    // into a huge size_t.
    m_vLodBatchDirty.assign(static_cast<size_t>(std::max(m_nActiveLodCount, 0)), true);
}

void CTreeModel::SetLodEnabled(bool bOn)
{
    if (bOn && !m_bLodEnabled)
    {
        if (m_pRootNode != nullptr)
            m_pRootNode->MarkDirty();
        RequestCompute();
    }
    // Must be set before SetLodCount, which reads it to choose the active count and to inform the
    // forces.
    m_bLodEnabled = bOn;
    SetLodCount(m_nLodCount);
}
