#pragma once

#include "tree/SCompilerCollisionObject.h"
#include "tree/SCompilerColorSet.h"
#include "tree/SCompilerLod.h"
#include "tree/SCompilerMaterial.h"
#include "tree/SCompilerWind.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The model data of a tree after its .vpm file was loaded: levels of detail
// with their geometry, materials, colour sets, collision objects, wind, LOD
// distances and user data. The model loader fills it, geometry compaction
// rewrites the geometry in place, everything else reads it. A new record is
// empty, its wind the default and its distances 0.
struct SCompilerTreeRecord
{
    static const int kUserDataCount = 5;

    // From the model's "Tree" node.
    bool m_bLodEnabled = false;
    float m_fLodNear = 0.0f;
    float m_fLodFar = 0.0f;
    float m_fBillboardStart = 0.0f;
    float m_fBillboardEnd = 0.0f;
    std::string m_astrUserData[kUserDataCount];

    SCompilerWind m_sWind;

    // The ambient-occlusion remap of the node being read (the loader resets
    // it before each node).
    float m_fAoOffset = 0.0f;
    float m_fAoContrast = 1.0f;
    float m_fAoMin = 0.0f;
    float m_fAoMax = 1.0f;

    // Some geometry named a material ID the model does not define.
    bool m_bMissingMaterial = false;
    // Geometry compaction ran since the last load.
    bool m_bCompacted = false;

    std::vector<SCompilerCollisionObject> m_vCollisionObjects; // file order
    std::vector<SCompilerLod> m_vLods;                         // index = LOD, 0 the most detailed
    std::vector<SCompilerColorSet> m_vColorSets;               // distinct, in order of appearance
    std::vector<SCompilerMaterial> m_vMaterials;               // in file order
    std::map<int32_t, int32_t> m_mapMaterialIndexById;         // material ID -> index into m_vMaterials
};
