// The tree model's compute and per-frame update: request flags, the
// level-by-level walk over the nodes, interactive degradation, and the
// level-of-detail selection and validation.

#include "model/TreeCompute.h"
#include "model/GeneratorNodeGathering.h"

#include "model/TreeModel.h"

#include "ZelDisplaySystem.h"
#include "ZelSysApp.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "model/GeneratorNodeOrder.h"
#include "model/LevelChildLists.h"
#include "model/PassProgress.h"
#include "model/RenderModeFlags.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "node/Bone.h"
#include "node/CNode.h"
#include "node/ChildGenerationPlan.h"
#include "node/ChildPlanJoin.h"
#include "node/LevelTeam.h"
#include "nodes/start/StartNode.h"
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
// Levels with fewer nodes run on the master thread: sharing them costs more
// than they take.
const int kParallelLevelMin = 8;
// A larger level is shared only once the master thread has worked on it
// alone this long: waking the team and waiting for its slowest member costs
// more than a level of cheap nodes (10,000 leaf cards take about 2 ms).
constexpr std::chrono::microseconds kLoneLevelTime(300);
// The same for the joins and the gathering after a level: cheap per node, so
// the team pays off only on the largest levels.
constexpr std::chrono::microseconds kLoneGatherTime(1000);
// Nodes a thread takes at a time: their cost varies with their children, so
// a level is handed out in many small takes, but no fewer than two nodes
// each; a level of thousands of cheap leaves in takes of two would spend
// more time on the shared counter than on the leaves.
const int kNodesPerTake = 2;
const int kTakesPerThread = 16;

// A level's parents are gathered in blocks of at most this many, each block
// into its own list of children; a level of few parents with many children
// each (twigs holding leaves) is cut into smaller blocks, down to the least,
// so that every thread gets some.
const int kGatherBlock = 256;
const int kGatherBlockLeast = 16;
const int kGatherBlocksPerThread = 4;

int NodesPerTake(int nNodes, int nThreads)
{
    return std::max(kNodesPerTake, nNodes / (std::max(nThreads, 1) * kTakesPerThread));
}

// One thread's count of updated nodes, alone on its cache line: a counter
// shared by every thread costs a cheap node more than its update.
struct alignas(64) ThreadNodeCount
{
    std::atomic<long> n{0};
};

// What one block of a level's parents gives the next level: the children
// in order, whether one of them waits for its cage, and the parents' bounds.
struct GatheredBlock
{
    std::vector<CNode*> m_vChildren;
    bool m_bOrdered = false;
    ZelBox m_box;
};

// Shares the large levels of every walk started on this thread; its threads
// start with the first shared level and sleep between levels and computes
// (starting and joining them with each compute cost more than a small
// tree's walk). A walk does not start another on its thread.
LevelTeam& CallingThreadTeam()
{
    return LevelTeam::OfCallingThread();
}

// The thread count the host's multithreading switch set for this thread.
int ComputeThreads()
{
#ifdef _OPENMP
    return omp_get_max_threads();
#else
    return 1;
#endif
}

// A box that was never grown (or is inverted) adds nothing to the model's box.
bool IsBoxUsable(const ZelBox& box)
{
    const float* pMin = &box.m_vMin.x;
    const float* pMax = &box.m_vMax.x;
    for (int i = 0; i < 3; ++i)
    {
        if (pMin[i] >= FLT_MAX || pMin[i] <= -FLT_MAX || pMax[i] >= FLT_MAX || pMax[i] <= -FLT_MAX)
            return false;
        if (pMin[i] > pMax[i])
            return false;
    }
    return true;
}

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
        return a->m_uiSeedId < b->m_uiSeedId;
    });
}

bool IsNodeGeneratorSelected(const CNode* pNode)
{
    const CNodeGenerator* pGenerator = pNode->GetGenerator();
    if (pGenerator == nullptr)
        return false;
    const auto* pIcon = dynamic_cast<const ZelSandboxIcon*>(pGenerator->AsDisplayObject());
    return pIcon != nullptr && pIcon->IsSelected();
}
} // namespace

