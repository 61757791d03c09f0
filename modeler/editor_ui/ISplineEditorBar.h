#pragma once

// What the curve editor asks of the window that owns it: undo points before
// edits, the coordinates to show, and the notice after the edited curve was
// replaced (bWithLevel after a paste, which also set level and cascade).
class ISplineEditorBar
{
public:
    virtual ~ISplineEditorBar() = default;

    virtual void PushCurveUndo() = 0;
    virtual void ShowCoordinates(bool bXEnabled, float fX, bool bYEnabled, float fY) = 0;
    virtual void CurveEdited(bool bWithLevel) = 0;
};
