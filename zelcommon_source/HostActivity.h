#pragma once

// What the host is doing while model code runs: reading or writing a
// document, applying undo, dragging a value, running without a window.
class HostActivity
{
public:
    virtual ~HostActivity() = default;
    virtual bool IsBatchMode() = 0;
    // The active document is loading a model file.
    virtual bool IsLoadingModelFile() = 0;
    // The active document is reading a file, a template, the clipboard or an
    // undo record; clamping, recomputation and reordering are skipped.
    virtual bool IsActiveViewBusy() = 0;
    virtual bool IsApplyingUndo() = 0;
    virtual bool IsAutoSaving() = 0;
    // The user drags a value; computations use lower quality.
    virtual bool IsInteractiveDrag() = 0;
    // The active document is writing a file, template or undo snapshot.
    virtual bool IsSavingDocument() = 0;
    // Seconds on a monotonic clock; only differences are meaningful.
    virtual double GetTimeSeconds() = 0;
};
