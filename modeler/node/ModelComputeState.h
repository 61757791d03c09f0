#pragma once

#include <climits>

class CNode;

// The tree model's compute state as nodes read it during a compute: whether
// the model degrades the picture while the user interacts, and what it spares.
// The model changes it on the GUI thread between computes only, so workers
// may read it freely.
struct ModelComputeState
{
    bool m_bDegradingInteractively = false; // an interaction is under way
    bool m_bRecomputeAll = false;           // every node recomputes, dirty or not
    bool m_bDrawEverything = true;          // false while degradation is in force
    CNode* m_pEditedNode = nullptr;         // the node being edited, if any
    bool m_bDegradationEnabled = false;
    bool m_bDegradationSuspended = false;
    int m_nLevelLimit = INT_MAX;            // generator level from which work is spared
    // Welding permissions of the two degradation modes: the degraded compute
    // ("Degradation:Enabled", "Degradation:Allow welding") and the degraded
    // interaction ("Interactive Degradation:Allow welding").
    bool m_bDegradedMode = false;
    bool m_bDegradedAllowWelding = true;
    bool m_bInteractiveAllowWelding = true;
    // The interaction as the model last saw it: an interactive edit is under
    // way (the model's degraded flag), or it has just ended.
    bool m_bInteractionInProgress = false;
    bool m_bInteractionStateChanged = false;
    // "Interactive Degradation:Allow skin compute": while off, a degraded
    // compute resamples spines, and spines and leaves keep their previous
    // skins.
    bool m_bInteractiveAllowSkinCompute = true;
    // "Degradation:Segments scalar" and "Interactive Degradation:Segments
    // scalar": sample counts shrink by them while the mode is in force.
    float m_fDegradedSegmentsScalar = 1.0f;
    float m_fInteractiveSegmentsScalar = 1.0f;
    // "Degradation:Use lowest LOD mesh": mesh leaves take their coarsest
    // mesh level while an interaction is degraded.
    bool m_bUseLowestLodMesh = false;
    // "Degradation:Draw proxies as spikes": proxies show spikes while an
    // interaction is degraded.
    bool m_bDrawProxiesAsSpikes = false;

    // Degradation is in force: degrading, enabled and not suspended.
    bool IsDegrading() const
    {
        return m_bDegradingInteractively && m_bDegradationEnabled && !m_bDegradationSuspended;
    }

    // Neither degradation mode in force forbids welding.
    bool AllowsWelding() const
    {
        if (m_bDegradedMode && !m_bDegradedAllowWelding)
            return false;
        return !(m_bDegradingInteractively && m_bDegradationEnabled && !m_bInteractiveAllowWelding);
    }
};
