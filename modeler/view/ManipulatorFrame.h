#pragma once

#include "ZelMatrix4.h"
#include "ZelVector3.h"

class RenderContext;
class ZelDisplayObject;

// Where the transform manipulator stands and which axes it follows.
namespace ManipulatorFrame
{
// A pure translation.
ZelMatrix4 Translation(const ZelVector3& offset);
// The rotation of a start rotation (axis and angle in degrees).
ZelMatrix4 Rotation(const ZelVector3& axis, float fAngleDegrees);

// The world matrix of the space the object's transform properties are
// expressed in: the world matrix the traversal cached times the inverse of
// the object's own transform.
ZelMatrix4 GetParentFrame(ZelDisplayObject& object);

// The frame for one object: the parent frame times the object's own
// transform (bOwnAxes: Local mode or the scale tool) or times a translation
// to the object's position (the parent's axes there).
ZelMatrix4 ObjectFrame(ZelDisplayObject& object, bool bOwnAxes);

// The corner gizmo of a single light (bFan false) or the fan: the point
// 32 pixels in from the viewport's top-right corner (the fan's 65 pixels
// lower), at mid-depth of the clip range (the camera plane in orthographic
// views), with the rotation of frame. False when an unprojection failed;
// the frame is then placed from what it returned, as the caller reports.
bool OverlayFrame(const RenderContext& view, bool bFan, const ZelMatrix4& frame, ZelMatrix4& out);
} // namespace ManipulatorFrame
