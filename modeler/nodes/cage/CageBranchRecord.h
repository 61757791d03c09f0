#pragma once

#include "node/NodeSkinVertex.h"
#include "meshing/cage/SkinVertexIndex.h"

#include <cstdint>
#include <vector>

class CSubDivNode;

// One subdivision branch queued with its cage. The branch's two skins are
// assembled here before they are handed over: index 0 of every pair is the
// branch surface, index 1 the cap surface.
struct CageBranchRecord
{
    CSubDivNode* pNode = nullptr; // the queued branch (not owned)
    uint32_t aVertexCount[2] = {0, 0};
    // Finds each distinct vertex of a surface in aVertices (all 35 floats
    // equal bit for bit, -0 as +0).
    SkinVertexIndex aVertexIndex[2];
    std::vector<NodeSkinVertex> aVertices[2]; // in order of first use
    std::vector<int32_t> aBoneIds[2];         // one per vertex
    std::vector<uint32_t> aIndices[2];        // four per refined quad
};
