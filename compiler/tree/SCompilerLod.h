#pragma once

#include "ZelVector3.h"
#include "tree/SCompilerBone.h"
#include "tree/SCompilerGeometry.h"

#include <cfloat>
#include <vector>

// One level of detail of a loaded tree: its bones, its bounds and its
// geometry sorted into nine maps by kind and material. A new LOD has no
// geometry and inverted bounds (minimum +FLT_MAX, maximum -FLT_MAX).
struct SCompilerLod
{
    // The nine geometry maps, always in this order.
    enum EGeometryMap
    {
        BRANCH,
        BRANCH_BLENDED,    // the branch skins again, with the seam-blending index set
        FROND,
        CAP,
        LEAF,              // leaf wind group 1
        LEAF_GROUP2,
        FACING_LEAF,       // wind group 1; leaf cards and facing leaf skins
        FACING_LEAF_GROUP2,
        MESH,
        GEOMETRY_MAP_COUNT
    };

    // The geometry kind the raw tree names a map by: "Branch", "Branch",
    // "Frond", "Cap", "Leaf", "Leaf", "FacingLeaf", "FacingLeaf", "Mesh";
    // empty text out of range.
    static const char* GeometryKindName(int nMap);

    std::vector<SCompilerBone> m_vBones;
    bool m_bHasGeometry = false;
    ZelVector3 m_vBoundsMin{FLT_MAX, FLT_MAX, FLT_MAX};
    ZelVector3 m_vBoundsMax{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The largest distance of a vertex from the vertical axis (in x and y).
    float m_fRadius = 0.0f;
    CompilerGeometryMap m_amapGeometry[GEOMETRY_MAP_COUNT];
};
