#include "wind/WindSimulationState.h"

#include <cmath>

void WindSimulationState::SetStrength(float fTarget)
{
    // Compared with the eased strength, not with the previous target.
    if (fTarget == m_fCurrentStrength)
        return;
    const float fHalf = m_sParameters.m_fStrengthResponse * 0.5f;
    m_fStrengthStartTime = m_fLastTime;
    m_fStrengthStart = m_fCurrentStrength;
    m_fTargetStrength = fTarget;
    m_fStrengthEndTime = m_fLastTime + fHalf + std::fabs(fTarget - m_fCurrentStrength) * fHalf;
}

void WindSimulationState::SetDirection(const ZelVector3& vTarget)
{
    if (vTarget == m_vCurrentDirection)
        return;
    const float fHalf = m_sParameters.m_fDirectionResponse * 0.5f;
    m_vTargetDirection = vTarget;
    m_vStartDirection = m_vCurrentDirection;
    m_vMidDirection = Normalised((m_vCurrentDirection + vTarget) * 0.5f);
    m_fDirectionStartTime = m_fLastTime;
    m_fDirectionEndTime = m_fLastTime + fHalf + fHalf * (1.0f - (Dot(m_vCurrentDirection, vTarget) + 1.0f) * 0.5f);
}
