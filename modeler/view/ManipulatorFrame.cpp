/*
 * Builds the matrices that place the manipulator. ObjectFrame puts it at an object, using
 * GetParentFrame to recover the space the object sits in, and OverlayFrame puts it near the upper
 * right corner of the view. Both build on Translation, and OverlayFrame also on Rotation, which
 * other manipulator code can call directly.
 */
#include "view/ManipulatorFrame.h"

#include "model/RenderContext.h"

#include "ZelDisplayObject.h"
#include "ZelViewMath.h"

namespace ManipulatorFrame
{
ZelMatrix4 Translation(const ZelVector3& offset)
{
    // Just the three offset cells are written; the rest relies on a default-constructed matrix
    // being the identity.
    ZelMatrix4 m;
    m[12] = offset.x;
    m[13] = offset.y;
    m[14] = offset.z;
    return m;
}

ZelMatrix4 Rotation(const ZelVector3& axis, float fAngleDegrees)
{
    ZelMatrix4 m;
    // A zero axis has no direction to turn about, so the matrix is returned without a rotation.
    if (LengthSquared(axis) > 0.0f)
        m.RotateAxis(axis, fAngleDegrees);
    return m;
}

ZelMatrix4 GetParentFrame(ZelDisplayObject& object)
{
    const ZelMatrix4 world = object.GetLocalMatrix();
    ZelMatrix4 own;
    object.GetMatrix(own);
    // The local matrix is parent times own, so multiplying it by the inverse of own leaves the
    // parent. This needs an own matrix that can be inverted.
    own.Invert();
    ZelMatrix4 out;
    world.Multiply(out, own);
    return out;
}

ZelMatrix4 ObjectFrame(ZelDisplayObject& object, bool bOwnAxes)
{
    ZelMatrix4 own;
    // With own axes the frame takes the object's full matrix. Otherwise it takes the position
    // alone, and the axes stay those of the parent.
    if (bOwnAxes)
        object.GetMatrix(own);
    else
        own = Translation(object.GetTranslation());
    ZelMatrix4 out;
    GetParentFrame(object).Multiply(out, own);
    return out;
}

bool OverlayFrame(const RenderContext& view, bool bFan, const ZelMatrix4& frame, ZelMatrix4& out)
{
    const int* aiViewport = view.m_aiViewport;
    // A window point 32 pixels in from the right and top edges, or 97 from the top with the fan.
    // An 800 x 600 viewport at the origin gives (768, 568), or (768, 503).
    const double dX = aiViewport[0] + aiViewport[2] - 32;
    const double dY = aiViewport[1] + aiViewport[3] - (bFan ? 97 : 32);
    double adNear[3] = {0.0, 0.0, 0.0};
    double adFar[3] = {0.0, 0.0, 0.0};
    const double adWindowNear[3] = {dX, dY, 0.0};
    const double adWindowFar[3] = {dX, dY, 1.0};
    bool bOk = ZelViewMath::UnProject(adWindowNear, view.m_adModelview, view.m_adProjection, aiViewport, adNear);
    // The call stands before bOk so that the far point is computed even when the near one failed.
    // The output matrix is written in either case, so callers must look at the result.
    bOk = ZelViewMath::UnProject(adWindowFar, view.m_adModelview, view.m_adProjection, aiViewport, adFar) && bOk;

    // An orthographic projection keeps w = 1: its bottom row is 0, 0, 0, 1.
    const double* p = view.m_adProjection;
    const bool bOrtho = p[3] == 0.0 && p[7] == 0.0 && p[11] == 0.0 && p[15] == 1.0;
    // The depth sets how far in front of the camera the overlay sits: midway between near and far
    // in perspective, so 50 for 1 and 99, and at the camera position itself in an orthographic
    // view.
    const float fDepth = bOrtho ? 0.0f : (view.m_fNear + view.m_fFar) * 0.5f;
    const ZelVector3 target = ZelVector3::Load(view.m_vecPosition) + fDepth * ZelVector3::Load(view.m_vecDirection);
    const ZelVector3 n(static_cast<float>(adNear[0]), static_cast<float>(adNear[1]), static_cast<float>(adNear[2]));
    const ZelVector3 f(static_cast<float>(adFar[0]), static_cast<float>(adFar[1]), static_cast<float>(adFar[2]));
    const ZelVector3 line = f - n;
    const float fLength2 = LengthSquared(line);
    // The fraction along the line at which it passes closest to the target. This keeps the overlay
    // under its window point while placing it near the wanted depth. A line without length falls
    // back to the near point.
    const float k = fLength2 > 0.0f ? Dot(target - n, line) / fLength2 : 0.0f;

    // The axes without their scale, so that the quaternion is a rotation.
    ZelMatrix4 axes = frame;
    axes.Orthonormalize();
    ZelAxisAngle rotation;
    axes.ToAxisAngle(rotation);
    Translation(n + k * line).Multiply(out, Rotation(ZelVector3(rotation.x, rotation.y, rotation.z), rotation.angle));
    return bOk;
}
} // namespace ManipulatorFrame
