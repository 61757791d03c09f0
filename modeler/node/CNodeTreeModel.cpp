#include "node/CNodeTreeModel.h"

#include "node/CNode.h"

void CNodeTreeModel::QueueControlPointUpdate(CNode* pNode)
{
    if (pNode != nullptr)
        pNode->CreateControlPointObjects();
}
