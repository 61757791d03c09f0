#pragma once

#include "settings/AtlasTextureKey.h"

struct SCompilerColorSet;
struct SCompilerMaterial;
struct SCompilerTreeRecord;

// The key under which an atlas holds a material's texture: its Diffuse,
// Normal and Specular/Transmission layer files, the third replaced by
// "<DISABLED>" when the material's colour set uses neither specular nor
// transmission.
AtlasTextureKey AtlasTextureKeyOf(const SCompilerMaterial& material, const SCompilerColorSet& colorSet);
// The same for material nMaterial of a loaded record (which must exist); a
// colour-set index without a record counts as the default colour set.
AtlasTextureKey AtlasTextureKeyOf(const SCompilerTreeRecord& record, size_t nMaterial);
