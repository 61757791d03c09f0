#pragma once

#include "generation_editor/GenerationEditorTreeWindow.h"

#include <string>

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

    // --- image exports ---
    // Presets and runs the export options dialog (then the save dialog,
    // unless the picture goes to the clipboard); true when the caller should
    // render. bQuiet only presets.
    virtual bool ShowImageExportDialog(std::string& strPath, bool bMaterial, unsigned nFrames, bool bQuiet) = 0;
    // One picture of kind 0 (the view) or 1-4 (the material passes); false,
    // with a console message, when nothing was written.
    virtual bool RenderScreenshot(const std::string& strPath, bool bMaterial, int nKind) = 0;
    // The material passes to the chosen name and its "_Normal" and "_Spec"
    // companions, the tree generator hidden meanwhile.
    virtual bool ExportMaterialImages(const std::string& strPath) = 0;
    // Presets the export options for a batch picture (nSize square, the
    // packed background colour); false when nothing can render.
    virtual bool ConfigureBatchScreenshot(int nSize, int nBackground) = 0;

    // --- the command line's store job ---
    // Starts it into the folder; the view's next frames step it.
    virtual void BeginStoreProcess(const std::string& strFolder) = 0;
    // 3, 2, 1 while it runs; 0 once it has ended.
    virtual int GetStoreProcessStep() const = 0;

    // --- the View menu's tree-window entries ---
    enum class ViewItem
    {
        Overlay,
        Light,
        AxisIndicator,
        HeightIndicator,
        GroundShadow,
        Grid
    };
    virtual void ToggleViewItem(ViewItem eItem) = 0;
    virtual bool IsViewItemShown(ViewItem eItem) const = 0;
    // The extras' draw flags off, remembering them, or back on.
    virtual void ToggleExtras() = 0;

    // --- the view's GL context ---
    // The view's context becomes current; false before the view has one.
    virtual bool MakeViewCurrent() = 0;
    // Presents the view's last frame (a repaint of its widget).
    virtual void SwapViewBuffers() = 0;
    // The paints left before the view stops presenting each paint itself;
    // -1 once it presents by itself again, -2 without a view.
    virtual int GetSwapCountdown() const = 0;
    virtual void SetSwapCountdown(int nPaints) = 0;
};
