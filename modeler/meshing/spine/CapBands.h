#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How the rings of an end cap are stitched. The cap's vertices lie ring by
// ring from the outer ring inwards, one vertex per spoke on every ring but
// the last, which is the single centre vertex.
class CapBands
{
public:
    // One triangle strip per band, the inner ring's vertex first at each
    // spoke and the band closed on spoke 0: the strips' vertex sequences one
    // after another and where each strip starts.
    static void BuildStrips(uint32_t uiRings, uint32_t uiSpokes, std::vector<uint32_t>& vertices,
                            std::vector<size_t>& stripStarts);
    // The triangle indices the cap's strips take at most.
    static uint32_t CountStripRoom(uint32_t uiRings, uint32_t uiSpokes);
    // Quads (4 indices each, inner ring first) of the bands between the spoke
    // rings, then the innermost spoke ring closed on the centre, two spokes
    // per quad. Fewer than two rings make none.
    static void BuildQuads(uint32_t uiRings, uint32_t uiSpokes, std::vector<uint32_t>& quads);
};
