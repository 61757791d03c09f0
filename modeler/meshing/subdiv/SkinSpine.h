#pragma once

#include "meshing/spine/SpineVertex.h"
#include "meshing/subdiv/SubDivMeshSettings.h"

#include <vector>

// Where a subdivision branch's rings sit along its skeleton.
struct SkinSpinePlacement
{
    float fLength = 0.0f;          // the branch's length, size scalar included
    float fParentRadius = 0.0f;    // at the branch's start
    bool bOutOfParentSkin = false; // grows out of another subdivision branch's skin
};

// The ring parameters (0 at the base, 1 at the tip): the segment count from
// the settings (an absolute count, or relative to the unscaled length; at
// least 2) spaced by the segment curve. Out of a parent's skin the first two
// rings sit at the smoothing distances a = smooth x parent radius and
// b = max(2a, a + 0.05 x parent radius), the regular rings only beyond
// b + (b - a) / 2. Empty without a segment curve.
std::vector<float> PlaceSkinSpineRings(const SubDivMeshSettings& settings, const SkinSpinePlacement& placement);

// The skin spine at the ring parameters: positions and frames interpolated
// along the skeleton (frames orthonormalised, then five passes averaging
// each inner frame's neighbours), distances along the spine and the
// parameters as percents; every other field at its default. Returns the
// spine's length. An empty skeleton gives an empty spine.
float BuildSkinSpine(const std::vector<SpineVertex>& skeleton, const std::vector<float>& rings,
                     std::vector<SpineVertex>& spine);
