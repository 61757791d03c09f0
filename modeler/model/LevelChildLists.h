#pragma once

#include "ZelBox.h"

#include <cstdint>
#include <functional>
#include <vector>

class CNode;

// The next level of a tree walk, listed while the level's nodes are updated:
// the thread that updated a node lists its children at once, while the node
// is still in that thread's cache, into a list of its own. After the level
// the lists are joined in level order, so the next level does not depend on
// which thread updated which node. A node whose children change after the
// update (its plan is joined in level order once every node is updated) is
// left out and listed by the caller when the lists are joined.
//
// The pointers are only stored, never followed.
class LevelChildLists
{
public:
    // Before a level of nNodes nodes updated by up to nThreads threads: every
    // node left out until listed, every list and box emptied.
    void Begin(int nNodes, int nThreads);

    // On thread nThread: node i's children, then EndNode. Each node of the
    // level is listed by one thread at most.
    void BeginNode(int nThread, int i);
    void Add(int nThread, CNode* pChild, bool bWaitsForCage)
    {
        ThreadList& list = m_vThreads[static_cast<size_t>(nThread)];
        list.m_vChildren.push_back(pChild);
        list.m_bWaitsForCage = list.m_bWaitsForCage || bWaitsForCage;
    }
    void EndNode(int nThread, int i);
    // On thread nThread: the bounds of a node it updated.
    void AddBounds(int nThread, const ZelBox& box) { m_vThreads[static_cast<size_t>(nThread)].m_box.Union(box); }

    bool IsListed(int i) const { return m_vSpans[static_cast<size_t>(i)].nThread >= 0; }

    // After the level: next receives every node's children in level order,
    // those of a node left out from fnListLeftOut(i, next); box grows by
    // every bounds added. True when a listed child waits for its cage.
    bool Join(std::vector<CNode*>& next, ZelBox& box,
              const std::function<void(int, std::vector<CNode*>&)>& fnListLeftOut) const;

private:
    // One thread's children, alone on its cache lines.
    struct alignas(64) ThreadList
    {
        std::vector<CNode*> m_vChildren;
        ZelBox m_box;
        bool m_bWaitsForCage = false;
    };
    // Where node i's children are: a thread's list from nStart; thread -1
    // while the node is left out.
    struct Span
    {
        int32_t nThread = -1;
        int32_t nStart = 0;
        int32_t nCount = 0;
    };

    std::vector<ThreadList> m_vThreads;
    std::vector<Span> m_vSpans;
};
