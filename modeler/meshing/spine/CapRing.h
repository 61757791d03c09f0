#pragma once

#include <vector>

struct NodeSkinVertex;
struct NodeSkinVertexExtra;

// One ring of an end cap: its vertices in angular order inside the cap's
// skin (the centre ring has one) and, while the cap is built, the ring's
// displacement samples.
struct CapRing
{
    std::vector<NodeSkinVertex*> m_aVertices;   // into the cap skin, not owned
    std::vector<NodeSkinVertexExtra*> m_aExtras; // parallel to m_aVertices
    std::vector<float> m_vSamples;
};
