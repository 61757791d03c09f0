#pragma once

#include <vector>

struct CullItem;
struct FrameView;

// View-based leaf culling judges the leaves as the camera sees them: every
// record moves onto the plane that faces the camera (its normal the cross
// product of the camera's right and up axes) through the record nearest to
// the camera among those not culled; along the plane normal for an
// orthographic camera, along the ray from the camera otherwise. A record
// whose ray runs parallel to the plane, or meets it only behind the camera,
// stays in place. Nothing moves when every record is culled or the axes give
// no normal.
void ProjectCullRecordsOntoViewPlane(std::vector<CullItem>& records, const FrameView& view);