TreeCompute::TreeCompute(CTreeModel& model)
    : m_model(model)
    , m_vGenerators(model.m_vGenerators)
    , m_vForces(model.m_vForces)
    , m_vCollisionObjects(model.m_vCollisionObjects)
    , m_pRootNode(model.m_pRootNode)
    , m_pFan(model.m_pFan)
    , m_assets(model.m_assets)
    , m_pGrowthCurve(model.m_pGrowthCurve)
    , m_pSeasonCurve(model.m_pSeasonCurve)
    , m_nRenderMode(model.GetDrawState().m_nRenderMode)
    , m_bBatchesDirty(model.GetDrawState().m_bBatchesDirty)
    , m_bBatchesDirtyAll(model.GetDrawState().m_bBatchesDirtyAll)
    , m_bLeafPassPending(model.m_rootSettings.m_bLeafPassPending)
    , m_bSelectionBatchesDirty(model.GetDrawState().m_bSelectionBatchesDirty)
    , m_bHighlighting(model.GetDrawState().m_bHighlighting)
    , m_bNavigationDegraded(model.GetDrawState().m_bNavigationDegraded)
    , m_pEditedNode(model.m_editTools.m_pEditedNode)
    , m_mapPendingControlPointInserts(model.m_editTools.m_mapPendingControlPointInserts)
    , m_bWindSuspended(model.m_bakeTools.m_bWindSuspended)
    , m_settings(model.GetRootSettings())
    , m_sCollisionGeneration(model.m_sCollisionGeneration)
{
}

// --- requests --------------------------------------------------------------------------------

