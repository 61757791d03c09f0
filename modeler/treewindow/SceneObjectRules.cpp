/*
 * Works out where a new force goes and which flags a degradation button press yields, in functions
 * that keep no state: the caller owns the saved flags.
 */
#include "treewindow/SceneObjectRules.h"

namespace SceneObjectRules
{
ZelVector3 PlaceNewForce(const float afRay[6], const ZelBox& box)
{
    const ZelVector3 vNear = ZelVector3::Load(afRay);
    const ZelVector3 vFar = ZelVector3::Load(afRay + 3);
    if (vNear.x == vFar.x && vNear.y == vFar.y && vNear.z == vFar.z)
        return ZelVector3(0.0f, 0.0f, 0.0f);
    const ZelVector3 vDirection = vFar - vNear;
    const ZelVector3 vCentre = (box.m_vMin + box.m_vMax) * 0.5f;
    // Projects the box centre onto the ray's whole line, not just the stretch from near to far:
    // near (0, 0, 10), far (0, 10, 0) and centre (0, 0, 5) give 50 / 200 = 0.25, so (0, 2.5, 7.5).
    const float fT = Dot(vCentre - vNear, vDirection) / Dot(vDirection, vDirection);
    ZelVector3 vPosition = vNear + vDirection * fT;
    // A level ray never crosses the ground, so its point stays where it is instead of dividing by
    // zero.
    if (vPosition.z < 0.0f && vDirection.z != 0.0f)
        vPosition = vNear + vDirection * (-vNear.z / vDirection.z);
    return vPosition;
}

DegradationFlags PressDegradationButton(const DegradationFlags& current, DegradationFlags& saved)
{
    if (!current.Any())
        return saved;
    saved = current;
    return DegradationFlags{};
}
} // namespace SceneObjectRules
