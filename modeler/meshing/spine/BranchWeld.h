#pragma once

#include "meshing/spine/BranchWeldInput.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineVertex.h"

#include <cstdint>
#include <vector>

class NodeSkin;
class WeldSurface;
class ZelBox;
struct NodeSkinVertex;
struct NodeSkinVertexExtra;

// The weld of a branch's spine part onto its parent's surface: the base ring
// is cast onto the parent along the spokes from a weld ring further up, the
// rings between them are bent into a flare, the parent's texture
// coordinates are pulled up the branch as its blend set, and spine points
// left inside the parent are dropped or re-centred.
class BranchWeld
{
public:
    // The frond range of the part, kept on the same points while points go.
    struct FrondRange
    {
        int32_t m_nStart = -1; // -1 none
        int32_t m_nEnd = -1;
    };

    // Welds the rings of spine in skin onto surface; bounds takes in the
    // landed base ring. "Growth friendly" (settings) tries only the weld
    // samples' ring, "Classic" searches up to twice the weld distance. False,
    // with spine and skin as they were, when no ring reaches the surface, the
    // base ring has no vertices or the weld samples lie off the spine.
    static bool Weld(const SpineMeshSettings& settings, const BranchWeldInput& input, WeldSurface& surface,
                     std::vector<SpineVertex>& spine, NodeSkin& skin, ZelBox& bounds, FrondRange& fronds);
    // The vertex at fraction fX around ring nRing (every field lerped
    // between the two ring vertices either side). False, with vertex and
    // extra left as they were, on a ring of no vertices.
    static bool InterpolateRingVertex(const std::vector<SpineVertex>& spine, const NodeSkin& skin, float fX,
                                      int32_t nRing, NodeSkinVertex& vertex, NodeSkinVertexExtra& extra);
};
