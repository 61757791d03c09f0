#pragma once

#include "meshing/spine/BranchTexCoordInput.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineVertex.h"

#include <vector>

class NodeSkin;
struct NodeSkinVertex;
struct NodeSkinVertexExtra;

// The texture step of one part of a branch surface, on the rings as built.
class BranchTexCoords
{
public:
    // V along the spine (onto the points), base and detail coordinates around
    // every ring, the displacement and jaggedness of the ring vertices, the
    // seam vertex made equal to the ring's first, next-level positions, wind
    // data and the rings' U spans.
    static void Build(const SpineMeshSettings& settings, const BranchTexCoordInput& input,
                      std::vector<SpineVertex>& spine, NodeSkin& skin);
    // U of the inner vertices of one ring (n vertices) spread by path length
    // between the first and last vertex's U; the detail layer's too when
    // bDetailToo.
    static void CorrectRingU(NodeSkinVertex* pRing, NodeSkinVertexExtra* pExtras, int32_t n, bool bDetailToo);
};
