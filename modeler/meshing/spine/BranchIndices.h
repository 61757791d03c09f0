#pragma once

#include "meshing/spine/SpineVertex.h"

#include <vector>

class HostConsole;
class NodeSkin;

// The index lists of one part's branch surface, laid out by BranchBands on
// the rings the spine's points name.
class BranchIndices
{
public:
    // Triangles of every band (and of the band to the cap's border ring when
    // bBorder) into the skin; each point but the last gets the first index of
    // its band. Index faults go to the console.
    static void Build(std::vector<SpineVertex>& spine, bool bBorder, NodeSkin& skin, HostConsole& console);
    // Quads of the bands between rings of equal counts (and of the border band).
    static void BuildQuads(const std::vector<SpineVertex>& spine, bool bBorder, NodeSkin& skin);
};
