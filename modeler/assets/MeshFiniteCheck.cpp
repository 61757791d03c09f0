/*
 * Removes vertices holding NaN or infinity from a mesh level and renumbers its faces to match. One
 * pass compacts the vertices and fills a map from old to new index, which then drives the same
 * in-place compaction of the triangle and quad lists. A level with nothing to drop is left
 * untouched.
 */
#include "assets/MeshFiniteCheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Reads the vertex as a plain run of floats, so a member of another type or padding would be
// tested as float bits too.
constexpr size_t kVertexFloats = sizeof(SMeshVertex) / sizeof(float);
constexpr uint32_t kDropped = UINT32_MAX;

bool IsVertexFinite(const SMeshVertex& v)
{
    float af[kVertexFloats];
    std::memcpy(af, &v, sizeof(af));
    for (float f : af)
    {
        if (!std::isfinite(f))
            return false;
    }
    return true;
}

// Keeps the faces whose corners all kept their vertex, renumbered; returns
// how many went. A trailing incomplete face is left for the finishing.
size_t KeepFaces(std::vector<uint32_t>& vIndices, size_t nCorners, const std::vector<uint32_t>& vNewIndex)
{
    const size_t nFaces = vIndices.size() / nCorners;
    size_t nKept = 0;
    for (size_t f = 0; f < nFaces; ++f)
    {
        bool bKeep = true;
        for (size_t c = 0; c < nCorners && bKeep; ++c)
        {
            const uint32_t uiIndex = vIndices[f * nCorners + c];
            // An index past the vertices stays as it is, for the finishing to drop.
            bKeep = uiIndex >= vNewIndex.size() || vNewIndex[uiIndex] != kDropped;
        }
        if (!bKeep)
            continue;
        for (size_t c = 0; c < nCorners; ++c)
        {
            const uint32_t uiIndex = vIndices[f * nCorners + c];
            // Writing in place is safe for the reads because nKept does not pass f. An index past
            // the old vertices is also past the new, shorter list.
            vIndices[nKept * nCorners + c] = uiIndex < vNewIndex.size() ? vNewIndex[uiIndex] : uiIndex;
        }
        ++nKept;
    }
    // With 7 triangle indices and one face dropped, the single leftover moves from slot 6 to slot
    // 3 and 4 remain.
    const size_t nTail = vIndices.size() - nFaces * nCorners;
    for (size_t i = 0; i < nTail; ++i)
        vIndices[nKept * nCorners + i] = vIndices[nFaces * nCorners + i];
    vIndices.resize(nKept * nCorners + nTail);
    return nFaces - nKept;
}
} // namespace

size_t DropNonFiniteFaces(SMeshLod& lod)
{
    std::vector<uint32_t> vNewIndex;
    size_t nKept = 0;
    for (size_t i = 0; i < lod.Vertices.size(); ++i)
    {
        // An empty map means that no vertex has gone so far, so a finite one needs no move.
        if (vNewIndex.empty() && IsVertexFinite(lod.Vertices[i]))
            continue;
        // The first vertex that goes: from here on every vertex is renumbered.
        if (vNewIndex.empty())
        {
            vNewIndex.resize(lod.Vertices.size());
            for (size_t k = 0; k < i; ++k)
                vNewIndex[k] = static_cast<uint32_t>(k);
            nKept = i;
        }
        if (IsVertexFinite(lod.Vertices[i]))
        {
            lod.Vertices[nKept] = lod.Vertices[i];
            // If vertex 2 of 5 is bad, the map becomes 0, 1, dropped, 2, 3.
            vNewIndex[i] = static_cast<uint32_t>(nKept++);
        }
        else
            vNewIndex[i] = kDropped;
    }
    if (vNewIndex.empty())
        return 0;
    lod.Vertices.resize(nKept);
    return KeepFaces(lod.Indices, 3, vNewIndex) + KeepFaces(lod.QuadIndices, 4, vNewIndex);
}

bool IsMeshLodFinite(const SMeshLod& lod)
{
    for (const SMeshVertex& v : lod.Vertices)
    {
        if (!IsVertexFinite(v))
            return false;
    }
    for (int i = 0; i < 6; ++i)
    {
        if (!std::isfinite(lod.Extents[i]) || !std::isfinite(lod.OrigExtents[i]))
            return false;
    }
    return std::isfinite(lod.OrigScale);
}
