#pragma once

// The degradation values of the root node's "Degradation:" and "Interactive
// Degradation:" groups as the root hands them to the tree model, which keeps
// its own copy (TreeRootSettings::SetDegradationSettings).
struct DegradationSettings
{
    bool m_bEnabled = false;
    float m_fSegmentsScalar = 1.0f;
    bool m_bAllowWelding = true;
    bool m_bAllowCollision = true;
    float m_fFrequencyScalar = 1.0f;
    bool m_bDrawProxiesAsSpikes = true;
    bool m_bUseLowestLodMesh = true;
    bool m_bInteractiveEnabled = false;
    float m_fInteractiveSegmentsScalar = 1.0f;
    bool m_bInteractiveAllowWelding = true;
    bool m_bInteractiveAllowSkinCompute = true;
    bool m_bInteractiveAllowPropagation = false;
    bool m_bInteractiveLowDetailNavigation = false;
    bool m_bInteractiveAllowCurveEditCompute = false;
    // The negation of "Interactive Degradation:Allow force compute".
    bool m_bBlockForceCompute = true;
};
