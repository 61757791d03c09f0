/*
 * Turns a disc of concentric rings into triangle strips or quads. Vertices are numbered ring by
 * ring from the outside, with a single centre vertex last: 3 rings of 8 spokes put the centre at
 * 16. Both builders empty their output first and leave it empty below two rings.
 */
#include "meshing/spine/CapBands.h"

void CapBands::BuildStrips(uint32_t uiRings, uint32_t uiSpokes, std::vector<uint32_t>& vertices,
                           std::vector<size_t>& stripStarts)
{
    vertices.clear();
    stripStarts.clear();
    if (uiRings < 2)
        return;
    const uint32_t g = uiSpokes;
    const uint32_t uiCentre = (uiRings - 1) * g;
    for (uint32_t r = 0; r + 1 < uiRings; ++r)
    {
        const bool bInnermost = r + 2 == uiRings;
        const auto inner = [&](uint32_t k) { return bInnermost ? uiCentre : (r + 1) * g + k; };
        stripStarts.push_back(vertices.size());
        for (uint32_t k = 0; k < g; ++k)
        {
            vertices.push_back(inner(k));
            vertices.push_back(r * g + k);
        }
        // Repeating the first pair closes the band, so 8 spokes give 18 entries.
        vertices.push_back(inner(0));
        vertices.push_back(r * g);
    }
}

uint32_t CapBands::CountStripRoom(uint32_t uiRings, uint32_t uiSpokes)
{
    return uiSpokes * (6 * uiRings - 3);
}

void CapBands::BuildQuads(uint32_t uiRings, uint32_t uiSpokes, std::vector<uint32_t>& quads)
{
    quads.clear();
    if (uiRings < 2)
        return;
    const uint32_t g = uiSpokes;
    const uint32_t uiBands = uiRings - 2;
    for (uint32_t r = 0; r < uiBands; ++r)
    {
        for (uint32_t k = 0; k < g; ++k)
        {
            const uint32_t k1 = (k + 1) % g;
            quads.insert(quads.end(), {(r + 1) * g + k1, (r + 1) * g + k, r * g + k, r * g + k1});
        }
    }
    const uint32_t uiRing = uiBands * g;
    const uint32_t uiCentre = uiRing + g;
    // Each quad spans two spokes and ends in the centre, so 8 spokes give 4 quads; the modulo
    // brings the last one back to spoke 0.
    for (uint32_t k = 0; k + 1 < g; k += 2)
        quads.insert(quads.end(), {uiRing + k, uiRing + k + 1, uiRing + (k + 2) % g, uiCentre});
}
