#pragma once

#include "generation_editor/GenerationEditorTreeWindow.h"

class QWidget;
class SequenceRenderer;

// A tree window as the main window hosts it in a sub-window: besides the
// document and the scene commands the generation editor calls, its view
// widget, the view's repaints, the view's share of a scene scale and the
// renderer of image sequences.
class HostedTreeWindow : public GenerationEditorTreeWindow
{
public:
    // The sub-window's widget: the view with its ribbon, made once. It does
    // not own the window and must be deleted before it.
    virtual QWidget* GetViewWidget() = 0;
    // Schedules a repaint of the view, painting at once with bNow; false
    // before the view exists.
    virtual bool UpdateView(bool bNow) = 0;
    // After the model was scaled by the factor: the cameras follow, under
    // the same undo name.
    virtual void ScaleView(float fFactor, const char* pUndoName) = 0;
    virtual SequenceRenderer& GetSequenceRenderer() = 0;
};
