#pragma once

#include "ZelVector3.h"

#include <cstdint>
#include <vector>

struct SkinPatch;

// What the corners welded into one control vertex add up to: their smallest
// relax weight (its relax factor once moved), the sum of their displacements
// and the sum of their non-zero offsets, each with its count.
struct CageVertexSums
{
    ZelVector3 m_vDisplacement;
    int32_t m_nDisplacements = 0;
    ZelVector3 m_vOffset;
    int32_t m_nOffsets = 0;
    float m_fRelax = 0.0f;
};

// A cage's welded quad control mesh as its stages fill and move it in place;
// the lists stay the node's.
struct CageControlMesh
{
    std::vector<ZelVector3>& vertices;        // welded positions
    std::vector<int32_t>& faceVertices;       // four vertex indices per quad
    std::vector<uint32_t>& faceBranch;        // per quad: the index of its branch
    std::vector<const SkinPatch*>& facePatch; // per quad: its patch (owned by the branch)
    std::vector<CageVertexSums>& vertexSums;  // per vertex
};
