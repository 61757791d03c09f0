#pragma once

#include "meshing/spine/SpineVertex.h"

#include <cstdint>
#include <vector>

// What the skeleton gives the resampling of one level.
struct SpineResampleInput
{
    float m_fLevel = 0.0f;     // 0 the most detailed level, 1 the last
    bool m_bFirstLevel = true; // the bounds start empty and take in every sample
    // The skeleton of the spine and of each fork; null or empty: no samples.
    const std::vector<SpineVertex>* m_apSkeleton[3] = {};
    bool m_bGrowth = false;  // growth mode: samples stay put, ranges snap to them
    bool m_bWelding = false; // the spine welds onto its parent
    float m_fSpineLength = 0.0f;
    float m_fWeldDistance = 0.0f;
    float m_fParentRadiusAux = -1.0f; // -1 none; else shortens the measured length in growth mode
    float m_fSizeScalar = 1.0f;
    float m_fStartRadius = 0.0f;
    int32_t m_nBifurcationIndex = 0;                 // skeleton point of the fork
    float m_fBifurcationPercent = 0.0f;              // where the fork sits along the spine
    float m_afForkAlignment[2] = {};                 // left, right fork
    float m_afCutPercent[3] = {-1.0f, -1.0f, -1.0f}; // per part; -1 not cut
};
