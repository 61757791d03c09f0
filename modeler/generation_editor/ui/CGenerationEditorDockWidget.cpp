/*
 * Builds the dock's contents on demand and forwards toolbar clicks to the generation editor, its
 * model's edit tools or the host. BuildContents has to run first, since it makes the editor, fills
 * the button members and sets their first enabled state. After that the slots are thin: most of
 * them check their pointers and pass one call on, and a missing editor or model turns those into
 * no-ops. The layout slot does more, running a menu and then writing the resulting orientation to
 * both the editor's layout and the settings.
 */
#include "generation_editor/ui/CGenerationEditorDockWidget.h"

#include "HostServices.h"
#include "ZelSysApp.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "model/TreeModel.h"
#include "view/ui/CDisplaySystemGroupWidget.h"
#include "view/ui/CDisplaySystemWidget.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// A picture of the application's data; the folder's name is matched
// without regard to case, as it has been written in two ways.
QString Picture(const QString& strFolder, const QString& strFile)
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    const QDir appData(QString::fromStdString(pApp != nullptr ? pApp->GetAppDirectory() : std::string()) +
                       "/../app_data");
    // Returning the entry as it is spelled on disk lets a request for "Tree Window ToolBar" also
    // find "tree window toolbar" where file names are case-sensitive. The first match wins.
    // Without a match the requested spelling is used as it stands, and the button keeps its text
    // even if no picture loads.
    for (const QString& strEntry : appData.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    {
        if (strEntry.compare(strFolder, Qt::CaseInsensitive) == 0)
            return appData.filePath(strEntry + "/" + strFile);
    }
    return appData.filePath(strFolder + "/" + strFile);
}
} // namespace

CGenerationEditorDockWidget::CGenerationEditorDockWidget(QWidget* pParent) : QDockWidget(pParent) {}

void CGenerationEditorDockWidget::BuildContents()
{
    // The editor pointer doubles as the mark that the contents exist, so a repeated call changes
    // nothing.
    if (m_pEditor != nullptr)
        return;
    QWidget* pContents = new QWidget(this);
    QVBoxLayout* pLayout = new QVBoxLayout(pContents);
    pLayout->setContentsMargins(0, 0, 0, 4);
    m_pEditor = new CGenerationEditor;
    m_pGroupWidget = new CDisplaySystemGroupWidget(m_pEditor, ZelDisplaySystemHost::RefreshKind::EditorRedraw, this);
    m_pGroupWidget->setAcceptDrops(true);
    // The ribbon buttons must exist before UpdateButtons runs below, because that method skips
    // members that are still null.
    BuildToolbar(m_pGroupWidget->GetRibbon());
    m_pGroupWidget->GetToolBar()->hide();
    UpdateButtons();
    pLayout->addWidget(m_pGroupWidget);
    // The contents already have their layout at this point; a dock widget needs that before
    // setWidget, or the contents do not show.
    setWidget(pContents);
}

void CGenerationEditorDockWidget::BuildToolbar(QWidget* pStrip)
{
    // One row describes one button completely, down to the slot it calls and the member that keeps
    // it. A new button needs a row here, a member in the header and a place in the list in
    // UpdateButtons.
    struct Button
    {
        const char* pText;
        const char* pFolder;
        const char* pIcon;
        const char* pToolTip;
        void (CGenerationEditorDockWidget::*fnSlot)();
        QPushButton* CGenerationEditorDockWidget::*pMember;
    };
    const Button buttons[] = {
        {"Add", "Tree Window ToolBar", "add_icon.png",
         "Add geometry to the model based on a set of predefined templates.  Once a template has been added,\n"
         "select any of the new generators to edit the model.",
         &CGenerationEditorDockWidget::slotAdd, &CGenerationEditorDockWidget::m_pAddButton},
        {"Actions", "Generation ToolBar", "actions.png", "Click here for a menu of generator operations.",
         &CGenerationEditorDockWidget::SlotActions, &CGenerationEditorDockWidget::m_pActionsButton},
        {"Randomize", "Generation ToolBar", "randomize.png",
         "Randomize the currently selected generators. The entire model will be randomized if none are selected.",
         &CGenerationEditorDockWidget::slotRandomize, &CGenerationEditorDockWidget::m_pRandomizeButton},
        {"Simplify", "Generation ToolBar", "simplify.png",
         "Replace the selected generator and its descendants with images mapped to simple geometry.\n"
         "Use this tool to aggressively reduce polygon counts in the model.",
         &CGenerationEditorDockWidget::SlotSimplify, &CGenerationEditorDockWidget::m_pSimplifyButton},
    };
    for (const Button& button : buttons)
    {
        QPushButton* pButton = new QPushButton(QIcon(Picture(button.pFolder, button.pIcon)), tr(button.pText), pStrip);
        pButton->setObjectName("RibbonButton");
        pButton->setFlat(true);
        pButton->setCheckable(false);
        pButton->setToolTip(tr(button.pToolTip));
        // The constructor has already made the button a child of the strip, which therefore owns
        // it; the layout only places it.
        if (pStrip->layout() != nullptr)
            pStrip->layout()->addWidget(pButton);
        // The clicked signal carries a bool that these slots do not take; Qt drops the surplus
        // argument.
        connect(pButton, &QPushButton::clicked, this, button.fnSlot);
        this->*button.pMember = pButton;
    }
}

