#pragma once

#include "ZelVector3.h"
#include "meshing/spine/SpineVertex.h"

#include <vector>

// The point of a spine (its segments between consecutive points) nearest to
// p, and its percent along the spine, interpolated by distance within the
// segment. Ties keep the earlier segment; a segment of zero length gives its
// start's percent. A spine of fewer than two points writes percent -1 and
// leaves closest untouched.
void FindClosestSpinePoint(const ZelVector3& p, const std::vector<SpineVertex>& spine, ZelVector3& closest,
                           float& fPercent);
