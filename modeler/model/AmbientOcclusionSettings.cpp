/*
 * Repairs the float settings through a table of member pointers, so one test serves all listed
 * fields and each bad value gets its own default.
 */
#include "model/AmbientOcclusionSettings.h"

#include <cmath>

bool RepairAmbientOcclusionSettings(AmbientOcclusionSettings& settings)
{
    const AmbientOcclusionSettings defaults;
    float AmbientOcclusionSettings::*const apFields[] = {
        &AmbientOcclusionSettings::m_fBlur, &AmbientOcclusionSettings::m_fGlobalOffset,
        &AmbientOcclusionSettings::m_fSkyInfluence, &AmbientOcclusionSettings::m_fGroundEffect,
        &AmbientOcclusionSettings::m_fGroundHeight};
    bool bRepaired = false;
    for (float AmbientOcclusionSettings::*pField : apFields)
    {
        float& fValue = settings.*pField;
        // NaN passes the comparison unnoticed, so the finite test is needed too. Zero is accepted.
        if (!std::isfinite(fValue) || fValue < 0.0f)
        {
            fValue = defaults.*pField;
            bRepaired = true;
        }
    }
    return bRepaired;
}
