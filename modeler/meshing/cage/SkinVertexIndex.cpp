/*
 * Looks up skin vertices by content through an open-addressed table of indices with linear
 * probing. The table holds no vertices, so each call needs the same list, with the indexed entries
 * unchanged and in place. Find comes before Add, because Add doesn't look for an equal vertex
 * itself.
 */
#include "meshing/cage/SkinVertexIndex.h"

#include <cstring>

namespace
{
// Both Equal and Hash go through these bits; if only one did, equal vertices could start probing
// at different slots and be missed.
uint32_t CanonicalBits(float f)
{
    uint32_t uiBits = 0;
    std::memcpy(&uiBits, &f, sizeof(uiBits));
    return uiBits == 0x80000000u ? 0u : uiBits;
}
} // namespace

void SkinVertexIndex::Clear()
{
    m_vSlots.clear();
    m_uiCount = 0;
}

bool SkinVertexIndex::Equal(const NodeSkinVertex& a, const NodeSkinVertex& b)
{
    const float* pA = a.Floats();
    const float* pB = b.Floats();
    for (int k = 0; k < NodeSkinVertex::kNumFloats; ++k)
    {
        if (CanonicalBits(pA[k]) != CanonicalBits(pB[k]))
            return false;
    }
    return true;
}

uint64_t SkinVertexIndex::Hash(const NodeSkinVertex& vertex)
{
    uint64_t h = 0xCBF29CE484222325ull;
    const float* p = vertex.Floats();
    for (int k = 0; k < NodeSkinVertex::kNumFloats; ++k)
    {
        h ^= CanonicalBits(p[k]);
        h *= 0x100000001B3ull;
        // Folds high bits down, since the slot is taken from the low bits alone.
        h ^= h >> 29;
    }
    return h;
}

uint32_t SkinVertexIndex::Find(const NodeSkinVertex& vertex, const std::vector<NodeSkinVertex>& list) const
{
    if (m_vSlots.empty())
        return kNone;
    const size_t nMask = m_vSlots.size() - 1;
    // The mask wraps the probe, from slot 63 to 0 in a table of 64. The loop ends because Add
    // keeps at least half the slots empty.
    for (size_t s = static_cast<size_t>(Hash(vertex)) & nMask;; s = (s + 1) & nMask)
    {
        const uint32_t uiIndex = m_vSlots[s];
        if (uiIndex == kNone)
            return kNone;
        if (Equal(list[uiIndex], vertex))
            return uiIndex;
    }
}

void SkinVertexIndex::Grow(const std::vector<NodeSkinVertex>& list)
{
    std::vector<uint32_t> slots(m_vSlots.empty() ? 64 : m_vSlots.size() * 2, kNone);
    const size_t nMask = slots.size() - 1;
    for (uint32_t uiIndex : m_vSlots)
    {
        if (uiIndex == kNone)
            continue;
        // Slots depend on the table size, so each index is hashed afresh from its vertex.
        size_t s = static_cast<size_t>(Hash(list[uiIndex])) & nMask;
        while (slots[s] != kNone)
            s = (s + 1) & nMask;
        slots[s] = uiIndex;
    }
    m_vSlots.swap(slots);
}

// A table of 64 slots takes 32 vertices; the 33rd doubles it to 128 first.
void SkinVertexIndex::Add(uint32_t uiIndex, const std::vector<NodeSkinVertex>& list)
{
    // At most half full.
    if (2 * (static_cast<size_t>(m_uiCount) + 1) > m_vSlots.size())
        Grow(list);
    const size_t nMask = m_vSlots.size() - 1;
    size_t s = static_cast<size_t>(Hash(list[uiIndex])) & nMask;
    while (m_vSlots[s] != kNone)
        s = (s + 1) & nMask;
    m_vSlots[s] = uiIndex;
    ++m_uiCount;
}
