#pragma once

#include "node/CNode.h"

#include <deque>

// Calls visit(node) for the root and every node below it, level by level and
// in child order within a level, so that lists gathered by the visit come out
// in the same order on every run.
template <class Visit>
void VisitNodesBreadthFirst(CNode* pRoot, Visit&& visit)
{
    if (pRoot == nullptr)
        return;
    std::deque<CNode*> queue(1, pRoot);
    while (!queue.empty())
    {
        CNode* pNode = queue.front();
        queue.pop_front();
        for (ZelDisplayObject* pObject : pNode->GetChildren())
        {
            if (auto* pChild = dynamic_cast<CNode*>(pObject))
                queue.push_back(pChild);
        }
        visit(pNode);
    }
}
