// A force turned into a direction change at a point of a growing node. The
// contributions are unitless nudges of a unit growth direction: the spine
// generator adds them to its direction and turns its frame onto the sum.

#include "forces/CForceObject.h"

#include "ZelMatrix4.h"
#include "HostServices.h"
#include "forces/PlaneFromNormalAndPoint.h"

void CForceObject::UpdateCachedFrame()
{
    // A pending property update runs first, so the properties and the
    // evaluation cache are current for the node compute (the model brings
    // them up to date before its parallel pass; then this does nothing).
    if (NeedsUpdate())
        UpdateProperties();
    ZelMatrix4 matrix;
    GetMatrix(matrix);
    m_vPosition = matrix.TransformPoint(ZelVector3(0.0f, 0.0f, 0.0f));
    m_vDirection = Normalised(matrix.TransformPoint(ZelVector3(0.0f, 0.0f, -1.0f)) - m_vPosition);
    m_vSideAxis = Normalised(matrix.TransformPoint(ZelVector3(-1.0f, 0.0f, 0.0f)) - m_vPosition);
    if (m_bRebuildCollisionSkin && m_nCachedType == kMesh)
        RebuildCollisionSkin();
}

float CForceObject::Attenuate(float fDistance) const
{
    const float fStart = m_fFalloffStart;
    const float fEnd = m_fFalloffEnd;
    switch (m_nCachedAttenuation)
    {
    case kAttenuationLinear:
    case kAttenuationQuadratic:
    {
        // No falloff range acts as Hard.
        if (fEnd <= fStart)
            return fDistance <= fEnd ? 1.0f : 0.0f;
        float t = (fDistance - fStart) / (fEnd - fStart);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const float f = 1.0f - t;
        return m_nCachedAttenuation == kAttenuationLinear ? f : f * f;
    }
    case kAttenuationHard:
        return fDistance <= fEnd ? 1.0f : 0.0f;
    default:
        return 1.0f;
    }
}

void CForceObject::ApplyForce(float fStrength, const ZelVector3& vStart, const ZelMatrix3& matGrowthFrame,
                              const ZelVector3& vPosition, const ZelMatrix3& matFrame,
                              const ZelVector3& vInitialDirection, const ZelVector3& vStartDirection,
                              ZelVector3& vResult) const
{
    (void)vStartDirection; // no kind needs the direction before the start orientation
    vResult = ZelVector3();
    if (!m_bCachedEnabled || fStrength == 0.0f)
        return;
    if (m_nCachedType == kMesh)
    {
        // Mesh forces attenuate by the distance to the mesh themselves.
        if (m_cCollisionSkin.GetIndexCount() == 0)
            return;
        if (m_nCachedForceAction == kAvoid)
            ApplyMeshAvoid(fStrength, vPosition, matFrame, vResult);
        else if (m_nCachedForceAction == kAttract)
            ApplyMeshAttract(fStrength, vPosition, vResult);
        return;
    }

    const float w = fStrength * Attenuate(Distance(m_vPosition, vPosition));
    const ZelVector3 vGrowth = matFrame.Column(2);
    switch (m_nCachedType)
    {
    case kDirection:
        ApplyDirectionForce(w, vResult);
        break;
    case kMagnet:
        ApplyMagnetForce(w, vPosition, vResult);
        break;
    case kGnarl:
        ApplyGnarlForce(w, vGrowth, vResult);
        break;
    case kTwist:
        ApplyTwistForce(w, matGrowthFrame, vGrowth, vResult);
        break;
    case kCurl:
        ApplyCurlForce(w, matFrame, vResult);
        break;
    case kPlanar:
        ApplyPlanarForce(w, vGrowth, vResult);
        break;
    case kReturn:
        ApplyReturnForce(w, vInitialDirection, vResult);
        break;
    case kSeasonLight:
        ApplySeasonLightForce(w, vStart, vResult);
        break;
    default:
        ZelPrintf(&GetHostServices(), "<error>[INTERNAL ERROR - '%s']Invalid force type.\n", GetName());
        break;
    }
}

