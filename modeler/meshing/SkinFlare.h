#pragma once

// One flare of a subdivision branch's skin.
struct SkinFlare
{
    float m_fAngle = 0.0f;     // centre around the branch, radians in [0, 2 pi]
    float m_fHalfWidth = 0.0f; // angular distance from the centre at which it ends (radians)
    float m_fExtent = 0.0f;    // distance along the skin spine at which it has faded out
    float m_fAmount = 0.0f;    // outward size relative to the ring radius
};
