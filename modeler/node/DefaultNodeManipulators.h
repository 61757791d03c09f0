#pragma once

#include "node/NodeManipulators.h"

class CNode;

// The handles of a node that shows none: its run of records starts at the
// list's end and holds nothing; nothing is refilled. Kinds with handles
// derive from it and call AddManipulators to record their first record.
class DefaultNodeManipulators : public NodeManipulators
{
public:
    explicit DefaultNodeManipulators(CNode& node)
        : m_node(node)
    {
    }
    // Bound to one node: never copied along with another.
    DefaultNodeManipulators(const DefaultNodeManipulators&) = delete;
    DefaultNodeManipulators& operator=(const DefaultNodeManipulators&) = delete;
    virtual ~DefaultNodeManipulators() = default;

    void AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                         float fModelExtent) override;
    // Nothing.
    void RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                             float fModelExtent) override;

private:
    CNode& m_node;
};
