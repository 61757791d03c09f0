#pragma once

#include "node/DefaultNodeManipulators.h"

#include <cstddef>

class CSubDivNode;

// The handles of a subdivision branch while bit 0 of the mode is set: rings
// for the rotation around the parent and the start angle, arrows for the
// position along the parent, the length (or, drawn by hand, the radius)
// and the strength of each force binding; none without a position edit
// (first record -1). Refilled after a compute marked them stale. Holds
// only its node.
class SubDivManipulators : public DefaultNodeManipulators
{
public:
    explicit SubDivManipulators(CSubDivNode& node);

    void AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                         float fModelExtent) override;
    void RefreshManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                             float fModelExtent) override;

private:
    // Writes the records from the node's first on; a record past the list's
    // end is warned about and stops the filling.
    void FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                          float fModelExtent);

    CSubDivNode& m_node;
};
