/*
 * Turns child lists written by several threads into one list in node order. Each node's span
 * records which thread's list holds its children and where, so Join walks the spans by index and
 * copies those runs. Begin comes before the level and Join after its threads are done.
 */
#include "model/LevelChildLists.h"

void LevelChildLists::Begin(int nNodes, int nThreads)
{
    // Grown but never shrunk. The loop below clears the lists beyond nThreads as well, since Join
    // reads the box and flag of every one.
    if (m_vThreads.size() < static_cast<size_t>(nThreads))
        m_vThreads.resize(static_cast<size_t>(nThreads));
    for (ThreadList& list : m_vThreads)
    {
        list.m_vChildren.clear();
        list.m_box.SetEmpty();
        list.m_bWaitsForCage = false;
    }
    m_vSpans.assign(static_cast<size_t>(nNodes), Span());
}

void LevelChildLists::BeginNode(int nThread, int i)
{
    Span& span = m_vSpans[static_cast<size_t>(i)];
    span.nThread = nThread;
    span.nStart = static_cast<int32_t>(m_vThreads[static_cast<size_t>(nThread)].m_vChildren.size());
}

void LevelChildLists::EndNode(int nThread, int i)
{
    Span& span = m_vSpans[static_cast<size_t>(i)];
    // If the thread's list held 5 children at BeginNode and holds 8 now, the node's run starts at
    // 5 and counts 3. The run is contiguous only if the thread finishes one node before beginning
    // another.
    span.nCount = static_cast<int32_t>(m_vThreads[static_cast<size_t>(nThread)].m_vChildren.size()) - span.nStart;
}

bool LevelChildLists::Join(std::vector<CNode*>& next, ZelBox& box,
                           const std::function<void(int, std::vector<CNode*>&)>& fnListLeftOut) const
{
    bool bWaitsForCage = false;
    for (const ThreadList& list : m_vThreads)
    {
        if (list.m_box.IsValid())
            box.Union(list.m_box);
        bWaitsForCage = bWaitsForCage || list.m_bWaitsForCage;
    }
    for (size_t i = 0; i < m_vSpans.size(); ++i)
    {
        const Span& span = m_vSpans[i];
        if (span.nThread < 0)
        {
            fnListLeftOut(static_cast<int>(i), next);
            continue;
        }
        const std::vector<CNode*>& children = m_vThreads[static_cast<size_t>(span.nThread)].m_vChildren;
        next.insert(next.end(), children.begin() + span.nStart, children.begin() + span.nStart + span.nCount);
    }
    return bWaitsForCage;
}