// Reads the host's state at the moment of the call and does not watch it, so it has to be called
// again when the active view changes. It may run before BuildToolbar.
void CGenerationEditorDockWidget::UpdateButtons()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    const bool bActive = pApp != nullptr && pApp->GetActiveDisplaySystem() != nullptr;
    for (QPushButton* pButton : {m_pAddButton, m_pActionsButton, m_pRandomizeButton, m_pSimplifyButton})
    {
        if (pButton != nullptr)
            pButton->setEnabled(bActive);
    }
}

// Serves the menus this widget builds itself. The one behind SlotActions is run by the editor,
// through the editor's own runner.
void CGenerationEditorDockWidget::RunMenu(QMenu& menu)
{
    if (m_fnRunMenu)
        m_fnRunMenu(menu);
    else
        menu.exec(QCursor::pos());
}

void CGenerationEditorDockWidget::slotAdd()
{
    if (m_pEditor == nullptr)
        return;
    // The menu lives on the stack, so whatever runs it must be finished with it on return; exec
    // meets this by blocking until the menu closes.
    QMenu menu;
    m_pEditor->BuildTemplateMenu(menu);
    RunMenu(menu);
}

void CGenerationEditorDockWidget::SlotActions()
{
    m_pEditor->ShowContextMenu();
}

void CGenerationEditorDockWidget::slotRandomize()
{
    if (m_pEditor != nullptr)
        m_pEditor->SlotRandomize();
}

void CGenerationEditorDockWidget::SlotSimplify()
{
    m_pEditor->SlotSimplify();
}

void CGenerationEditorDockWidget::slotZoomAll()
{
    if (m_pEditor != nullptr)
        m_pEditor->ZoomAll();
}

void CGenerationEditorDockWidget::slotRename()
{
    // The rename itself goes to the host; the editor is only tested so that nothing happens before
    // the contents are built.
    if (m_pEditor == nullptr)
        return;
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RenameSelected();
}

void CGenerationEditorDockWidget::slotArrange()
{
    if (m_pEditor != nullptr)
        m_pEditor->ArrangeGenerators();
}

void CGenerationEditorDockWidget::slotReset()
{
    if (m_pEditor != nullptr && m_pEditor->GetModel() != nullptr)
        m_pEditor->GetModel()->GetEditTools().ClearNodeEditsOfSelectedGenerators();
}

void CGenerationEditorDockWidget::slotTarget()
{
    if (m_pEditor != nullptr && m_pEditor->GetModel() != nullptr)
        m_pEditor->GetModel()->GetEditTools().TargetSelectedGenerators();
}

void CGenerationEditorDockWidget::slotLock()
{
    if (m_pEditor != nullptr && m_pEditor->GetModel() != nullptr)
        m_pEditor->GetModel()->GetEditTools().ToggleLockSelectedGenerators();
}

void CGenerationEditorDockWidget::slotDelete()
{
    if (m_pEditor != nullptr)
        m_pEditor->DeleteSelected();
}

void CGenerationEditorDockWidget::slotToggleVisibility()
{
    if (m_pEditor != nullptr)
        m_pEditor->ToggleVisibilityOfSelected();
}

void CGenerationEditorDockWidget::SlotWindowLayout()
{
    if (m_pEditor == nullptr)
        return;
    GenerationEditorLayout& layout = m_pEditor->GetLayout();
    QMenu menu;
    QAction* pPortrait = menu.addAction(tr("Portrait"));
    QAction* pLandscape = menu.addAction(tr("Landscape"));
    QAction* pAutomatic = menu.addAction(tr("Automatic"));
    for (QAction* pAction : {pPortrait, pLandscape, pAutomatic})
        pAction->setCheckable(true);
    // The automatic flag outranks the landscape flag: with both set, Automatic is the entry that
    // is checked.
    QAction* pChecked = layout.IsAutoLandscape() ? pAutomatic : (layout.IsLandscape() ? pLandscape : pPortrait);
    pChecked->setChecked(true);
    // The runner triggers the chosen entry, which checks it anew.
    QAction* pChosen = nullptr;
    // The choice is taken from the signal, not from the check marks. If Portrait was checked and
    // Landscape is picked, both end up checked. The reference to the local pChosen holds because
    // the menu is run and closed inside this method.
    for (QAction* pAction : {pPortrait, pLandscape, pAutomatic})
        connect(pAction, &QAction::triggered, this, [&pChosen, pAction]() { pChosen = pAction; });
    RunMenu(menu);
    // A dismissed menu leaves pChosen null, which matches neither branch, so the orientation stays
    // as it was. The steps further down still run and store the unchanged values.
    if (pChosen == pAutomatic)
        layout.SetAutoLandscape(true);
    else if (pChosen != nullptr)
    {
        layout.SetAutoLandscape(false);
        layout.SetLandscape(pChosen == pLandscape);
    }
    QSettings settings;
    settings.setValue("preferences/generation_editor_landscape", layout.IsLandscape());
    settings.setValue("preferences/generation_editor_auto_landscape", layout.IsAutoLandscape());
    // Set before the redraw is requested, so the flag is in place whenever that redraw happens.
    layout.SetZoomAllPending(true);
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestEditorRedraw(false);
}
