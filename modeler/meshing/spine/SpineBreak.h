#pragma once

// Where one part of a spine breaks off, and whether it is broken.
struct SpineBreak
{
    float m_fBreakPercent = -1.0f; // along the part, 0..1; -1 none
    bool m_bBroken = false;
};
