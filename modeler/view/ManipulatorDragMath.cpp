/*
 * Converts mouse movement and start values into the translation, rotation or scale of a drag step,
 * keeping no state between calls. StartWorld builds the placement an object had when the drag
 * began, and TurnAboutPivot takes such a placement and returns the turned one. Matrix products
 * apply their rightmost factor first, so the order of the Multiply calls matters throughout.
 */
#include "view/ManipulatorDragMath.h"

#include "view/ManipulatorFrame.h"
#include "view/TransformTool.h"

#include <cmath>

namespace ManipulatorDragMath
{
// With step 5, 7.4 gives 5, 7.5 gives 10 and -7.5 gives -10. A zero step means no snapping and
// must return before the division.
float Snap(float fValue, float fStep)
{
    if (fStep == 0.0f)
        return fValue;
    // std::round takes a half away from zero.
    return std::round(fValue / fStep) * fStep;
}

ZelVector3 SnapEach(const ZelVector3& value, float fStep)
{
    return ZelVector3(Snap(value.x, fStep), Snap(value.y, fStep), Snap(value.z, fStep));
}

ZelVector3 MaskToHandle(int32_t nHandle, const ZelVector3& delta)
{
    // Bits 1, 2 and 4 of the mask stand for x, y and z.
    const int nMask = TransformTool::AxisMask(nHandle);
    return ZelVector3((nMask & 1) != 0 ? delta.x : 0.0f, (nMask & 2) != 0 ? delta.y : 0.0f,
                      (nMask & 4) != 0 ? delta.z : 0.0f);
}

ZelVector3 DeltaInParentSpace(const ZelMatrix4& parentFrame, const ZelVector3& delta, const ZelVector3& start)
{
    ZelMatrix4 inverse = parentFrame;
    inverse.Invert();
    ZelMatrix4 a;
    ZelMatrix4 b;
    // The parent's own offset cancels out and its rotation and scale are undone: under a parent
    // scaled by 2, a world delta of 2 becomes 1.
    inverse.Multiply(a, ManipulatorFrame::Translation(delta));
    a.Multiply(b, parentFrame);
    // Matrix a is reused as output here, which works because its earlier value has already gone
    // into b.
    b.Multiply(a, ManipulatorFrame::Translation(start));
    return ZelVector3(a[12], a[13], a[14]) - start;
}

float RingAngle(float fMouseDx, float fMouseDy, float fSegmentDx, float fSegmentDy)
{
    const float fLength = std::hypot(fSegmentDx, fSegmentDy);
    if (fLength == 0.0f)
        return 0.0f;
    // The dot product over the segment's length: a movement of (6, 8) along segment (3, 4) gives
    // 50 / 5 = 10 degrees, and a movement across the segment gives 0.
    return (fMouseDx * fSegmentDx + fMouseDy * fSegmentDy) / fLength;
}

ZelMatrix4 TumbleStep(const ZelVector3& up, const ZelVector3& right, float fDx, float fDy)
{
    ZelMatrix4 out;
    ManipulatorFrame::Rotation(up, 0.3f * fDx).Multiply(out, ManipulatorFrame::Rotation(right, -0.3f * fDy));
    return out;
}

ZelMatrix4 StartWorld(const ZelMatrix4* pParentFrame, const ZelVector3& translation, const ZelMatrix4& rotation,
                      const ZelVector3& scale)
{
    ZelMatrix4 sized;
    sized[0] = scale.x;
    sized[5] = scale.y;
    sized[10] = scale.z;
    ZelMatrix4 turned;
    // Scale goes in before rotation, so it acts along the object's own axes; the other order would
    // skew a turned object with uneven scale.
    rotation.Multiply(turned, sized);
    ZelMatrix4 placed;
    ManipulatorFrame::Translation(translation).Multiply(placed, turned);
    if (pParentFrame == nullptr)
        return placed;
    ZelMatrix4 world;
    pParentFrame->Multiply(world, placed);
    return world;
}

ZelMatrix4 TurnAboutPivot(const ZelMatrix4* pParentFrame, const ZelVector3& pivot, const ZelMatrix4& rotation,
                          const ZelMatrix4& startWorld)
{
    ZelMatrix4 a;
    ZelMatrix4 b;
    ManipulatorFrame::Translation(pivot).Multiply(a, rotation);
    // Moving the pivot to the origin, turning and moving back leaves the pivot itself where it
    // was.
    a.Multiply(b, ManipulatorFrame::Translation(-pivot));
    b.Multiply(a, startWorld);
    if (pParentFrame == nullptr)
        return a;
    ZelMatrix4 inverse = *pParentFrame;
    inverse.Invert();
    // Removes the parent from the world result, so that parent times the returned matrix gives the
    // turned world placement again.
    inverse.Multiply(b, a);
    return b;
}

ZelVector3 ScaleDelta(int32_t nHandle, float fMouseDy)
{
    const float m = fMouseDy * 0.1f;
    // 15 pixels give 1.5 on each axis the handle moves and 0 on the others.
    return MaskToHandle(nHandle, ZelVector3(m, m, m));
}
} // namespace ManipulatorDragMath
