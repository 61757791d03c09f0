#pragma once

#include "node/ChildPlacement.h"

#include <vector>

class CNodeGenerator;

// What a node's children generation worked out before the child list is
// touched: the generators linked below its own and, per generator, where
// each child goes. Workers fill plans for many parents at once (reading only
// the parent and the generators); the model then applies them one parent
// after another in level order, since child lists, generator node lists and
// node deletion are shared. Kept between parents so that the lists keep
// their capacity.
struct ChildGenerationPlan
{
    enum Step
    {
        kNothing,    // no generation asked for
        kNoModel,    // the node is in no model: report and stop
        kDeleteAll,  // no generator linked below: the children go
        kReconcile,  // match the placements against the children
    };

    Step m_eStep = kNothing;
    bool m_bFailed = false; // a generator aborted: the children stay as they are
    std::vector<CNodeGenerator*> m_vTargets;
    std::vector<std::vector<ChildPlacement>> m_vLists;

    void Reset()
    {
        m_eStep = kNothing;
        m_bFailed = false;
        m_vTargets.clear();
        // The inner lists keep their capacity for the next parent.
        for (std::vector<ChildPlacement>& list : m_vLists)
            list.clear();
    }
};
