/*
 * Does the update at once on the calling thread; null is ignored.
 */
#include "node/ControlPointModel.h"

#include "node/CNode.h"

void ControlPointModel::QueueControlPointUpdate(CNode* pNode)
{
    if (pNode != nullptr)
        pNode->GetHandDrawnEditing().CreateControlPointObjects();
}
