#pragma once

#include "ZelVector3.h"

#include <cstddef>

// One vertex of a mesh level of detail: 37 floats (148 bytes). Embedded mesh
// geometry stores arrays of it byte for byte, so the member order is binding.
struct SMeshVertex
{
    ZelVector3 Position;             // 0-2
    ZelVector3 Normal;               // 3-5, unit length
    ZelVector3 Tangent;              // 6-8
    ZelVector3 Binormal;             // 9-11
    float TexCoords[2] = {};         // 12-13
    float TexCoords2[2] = {};        // 14-15, second texture coordinates
    float Color[3] = {};             // 16-18, 1, 1, 1 when the source gives none
    float LightmapTexCoords[2] = {}; // 19-20, a copy of the texture coordinates made by the unwrap check
    float Reserved[16] = {};         // 21-36, zero as produced, kept unchanged
};

static_assert(sizeof(SMeshVertex) == 148, "SMeshVertex is stored byte for byte as 37 floats");
static_assert(offsetof(SMeshVertex, TexCoords) == 48, "layout");
static_assert(offsetof(SMeshVertex, Color) == 64, "layout");
static_assert(offsetof(SMeshVertex, LightmapTexCoords) == 76, "layout");
static_assert(offsetof(SMeshVertex, Reserved) == 84, "layout");
