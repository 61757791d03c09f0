#pragma once

#include "meshing/spine/RingSpan.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// How the bands between successive rings of a branch surface are stitched
// (and, with a cap border, the band from the end ring to the border ring
// that follows it in the vertex list).
class BranchBands
{
public:
    // One triangle strip per band: the strips' vertex sequences one after
    // another (next ring's vertex, then this ring's, at every step across the
    // wider ring, the narrower one's vertex taken at the nearest fraction) and
    // where each strip starts. Strips are turned into triangles by the skin.
    static void BuildStrips(const std::vector<RingSpan>& rings, bool bBorder, std::vector<uint32_t>& vertices,
                            std::vector<size_t>& stripStarts);
    // The triangle indices the strips can take at most: 3 per strip step
    // past the first two vertices.
    static uint64_t CountStripRoom(const std::vector<RingSpan>& rings, bool bBorder);
    // Quads (4 indices each, upper ring first) of the bands between rings of
    // equal vertex counts and of the border band.
    static void BuildQuads(const std::vector<RingSpan>& rings, bool bBorder, std::vector<uint32_t>& quads);
};
