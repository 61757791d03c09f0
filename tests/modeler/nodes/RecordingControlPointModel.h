/*
 * Splits control point creation into a queueing step, which may run on OpenMP workers, and a later
 * RunQueue. Listing counts calls made inside a parallel region, so a test can tell where creation
 * took place.
 */
#pragma once

#include "../node/StandInTreeModel.h"
#include "node/CNode.h"

#include <omp.h>

#include <vector>

class CControlPoint;

// A model that records where control points are asked for and listed.
class RecordingModel : public StandInTreeModel
{
public:
    void AddControlPoint(CControlPoint* pPoint) override
    {
        m_vListed.push_back(pPoint);
        if (omp_in_parallel())
            ++m_nListedOnWorkers;
    }
    void QueueControlPointUpdate(CNode* pNode) override
    {
#pragma omp critical(recording_model_queue)
        // Workers may queue at the same time, and push_back on a shared vector needs the lock.
        m_vQueued.push_back(pNode);
    }
    void RunQueue()
    {
        for (CNode* pNode : m_vQueued)
            pNode->GetHandDrawnEditing().CreateControlPointObjects();
        m_vQueued.clear();
    }

    std::vector<CControlPoint*> m_vListed;
    std::vector<CNode*> m_vQueued;
    int m_nListedOnWorkers = 0;
};
