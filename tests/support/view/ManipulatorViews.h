#pragma once

#include "model/RenderContext.h"

#include "ZelViewMath.h"

// Views for the transform manipulator's tests, captured as a projection
// captures them: an eye looking at the origin over a 400 x 400 viewport;
// orthographic ones show 20 pixels per unit (half height 10).
inline RenderContext ManipulatorView(double dEyeX, double dEyeY, double dEyeZ, double dUpX, double dUpY, double dUpZ,
                                     bool bOrthographic)
{
    const double adEye[3] = {dEyeX, dEyeY, dEyeZ};
    const double adCentre[3] = {0.0, 0.0, 0.0};
    const double adUp[3] = {dUpX, dUpY, dUpZ};
    double adModelview[16];
    double adProjection[16];
    ZelViewMath::LookAt(adEye, adCentre, adUp, adModelview);
    RenderContext view;
    view.m_fNear = 1.0f;
    view.m_fFar = 101.0f;
    if (bOrthographic)
        ZelViewMath::Ortho(-10.0, 10.0, -10.0, 10.0, view.m_fNear, view.m_fFar, adProjection);
    else
        ZelViewMath::Perspective(45.0, 1.0, view.m_fNear, view.m_fFar, adProjection);
    view.m_bOrthographic = bOrthographic ? 1 : 0;
    const int32_t aiViewport[4] = {0, 0, 400, 400};
    view.Capture(adModelview, adProjection, aiViewport, 400, 400, false);
    return view;
}

// Looking down the z axis (x right, y up) from z = 50.
inline RenderContext TopView() { return ManipulatorView(0, 0, 50, 0, 1, 0, true); }
// Looking along the y axis (x right, z up) from y = -50.
inline RenderContext FrontView() { return ManipulatorView(0, -50, 0, 0, 0, 1, true); }

// The window position of a world point.
inline void WindowOf(const RenderContext& view, float fX, float fY, float fZ, float& fWindowX, float& fWindowY)
{
    const double adPoint[3] = {fX, fY, fZ};
    double adWindow[3] = {0.0, 0.0, 0.0};
    ZelViewMath::Project(adPoint, view.m_adModelview, view.m_adProjection, view.m_aiViewport, adWindow);
    fWindowX = static_cast<float>(adWindow[0]);
    fWindowY = static_cast<float>(adWindow[1]);
}
