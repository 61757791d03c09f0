#pragma once

#include "meshing/FlarePlacement.h"
#include "meshing/SkinFlare.h"
#include "meshing/spine/SpineVertex.h"
#include "meshing/subdiv/SubDivMeshSettings.h"
#include "node/SubDivPoint.h"

#include <vector>

// The flares of a subdivision branch's skin drawn from their own seed with
// the shared placement: each reaches as far up the branch as its drawn
// height and bulges by its drawn length. Empty for a count of 0.
std::vector<SkinFlare> PlaceSkinFlares(const SubDivFlareSettings& settings, const FlareCurves& curves);

// The sum of every flare's profile at the ring angle (radians) and spine
// distance, shaped by the settings' across and along curves.
float SumSkinFlares(const SubDivFlareSettings& settings, const std::vector<SkinFlare>& flares, float fAngle,
                    float fDistance, float fPinch, float fTwist);

// The internal flare style: every control and seam vertex sinks towards the
// spine, along its radial and scaled by its ring's radius and the
// contribution curve, by how far its flare sum lies below fMaximum (sums
// from fMinimum to fMaximum). Nothing without flares or without a range.
void CarveInternalFlares(const SubDivFlareSettings& settings, const std::vector<SkinFlare>& flares,
                         const std::vector<SpineVertex>& spine, float fMinimum, float fMaximum,
                         std::vector<SubDivPoint>& controlVertices, std::vector<SubDivPoint>& seamVertices);
