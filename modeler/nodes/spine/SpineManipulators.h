#pragma once

#include "node/DefaultNodeManipulators.h"

class CSpineNode;

// The spine's handles in node-editing mode while bit 0 of the mode is set:
// rings for the rotation around the parent, the start angle and the roll,
// arrows for the position along the parent, the length and the strength of
// each force (5 records plus one per force binding); none without a
// level-0 spine or node edits. Refilled when the node was computed since
// the last fill. Holds only its node.
class SpineManipulators : public DefaultNodeManipulators
{
public:
    explicit SpineManipulators(CSpineNode& node);

    void AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                         float fModelExtent) override;
    void RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                             float fModelExtent) override;

private:
    // Writes the node's records from its first record on; a record past the
    // list's end is warned about and ends the filling.
    void FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                          float fModelExtent);

    CSpineNode& m_node;
};
