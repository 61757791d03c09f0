#pragma once

#include "view/ProjectionOwner.h"

// What a display system needs of the tree window that holds it, beyond what
// its projections need: the window's console voice, the cursor of its GL
// widget and the modes that change how the view reacts to the mouse.
class CDisplaySystemOwner : public CProjectionOwner
{
public:
    // The cursors the splitters ask for.
    enum Cursor
    {
        CURSOR_SIZE_ALL = 0,
        // Over the vertical splitter: the bar moves left and right.
        CURSOR_SPLIT_HORIZONTAL = 1,
        // Over the horizontal splitter: the bar moves up and down.
        CURSOR_SPLIT_VERTICAL = 2,
        // Over nothing to grab.
        CURSOR_ARROW = 3,
        // Over a rotation handle of the transform manipulator.
        CURSOR_ROTATE = 4
    };

    // A finished console line, posted under the window's name.
    virtual void ReportError(const char* pText) = 0;
    virtual void ReportWarning(const char* pText) = 0;
    // Sets the cursor of the window's GL widget.
    virtual void SetViewCursor(Cursor eCursor) = 0;
    // The heads-up overlay is shown.
    virtual bool IsOverlayShown() const = 0;
    // The space bar is held for hand drawing.
    virtual bool IsHandDrawing() const = 0;
    // The next click focuses the compute on the picked node.
    virtual bool IsFocusModeArmed() const = 0;
};
