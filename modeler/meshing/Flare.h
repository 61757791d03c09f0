#pragma once

// One flare of a spine part: a ridge that bulges the branch surface outward
// near the base of the spine and fades out along it.
struct Flare
{
    float m_fAngle = 0.0f;        // radians, the ridge's position around the ring
    float m_fAngularWidth = 0.0f; // radians, half-width around the ring
    float m_fHeight = 0.0f;       // fraction of the ring radius
    float m_fLength = 0.0f;       // distance along the spine over which it fades
};
