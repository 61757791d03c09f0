#pragma once

// What model code asks of the host's generation editor.
class HostGenerationEditorRequests
{
public:
    virtual ~HostGenerationEditorRequests() = default;
    // The generation editor lays its graph out again from the model at once
    // (the caller reads the new layout).
    virtual void UpdateGenerationEditor(int nValue) = 0;
    // Redraw the generation editor soon; bAlsoViews also updates the views.
    virtual void RequestEditorRedraw(bool bAlsoViews) = 0;
};
