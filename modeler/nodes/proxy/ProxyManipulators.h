#pragma once

#include "node/DefaultNodeManipulators.h"

class CProxyNode;

// The proxy's handles in node-editing mode: five (its up rotation, its X,
// Y and Z offsets and its size) when the mode is odd, none when it is even
// or without node edits (first record -1). Refilled when the node was
// computed since the last fill. Holds only its node.
class ProxyManipulators : public DefaultNodeManipulators
{
public:
    explicit ProxyManipulators(CProxyNode& node);

    void AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                         float fTreeSize) override;
    void RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                             float fTreeSize) override;

private:
    void FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale, float fTreeSize);

    CProxyNode& m_node;
};
