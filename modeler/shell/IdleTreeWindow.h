#pragma once

#include <vector>

class ZelPropertyContainer;

// What the idle pass asks of the active tree window.
class IdleTreeWindow
{
public:
    virtual ~IdleTreeWindow() = default;

    // The open undo step has at least one touched object.
    virtual bool HasOpenUndoStep() const = 0;
    virtual void EndUndoStep() = 0;
    // Advances the window's animations to now; true while they go on.
    virtual bool AdvanceAnimation() = 0;
    virtual void ApplyLeafCollisionAndCulling() = 0;
    virtual void Compute() = 0;
    virtual std::vector<ZelPropertyContainer*> GetSelection() = 0;
    // Records the selection change for selection undo.
    virtual void TrackSelectionHistory() = 0;
    // The edit-mode and manipulator buttons follow the model.
    virtual void RefreshToolbarState() = 0;
};
