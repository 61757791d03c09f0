#pragma once

#include "meshing/subdiv/SkinPatchCorner.h"

#include <cstdint>

// One quad of a subdivision branch's control mesh, handed to its cage; the
// branch that owns the list owns the patch.
// Corners 0 and 1 lie on the ring nearer the tip, 2 and 3 on the ring nearer
// the base.
struct SkinPatch
{
    int32_t m_iSurface = 0; // 0 branch surface, 1 cap surface
    uint8_t m_bActive = 0;  // 0: hidden under a child branch's junction
    uint8_t m_bBody = 0;    // only body patches take child branches
    SkinPatchCorner m_aCorners[4];
};
