#pragma once

#include "ZelVector3.h"
#include "meshing/TexCoordSettings.h"

#include <cstdint>

// What the skeleton and the parent give the weld of one level.
struct BranchWeldInput
{
    int32_t m_nWeldSamples = 0;    // the first ring the weld ring search tries
    float m_fWeldDistance = 0.0f;  // "Classic" searches no further than twice this
    float m_fParentRadius = -1.0f; // the parent's full radius there; negative: none
    ZelVector3 m_vStart;           // the spine's start; distances are re-measured from it
    float m_fSpineLength = 0.0f;
    // The parent is a spine: its detail layer's clamp window applies, and
    // the blend needs a parent of the same branch material.
    bool m_bParentIsSpine = false;
    TexCoordSettings m_parentDetailLayer; // clamps off and a 0..1 window without a spine parent
    bool m_bOtherMaterial = false;        // the parent's branch material is another one
    bool m_bOwnDetailLayer = false;       // the branch's material has a detail layer
};
