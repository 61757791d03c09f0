#pragma once

#include "ZelRgba.h"
#include "ZelVector3.h"

class RenderContext;
class ZelDisplayObject;

// What a force reads from the view and the model state it is drawn with.
// The view engine, which owns RenderContext, fills it through the reader it
// installs with CForceObject::SetViewReader.
struct ForceDrawView
{
    bool bPicking = false;
    // A length that keeps helpers a constant size on screen.
    float fViewScale = 1.0f;
    // Camera axes in world space.
    ZelVector3 vRight{1.0f, 0.0f, 0.0f};
    ZelVector3 vUp{0.0f, 1.0f, 0.0f};
    ZelVector3 vBackward{0.0f, 0.0f, 1.0f};
    // The view matrix, column-major.
    float afViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The model's view degradation hides scene helpers.
    bool bHideHelpers = false;
    // The screenshot renderer's hide-ground option.
    bool bHideGround = false;
    // The model's plain-drawing switch.
    bool bPlainDrawing = false;
    // The model shows selection outlines, in this mode and colour.
    bool bSelectionOutlines = false;
    int nOutlineMode = 0;
    ZelRgba outlineColor{1.0f, 1.0f, 0.0f, 1.0f};
    // The force is the model's current object: set by the force itself
    // when it is the current object the reader gives.
    bool bCurrentObject = false;
    const ZelDisplayObject* pCurrentObject = nullptr;
};

// Fills the view from a render context; false when it cannot (the defaults
// above are used).
using ForceDrawViewReader = bool (*)(const RenderContext* pContext, ForceDrawView& view);
