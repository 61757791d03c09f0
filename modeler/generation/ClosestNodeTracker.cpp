/*
 * Keeps a running minimum across threads, using one named critical section shared by all trackers.
 */
#include "generation/ClosestNodeTracker.h"

void ClosestNodeTracker::UpdateClosestNode(CNode* pNode, float fValue)
{
#pragma omp critical(GeneratorClosestNode)
    {
        // Values of 2.0 or more never register; ties keep the earlier node.
        if (fValue < m_fClosestValue)
        {
            m_fClosestValue = fValue;
            m_pClosestNode = pNode;
        }
    }
}
