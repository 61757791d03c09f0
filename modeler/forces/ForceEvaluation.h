#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

class HostConsole;
class NodeSkin;
class ZelMatrix4;

// What a force's evaluation reads at every growth step: its frame in model
// space and the values its change handling copies from the properties, so
// that worker threads never touch a property; and each kind's direction
// change from them. Written only between computes, then only read.
class ForceEvaluation
{
public:
    // Position, direction (local -Z) and side axis (local -X) from the
    // force's matrix.
    void SetFrame(const ZelMatrix4& matrix);
    const ZelVector3& GetPosition() const { return m_vPosition; }
    const ZelVector3& GetDirection() const { return m_vDirection; }
    const ZelVector3& GetSideAxis() const { return m_vSideAxis; }

    // The attenuation factor of a distance from the force.
    float Attenuate(float fDistance) const;
    void ApplyDirectionForce(float fStrength, ZelVector3& vOut) const;
    void ApplyMagnetForce(float fStrength, const ZelVector3& vPosition, ZelVector3& vOut) const;
    void ApplyGnarlForce(float fStrength, const ZelVector3& vGrowth, ZelVector3& vOut) const;
    void ApplyTwistForce(float fStrength, const ZelMatrix3& matStart, const ZelVector3& vGrowth,
                         ZelVector3& vOut) const;
    void ApplyCurlForce(float fStrength, const ZelMatrix3& matFrame, ZelVector3& vOut) const;
    void ApplyPlanarForce(float fStrength, const ZelVector3& vGrowth, ZelVector3& vOut) const;
    void ApplyReturnForce(float fStrength, const ZelVector3& vInitialDirection, ZelVector3& vOut) const;
    void ApplySeasonLightForce(float fStrength, const ZelVector3& vBase, ZelVector3& vOut) const;
    // A mesh force's pushes, by the closest point of its collision skin.
    void ApplyMeshAvoid(const NodeSkin& skin, HostConsole& host, float fStrength, const ZelVector3& vPosition,
                        const ZelMatrix3& matFrame, ZelVector3& vOut) const;
    void ApplyMeshAttract(const NodeSkin& skin, HostConsole& host, float fStrength, const ZelVector3& vPosition,
                          ZelVector3& vOut) const;

    // Copied from the properties by the force's change handling.
    bool m_bCachedEnabled = true;
    float m_fCachedStrength = 0.5f;
    int m_nCachedAttenuation = 0; // "Attenuation:Type": none
    int m_nCachedForceAction = 2; // "Mesh:Force action": none
    int m_nCachedMaxIterations = 30;
    float m_fCachedMaxAngle = 0.5f;
    float m_fCachedObstructionDistance = 0.0f;
    int m_nCachedGiveUpAction = 0;
    float m_fFalloffStart = 0.0f;
    float m_fFalloffEnd = 0.0f;

private:
    ZelVector3 m_vDirection;
    ZelVector3 m_vSideAxis;
    ZelVector3 m_vPosition;
};
