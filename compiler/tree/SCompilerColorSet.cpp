/*
 * Compares two colour sets field by field, which is the test for whether materials can share one.
 */
#include "tree/SCompilerColorSet.h"

bool SCompilerColorSet::operator==(const SCompilerColorSet& other) const
{
    // Floats are compared exactly, without a tolerance, so a NaN makes a set unequal even to
    // itself. A field added to the struct must be added here too.
    return m_uiAmbient == other.m_uiAmbient && m_uiDiffuse == other.m_uiDiffuse &&
           m_uiSpecular == other.m_uiSpecular && m_uiTransmission == other.m_uiTransmission &&
           m_fShininess == other.m_fShininess && m_fLightScalar == other.m_fLightScalar &&
           m_fDiffuseAlphaScalar == other.m_fDiffuseAlphaScalar && m_fContrast == other.m_fContrast &&
           m_fTransmissionViewDependence == other.m_fTransmissionViewDependence &&
           m_fTransmissionShadowLightness == other.m_fTransmissionShadowLightness &&
           m_nCulling == other.m_nCulling && m_bUseSpecular == other.m_bUseSpecular &&
           m_bUseTransmission == other.m_bUseTransmission;
}