void CForceObject::ApplyDirectionForce(float fStrength, ZelVector3& vOut) const
{
    vOut = Normalised(m_vDirection) * (fStrength * m_fCachedStrength);
}

void CForceObject::ApplyMagnetForce(float fStrength, const ZelVector3& vPosition, ZelVector3& vOut) const
{
    vOut = Normalised(m_vPosition - vPosition) * (fStrength * m_fCachedStrength);
}

void CForceObject::ApplyGnarlForce(float fStrength, const ZelVector3& vGrowth, ZelVector3& vOut) const
{
    vOut = Normalised(Cross(vGrowth, m_vDirection)) * (fStrength * m_fCachedStrength);
}

void CForceObject::ApplyTwistForce(float fStrength, const ZelMatrix3& matStart, const ZelVector3& vGrowth,
                                   ZelVector3& vOut) const
{
    // The direction taken as coordinates in the node's start frame; growth
    // along it is not twisted.
    const ZelVector3 v = matStart * m_vDirection;
    const float fFactor = 1.0f - std::fabs(Dot(vGrowth, v));
    vOut = Normalised(Cross(vGrowth, v)) * (fStrength * m_fCachedStrength * fFactor);
}

void CForceObject::ApplyCurlForce(float fStrength, const ZelMatrix3& matFrame, ZelVector3& vOut) const
{
    const ZelVector3 w = matFrame * m_vSideAxis;
    vOut = Normalised(Cross(matFrame.Column(2), w)) * (fStrength * m_fCachedStrength);
}

void CForceObject::ApplyPlanarForce(float fStrength, const ZelVector3& vGrowth, ZelVector3& vOut) const
{
    // The part of the growth direction across the force's direction.
    const ZelVector3 n = -m_vDirection;
    vOut = Normalised(Cross(Cross(n, vGrowth), n)) * (fStrength * m_fCachedStrength);
}

void CForceObject::ApplyReturnForce(float fStrength, const ZelVector3& vInitialDirection, ZelVector3& vOut) const
{
    vOut = Normalised(vInitialDirection) * (fStrength * m_fCachedStrength);
}

void CForceObject::ApplySeasonLightForce(float fStrength, const ZelVector3& vBase, ZelVector3& vOut) const
{
    // Measured from the node's base: the same for every point of the node.
    vOut = Normalised(m_vPosition - vBase) * (fStrength * m_fCachedStrength);
}

void CForceObject::ApplyMeshAvoid(float fStrength, const ZelVector3& vPosition, const ZelMatrix3& matFrame,
                                  ZelVector3& vOut) const
{
    vOut = ZelVector3();
    const float ws = fStrength * m_fCachedStrength;
    if (ws < 0.0f)
        return;
    ZelVector3 q;
    float fDistance = 0.0f;
    if (m_cCollisionSkin.FindClosestPoint(GetHostServices(), vPosition, q, fDistance) < 0)
        return;
    const float a = Attenuate(fDistance);
    const ZelVector3 vGrowth = matFrame.Column(2);
    const ZelVector3 n = Normalised(vPosition - q);
    const float u = Dot(n, vGrowth);
    if (u > 0.0f)
        return; // the step already leads away from the mesh
    // The growth direction without its part toward the surface, pushed the
    // harder the more directly the step points into the mesh.
    const SForcePlane plane = PlaneFromNormalAndPoint(n, vPosition);
    const ZelVector3 vAlong = Normalised(plane.Project(vPosition + vGrowth) - vPosition);
    vOut = vAlong * -(ws * a * u);
}

void CForceObject::ApplyMeshAttract(float fStrength, const ZelVector3& vPosition, ZelVector3& vOut) const
{
    vOut = ZelVector3();
    ZelVector3 q;
    float fDistance = 0.0f;
    if (m_cCollisionSkin.FindClosestPoint(GetHostServices(), vPosition, q, fDistance) < 0)
        return;
    const float a = Attenuate(fDistance);
    vOut = Normalised(q - vPosition) * (a * m_fCachedStrength * fStrength);
}
