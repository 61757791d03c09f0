#pragma once

#include <cstdint>

// What a node reads of the tree model's timeline while it times its growth:
// whether growth is animated, the branch growth rate and the frame the
// animation stands at.
struct GrowthTimeline
{
    bool m_bGrowth = false;
    float m_fBranchRate = 0.1f;
    uint32_t m_uiCurrentFrame = 0;
};
