#pragma once

#include "ZelVector3.h"

#include <cstddef>

struct NodeSkinVertex;

// The frame a camera-facing leaf card turns to: x right, y up, z towards the
// viewer. A card's vertex holds its corner as an offset in that frame (x
// across, y up, z a small lift off the card) and its anchor beside it; the
// preview vertex programs lay the offset into the frame on the GPU. Drawing
// without those programs lays it here, the same way, so a card looks the
// same either way.
class FacingCardFrame
{
public:
    // The unturned frame: the offsets taken as world axes.
    FacingCardFrame() = default;

    // The camera's axes in world space: the first three columns of its
    // camera-to-world matrix (right, up, and +Z, which points at the viewer).
    // Each is made unit length; a zero axis stays zero.
    static FacingCardFrame FromCameraAxes(const ZelVector3& vRight, const ZelVector3& vUp, const ZelVector3& vToward);
    // The same from a column-major camera-to-world matrix.
    static FacingCardFrame FromCameraToWorld(const double adCameraToWorld[16]);
    // Facing a light that travels along vTravel (the shadow pass): right is
    // across the travel and world +Z (+Y when the light runs along Z).
    static FacingCardFrame FromLight(const ZelVector3& vTravel);

    // The world position of a corner offset around its anchor.
    ZelVector3 Place(const ZelVector3& vAnchor, const ZelVector3& vOffset) const;

    // Facing copies of card vertices whose positions are offsets around
    // their own anchors (float 28-30): the offset, first moved towards the
    // next lower level's offset by fLodFraction (clamped to 0..1, as the
    // programs blend the levels), is placed in the frame; so is the lower
    // level's offset; the normal points at the viewer. Everything else is
    // copied. pOut holds nCount vertices and may not overlap pIn.
    void Face(const NodeSkinVertex* pIn, std::size_t nCount, float fLodFraction, NodeSkinVertex* pOut) const;

    const ZelVector3& GetRight() const { return m_vRight; }
    const ZelVector3& GetUp() const { return m_vUp; }
    const ZelVector3& GetToward() const { return m_vToward; }

private:
    ZelVector3 m_vRight{1.0f, 0.0f, 0.0f};
    ZelVector3 m_vUp{0.0f, 1.0f, 0.0f};
    ZelVector3 m_vToward{0.0f, 0.0f, 1.0f};
};
