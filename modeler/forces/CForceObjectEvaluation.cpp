// A force turned into a direction change at a point of a growing node: the
// frame brought up to date, then the kind's change (ForceEvaluation).

#include "forces/CForceObject.h"

#include "ZelMatrix4.h"
#include "HostServices.h"

void CForceObject::UpdateCachedFrame()
{
    // A pending property update runs first, so the properties and the
    // evaluation cache are current for the node compute (the model brings
    // them up to date before its parallel pass; then this does nothing).
    if (NeedsUpdate())
        UpdateProperties();
    ZelMatrix4 matrix;
    GetMatrix(matrix);
    m_evaluation.SetFrame(matrix);
    if (m_rebuild.m_bRebuildCollisionSkin && m_nCachedType == kMesh)
        RebuildCollisionSkin();
}

void CForceObject::ApplyForce(float fStrength, const ZelVector3& vStart, const ZelMatrix3& matGrowthFrame,
                              const ZelVector3& vPosition, const ZelMatrix3& matFrame,
                              const ZelVector3& vInitialDirection, const ZelVector3& vStartDirection,
                              ZelVector3& vResult) const
{
    (void)vStartDirection; // no kind needs the direction before the start orientation
    vResult = ZelVector3();
    if (!m_evaluation.m_bCachedEnabled || fStrength == 0.0f)
        return;
    if (m_nCachedType == kMesh)
    {
        // Mesh forces attenuate by the distance to the mesh themselves.
        if (m_cCollisionSkin.GetIndexCount() == 0)
            return;
        if (m_evaluation.m_nCachedForceAction == kAvoid)
            m_evaluation.ApplyMeshAvoid(m_cCollisionSkin, GetHostServices(), fStrength, vPosition, matFrame, vResult);
        else if (m_evaluation.m_nCachedForceAction == kAttract)
            m_evaluation.ApplyMeshAttract(m_cCollisionSkin, GetHostServices(), fStrength, vPosition, vResult);
        return;
    }

    const float w = fStrength * m_evaluation.Attenuate(Distance(m_evaluation.GetPosition(), vPosition));
    const ZelVector3 vGrowth = matFrame.Column(2);
    switch (m_nCachedType)
    {
    case kDirection:
        m_evaluation.ApplyDirectionForce(w, vResult);
        break;
    case kMagnet:
        m_evaluation.ApplyMagnetForce(w, vPosition, vResult);
        break;
    case kGnarl:
        m_evaluation.ApplyGnarlForce(w, vGrowth, vResult);
        break;
    case kTwist:
        m_evaluation.ApplyTwistForce(w, matGrowthFrame, vGrowth, vResult);
        break;
    case kCurl:
        m_evaluation.ApplyCurlForce(w, matFrame, vResult);
        break;
    case kPlanar:
        m_evaluation.ApplyPlanarForce(w, vGrowth, vResult);
        break;
    case kReturn:
        m_evaluation.ApplyReturnForce(w, vInitialDirection, vResult);
        break;
    case kSeasonLight:
        m_evaluation.ApplySeasonLightForce(w, vStart, vResult);
        break;
    default:
        ZelPrintf(&GetHostServices(), "<error>[INTERNAL ERROR - '%s']Invalid force type.\n", GetName());
        break;
    }
}

