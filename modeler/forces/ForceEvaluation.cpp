// A force's direction change at a point of a growing node, from the values
// its change handling copied. The contributions are unitless nudges of a unit
// growth direction: the spine generator adds them to its direction and turns
// its frame onto the sum.

#include "forces/ForceEvaluation.h"

#include "ZelMatrix4.h"
#include "forces/CForceObject.h"
#include "forces/PlaneFromNormalAndPoint.h"
#include "node/NodeSkin.h"

#include <cmath>

static_assert(CForceObject::kAttenuationNone == 0 && CForceObject::kNoForceAction == 2,
              "the evaluation's defaults are these values");

void ForceEvaluation::SetFrame(const ZelMatrix4& matrix)
{
    m_vPosition = matrix.TransformPoint(ZelVector3(0.0f, 0.0f, 0.0f));
    m_vDirection = Normalised(matrix.TransformPoint(ZelVector3(0.0f, 0.0f, -1.0f)) - m_vPosition);
    m_vSideAxis = Normalised(matrix.TransformPoint(ZelVector3(-1.0f, 0.0f, 0.0f)) - m_vPosition);
}

float ForceEvaluation::Attenuate(float fDistance) const
{
    const float fStart = m_fFalloffStart;
    const float fEnd = m_fFalloffEnd;
    switch (m_nCachedAttenuation)
    {
    case CForceObject::kAttenuationLinear:
    case CForceObject::kAttenuationQuadratic:
    {
        // No falloff range acts as Hard.
        if (fEnd <= fStart)
            return fDistance <= fEnd ? 1.0f : 0.0f;
        float t = (fDistance - fStart) / (fEnd - fStart);
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const float f = 1.0f - t;
        return m_nCachedAttenuation == CForceObject::kAttenuationLinear ? f : f * f;
    }
    case CForceObject::kAttenuationHard:
        return fDistance <= fEnd ? 1.0f : 0.0f;
    default:
        return 1.0f;
    }
}

void ForceEvaluation::ApplyDirectionForce(float fStrength, ZelVector3& vOut) const
{
    vOut = Normalised(m_vDirection) * (fStrength * m_fCachedStrength);
}

void ForceEvaluation::ApplyMagnetForce(float fStrength, const ZelVector3& vPosition, ZelVector3& vOut) const
{
    vOut = Normalised(m_vPosition - vPosition) * (fStrength * m_fCachedStrength);
}

void ForceEvaluation::ApplyGnarlForce(float fStrength, const ZelVector3& vGrowth, ZelVector3& vOut) const
{
    vOut = Normalised(Cross(vGrowth, m_vDirection)) * (fStrength * m_fCachedStrength);
}

void ForceEvaluation::ApplyTwistForce(float fStrength, const ZelMatrix3& matStart, const ZelVector3& vGrowth,
                                   ZelVector3& vOut) const
{
    // The direction taken as coordinates in the node's start frame; growth
    // along it is not twisted.
    const ZelVector3 v = matStart * m_vDirection;
    const float fFactor = 1.0f - std::fabs(Dot(vGrowth, v));
    vOut = Normalised(Cross(vGrowth, v)) * (fStrength * m_fCachedStrength * fFactor);
}

void ForceEvaluation::ApplyCurlForce(float fStrength, const ZelMatrix3& matFrame, ZelVector3& vOut) const
{
    const ZelVector3 w = matFrame * m_vSideAxis;
    vOut = Normalised(Cross(matFrame.Column(2), w)) * (fStrength * m_fCachedStrength);
}

void ForceEvaluation::ApplyPlanarForce(float fStrength, const ZelVector3& vGrowth, ZelVector3& vOut) const
{
    // The part of the growth direction across the force's direction.
    const ZelVector3 n = -m_vDirection;
    vOut = Normalised(Cross(Cross(n, vGrowth), n)) * (fStrength * m_fCachedStrength);
}

void ForceEvaluation::ApplyReturnForce(float fStrength, const ZelVector3& vInitialDirection, ZelVector3& vOut) const
{
    vOut = Normalised(vInitialDirection) * (fStrength * m_fCachedStrength);
}

void ForceEvaluation::ApplySeasonLightForce(float fStrength, const ZelVector3& vBase, ZelVector3& vOut) const
{
    // Measured from the node's base: the same for every point of the node.
    vOut = Normalised(m_vPosition - vBase) * (fStrength * m_fCachedStrength);
}

void ForceEvaluation::ApplyMeshAvoid(const NodeSkin& skin, HostConsole& host, float fStrength,
                                     const ZelVector3& vPosition, const ZelMatrix3& matFrame, ZelVector3& vOut) const
{
    vOut = ZelVector3();
    const float ws = fStrength * m_fCachedStrength;
    if (ws < 0.0f)
        return;
    ZelVector3 q;
    float fDistance = 0.0f;
    if (skin.FindClosestPoint(host, vPosition, q, fDistance) < 0)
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

void ForceEvaluation::ApplyMeshAttract(const NodeSkin& skin, HostConsole& host, float fStrength,
                                       const ZelVector3& vPosition, ZelVector3& vOut) const
{
    vOut = ZelVector3();
    ZelVector3 q;
    float fDistance = 0.0f;
    if (skin.FindClosestPoint(host, vPosition, q, fDistance) < 0)
        return;
    const float a = Attenuate(fDistance);
    vOut = Normalised(q - vPosition) * (a * m_fCachedStrength * fStrength);
}
