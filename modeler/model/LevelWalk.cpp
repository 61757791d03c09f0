#include "model/LevelWalk.h"

#include "HostServices.h"
#include "ZelHugePages.h"
#include "model/PassProgress.h"
#include "model/TreeCompute.h"
#include "model/TreeModel.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"
#include "node/CachePrefetch.h"
#include "node/ChildPlanJoin.h"
#include "node/LevelTeam.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <cfloat>
#include <chrono>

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
// more than a level of cheap nodes (10,000 leaf cards take about 2 ms). On a
// loaded machine a member may wait milliseconds for a core: with 300 µs the
// 25,000-triangle tree recomputed on 8 threads took 1.2 to 1.4 times as
// long as on one (WholeTreeRecompute, side by side); with 2 ms it was no
// slower, and the 400,000-triangle tree kept its gain.
constexpr std::chrono::microseconds kLoneLevelTime(2000);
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

// How far ahead of its update a node is asked for from memory (see
// PrefetchAhead).
const size_t kPrefetchNodesAhead = 4;
const size_t kPrefetchNodeBytes = 256;

int NodesPerTake(int nNodes, int nThreads)
{
    return std::max(kNodesPerTake, nNodes / (std::max(nThreads, 1) * kTakesPerThread));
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

int OrderValueOf(const CNode* pNode)
{
    const auto* pGenerator = dynamic_cast<const CGenerator*>(pNode->GetGenerator());
    return pGenerator != nullptr ? pGenerator->GetEditorState().GetOrderValue() : 0;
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

bool LevelWalk::IsBoxUsable(const ZelBox& box)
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

LevelWalk::LevelWalk(TreeCompute& compute, HostServices& host, int nPass, bool bCollections, std::set<int>& changed,
                     bool& bCollectionsChanged, ZelBox& box)
    : m_compute(compute)
    , m_host(host)
    , m_nPass(nPass)
    , m_bCollections(bCollections)
    , m_changed(changed)
    , m_bCollectionsChanged(bCollectionsChanged)
    , m_box(box)
    , m_vUpdated(1)
{
    size_t nTotal = 0;
    for (const CGenerator* pGenerator : m_compute.m_vGenerators)
        nTotal += pGenerator->GetNodes().size();
    m_current.reserve(nTotal + 1);
    m_next.reserve(nTotal + 1);
    if (m_compute.m_pRootNode != nullptr)
        m_current.push_back(m_compute.m_pRootNode);
    m_box.SetEmpty();

    m_bAoFlag = m_compute.m_model.GetBakeTools().IsAmbientOcclusionCurrent() && !m_host.IsSavingDocument();
    m_bSkipSelected = m_compute.m_bDegraded && m_compute.m_sComputeState.m_bDegradationEnabled;
    m_bReport = !m_compute.m_bTimelinePlaying;
}

bool LevelWalk::Run()
{
    PrepareLevel();
    while (!m_bDone)
    {
        UpdateLevel();
        if (!FinishLevel())
        {
            Stop();
            return false;
        }
        PrepareLevel();
    }
    return true;
}

void LevelWalk::Stop()
{
    // Inside a pass the cancel is the pass's to answer; no edit started this compute.
    if (m_compute.m_pHoldingPass == nullptr)
    {
        m_host.CancelCurrentAction();
        m_host.EndProgress();
    }
}

void LevelWalk::PrepareLevel()
{
    m_n = static_cast<int>(m_current.size());
    m_bDone = m_n == 0;
    if (m_bDone)
        return;
    m_compute.m_bDeferMeshForceUpdates = m_bFeedOk;
    // A first compute grows the heap level by level: its new part on huge pages.
    ZelAdviseHeapHugePages();
    if (m_bOrdered && !m_bSerial)
    {
        for (CNode* pNode : m_current)
            pNode->ComputeSkeletonIfDirty();
    }
    if (m_plans.size() < m_current.size())
        m_plans.resize(m_current.size());
    m_vJoinsOwnChildren.assign(m_current.size(), 0);
    m_nThreads = std::max(ComputeThreads(), 1);
    if (m_vUpdated.size() < static_cast<size_t>(m_nThreads))
    {
        m_nUpdatedBefore = CountUpdated();
        m_vUpdated = std::vector<ThreadNodeCount>(static_cast<size_t>(m_nThreads));
    }
    // A level that must keep its order (meshes gathered into collections)
    // or is too small to share runs on the master thread alone.
    m_bLevelParallel = m_n >= kParallelLevelMin && !(m_bCollections && m_bSerial);
    // With collections the children are listed in level order after the
    // level, and the deferred mesh changes may move the level's bounds;
    // nodes that follow a cage read more of the tree than their parent.
    // Elsewhere a node's update reads its own ancestors only, so joining
    // a parent's own children next to its siblings' updates changes
    // nothing they read.
    m_bListWhileUpdating = !m_bCollections && !m_bOrdered;
    if (m_bListWhileUpdating)
        m_childLists.Begin(m_n, m_nThreads);
}

void LevelWalk::UpdateLevel()
{
    if (m_bLevelParallel)
    {
        LevelTeam::OfCallingThread().Run(
            m_nThreads, m_n, NodesPerTake(m_n, m_nThreads), [this](int i, int nThread) { UpdateNode(i, nThread); },
            kLoneLevelTime);
    }
    else
    {
        for (int i = 0; i < m_n; ++i)
            UpdateNode(i, 0);
    }
}

long LevelWalk::CountUpdated() const
{
    long nSum = m_nUpdatedBefore;
    for (const ThreadNodeCount& count : m_vUpdated)
        nSum += count.n.load(std::memory_order_relaxed);
    return nSum;
}

// Thread 0 is the calling one, the only one that may talk to the host.
void LevelWalk::UpdateNode(int i, int nThread)
{
    if (m_bReport && nThread == 0)
    {
        const bool bGoOn = m_compute.m_pHoldingPass != nullptr
                               ? m_compute.m_pHoldingPass->RepeatStep()
                               : m_host.StepProgress(static_cast<int>(CountUpdated()), "Computing...");
        if (!bGoOn)
            m_bCancelled.store(true, std::memory_order_relaxed);
    }
    if (m_bCancelled.load(std::memory_order_relaxed))
        return;
    PrefetchAhead(static_cast<size_t>(i));
    CNode* pNode = m_current[static_cast<size_t>(i)];
    ChildGenerationPlan& plan = m_plans[static_cast<size_t>(i)];
    pNode->Update(m_nPass, &plan);
    if (m_bListWhileUpdating)
        ListWhileUpdating(i, nThread, pNode, plan);
    else
    {
        m_vJoinsOwnChildren[static_cast<size_t>(i)] =
            plan.m_eStep != ChildGenerationPlan::kNothing && JoinTouchesOnlyOwnChildren(*pNode, plan) ? 1 : 0;
    }
    std::atomic<long>& nUpdated = m_vUpdated[static_cast<size_t>(nThread)].n;
    nUpdated.store(nUpdated.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// A thread takes its nodes in runs of consecutive indices; the nodes of a
// level lie scattered in memory, and an update that waits for each node's
// misses in turn spends most of a cheap node's time waiting. The node some
// way ahead is asked for, and the next node's records, which its update
// reads by the dozen (a leaf's records alone are kilobytes, and a tree's no
// longer fit in the cache); asked for by the node's own update they come
// too late. Only addresses are read of a node ahead, never its flags: it
// may be another thread's.
void LevelWalk::PrefetchAhead(size_t i) const
{
    if (i + kPrefetchNodesAhead < m_current.size())
        PrefetchBytes(m_current[i + kPrefetchNodesAhead], kPrefetchNodeBytes);
    if (i + 1 < m_current.size())
        PrefetchPropertyRecords(*m_current[i + 1]);
}

// Whether a node's children take part in the walk.
bool LevelWalk::WalksChildren(const CNode* pNode) const
{
    if (pNode->IsHidden() || pNode->IsDisabled())
        return false;
    return !(m_bSkipSelected && (pNode->IsSelected() || IsNodeGeneratorSelected(pNode)));
}

// Lists a node's walked children in their order.
template <class FnAdd> void LevelWalk::ListChildren(const CNode* pNode, const FnAdd& fnAdd) const
{
    if (!WalksChildren(pNode))
        return;
    for (ZelDisplayObject* pObject : pNode->GetChildren())
    {
        if (auto* pChild = CNode::FromObject(pObject))
            fnAdd(pChild, pChild->GetKindTraits().m_bCageDependent);
    }
}

// Right after a node's update, on its thread, while the node is in that
// thread's cache: its bounds, and unless its plan must wait for the
// level-order join, the plan joined and its children listed. Saves the
// team a pass over every node of the level after it (a level of leaves
// is tens of thousands of nodes that nothing else reads again).
void LevelWalk::ListWhileUpdating(int i, int nThread, CNode* pNode, ChildGenerationPlan& plan)
{
    if (IsBoxUsable(pNode->GetBounds()))
        m_childLists.AddBounds(nThread, pNode->GetBounds());
    if (plan.m_eStep != ChildGenerationPlan::kNothing)
    {
        if (!JoinTouchesOnlyOwnChildren(*pNode, plan))
            return;
        pNode->ChildGeneration().JoinChildren(plan);
    }
    m_childLists.BeginNode(nThread, i);
    ListChildren(pNode, [&](CNode* pChild, bool bWaitsForCage) { m_childLists.Add(nThread, pChild, bWaitsForCage); });
    m_childLists.EndNode(nThread, i);
}

// After the level: the other children joined in level order (so the
// generators' lists and the ids of new nodes do not depend on the thread
// count), then the next level gathered.
bool LevelWalk::FinishLevel()
{
    JoinPlans();
    if (m_nPass == 0 && m_bCollections && m_bFeedOk)
        m_compute.ApplyDeferredMeshChanges();
    // The level's nodes are all alive here; later levels never delete them.
    m_compute.m_model.GetEditTools().RunQueuedControlPointUpdates();
    if (m_bCancelled.load(std::memory_order_relaxed))
        return false;

    m_next.clear();
    m_bSerial = false;
    m_bFeedOk = true;
    m_bOrdered = false;
    if (m_bListWhileUpdating)
        ListJoinedLevel();
    else
    {
        GatherBlocks();
        const size_t nChangedBefore = m_changed.size();
        GatherCollectionChildren();
        EndCollectionLevel(nChangedBefore);
    }
    m_current.clear();
    m_current.swap(m_next);
    return true;
}

void LevelWalk::JoinPlans()
{
    if (m_bListWhileUpdating)
    {
        // Only the plans that were not joined while updating are left.
        for (int i = 0; i < m_n; ++i)
        {
            if (!m_childLists.IsListed(i))
                m_current[static_cast<size_t>(i)]->ChildGeneration().JoinChildren(m_plans[static_cast<size_t>(i)]);
        }
        return;
    }
    // Plans that only reuse the parent's children touch nothing shared: they
    // are joined by the team (a joined plan is left empty).
    const bool bAnyOwnJoin =
        std::find(m_vJoinsOwnChildren.begin(), m_vJoinsOwnChildren.end(), 1) != m_vJoinsOwnChildren.end();
    if (m_bLevelParallel && bAnyOwnJoin)
    {
        LevelTeam::OfCallingThread().Run(
            m_nThreads, m_n, NodesPerTake(m_n, m_nThreads),
            [this](int i, int) {
                if (m_vJoinsOwnChildren[static_cast<size_t>(i)] != 0)
                    m_current[static_cast<size_t>(i)]->ChildGeneration().JoinChildren(m_plans[static_cast<size_t>(i)]);
            },
            kLoneGatherTime);
    }
    for (int i = 0; i < m_n; ++i)
        m_current[static_cast<size_t>(i)]->ChildGeneration().JoinChildren(m_plans[static_cast<size_t>(i)]);
}

// The parents joined in level order list their children now.
void LevelWalk::ListJoinedLevel()
{
    bool bLeftOutWaits = false;
    const bool bListedWait = m_childLists.Join(m_next, m_box, [&](int i, std::vector<CNode*>& level) {
        ListChildren(m_current[static_cast<size_t>(i)], [&](CNode* pChild, bool bWaitsForCage) {
            bLeftOutWaits = bLeftOutWaits || bWaitsForCage;
            level.push_back(pChild);
        });
    });
    m_bOrdered = bListedWait || bLeftOutWaits;
    if (m_bOrdered)
        SortLevel(m_next);
}

// The bounds, and without collections the next level, gathered by blocks of
// parents into lists joined in block order: the next level's order does not
// depend on the thread count.
void LevelWalk::GatherBlocks()
{
    m_nPerBlock = std::clamp(m_n / (kGatherBlocksPerThread * m_nThreads), kGatherBlockLeast, kGatherBlock);
    m_nBlocks = (m_n + m_nPerBlock - 1) / m_nPerBlock;
    if (m_blocks.size() < static_cast<size_t>(m_nBlocks))
        m_blocks.resize(static_cast<size_t>(m_nBlocks));
    if (m_bLevelParallel && m_nBlocks > 1)
        LevelTeam::OfCallingThread().Run(m_nThreads, m_nBlocks, 1, [this](int b, int) { GatherBlock(b); }, kLoneGatherTime);
    else
    {
        for (int b = 0; b < m_nBlocks; ++b)
            GatherBlock(b);
    }

    for (int b = 0; b < m_nBlocks; ++b)
    {
        const GatheredBlock& block = m_blocks[static_cast<size_t>(b)];
        if (IsBoxUsable(block.m_box))
            m_box.Union(block.m_box);
        m_next.insert(m_next.end(), block.m_vChildren.begin(), block.m_vChildren.end());
        m_bOrdered = m_bOrdered || block.m_bOrdered;
    }
}

void LevelWalk::GatherBlock(int b)
{
    GatheredBlock& block = m_blocks[static_cast<size_t>(b)];
    block.m_box.SetEmpty();
    block.m_vChildren.clear();
    block.m_bOrdered = false;
    const int nEnd = std::min(m_n, (b + 1) * m_nPerBlock);
    for (int i = b * m_nPerBlock; i < nEnd; ++i)
    {
        const CNode* pNode = m_current[static_cast<size_t>(i)];
        if (IsBoxUsable(pNode->GetBounds()))
            block.m_box.Union(pNode->GetBounds());
        if (m_bCollections || !WalksChildren(pNode))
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
}

// With collections the children are gathered in level order here: each one
// may change what the collections hold.
void LevelWalk::GatherCollectionChildren()
{
    if (!m_bCollections)
        return;
    for (CNode* pNode : m_current)
    {
        if (!WalksChildren(pNode))
            continue;
        for (ZelDisplayObject* pObject : pNode->GetChildren())
        {
            auto* pChild = CNode::FromObject(pObject);
            if (pChild == nullptr)
                continue;
            if (pChild->GetKindTraits().m_bCageDependent)
                m_bOrdered = true;
            if (!m_bSerial && pChild->GetMeshCollections().UsesAnyMesh(m_bAoFlag, m_changed))
                m_bSerial = true;
            else if (m_compute.m_model.GetBakeTools().IsRenderingOcclusionBake() && pChild->GetKindTraits().m_bLeaf)
                m_bSerial = true;
            pChild->GetMeshCollections().AddFedCollections(m_changed);
            if (m_bFeedOk)
                m_bFeedOk = !pChild->GetMeshCollections().ForceReadsFedCollection();
            if (pChild->TakesPartInPass(m_nPass))
                m_next.push_back(pChild);
        }
    }
}

void LevelWalk::EndCollectionLevel(size_t nChangedBefore)
{
    if (!m_bCollections)
    {
        if (m_bOrdered)
            SortLevel(m_next);
        return;
    }
    if (m_changed.size() != nChangedBefore)
    {
        m_bCollectionsChanged = true;
        m_bSerial = true;
    }
    m_host.SetMultithreading(!m_bSerial);
    if (m_bSerial || m_bOrdered)
        SortLevel(m_next);
}
