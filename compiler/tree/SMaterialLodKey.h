#pragma once

#include <cstdint>

// The key of the raw tree writer's per-material, per-LOD map.
struct SMaterialLodKey
{
    uint32_t m_uiMaterialIndex = 0;
    uint32_t m_uiLodIndex = 0;
    bool m_bGroup2 = false;
    bool m_bSeam = false;
};

// Strict weak order: by material index, then LOD index, then a true group-2
// flag before a false one, then a true seam flag before a false one. Two
// keys are equivalent exactly when all four members are equal.
bool MaterialLodKeyLess(const SMaterialLodKey& a, const SMaterialLodKey& b);

// MaterialLodKeyLess as a comparator type for ordered containers.
struct SMaterialLodKeyLess
{
    bool operator()(const SMaterialLodKey& a, const SMaterialLodKey& b) const { return MaterialLodKeyLess(a, b); }
};
