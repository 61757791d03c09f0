#pragma once

#include "tree/SEffectLod.h"

#include <cstdint>
#include <vector>

// One material's effect-LOD choice waiting for the next model load: the
// material's ID in the model file and one record per LOD.
struct SMaterialEffectLods
{
    int32_t m_nMaterialId = -1;
    std::vector<SEffectLod> m_vLods;
};
