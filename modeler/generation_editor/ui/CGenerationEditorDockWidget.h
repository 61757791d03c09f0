#pragma once

#include <QDockWidget>

#include <functional>

class CDisplaySystemGroupWidget;
class CGenerationEditor;
class QMenu;
class QPushButton;

// The main window's dock of the generation editor: the editor in a view
// group widget whose strip holds the Add, Actions, Randomize and Simplify
// buttons. The editor belongs to the group's GL widget.
class CGenerationEditorDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit CGenerationEditorDockWidget(QWidget* pParent = nullptr);

    // Makes the editor, its group widget and the buttons; once.
    void BuildContents();
    void BuildToolbar(QWidget* pStrip);
    // The buttons work only while a view is active.
    void UpdateButtons();

    CGenerationEditor* GetEditor() const { return m_pEditor; }
    CDisplaySystemGroupWidget* GetGroupWidget() const { return m_pGroupWidget; }
    QPushButton* GetAddButton() const { return m_pAddButton; }
    QPushButton* GetActionsButton() const { return m_pActionsButton; }
    QPushButton* GetRandomizeButton() const { return m_pRandomizeButton; }
    QPushButton* GetSimplifyButton() const { return m_pSimplifyButton; }

    // Popup menus go to the runner (tests read them instead of opening
    // them); by default they open modally at the cursor.
    void SetMenuRunner(std::function<void(QMenu&)> fnRunner) { m_fnRunMenu = std::move(fnRunner); }

public slots:
    void slotAdd();
    void SlotActions();
    void slotRandomize();
    void SlotSimplify();
    void slotZoomAll();
    void slotRename();
    void slotArrange();
    void slotReset();
    void slotTarget();
    void slotLock();
    void slotDelete();
    void slotToggleVisibility();
    void SlotWindowLayout();

private:
    void RunMenu(QMenu& menu);

    CGenerationEditor* m_pEditor = nullptr;
    CDisplaySystemGroupWidget* m_pGroupWidget = nullptr;
    QPushButton* m_pAddButton = nullptr;
    QPushButton* m_pActionsButton = nullptr;
    QPushButton* m_pRandomizeButton = nullptr;
    QPushButton* m_pSimplifyButton = nullptr;
    std::function<void(QMenu&)> m_fnRunMenu;
};
