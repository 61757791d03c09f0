#pragma once

#include "meshing/cage/CageControlMesh.h"
#include "meshing/subdiv/SkinPatch.h"

#include <array>
#include <vector>

namespace cage_stage
{
using Quad = std::array<ZelVector3, 4>;

// (0,0) (1,0) (1,1) (0,1): corners 0 and 1 on the tip ring y = 0.
inline const Quad kUnitSquare = {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(0, 1, 0)};
// Beside it, sharing the edge x = 1 the same way round.
inline const Quad kRightSquare = {ZelVector3(1, 0, 0), ZelVector3(2, 0, 0), ZelVector3(2, 1, 0), ZelVector3(1, 1, 0)};

// An active patch: relax weight 1, blend weight 1, base UV = the corner's x
// and y, bone id = the corner's number.
inline SkinPatch MakePatch(const Quad& quad, int nSurface = 0)
{
    SkinPatch patch;
    patch.m_iSurface = nSurface;
    patch.m_bActive = 1;
    patch.m_bBody = 1;
    for (int k = 0; k < 4; ++k)
    {
        SkinPatchCorner& corner = patch.m_aCorners[k];
        quad[static_cast<size_t>(k)].Store(corner.m_afPosition);
        corner.m_fRelaxWeight = 1.0f;
        corner.m_fBlendWeight = 1.0f;
        corner.m_afBaseTexCoord[0] = quad[static_cast<size_t>(k)].x;
        corner.m_afBaseTexCoord[1] = quad[static_cast<size_t>(k)].y;
        corner.m_uiBoneId = static_cast<uint32_t>(k);
    }
    return patch;
}

// A control mesh's lists, owned here, with the view the stages take.
struct ControlMeshLists
{
    std::vector<ZelVector3> vertices;
    std::vector<int32_t> faceVertices;
    std::vector<uint32_t> faceBranch;
    std::vector<const SkinPatch*> facePatch;
    std::vector<CageVertexSums> vertexSums;

    CageControlMesh View() { return CageControlMesh{vertices, faceVertices, faceBranch, facePatch, vertexSums}; }
};
} // namespace cage_stage
