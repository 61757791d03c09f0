#pragma once

#include "ZelVector3.h"
#include "meshing/spine/SpineBreak.h"
#include "meshing/spine/SpineVertex.h"

#include <cstdint>
#include <vector>

// One level's resampled parts (0 the spine, 1 and 2 the forks) and the level
// values resampling sets. It starts as the level's record holds them: a value
// resampling does not reach stays as it was.
struct SpineSamples
{
    struct Part
    {
        bool m_bPresent = false; // the level has this part
        std::vector<SpineVertex> m_vSpine;
        float m_fLength = 0.0f; // arc length of the samples
        float m_fGrownLength = 0.0f;
        int32_t m_nFrondStart = -1; // -1 without a frond range
        int32_t m_nFrondEnd = -1;
        float m_fFrondStartDistance = 0.0f;
        float m_fFrondLength = 0.0f;
        float m_fFrondLength2 = 0.0f;
    };

    Part m_aParts[3];
    int32_t m_nWeldSamples = 1; // leading samples of part 0 in the weld zone
    float m_fBifurcationRadius = 0.0f;
    ZelVector3 m_vBifurcationAxis;
    // In: the spine forks. Out: false once a fork is left too short to mesh.
    bool m_bForked = false;
    // In: each part's break. Out: a break beyond the part's cut is no longer broken.
    SpineBreak m_aBreaks[3];
};
