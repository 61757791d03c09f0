#pragma once

struct SRawTree;

// Marks the leaves of the second wind leaf group: every vertex of a Leaf or
// FacingLeaf item whose material has "WindLeafGroup2" gets the wind flag 1.
// Items whose material index names no material are left alone.
void ApplyWindLeafGroup2(SRawTree& sTree);
