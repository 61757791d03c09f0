#pragma once

#include "HostRunState.h"

// What the host of a tree model is doing while model code runs: reading or
// writing a document, applying undo, dragging a value.
class HostActivity : public virtual HostRunState
{
public:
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
    // While set, GUI work is skipped: refresh requests, selection changes,
    // console output and progress dialogs return at once.
    virtual void SetBatchMode(bool bBatch) = 0;
};
