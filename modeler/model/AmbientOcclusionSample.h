#pragma once

#include "ZelBox.h"

#include <vector>

// One direction of the ambient-occlusion bake: a camera looking at the
// scene box's centre through a square view.
struct AmbientOcclusionSample
{
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    // Vertical angle of the square view, in degrees.
    float m_fFieldOfView = 0.0f;
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
};

// nSamples cameras (none for 0 or less) on the upper half of the sphere of
// the box's diagonal around the dome centre, which sits fSkyInfluence
// diagonals above the box's bottom: a golden-angle spiral from near the top
// down to near the horizon. Each view just holds the whole box.
std::vector<AmbientOcclusionSample> MakeAmbientOcclusionSamples(const ZelBox& box, int nSamples,
                                                                float fSkyInfluence);
