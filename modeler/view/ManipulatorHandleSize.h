#pragma once

#include "ZelVector3.h"

class RenderContext;

// The transform manipulator's handle length in world units, so that a
// handle stays about 100 x size factor pixels long on screen: measured
// along the view's right vector at the pivot; 0.7 of it for the rotate
// tool, half of that again for the corner gizmo of a light or the fan.
float ComputeHandleLength(const RenderContext& view, const ZelVector3& pivot, float fSizeFactor, bool bRotate,
                          bool bOverlay);
