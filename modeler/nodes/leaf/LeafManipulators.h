#pragma once

#include "node/DefaultNodeManipulators.h"

class CLeafNode;

// The leaf's handles in node-editing mode: 0, 6 or 7 records for mode % 3 =
// 0, 1 or 2 (1 and 2 swap under a zone, so a zone's handles and its
// leaves' come together); mode 1 places the leaf on its parent, mode 2
// turns, moves and sizes its mesh. None without levels or node edits.
// Refilled before every draw. Holds only its node.
class LeafManipulators : public DefaultNodeManipulators
{
public:
    explicit LeafManipulators(CLeafNode& node);

    void AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                         float fTreeSize) override;
    void RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                             float fTreeSize) override;

private:
    void FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale, float fTreeSize);
    // The model's mode % 3, with 1 and 2 swapped under a zone.
    int GetHandleMode(int nMode) const;

    CLeafNode& m_node;
};
