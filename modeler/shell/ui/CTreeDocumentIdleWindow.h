#pragma once

#include "shell/IdleTreeWindow.h"

class CTreeDocument;

// A tree document as the idle pass sees its tree window. A plain document
// has no animations of its own: its animation step ends at once.
class CTreeDocumentIdleWindow : public IdleTreeWindow
{
public:
    explicit CTreeDocumentIdleWindow(CTreeDocument& document) : m_document(document) {}

    bool HasOpenUndoStep() const override;
    void EndUndoStep() override;
    bool AdvanceAnimation() override;
    void ApplyLeafCollisionAndCulling() override;
    void Compute() override;
    std::vector<ZelPropertyContainer*> GetSelection() override;
    void TrackSelectionHistory() override;
    void RefreshToolbarState() override;

private:
    CTreeDocument& m_document;
};
