#pragma once

#include "ZelVector3.h"

class RenderContext;

// What the wind object reads from the projection a view draws it in. The
// view engine, which owns RenderContext, fills it through the reader it
// installs with CFan::SetViewReader.
struct FanView
{
    bool bSkipOverlays = false; // set while the view reloads its display resources
    int nOverlayMode = 0;       // 0 never, 1 when the fan is selected, 2 always
    int nAnimationHold = 0;     // non-zero: the blades keep still
    float fNearClip = 1.0f;
    float fFarClip = 1000.0f;
    int anViewport[4] = {0, 0, 0, 0}; // x, y, width, height
    ZelVector3 vRight{1.0f, 0.0f, 0.0f};
    ZelVector3 vUp{0.0f, 1.0f, 0.0f};
    ZelVector3 vViewDirection{0.0f, 0.0f, -1.0f};
};

// Fills the view from a render context; false when it cannot (the fan then
// keeps the defaults above: no indicator).
using FanViewReader = bool (*)(const RenderContext* pContext, FanView& view);
