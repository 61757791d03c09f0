#pragma once

#include "ZelVector3.h"
#include "import/SSceneDeformers.h"

#include <cstdint>
#include <string>
#include <vector>

// The geometry of one imported mesh: points, optional per-point normals and
// up to two texture coordinate sets, and triangles (three indices each).
struct SSceneMesh
{
    std::string Name;
    int Material = -1;
    std::vector<ZelVector3> Points;
    std::vector<ZelVector3> Normals; // empty, or one per point
    // Up to two sets of (u, v) pairs, one pair per point.
    std::vector<std::vector<float>> UvSets;
    std::vector<uint32_t> Triangles;
    // Deformers of the points, applied when the mesh is gathered.
    std::vector<SSceneVertexCache> VertexCaches;
    std::vector<SSceneBlendShape> BlendShapes;
    std::vector<SSceneSkin> Skins;
};
