#pragma once

#include "ZelVector3.h"
#include "meshing/leaf/LeafMeshSettings.h"

class NodeSkin;

// A leaf card: one camera-facing quad. The corner positions are offsets in
// the card's own plane around the leaf's anchor; the renderer turns them
// towards the camera. This vertex layout is the card format that the view,
// the model file and the raw export read.
class LeafCard
{
public:
    // What one leaf's card takes besides its node's settings.
    struct Input
    {
        float m_fWidth = 0.0f;
        float m_fHeight = 0.0f;
        float m_fPivotX = 0.0f; // already mirrored for a flipped card
        float m_fPivotY = 0.0f;
        // The card's lighting frame.
        ZelVector3 m_vNormal;
        ZelVector3 m_vBinormal;
        ZelVector3 m_vTangent;
        ZelVector3 m_vOut; // the placement frame's out axis, the wind's direction
        float m_afWind[4] = {};
        bool m_bFlipped = false;
    };

    // Four corners, two triangles (and the quad when the model draws quads)
    // into the skin. False, with nothing written, when the skin cannot hold
    // them.
    static bool Build(const LeafMeshSettings& settings, const Input& input, NodeSkin& skin);
};
