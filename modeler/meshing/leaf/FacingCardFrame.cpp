/*
 * Builds a right, up and toward-viewer frame from a camera or a light, and lays leaf card vertices
 * into it. The factory functions yield the axes, Place turns one offset into a world position, and
 * Face applies Place to a run of vertices.
 */
#include "meshing/leaf/FacingCardFrame.h"

#include "node/NodeSkinVertex.h"

#include <algorithm>

namespace
{
// Below this squared length the light runs (almost) along world Z.
const float kParallelLimit = 1.0e-6f;

ZelVector3 Column(const double adMatrix[16], int nColumn)
{
    // The matrix is column-major, so column 1 starts at element 4; the fourth element of the
    // column is left out.
    return ZelVector3(static_cast<float>(adMatrix[4 * nColumn]), static_cast<float>(adMatrix[4 * nColumn + 1]),
                      static_cast<float>(adMatrix[4 * nColumn + 2]));
}
} // namespace

FacingCardFrame FacingCardFrame::FromCameraAxes(const ZelVector3& vRight, const ZelVector3& vUp,
                                                const ZelVector3& vToward)
{
    FacingCardFrame frame;
    frame.m_vRight = Normalised(vRight);
    frame.m_vUp = Normalised(vUp);
    frame.m_vToward = Normalised(vToward);
    return frame;
}

FacingCardFrame FacingCardFrame::FromCameraToWorld(const double adCameraToWorld[16])
{
    return FromCameraAxes(Column(adCameraToWorld, 0), Column(adCameraToWorld, 1), Column(adCameraToWorld, 2));
}

FacingCardFrame FacingCardFrame::FromLight(const ZelVector3& vTravel)
{
    const ZelVector3 vDirection = Normalised(vTravel);
    ZelVector3 vRight = Cross(vDirection, ZelVector3(0.0f, 0.0f, 1.0f));
    // For light straight down, (0, 0, -1), the cross product with Z vanishes; +Y gives right (1,
    // 0, 0) and up (0, 1, 0) instead.
    if (LengthSquared(vRight) < kParallelLimit)
        vRight = Cross(vDirection, ZelVector3(0.0f, 1.0f, 0.0f));
    FacingCardFrame frame;
    frame.m_vRight = Normalised(vRight);
    // Right is unit length and perpendicular to the direction, so up needs no normalising.
    frame.m_vUp = Cross(frame.m_vRight, vDirection);
    frame.m_vToward = -vDirection;
    return frame;
}

ZelVector3 FacingCardFrame::Place(const ZelVector3& vAnchor, const ZelVector3& vOffset) const
{
    // In the unturned frame, anchor (5, 0, 2) and offset (1, 2, 0) give (6, 2, 2).
    return vAnchor + m_vRight * vOffset.x + m_vUp * vOffset.y + m_vToward * vOffset.z;
}

void FacingCardFrame::Face(const NodeSkinVertex* pIn, std::size_t nCount, float fLodFraction,
                           NodeSkinVertex* pOut) const
{
    const float t = std::clamp(fLodFraction, 0.0f, 1.0f);
    for (std::size_t i = 0; i < nCount; ++i)
    {
        const NodeSkinVertex& in = pIn[i];
        NodeSkinVertex& out = pOut[i];
        out = in;
        const ZelVector3 vAnchor = ZelVector3::Load(in.m_afAnchor);
        const ZelVector3 vLower = ZelVector3::Load(in.m_afLodPosition);
        // The blend happens between offsets, before placing: at 0.25 the corner has gone a quarter
        // of the way to the lower level's.
        const ZelVector3 vCorner = Lerp(ZelVector3::Load(in.m_afPosition), vLower, t);
        Place(vAnchor, vCorner).Store(out.m_afPosition);
        Place(vAnchor, vLower).Store(out.m_afLodPosition);
        m_vToward.Store(out.m_afNormal);
    }
}
