#pragma once

#include "meshing/cage/CageRefinement.h"
#include "meshing/cage/SkinVertexIndex.h"
#include "node/NodeSkinVertex.h"

#include <cstdint>
#include <vector>

class NodeSkin;
struct SkinPatch;

// One branch's two skins as a cage assembles them before the hand-over:
// index 0 of every pair is the branch surface, index 1 the cap surface.
struct CageBranchSkin
{
    // Finds each distinct vertex of a surface in aVertices (all 35 floats
    // equal bit for bit, -0 as +0).
    SkinVertexIndex aVertexIndex[2];
    std::vector<NodeSkinVertex> aVertices[2]; // in order of first use
    std::vector<int32_t> aBoneIds[2];         // one per vertex
    std::vector<uint32_t> aIndices[2];        // four per quad
};

// Makes the branches' skins (emptied first) of faces laid out as a
// refinement's finest level (CageRefinement::Result). A corner record names
// its branch (an index into skins) and its control quad (an index into
// facePatch, whose surface it takes); a quad with a corner that names a
// missing branch, quad or vertex is skipped. Per vertex and surface: the normal is the mean of its
// quads' normals (the cross product of the diagonals), the binormal the mean
// direction along their rings (from control corner 0 toward 1), the tangent
// binormal x normal.
// A vertex carries its record's texture coordinates and blend, and the wind
// pair times 1000 (truncated) plus the branch's root wind (4 floats per
// branch in rootWinds). Bone id: that of the control corner on the quad's tip
// ring (1) or base ring (2), by the record's ring.
void BuildCageBranchSkins(const CageRefinement::Result& faces, const std::vector<const SkinPatch*>& facePatch,
                          const std::vector<float>& rootWinds, const std::vector<CageBranchSkin*>& skins);

// Hands surface s of a branch's skins to a node skin: the vertices with fresh
// extras (unwrapped UVs kept) carrying the bone ids, the quads (as quads when
// bKeepQuads) and ambient occlusion: a bake the skin held comes back when
// the surface has the same shape, unless bDropSaved (the model drops saved
// occlusion: a bake or its clearing is under way). An empty surface empties
// the skin; a skin that could not take the vertices is left as it is.
void WriteCageSkin(const CageBranchSkin& branch, int s, bool bKeepQuads, bool bDropSaved, NodeSkin& skin);
