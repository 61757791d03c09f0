#pragma once

#include "ZelVector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SMeshAsset;

// Where a mesh level is drawn in the preview: scaled by fScale after moving
// the box centre to the origin, so that its largest extent spans 1/0.6.
// Every level of a mesh is framed by level 0's box, so levels keep one scale;
// a level 0 without vertices leaves the shown level its own box.
struct SMeshFraming
{
    bool bValid = false;       // the level exists and has faces whose corners all exist
    float fScale = 1.0f;
    ZelVector3 sCenter;
    ZelVector3 sOriginMarker;  // where the mesh's own origin lands
};

// bQuads picks the level's quad list in place of its triangle list.
SMeshFraming FrameMeshLevel(const SMeshAsset* pMesh, int nLevel, bool bQuads);

// True when the list is not empty and names only existing vertices.
bool IndicesDrawable(const std::vector<uint32_t>& vIndices, size_t nVertexCount);
