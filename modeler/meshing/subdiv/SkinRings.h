#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"
#include "meshing/SkinFlare.h"
#include "meshing/spine/SpineVertex.h"
#include "meshing/subdiv/SkinJunction.h"
#include "meshing/subdiv/SubDivMeshSettings.h"
#include "node/SubDivPoint.h"

#include <vector>

// What the rings of a control skin are built from besides the skin spine.
struct SkinRingsInput
{
    const SubDivMeshSettings& settings;
    const std::vector<SubDivPoint>& baseRing; // handed over by a parent skin; may be empty
    const std::vector<SkinFlare>& flares;
    float fBaseRadius = 0.0f;
    bool bAttachFailed = false; // a refused branch rings 4 vertices
    bool bHandDrawn = false;    // turns the rings by 90 degrees when there is a base ring
};

// The rings, written into the caller's lists.
struct SkinRings
{
    std::vector<SubDivPoint>& controlVertices;     // K per ring
    std::vector<SubDivPoint>& seamVertices;        // one per ring, at the ring fraction 1
    std::vector<ZelVector3>& baseRingDisplacement; // per base-ring vertex; emptied without a base ring
    float fUTileCount = 1.0f;                      // base U repeats around the ring
    float fDetailUTileCount = 1.0f;                // detail U repeats
    JunctionTexCoords junction;                    // written only with a base ring
    ZelBox bounds;                                 // of the undisplaced ring points
};

// The control skin's rings around the skin spine: K vertices per ring (an
// even number from the radial segments, at least 2; 4 for a refused
// branch; the base ring's size when there is one) and one seam vertex, with
// position (squeezed towards the centre in X and Y), radial, wind, base and
// detail texture coordinates, map displacement scattered along the radial,
// flares and relax weight. Each spine point gets its ring's first vertex,
// count, radius and texture V. With a base ring the junction V is computed
// and the base ring gets the map displacement along ring 0's radials. The
// displacement scatter draws from a stream seeded by the first sample, so
// the same skin gives the same draws. Nothing with an empty spine.
void BuildSkinRings(const SkinRingsInput& input, std::vector<SpineVertex>& spine, SkinRings& rings);