void TreeCompute::InvalidateTree()
{
    if (m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    RequestCompute();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

void TreeCompute::ToggleComputeFreeze()
{
    const bool bWasFrozen = m_bComputeFrozen;
    m_bComputeFrozen = !m_bComputeFrozen;
    if (bWasFrozen && m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

// --- degradation -----------------------------------------------------------------------------

void TreeCompute::PrepareDegradation()
{
    // Interactive allow propagation is always off for the model.
    const bool bEnabled = m_sComputeState.m_bDegradationEnabled;
    const bool bFull = !(m_bDegraded && bEnabled && !m_bDegradationEnded);
    m_sComputeState.m_nLevelLimit = INT_MAX;
    m_sComputeState.m_bDrawEverything = bFull;
    m_sComputeState.m_bDegradingInteractively = !bFull;
    m_sComputeState.m_pEditedNode = m_pEditedNode;
    m_sComputeState.m_bInteractionInProgress = m_bDegraded;
    m_sComputeState.m_bInteractionStateChanged = m_bDegradationEnded;
    if (!bFull && m_pEditedNode != nullptr && m_pEditedNode->GetGenerator() != nullptr)
        m_sComputeState.m_nLevelLimit = m_pEditedNode->GetGenerator()->GetLevel();
    // Low-detail navigation is always off, so navigation never keeps it.
    m_bNavigationDegraded = false;
}

// --- compute ---------------------------------------------------------------------------------

bool TreeCompute::ComputeInsidePass(PassProgress& pass)
{
    m_pHoldingPass = &pass;
    const bool bComputed = Compute();
    m_pHoldingPass = nullptr;
    return bComputed;
}

bool TreeCompute::Compute()
{
    if (m_bComputeFrozen)
        return true;
    ZelSysApp* pApp = ZelSysApp::Instance();

    if (m_nRenderMode == ModelDrawSettings::kLightmapRenderMode && m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    PrepareDegradation();
    m_sTimelineData.m_bGrowth = false;
    m_sTimelineData.m_bSeason = false;

    const bool bCollections = m_assets.HasMeshCollection() && !m_model.GetBakeTools().IsRenderingOcclusionBake();
    if (bCollections && m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    std::set<int> changed = m_setChangedCollections;
    m_setChangedCollections.clear();
    if (bCollections)
    {
        m_setDeferredMeshIds.clear();
        if (m_pRootNode != nullptr)
            m_pRootNode->GetMeshCollections().AddFedCollections(changed);
    }

    // Every force's cached frame, one force per iteration. Pending property
    // updates run first, here on this thread: their change handling talks
    // to the host and the model, which the workers must not.
    for (CForceObject* pForce : m_vForces)
    {
        if (pForce->NeedsUpdate())
            pForce->UpdateProperties();
    }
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
            m_pRootNode->GetMeshCollections().MarkDirtyForChangedMeshes(changed);
        m_assets.ResetCollectionMeshes(changed);
        m_mapLastReplaceableSkin.clear();
        for (int nMeshId : changed)
        {
            for (CForceObject* pForce : m_vForces)
                pForce->OnMeshAssetChanged(nMeshId);
        }
        for (CForceObject* pForce : m_vForces)
            pForce->ContributeToCollections();
    }

    if (!m_mapPendingControlPointInserts.empty())
    {
        if (pApp != nullptr)
            pApp->RefreshPropertyBar(true, false);
        for (const auto& entry : m_mapPendingControlPointInserts)
            entry.first->GetHandDrawnEditing().InsertControlPoints(entry.second);
    }

    m_bBatchesDirty = true;
    if (!m_model.GetBakeTools().IsRenderingOcclusionBake())
        m_bLeafPassPending = true;
    m_bBatchesDirtyAll = true;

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

    // Pending property updates of the generators run here, as the forces'
    // do above: otherwise the first worker to read a generator's property
    // runs its update while the others read.
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (pGenerator->NeedsUpdate())
            pGenerator->UpdateProperties();
    }
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->PrepareTemplateData();
    // The curves' caches are built here, not by the first of many workers.
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->PrepareCurves();

    const bool bOwnProgress = !m_bTimelinePlaying && m_pHoldingPass == nullptr;
    if (bOwnProgress && pApp != nullptr && !pApp->BeginProgress("Compute", 0, true))
        return false;

    ZelBox box;
    bool bCollectionsChanged = false;
    int nPasses = 0;
    do
    {
        if (!RunLevelWalk(nPasses, bCollections, changed, bCollectionsChanged, box))
        {
            m_assets.FinishCollectionMeshes();
            return false;
        }
        m_nodeOrder.Apply(m_pRootNode, m_vGenerators);
        if (bCollections && nPasses == 0)
            ContributeCageCollections();
        ++nPasses;
    } while (bCollections && nPasses < 2);
    // The gathering is over: the collection meshes go to unit size once.
    m_assets.FinishCollectionMeshes();

    m_model.SetBounds(box);
    m_fTreeSize = 0.0f;
    if (IsBoxUsable(box))
    {
        m_fTreeSize = std::max({box.m_vMax.x - box.m_vMin.x, box.m_vMax.y - box.m_vMin.y,
                                box.m_vMax.z - box.m_vMin.z});
    }
    ComputeBones();

    if (pApp != nullptr)
    {
        if (bOwnProgress)
            pApp->EndProgress();
        pApp->SetMultithreading(true);
    }
    m_fComputeMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();

    ClearComputeRequest();
    m_bRecomputed = true;
    m_model.GetBakeTools().SetAmbientOcclusionCurrent(false);
    m_bSelectionBatchesDirty = true;
    m_model.GetOverlays().MarkGuidesDirty();

    if (m_pFan != nullptr)
        m_pFan->BuildWindParameters(m_sWind);
    m_bWindRescalePending = true;
    if (pApp != nullptr)
        pApp->RequestViewUpdate();
    if (m_bDegradedResultShown && !m_bDegraded)
        m_bDegradedResultShown = false;
    if (bCollections && bCollectionsChanged)
    {
        if (m_pRootNode != nullptr)
            m_pRootNode->GetMeshCollections().MarkDirtyForChangedMeshes(changed);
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
    if (m_nRenderMode == ModelDrawSettings::kLightmapRenderMode)
        m_model.GetBakeTools().EnsureLightmapUVs(false);
    if (pApp != nullptr && !pApp->IsSavingDocument() && pApp->HighlightsSelectedGeneratorsNodes())
        m_bHighlighting = false;
    m_bComputedOnce = true;
    if (pApp != nullptr)
        pApp->SetMultithreading(true);
    return true;
}

bool TreeCompute::RunLevelWalk(int nPass, bool bCollections, std::set<int>& changed, bool& bCollectionsChanged,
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
    box.SetEmpty();

    const bool bAoFlag =
        m_model.GetBakeTools().IsAmbientOcclusionCurrent() && !(pApp != nullptr && pApp->IsSavingDocument());
    bool bFeedOk = false;
    bool bSerial = false;
    bool bOrdered = false;
    // Whether the level's plans that only touch their parent's children are
    // joined, and the next level listed, by the thread that updated the
    // parent (see listWhileUpdating below).
    bool bListWhileUpdating = false;
    const bool bSkipSelected = m_bDegraded && m_sComputeState.m_bDegradationEnabled;

    // One plan per node of the level, kept over the levels for their capacity.
    std::vector<ChildGenerationPlan> plans;
    // Per node of the level: its plan only reuses its own children (decided
    // where the plan was made, while the node is in that thread's cache).
    std::vector<char> vJoinsOwnChildren;
    // Set by the master thread only; the others read it before each node so a
    // cancel stops the level everywhere.
    std::atomic<bool> bCancelled{false};
    // Nodes updated so far, per thread; thread 0 adds them up to report.
    std::vector<ThreadNodeCount> vUpdated(1);
    long nUpdatedBefore = 0; // by threads of counters since replaced
    auto countUpdated = [&]() {
        long nSum = nUpdatedBefore;
        for (const ThreadNodeCount& count : vUpdated)
            nSum += count.n.load(std::memory_order_relaxed);
        return nSum;
    };
    const bool bReport = !m_bTimelinePlaying && (pApp != nullptr || m_pHoldingPass != nullptr);

    // The next level, listed by the threads while they update this one.
    LevelChildLists childLists;

    // Shared by the team; written by the master thread between barriers.
    int n = 0;
    int nThreads = 1; // the host's thread count, which may change between levels
    bool bLevelParallel = false;
    bool bDone = false;

    auto prepareLevel = [&]() {
        n = static_cast<int>(current.size());
        bDone = n == 0;
        if (bDone)
            return;
        m_bDeferMeshForceUpdates = bFeedOk;
        if (bOrdered && !bSerial)
        {
            for (CNode* pNode : current)
                pNode->ComputeSkeletonIfDirty();
        }
        if (plans.size() < current.size())
            plans.resize(current.size());
        vJoinsOwnChildren.assign(current.size(), 0);
        nThreads = std::max(ComputeThreads(), 1);
        if (vUpdated.size() < static_cast<size_t>(nThreads))
        {
            nUpdatedBefore = countUpdated();
            vUpdated = std::vector<ThreadNodeCount>(static_cast<size_t>(nThreads));
        }
        // A level that must keep its order (meshes gathered into collections)
        // or is too small to share runs on the master thread alone.
        bLevelParallel = n >= kParallelLevelMin && !(bCollections && bSerial);
        // With collections the children are listed in level order after the
        // level, and the deferred mesh changes may move the level's bounds;
        // nodes that follow a cage read more of the tree than their parent.
        // Elsewhere a node's update reads its own ancestors only, so joining
        // a parent's own children next to its siblings' updates changes
        // nothing they read.
        bListWhileUpdating = !bCollections && !bOrdered;
        if (bListWhileUpdating)
            childLists.Begin(n, nThreads);
    };

    // Whether a node's children take part in the walk.
    auto walksChildren = [&](const CNode* pNode) {
        if (pNode->IsHidden() || pNode->IsDisabled())
            return false;
        return !(bSkipSelected && (pNode->IsSelected() || IsNodeGeneratorSelected(pNode)));
    };
    // Lists a node's walked children in their order.
    auto listChildren = [&](const CNode* pNode, const auto& fnAdd) {
        if (!walksChildren(pNode))
            return;
        for (ZelDisplayObject* pObject : pNode->GetChildren())
        {
            if (auto* pChild = CNode::FromObject(pObject))
                fnAdd(pChild, pChild->GetKindTraits().m_bCageDependent);
        }
    };
    // Right after a node's update, on its thread, while the node is in that
    // thread's cache: its bounds, and unless its plan must wait for the
    // level-order join, the plan joined and its children listed. Saves the
    // team a pass over every node of the level after it (a level of leaves
    // is tens of thousands of nodes that nothing else reads again).
    auto listWhileUpdating = [&](int i, int nThread, CNode* pNode, ChildGenerationPlan& plan) {
        if (IsBoxUsable(pNode->GetBounds()))
            childLists.AddBounds(nThread, pNode->GetBounds());
        if (plan.m_eStep != ChildGenerationPlan::kNothing)
        {
            if (!JoinTouchesOnlyOwnChildren(*pNode, plan))
                return;
            pNode->JoinChildren(plan);
        }
        childLists.BeginNode(nThread, i);
        listChildren(pNode, [&](CNode* pChild, bool bWaitsForCage) { childLists.Add(nThread, pChild, bWaitsForCage); });
        childLists.EndNode(nThread, i);
    };

    // Thread 0 is the calling one, the only one that may talk to the host.
    auto updateNode = [&](int i, int nThread) {
        if (bReport && nThread == 0)
        {
            const bool bGoOn = m_pHoldingPass != nullptr
                                   ? m_pHoldingPass->RepeatStep()
                                   : pApp->StepProgress(static_cast<int>(countUpdated()), "Computing...");
            if (!bGoOn)
                bCancelled.store(true, std::memory_order_relaxed);
        }
        if (bCancelled.load(std::memory_order_relaxed))
            return;
        CNode* pNode = current[static_cast<size_t>(i)];
        ChildGenerationPlan& plan = plans[static_cast<size_t>(i)];
        pNode->Update(nPass, &plan);
        if (bListWhileUpdating)
            listWhileUpdating(i, nThread, pNode, plan);
        else
        {
            vJoinsOwnChildren[static_cast<size_t>(i)] =
                plan.m_eStep != ChildGenerationPlan::kNothing && JoinTouchesOnlyOwnChildren(*pNode, plan) ? 1 : 0;
        }
        std::atomic<long>& nUpdated = vUpdated[static_cast<size_t>(nThread)].n;
        nUpdated.store(nUpdated.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    };

    // Per block of a level's parents: their bounds and children, kept over
    // the levels for their capacity.
    std::vector<GatheredBlock> blocks;

    // Plans that only reuse the parent's children touch nothing shared: they
    // are joined by the team (a joined plan is left empty).
    auto joinOwnChildren = [&](int i, int) {
        if (vJoinsOwnChildren[static_cast<size_t>(i)] != 0)
            current[static_cast<size_t>(i)]->JoinChildren(plans[static_cast<size_t>(i)]);
    };

    // After the level: the other children joined in level order (so the
    // generators' lists and the ids of new nodes do not depend on the thread
    // count), then the next level gathered. False when cancelled.
    auto finishLevel = [&]() {
        if (bListWhileUpdating)
        {
            // Only the plans that were not joined while updating are left.
            for (int i = 0; i < n; ++i)
            {
                if (!childLists.IsListed(i))
                    current[static_cast<size_t>(i)]->JoinChildren(plans[static_cast<size_t>(i)]);
            }
        }
        else
        {
            const bool bAnyOwnJoin =
                std::find(vJoinsOwnChildren.begin(), vJoinsOwnChildren.end(), 1) != vJoinsOwnChildren.end();
            if (bLevelParallel && bAnyOwnJoin)
                CallingThreadTeam().Run(nThreads, n, NodesPerTake(n, nThreads), joinOwnChildren, kLoneGatherTime);
            for (int i = 0; i < n; ++i)
                current[static_cast<size_t>(i)]->JoinChildren(plans[static_cast<size_t>(i)]);
        }

        if (nPass == 0 && bCollections && bFeedOk)
            ApplyDeferredMeshChanges();
        // The level's nodes are all alive here; later levels never delete them.
        m_model.GetEditTools().RunQueuedControlPointUpdates();
        if (bCancelled.load(std::memory_order_relaxed))
            return false;

        next.clear();
        bSerial = false;
        bFeedOk = true;
        bOrdered = false;
        if (bListWhileUpdating)
        {
            // The parents joined in level order list their children now.
            bool bLeftOutWaits = false;
            const bool bListedWait = childLists.Join(next, box, [&](int i, std::vector<CNode*>& level) {
                listChildren(current[static_cast<size_t>(i)], [&](CNode* pChild, bool bWaitsForCage) {
                    bLeftOutWaits = bLeftOutWaits || bWaitsForCage;
                    level.push_back(pChild);
                });
            });
            bOrdered = bListedWait || bLeftOutWaits;
            if (bOrdered)
                SortLevel(next);
            current.clear();
            current.swap(next);
            return true;
        }

        // The bounds, and without collections the next level, gathered by
        // blocks of parents into lists joined in block order: the next
        // level's order does not depend on the thread count.
        const int nPerBlock = std::clamp(n / (kGatherBlocksPerThread * nThreads), kGatherBlockLeast, kGatherBlock);
        const int nBlocks = (n + nPerBlock - 1) / nPerBlock;
        if (blocks.size() < static_cast<size_t>(nBlocks))
            blocks.resize(static_cast<size_t>(nBlocks));
        auto gatherBlock = [&](int b, int) {
            GatheredBlock& block = blocks[static_cast<size_t>(b)];
            block.m_box.SetEmpty();
            block.m_vChildren.clear();
            block.m_bOrdered = false;
            const int nEnd = std::min(n, (b + 1) * nPerBlock);
            for (int i = b * nPerBlock; i < nEnd; ++i)
            {
                const CNode* pNode = current[static_cast<size_t>(i)];
                if (IsBoxUsable(pNode->GetBounds()))
                    block.m_box.Union(pNode->GetBounds());
                if (bCollections || !walksChildren(pNode))
                    continue;
                for (ZelDisplayObject* pObject : pNode->GetChildren())
                {
                    if (auto* pChild = CNode::FromObject(pObject))
                    {
                        block.m_bOrdered = block.m_bOrdered || pChild->GetKindTraits().m_bCageDependent;
                        block.m_vChildren.push_back(pChild);
                    }
                }
            }
        };
        if (bLevelParallel && nBlocks > 1)
            CallingThreadTeam().Run(nThreads, nBlocks, 1, gatherBlock, kLoneGatherTime);
        else
        {
            for (int b = 0; b < nBlocks; ++b)
                gatherBlock(b, 0);
        }

        for (int b = 0; b < nBlocks; ++b)
        {
            const GatheredBlock& block = blocks[static_cast<size_t>(b)];
            if (IsBoxUsable(block.m_box))
                box.Union(block.m_box);
            next.insert(next.end(), block.m_vChildren.begin(), block.m_vChildren.end());
            bOrdered = bOrdered || block.m_bOrdered;
        }
        // With collections the children are gathered in level order here:
        // each one may change what the collections hold.
        const size_t nBefore = changed.size();
        for (CNode* pNode : current)
        {
            if (!bCollections || !walksChildren(pNode))
                continue;
            for (ZelDisplayObject* pObject : pNode->GetChildren())
            {
                auto* pChild = CNode::FromObject(pObject);
                if (pChild == nullptr)
                    continue;
                if (pChild->GetKindTraits().m_bCageDependent)
                    bOrdered = true;
                if (!bSerial && pChild->GetMeshCollections().UsesAnyMesh(bAoFlag, changed))
                    bSerial = true;
                else if (m_model.GetBakeTools().IsRenderingOcclusionBake() && pChild->GetKindTraits().m_bLeaf)
                    bSerial = true;
                pChild->GetMeshCollections().AddFedCollections(changed);
                if (bFeedOk)
                    bFeedOk = !pChild->GetMeshCollections().ForceReadsFedCollection();
                if (pChild->TakesPartInPass(nPass))
                    next.push_back(pChild);
            }
        }

        if (bCollections)
        {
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

        current.clear();
        current.swap(next);
        return true;
    };

    bool bStopped = false;
    prepareLevel();
    while (!bDone)
    {
        if (bLevelParallel)
            CallingThreadTeam().Run(nThreads, n, NodesPerTake(n, nThreads), updateNode, kLoneLevelTime);
        else
        {
            for (int i = 0; i < n; ++i)
                updateNode(i, 0);
        }
        if (!finishLevel())
        {
            bStopped = true;
            break;
        }
        prepareLevel();
    }

    if (bStopped)
    {
        // Inside a pass the cancel is the pass's to answer; no edit started this compute.
        if (pApp != nullptr && m_pHoldingPass == nullptr)
        {
            pApp->CancelCurrentAction();
            pApp->EndProgress();
        }
        return false;
    }
    return true;
}

int TreeCompute::ComputeBones()
{
    const int nLevels = m_settings.IsLodEnabled() ? m_settings.GetActiveLodCount() : 1;
    m_vBoneCounts.assign(static_cast<size_t>(std::max(nLevels, 0)), 0);
    for (int l = 0; l < nLevels; ++l)
    {
        Bone root;
        if (m_pRootNode != nullptr)
            m_pRootNode->FinishGeometry(l, &root);
        root.ComputeMassWithChildren();
        // The temporary root is no bone of the tree.
        m_vBoneCounts[static_cast<size_t>(l)] = root.CountDescendants() - 1;
        root.ComputeDepth(0);
    }
    m_nProxyObjects = static_cast<int>(GatherNodesOfKind(m_vGenerators, &NodeKindTraits::m_bProxy).size());
    return nLevels;
}

int TreeCompute::GetBoneCount(int nLod) const
{
    return nLod >= 0 && static_cast<size_t>(nLod) < m_vBoneCounts.size() ? m_vBoneCounts[static_cast<size_t>(nLod)]
                                                                          : 0;
}

void TreeCompute::ApplyDeferredMeshChanges()
{
    for (int nMeshId : m_setDeferredMeshIds)
    {
        for (CForceObject* pForce : m_vForces)
            pForce->OnMeshAssetChanged(nMeshId);
    }
    m_setDeferredMeshIds.clear();
}

void TreeCompute::CopyMeshIntoGeometry(const NodeSkin* pSkin, int nMeshId, const ZelVector3& vPoint, int nCategory,
                                      const float* pTransform)
{
    {
        std::lock_guard<std::mutex> lock(m_collectionMutex);
        bool bReplace = false;
        if (nCategory == 1 || nCategory == 3)
        {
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
