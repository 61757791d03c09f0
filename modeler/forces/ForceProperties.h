/*
 * Gathers a force's property handles in one plain struct, so that code working on the force can
 * reach a property through a member and not by a name lookup. It has no behaviour of its own: each
 * handle starts null and stays so until it is assigned, and a copy of the struct copies pointers,
 * not properties.
 */
#pragma once

class CSplineProperty;
class ZelProperty;

// The handles of a force's properties (owned by the force's property
// container), by their place in the property bar: force, mesh, mesh
// material, attenuation.
struct ForceProperties
{
    ZelProperty* m_pEnabled = nullptr;
    ZelProperty* m_pType = nullptr;
    ZelProperty* m_pStrength = nullptr;
    ZelProperty* m_pColor = nullptr;
    ZelProperty* m_pIndicatorScale = nullptr;
    ZelProperty* m_pIncludeInModel = nullptr;
    ZelProperty* m_pMesh = nullptr;
    ZelProperty* m_pForceAction = nullptr;
    ZelProperty* m_pCollideAction = nullptr;
    ZelProperty* m_pKeepAction = nullptr;
    ZelProperty* m_pObstructionDistance = nullptr;
    ZelProperty* m_pMaxIterations = nullptr;
    ZelProperty* m_pMaxAngle = nullptr;
    ZelProperty* m_pGiveUpAction = nullptr;
    ZelProperty* m_pAmbientOccluder = nullptr;
    // The one handle of the spline type; the forward declarations above are enough for storing
    // pointers.
    CSplineProperty* m_pLevelOfDetail = nullptr;
    ZelProperty* m_pMaterial = nullptr;
    ZelProperty* m_pMaterialColor = nullptr;
    ZelProperty* m_pAoOffset = nullptr;
    ZelProperty* m_pAoContrast = nullptr;
    ZelProperty* m_pAoMin = nullptr;
    ZelProperty* m_pAoMax = nullptr;
    ZelProperty* m_pLightmapScale = nullptr;
    ZelProperty* m_pAttenuationType = nullptr;
    ZelProperty* m_pAttenuationDistance = nullptr;
    ZelProperty* m_pFalloffDistance = nullptr;
    ZelProperty* m_pAttenuationIndicator = nullptr;
};
