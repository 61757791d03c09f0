#pragma once

#include "node/NodeSkinVertex.h"

#include <cstdint>
#include <vector>

// Finds equal skin vertices among those already listed: two vertices are
// equal when all 35 floats have the same bits, with -0 taken as +0 (so a
// NaN matches the same NaN and the index stays sound on any input). An open
// hash table of indices into the caller's vertex list: no allocation per
// vertex.
class SkinVertexIndex
{
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    void Clear();
    // The index in the list of a vertex equal to the given one, or kNone.
    uint32_t Find(const NodeSkinVertex& vertex, const std::vector<NodeSkinVertex>& list) const;
    // Records that list[uiIndex] (the vertex just appended) is in the list.
    void Add(uint32_t uiIndex, const std::vector<NodeSkinVertex>& list);

    static bool Equal(const NodeSkinVertex& a, const NodeSkinVertex& b);
    static uint64_t Hash(const NodeSkinVertex& vertex);

private:
    void Grow(const std::vector<NodeSkinVertex>& list);

    std::vector<uint32_t> m_vSlots; // kNone or an index; size a power of two
    uint32_t m_uiCount = 0;
};
