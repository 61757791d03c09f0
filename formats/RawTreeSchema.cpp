/*
 * Translates geometry kinds, vertex components, texture layers and render state values into fixed
 * words, and geometry words back into kinds. Each lookup checks its number first and then indexes
 * a constant table, so table order must follow the matching enum. The returned pointers are string
 * literals, which callers must not free.
 */
#include "Formats/RawTreeSchema.h"

#include <cstring>

namespace
{
// The leading entry keeps the words aligned with the kind numbers; the word search starts after
// it, at RAW_GEOMETRY_BRANCH.
const char* const kKindWords[] = {"", "Branch", "Frond", "Cap", "FacingLeaf", "Leaf", "Mesh"};

// The array size rejects surplus names but not a shortage: a component added without its name here
// would leave a null pointer at the end.
const char* const kComponentNames[RAW_VERTEX_COMPONENT_COUNT] = {
    "AnchorX",          "AnchorY",          "AnchorZ",
    "OffsetX",          "OffsetY",          "OffsetZ",
    "LodOffsetX",       "LodOffsetY",       "LodOffsetZ",
    "NormalX",          "NormalY",          "NormalZ",
    "TangentX",         "TangentY",         "TangentZ",
    "BinormalX",        "BinormalY",        "BinormalZ",
    "TexcoordU",        "TexcoordV",
    "DetailTexcoordU",  "DetailTexcoordV",
    "LightmapTexcoordU", "LightmapTexcoordV",
    "WindBranchX",      "WindBranchY",      "WindBranchZ",      "WindBranchW",
    "WindNonBranchX",   "WindNonBranchY",   "WindNonBranchZ",
    "AmbientOcclusion",
    "BoneID",
    "BranchBlendTexCoordU", "BranchBlendTexCoordV", "BranchBlendTexCoordW",
    "BranchBlendDetailTexCoordU", "BranchBlendDetailTexCoordV",
};

const char* const kTextureLayerNames[RAW_TEXTURE_LAYER_COUNT] = {"Diffuse", "Normal", "Specular", "Detail",
                                                                 "DetailNormal"};

const char* const kRenderStateNames[RAW_RENDER_STATE_VALUE_COUNT] = {
    "LightingModel", "Contrast",      "Specular",     "Transmission",       "Detail",       "Lod",         "WindEffect",
    "ShadowCast",    "ShadowReceive", "ShadowSmooth", "BranchSeamBlending", "HueVariation", "ImageAmbient"};
} // namespace

// The match is exact, including case, and pWord must not be null because strcmp reads it.
ERawGeometryKind RawGeometryKindOf(const char* pWord)
{
    for (int32_t nKind = RAW_GEOMETRY_BRANCH; nKind <= RAW_GEOMETRY_MESH; ++nKind)
        if (std::strcmp(pWord, kKindWords[nKind]) == 0)
            return static_cast<ERawGeometryKind>(nKind);
    return RAW_GEOMETRY_NONE;
}

const char* RawGeometryKindWord(int32_t nKind)
{
    return nKind >= RAW_GEOMETRY_BRANCH && nKind <= RAW_GEOMETRY_MESH ? kKindWords[nKind] : "";
}

const char* RawVertexComponentName(size_t nComponent)
{
    // nComponent is unsigned, so a negative number converted to it becomes huge and fails this one
    // comparison.
    return nComponent < RAW_VERTEX_COMPONENT_COUNT ? kComponentNames[nComponent] : "";
}

const char* RawTextureLayerName(int nLayer)
{
    return nLayer >= 0 && nLayer < RAW_TEXTURE_LAYER_COUNT ? kTextureLayerNames[nLayer] : "";
}

const char* RawRenderStateName(int nValue)
{
    return nValue >= 0 && nValue < RAW_RENDER_STATE_VALUE_COUNT ? kRenderStateNames[nValue] : "";
}
