#pragma once

#include <vector>

struct NodeManipulatorRecord;

// A node's handles in node-editing mode: the records it appends to the
// view's one list (all nodes share it, each node's records in a run from
// the node's first record, CNode::m_nManipulatorCount) and refills in place
// before the view draws them. nMode is the tree model's manipulator mode,
// fHandleScale the view's handle scale and fModelExtent the largest side of
// the model's box. A node hands out its handles through
// CNode::GetManipulators; the node base's are DefaultNodeManipulators.
class NodeManipulators
{
public:
    // Records the node's first record and appends and fills its records; a
    // node that shows none sets its first record to -1.
    virtual void AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                 float fModelExtent) = 0;
    // Refills the node's records (each kind decides when).
    virtual void RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                                     float fModelExtent) = 0;

protected:
    ~NodeManipulators() = default;
};
