#pragma once

#include "ZelBox.h"
#include "model/LevelChildLists.h"
#include "node/ChildGenerationPlan.h"

#include <atomic>
#include <set>
#include <vector>

class CNode;
class TreeCompute;
class HostServices;

// One pass of the compute over the tree, level by level from the root: the
// level's nodes updated (shared by the calling thread's team when the level
// is large), their child plans joined, the next level listed and the
// bounds grown. The next level's order never depends on the thread count.
//
// Made for one pass and thrown away; the vectors it keeps over the levels
// keep their capacity, so a level allocates nothing per node.
class LevelWalk
{
public:
    // changed holds the collection meshes changed so far and grows with the
    // ones the pass feeds; bCollectionsChanged is set when it grew; box
    // receives the tree's bounds.
    LevelWalk(TreeCompute& compute, HostServices& host, int nPass, bool bCollections, std::set<int>& changed,
              bool& bCollectionsChanged, ZelBox& box);
    LevelWalk(const LevelWalk&) = delete;
    LevelWalk& operator=(const LevelWalk&) = delete;

    // False when the user cancelled; the host's action and progress display
    // are then ended unless a holding pass answers the cancel.
    bool Run();

    // A box that was never grown (or is inverted) adds nothing to the model's box.
    static bool IsBoxUsable(const ZelBox& box);

private:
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

    void PrepareLevel();
    void UpdateLevel();
    void UpdateNode(int i, int nThread);
    void PrefetchAhead(size_t i) const;
    void ListWhileUpdating(int i, int nThread, CNode* pNode, ChildGenerationPlan& plan);
    long CountUpdated() const;
    bool WalksChildren(const CNode* pNode) const;
    template <class FnAdd> void ListChildren(const CNode* pNode, const FnAdd& fnAdd) const;
    // After the level; false when cancelled.
    bool FinishLevel();
    void JoinPlans();
    void ListJoinedLevel();
    void GatherBlocks();
    void GatherBlock(int b);
    void GatherCollectionChildren();
    void EndCollectionLevel(size_t nChangedBefore);
    void Stop();

    TreeCompute& m_compute;
    HostServices& m_host;
    const int m_nPass;
    const bool m_bCollections;
    std::set<int>& m_changed;
    bool& m_bCollectionsChanged;
    ZelBox& m_box;

    bool m_bAoFlag = false;
    bool m_bSkipSelected = false;
    bool m_bReport = false;
    bool m_bFeedOk = false;
    bool m_bSerial = false;
    bool m_bOrdered = false;
    // Whether the level's plans that only touch their parent's children are
    // joined, and the next level listed, by the thread that updated the
    // parent (see ListWhileUpdating).
    bool m_bListWhileUpdating = false;

    std::vector<CNode*> m_current;
    std::vector<CNode*> m_next;
    // One plan per node of the level, kept over the levels for their capacity.
    std::vector<ChildGenerationPlan> m_plans;
    // Per node of the level: its plan only reuses its own children (decided
    // where the plan was made, while the node is in that thread's cache).
    std::vector<char> m_vJoinsOwnChildren;
    // Set by the master thread only; the others read it before each node so a
    // cancel stops the level everywhere.
    std::atomic<bool> m_bCancelled{false};
    // Nodes updated so far, per thread; thread 0 adds them up to report.
    std::vector<ThreadNodeCount> m_vUpdated;
    long m_nUpdatedBefore = 0; // by threads of counters since replaced
    // The next level, listed by the threads while they update this one.
    LevelChildLists m_childLists;
    // Per block of a level's parents: their bounds and children, kept over
    // the levels for their capacity.
    std::vector<GatheredBlock> m_blocks;
    int m_nPerBlock = 1;
    int m_nBlocks = 0;

    // Shared by the team; written by the master thread between levels.
    int m_n = 0;
    int m_nThreads = 1; // the host's thread count, which may change between levels
    bool m_bLevelParallel = false;
    bool m_bDone = false;
};
