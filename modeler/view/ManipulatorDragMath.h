#pragma once

#include "ZelMatrix4.h"
#include "ZelVector3.h"

#include <cstdint>

// What one drag step of the transform manipulator makes of the mouse
// movement: explicit inputs, explicit outputs.
namespace ManipulatorDragMath
{
// n x step, n = value / step rounded to the nearest integer, a half away
// from zero; the value itself for a zero step.
float Snap(float fValue, float fStep);
ZelVector3 SnapEach(const ZelVector3& value, float fStep);

// The delta with the coordinates the handle does not move set to 0.
ZelVector3 MaskToHandle(int32_t nHandle, const ZelVector3& delta);

// A world-space (frame) delta of an object with a parent, expressed in the
// space of its translation: the translation of P^-1 T(delta) P T(t0), less t0.
ZelVector3 DeltaInParentSpace(const ZelMatrix4& parentFrame, const ZelVector3& delta, const ZelVector3& start);

// Degrees a ring turns: the mouse movement projected onto the grabbed
// segment's screen direction, one degree per pixel; 0 without a direction.
float RingAngle(float fMouseDx, float fMouseDy, float fSegmentDx, float fSegmentDy);

// One tumble step: 0.3 degrees per pixel about the view's up vector for
// dx, and about its right vector against dy: R(up, 0.3 dx) R(right, -0.3 dy).
ZelMatrix4 TumbleStep(const ZelVector3& up, const ZelVector3& right, float fDx, float fDy);

// The object's start placement W0 = T(t0) R0 S(s0), preceded by the parent
// frame when it has one.
ZelMatrix4 StartWorld(const ZelMatrix4* pParentFrame, const ZelVector3& translation, const ZelMatrix4& rotation,
                      const ZelVector3& scale);

// The object turned by rotation about the world pivot: T(pivot) R T(-pivot)
// W0, expressed in the parent's space when it has one.
ZelMatrix4 TurnAboutPivot(const ZelMatrix4* pParentFrame, const ZelVector3& pivot, const ZelMatrix4& rotation,
                          const ZelMatrix4& startWorld);

// The scale delta: 0.1 per pixel moved upwards on the handle's axes.
ZelVector3 ScaleDelta(int32_t nHandle, float fMouseDy);
} // namespace ManipulatorDragMath
