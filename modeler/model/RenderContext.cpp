/*
 * Turns the matrices and viewport of a view into the values drawing needs. TakeCamera runs first
 * and supplies the view matrix for the projection to load; Capture runs after that load and
 * overwrites both modelview and inverse with what was really loaded.
 */
#include "model/RenderContext.h"

#include "ZelViewMath.h"

#include <cmath>

void RenderContext::Capture(const double adModelview[16], const double adProjection[16], const int32_t aiViewport[4],
                            uint32_t uiWidth, uint32_t uiHeight, bool bPick)
{
    for (int i = 0; i < 16; ++i)
    {
        m_adModelview[i] = adModelview[i];
        m_matModelview.m_af[i] = static_cast<float>(adModelview[i]);
    }
    // A singular modelview leaves the copy as it is.
    m_matCameraToWorld = m_matModelview;
    m_matCameraToWorld.Invert();
    for (int i = 0; i < 16; ++i)
    {
        m_matProjection.m_af[i] = static_cast<float>(adProjection[i]);
        m_adProjection[i] = adProjection[i];
        if (!bPick)
            m_adPickProjection[i] = adProjection[i];
    }
    // A depth pass keeps the earlier viewport, and the pixel measurement below then uses that one
    // instead of the argument.
    if (m_bDepthPass == 0)
    {
        for (int i = 0; i < 4; ++i)
            m_aiViewport[i] = aiViewport[i];
    }
    m_uiWidth = uiWidth;
    m_uiHeight = uiHeight;

    // The inverse modelview holds the camera's axes in its columns: right, up, backward and
    // position. A GL camera looks down its negative z axis, so the third column is negated.
    const float* pInverse = m_matCameraToWorld.m_af;
    for (int i = 0; i < 3; ++i)
    {
        m_vecPosition[i] = pInverse[12 + i];
        m_vecRight[i] = pInverse[i];
        m_vecUp[i] = pInverse[4 + i];
        m_vecDirection[i] = -pInverse[8 + i];
    }

    // One unit along the screen's x axis from the origin, measured on screen.
    const double adOrigin[3] = {0.0, 0.0, 0.0};
    const double adRight[3] = {m_vecRight[0], m_vecRight[1], m_vecRight[2]};
    double adOriginWindow[3] = {0.0, 0.0, 0.0};
    double adRightWindow[3] = {0.0, 0.0, 0.0};
    ZelViewMath::Project(adOrigin, m_adModelview, m_adProjection, m_aiViewport, adOriginWindow);
    ZelViewMath::Project(adRight, m_adModelview, m_adProjection, m_aiViewport, adRightWindow);
    const float fDx = static_cast<float>(adRightWindow[0] - adOriginWindow[0]);
    const float fDy = static_cast<float>(adRightWindow[1] - adOriginWindow[1]);
    const float fPixels = std::sqrt(fDx * fDx + fDy * fDy);
    // If the two points land 50 pixels apart, a pixel covers 0.02 units. When they coincide, the
    // previous value stays, which avoids a division by zero.
    if (fPixels != 0.0f)
        m_fWorldPerPixel = 1.0f / fPixels;
}

void RenderContext::TakeCamera(const ZelMatrix4& world, float fFieldOfView)
{
    m_matModelview = world;
    m_matCameraToWorld = world;
    m_matCameraToWorld.Invert();
    m_bAutoClip = 1;
    m_fFieldOfView = fFieldOfView;
}
