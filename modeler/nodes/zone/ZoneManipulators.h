#pragma once

#include "node/DefaultNodeManipulators.h"

class CZoneNode;

// The zone's handles in node-editing mode: mode (modulo 3) 0 none, 1 seven
// (rotations and offsets), 2 six (place on the parent, tilt, distance,
// size and a line to the centre). None while meshes are active without
// skins, or without node edits (first record -1). Handles are sized handle
// scale x the zone's size held within 1% and 10% of the tree size. Holds
// only its node.
class ZoneManipulators : public DefaultNodeManipulators
{
public:
    explicit ZoneManipulators(CZoneNode& node);

    void AddManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale,
                         float fTreeSize) override;
    // Refills the zone's records in place; a record past the list ends the
    // filling with a warning.
    void FillManipulators(std::vector<NodeManipulatorRecord>& records, int nMode, float fHandleScale, float fTreeSize);

private:
    // The zone's size as its handles show it: the disc radius, or half the
    // mesh's size (5 for a missing mesh).
    float GetHandleSize() const;

    CZoneNode& m_node;
};
