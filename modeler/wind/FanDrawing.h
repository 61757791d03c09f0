#pragma once

#include "ZelAxisAngle.h"

struct FanView;

// The GL-free arithmetic of the wind object's corner indicator.
struct FanIndicatorRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The 65 x 65 square whose top edge lies 65 pixels below the top of the
// viewport (x, y, width, height), at its right edge.
FanIndicatorRect FanIndicatorRectOf(const int anViewport[4]);

// The blade angle after the wind of combined strength fStrength blew for
// dSeconds: it falls by strength x 900 degrees per second.
float AdvanceBladeAngle(float fAngle, float fStrength, double dSeconds);

// Everything the renderer needs to draw the fan in one view.
struct FanDrawing
{
    bool bIndicator = false;
    FanIndicatorRect rect;
    float fNearClip = 1.0f;
    float fFarClip = 1000.0f;
    int anViewport[4] = {0, 0, 0, 0};
    // Rows: the camera's right, up and backward axes (camera to world).
    float afOrientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ZelAxisAngle rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fBladeAngle = 0.0f;
};

// Fills the drawing's view values from the view.
void SetFanDrawingView(FanDrawing& drawing, const FanView& view);
