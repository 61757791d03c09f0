#pragma once

#include "ZelVector3.h"
#include "meshing/leaf/LeafMeshSettings.h"

#include <cstdint>

struct NodeSkinVertex;

// The lighting of a mesh leaf: its vertex frames lean so that the normals
// point away from the leaf's start, away from the lighting anchor and out
// from the leaf's centre, each by its smoothing share of the angle.
class LeafLighting
{
public:
    // Where the leans aim from, relative to the leaf's anchor.
    struct Input
    {
        ZelVector3 m_vFromStart;   // the leaf's anchor less its start on the parent
        bool m_bAnchor = false;    // a lighting anchor was found
        ZelVector3 m_vFromAnchor;  // the leaf's anchor less the lighting anchor
        ZelVector3 m_vPositionSum; // of every vertex, for the centre
        float m_fWidth = 0.0f;
    };

    // The three leans over the vertices, in that order.
    static void Lean(const LeafMeshSettings& settings, const Input& input, NodeSkinVertex* pVertices, uint32_t uiCount);
    // The normal through the lighting range curve: z from the curve at
    // v.z x 0.5 + 0.5, normalised (a zero result stays zero).
    static ZelVector3 RemapNormal(const LeafMeshSettings& settings, const ZelVector3& v);
};
