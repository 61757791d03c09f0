#pragma once

#include "node/CNode.h"

#include <deque>
#include <type_traits>

// Calls visit(node) for the root and every node below it, level by level and
// in child order within a level, so that lists gathered by the visit come out
// in the same order on every run. A visit that answers bool ends the walk by
// answering false.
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
            if (auto* pChild = CNode::FromObject(pObject))
                queue.push_back(pChild);
        }
        if constexpr (std::is_same_v<decltype(visit(pNode)), bool>)
        {
            if (!visit(pNode))
                return;
        }
        else
        {
            visit(pNode);
        }
    }
}
