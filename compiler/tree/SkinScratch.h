#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The decode buffers of the model loader's skin reader: one array per
// per-vertex block of a skin and one for the indices. They are process-wide
// and kept between skins and loads, so a model of many skins does not
// allocate per skin; the vertex capacity grows geometrically. Model loads
// run on the GUI thread only, one at a time.
class CSkinScratch
{
public:
    // The per-vertex blocks of a skin, in decoding order.
    enum EArray
    {
        POSITIONS,
        NORMALS,
        BINORMALS,
        TANGENTS,
        BASE_TEX_COORDS,
        DETAIL_TEX_COORDS,
        UNWRAPPED_UVS,
        AMBIENT_OCCLUSION,
        LOD_POSITIONS,
        WIND_DATA,
        BONE_IDS,
        WIND_EXTRA,
        BLEND_TEX_COORDS,
        BLEND_DETAIL_TEX_COORDS,
        ARRAY_COUNT
    };

    // The process-wide instance.
    static CSkinScratch& Instance();

    // Four-byte values per vertex of an array.
    static size_t ComponentsOf(EArray eArray);
    // The capacity after a skin of nVertices met capacity nCapacity: unchanged
    // when it fits, else doubled, and when that is still short, grown further
    // by the shortfall rounded up to whole thousands.
    static size_t GrownCapacity(size_t nCapacity, size_t nVertices);

    // Makes room for nVertices vertices and nIndices indices; false when the
    // memory cannot be had (the arrays are then empty again).
    bool Prepare(size_t nVertices, size_t nIndices);
    size_t GetCapacity() const { return m_nCapacity; }

    // The four-byte values of an array (floats, or int32 for the bone IDs).
    float* Floats(EArray eArray) { return m_aArrays[eArray].data(); }
    const float* Floats(EArray eArray) const { return m_aArrays[eArray].data(); }
    int32_t* Integers(EArray eArray) { return reinterpret_cast<int32_t*>(m_aArrays[eArray].data()); }
    uint32_t* Indices() { return m_vIndices.data(); }

private:
    size_t m_nCapacity = 0;
    std::vector<float> m_aArrays[ARRAY_COUNT];
    std::vector<uint32_t> m_vIndices;
};
