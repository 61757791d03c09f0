#pragma once

#include <QObject>

class CTreeDocument;
class CTreeWindowShell;
class TreeWindowToolbarState;

// The tree window's editing slots: relative selection, the clipboard,
// deletion, visibility, hand drawing and the ambient-occlusion request.
class CTreeWindowEditing : public QObject
{
    Q_OBJECT

public:
    // pShell: what the window asks of the main window; may be null.
    CTreeWindowEditing(CTreeDocument& document, const TreeWindowToolbarState& toolbar, CTreeWindowShell* pShell);

public slots:
    void SlotSelection();
    void SlotSelectAction();
    void SlotCut();
    void SlotCopy();
    void SlotPaste();
    void SlotDuplicate();
    void SlotDelete();
    void SlotVisibilityAction(bool bChecked);
    void SlotConvertToHandDrawn();
    void SlotAO();

private:
    CTreeDocument& m_document;
    const TreeWindowToolbarState& m_toolbar;
    CTreeWindowShell* m_pShell = nullptr;
};
