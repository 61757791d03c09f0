#pragma once

#include "ZelVector3.h"

class RenderContext;

// What the scene light reads from the 3D view's render context. The view
// engine, which owns RenderContext, fills it through the reader it installs
// with ZelLight::SetViewReader.
struct ZelLightView
{
    bool bSuppress = false;   // draw nothing
    int nGizmoMode = 0;       // 0 never, 1 when the light is selected, 2 always
    float fNearClip = 1.0f;
    float fFarClip = 1000.0f;
    int anViewport[4] = {0, 0, 0, 0}; // x, y, width, height
    ZelVector3 vRight{1.0f, 0.0f, 0.0f};
    ZelVector3 vUp{0.0f, 1.0f, 0.0f};
    ZelVector3 vViewDirection{0.0f, 0.0f, -1.0f};
};

// Fills the view from a render context; false when it cannot (the light then
// keeps the defaults above: no gizmo).
using ZelLightViewReader = bool (*)(const RenderContext* pContext, ZelLightView& view);
