#pragma once

#include "ZelBezierSpline.h"

#include <cstdint>

// The program's curve clipboard, shared by the curve buttons and the curve
// editor. Empty while its curve has no control points. GUI thread only.
struct SCurveClipboard
{
    ZelBezierSpline m_curve;
    int32_t m_nParentLevel = 0;
    float m_fParentCascade = 0.0f;

    bool IsEmpty() const { return m_curve.GetControlPoints().empty(); }
};

SCurveClipboard& CurveClipboard();
