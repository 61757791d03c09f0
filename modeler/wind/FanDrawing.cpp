/*
 * Computes the corner indicator's square, its blade angle and the view part of a FanDrawing
 * without any GL call, so SetFanDrawingView only copies or derives values from a FanView.
 */
#include "wind/FanDrawing.h"

#include "wind/FanView.h"

namespace
{
const int kIndicatorSize = 65;
const float kDegreesPerStrengthSecond = 900.0f;
} // namespace

FanIndicatorRect FanIndicatorRectOf(const int anViewport[4])
{
    FanIndicatorRect rect;
    rect.x = anViewport[0] + anViewport[2] - kIndicatorSize;
    // The origin is at the bottom: a viewport of 0, 0, 800, 600 gives x 735 and y 470, with the
    // top edge at 535.
    rect.y = anViewport[1] + anViewport[3] - 2 * kIndicatorSize;
    rect.width = kIndicatorSize;
    rect.height = kIndicatorSize;
    return rect;
}

float AdvanceBladeAngle(float fAngle, float fStrength, double dSeconds)
{
    // The angle is not wrapped: strength 0.5 over 0.1 seconds takes 0 to -45.
    return fAngle - static_cast<float>(static_cast<double>(fStrength) * kDegreesPerStrengthSecond * dSeconds);
}

void SetFanDrawingView(FanDrawing& drawing, const FanView& view)
{
    drawing.rect = FanIndicatorRectOf(view.anViewport);
    drawing.fNearClip = view.fNearClip;
    drawing.fFarClip = view.fFarClip;
    for (int i = 0; i < 4; ++i)
        drawing.anViewport[i] = view.anViewport[i];
    const ZelVector3 aRows[3] = {view.vRight, view.vUp,
                                 ZelVector3(-view.vViewDirection.x, -view.vViewDirection.y, -view.vViewDirection.z)};
    for (int r = 0; r < 3; ++r)
    {
        drawing.afOrientation[3 * r + 0] = aRows[r].x;
        drawing.afOrientation[3 * r + 1] = aRows[r].y;
        drawing.afOrientation[3 * r + 2] = aRows[r].z;
    }
}
