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
    // The leaf growth rate, and the season: on or off and where it stands
    // (0 at the timeline's start, 1 at its end frame).
    float m_fLeafRate = 0.01f;
    bool m_bSeason = false;
    float m_fSeasonPosition = 0.0f;
    // The growth value frond ripples scale by while growth is animated: the
    // leaf rate as shown in the timeline, divided by 10.
    float m_fGrowthValue = 0.1f;
};
