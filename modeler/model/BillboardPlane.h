#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"

// The billboard transition plane of the distance preview: a vertical
// rectangle through the origin, facing the camera, fading in between the
// billboard start and end distances.
class BillboardPlane
{
public:
    struct Inputs
    {
        int m_nLodPreviewStyle = 0;
        float m_fBillboardStart = 0.0f;
        float m_fBillboardEnd = 0.0f;
        float m_fCameraDistance = 0.0f;
        ZelVector3 m_vCameraDirection;
        ZelVector3 m_vCameraRight;
        ZelBox m_bounds;
    };

    // The preview style that shows the plane.
    static constexpr int kDistancePreview = 2;

    // False when nothing is drawn: another preview style, no billboard
    // range, the camera nearer than the start, or looking (almost) straight
    // along the up axis.
    bool Build(const Inputs& inputs);

    // The rectangle's corners in line-loop order, and the colour's alpha.
    ZelVector3 m_avCorners[4];
    float m_fFade = 0.0f;
};
