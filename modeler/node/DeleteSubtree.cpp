#include "node/DeleteSubtree.h"

#include "HostServices.h"
#include "ZelDisplaySystem.h"
#include "node/CNode.h"
#include "node/CNodeGenerator.h"
#include "node/NodeRemovalBatch.h"

#include <vector>

namespace
{
void RemoveFromGenerator(CNode* pNode)
{
    if (CNodeGenerator* pGenerator = pNode->GetGenerator())
        pGenerator->RemoveNode(pNode);
}

void DeleteDescendants(CNode* pNode, bool bDetachChildren)
{
    // The child list changes while children go: walk a copy.
    const std::vector<ZelDisplayObject*> children(pNode->GetChildren().begin(), pNode->GetChildren().end());
    for (ZelDisplayObject* pChild : children)
    {
        if (bDetachChildren)
            pChild->SetParent(nullptr, true);
        std::vector<ZelDisplayObject*> subtree;
        pChild->CollectDescendants(subtree, false);
        // Deepest first, so every object still has its parent while it goes.
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        {
            ZelDisplayObject* pObject = *it;
            if (auto* pChildNode = CNode::FromObject(pObject))
                RemoveFromGenerator(pChildNode);
            if (!pObject->IsDeleted())
                pObject->Delete();
            delete pObject;
        }
    }
}
} // namespace

void DeleteSubtree(CNode* pNode, bool bRemoveFromGenerator, bool bDetachChildren, bool bCallerDetaches)
{
    if (pNode == nullptr)
        return;
    // Taken while the node still reaches its model through its generator.
    HostServices& host = pNode->GetHostServices();
    {
        // One compaction per generator list, not one per node.
        NodeRemovalBatch batch;
        DeleteDescendants(pNode, bDetachChildren);
        if (bRemoveFromGenerator)
            RemoveFromGenerator(pNode);
    }
    if (!pNode->IsDeleted())
        pNode->Delete();
    if (bCallerDetaches)
        pNode->SetParentDeletingChildren(true);
    if (pNode->IsSelected())
    {
        host.RefreshPropertyBar(true, false);
        if (ZelDisplaySystem* pDisplay = host.GetActiveDisplaySystem())
            pDisplay->OnHeldObjectDeleted(pNode);
    }
    delete pNode;
}
