/*
 * Flattens the cull records onto one plane facing the camera, overwriting their positions. A first
 * loop finds the nearest record not culled, which fixes where the plane lies; a second moves the
 * records, culled ones included. Radii stay as they are.
 */
#include "model/LeafCullViewPlane.h"

#include "ZelNode.h"
#include "ZelVector3.h"
#include "geometry/CullItem.h"
#include "model/FrameView.h"

#include <cfloat>

void ProjectCullRecordsOntoViewPlane(std::vector<CullItem>& records, const FrameView& view)
{
    const ZelVector3 vCamera = ZelVector3::Load(view.m_afCameraPosition);
    const CullItem* pNearest = nullptr;
    float fNearest = FLT_MAX;
    for (const CullItem& r : records)
    {
        if (r.m_bCulled)
            continue;
        const float fDistance = DistanceSquared(ZelVector3(r.m_fX, r.m_fY, r.m_fZ), vCamera);
        // The null test admits the first candidate even if its distance is not below FLT_MAX.
        if (pNearest == nullptr || fDistance < fNearest)
        {
            pNearest = &r;
            fNearest = fDistance;
        }
    }
    const ZelVector3 vCross =
        Cross(ZelVector3::Load(view.m_afCameraRight), ZelVector3::Load(view.m_afCameraUp));
    // Negated so that a NaN length also returns here, before the cross product is normalised.
    if (pNearest == nullptr || !(LengthSquared(vCross) > 0.0f))
        return;
    const ZelVector3 vNormal = Normalised(vCross);
    // Normal and offset are fixed before any record moves, the nearest included. With normal (0,
    // 0, 1) and the nearest record at z = 5 the offset is -5; under an orthographic camera a
    // record at z = 8 then moves back by 3.
    const float afPlane[4] = {vNormal.x, vNormal.y, vNormal.z,
                              -Dot(vNormal, ZelVector3(pNearest->m_fX, pNearest->m_fY, pNearest->m_fZ))};
    const bool bOrthographic = view.IsOrthographic();
    for (CullItem& r : records)
    {
        const ZelVector3 vAt(r.m_fX, r.m_fY, r.m_fZ);
        ZelVector3 vOnPlane;
        if (bOrthographic)
        {
            vOnPlane = vAt - (Dot(vNormal, vAt) + afPlane[3]) * vNormal;
        }
        else
        {
            float t = 0.0f;
            if (!IntersectRayWithPlane(afPlane, vCamera, vAt - vCamera, vOnPlane, t))
                continue;
        }
        r.m_fX = vOnPlane.x;
        r.m_fY = vOnPlane.y;
        r.m_fZ = vOnPlane.z;
    }
}
