// The main window's actions wired to their commands, and the small commands
// that forward to the active tree window.
#include "shell/ui/MainWindow.h"
#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowSaving.h"
#include "shell/ui/CMainWindowAssetPanes.h"

#include "CPropertyBar.h"
#include "document/TreeDocument.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "model/TreeModel.h"
#include "shell/ui/CMainWindowDialogs.h"
#include "shell/ui/CMainWindowHelp.h"
#include "shell/ui/CMainWindowModelCommands.h"
#include "shell/ui/CMainWindowTheme.h"
#include "shell/ui/CMainWindowViewCommands.h"
#include "shell/ui/CMdiAreaWithImage.h"
#include "shell/ui/CSubWindowArrangement.h"
#include "wind/CFan.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace
{
// The draw-flag mask each View entry toggles (both leaf bits for Leaves).
struct SDrawFlagEntry
{
    QAction* Ui_MainWindowMenus::*pAction;
    int nMask;
};
const SDrawFlagEntry kDrawFlagEntries[] = {
    {&Ui_MainWindowMenus::actionLeaves, 3},    {&Ui_MainWindowMenus::actionFronds, 8},
    {&Ui_MainWindowMenus::actionBranches, 4},  {&Ui_MainWindowMenus::actionZones, 512},
    {&Ui_MainWindowMenus::actionProxies, 1024}, {&Ui_MainWindowMenus::actionBones, 32},
    {&Ui_MainWindowMenus::actionNormals, 256}, {&Ui_MainWindowMenus::actionFrame, 64},
    {&Ui_MainWindowMenus::actionHints, 128},   {&Ui_MainWindowMenus::actionCages, 1048576},
};

void HideAndDisable(std::initializer_list<QAction*> actions)
{
    for (QAction* pAction : actions)
    {
        pAction->setEnabled(false);
        pAction->setVisible(false);
    }
}
} // namespace

void MainWindow::SetupActions()
{
    // The Add Geometry entries come with the generation editor's templates
    // (none where the platform gives the dock no editor).
    if (generationEditorDock != nullptr && generationEditorDock->GetEditor() != nullptr)
        generationEditorDock->GetEditor()->BuildTemplateMenu(*menuGeometry);

    // File: the document commands; imports and exports are wired by the
    // asset commands.
    connect(actionNew, &QAction::triggered, this, &MainWindow::fileNew, Qt::UniqueConnection);
    connect(actionOpen, &QAction::triggered, this, &MainWindow::fileOpen, Qt::UniqueConnection);
    connect(actionClose, &QAction::triggered, this, &MainWindow::SlotClose, Qt::UniqueConnection);
    connect(actionSave, &QAction::triggered, m_pSaving.get(), &CMainWindowSaving::SlotSave, Qt::UniqueConnection);
    connect(actionSaveIncremental, &QAction::triggered, m_pSaving.get(), &CMainWindowSaving::SlotSaveIncremental,
            Qt::UniqueConnection);
    connect(actionSaveAs, &QAction::triggered, m_pSaving.get(), &CMainWindowSaving::SlotSaveAs, Qt::UniqueConnection);
    connect(actionSaveAsWithAssets, &QAction::triggered, m_pSaving.get(), &CMainWindowSaving::SlotSaveAsWithAssets,
            Qt::UniqueConnection);
    HideAndDisable({actionExport, actionExportSelected, actionExport_variations});
    actionExport_cages->setEnabled(false);

    actionRedo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});

    connect(actionPreferences, &QAction::triggered, this, qOverload<>(&MainWindow::slotPreferences));
    connect(actionUndo, &QAction::triggered, this, &MainWindow::SlotUndo);
    connect(actionRedo, &QAction::triggered, this, &MainWindow::SlotRedo);

    // The draw flags' slot reads the mask of the sending entry.
    for (const SDrawFlagEntry& entry : kDrawFlagEntries)
        (this->*entry.pAction)->setData(entry.nMask);
    actionEdges->setCheckable(true);
    for (const auto& [pAction, nMode] : {std::pair{actionAlways, 0}, {actionWhen_wind_is_on, 1}, {actionNever, 2}})
        connect(pAction, &QAction::triggered, m_pApp.get(),
                [this, nMode = nMode]() { m_pApp->SetWindDisplayMode(nMode); });
    m_pViewCommands->ConnectActions(*this);
    m_pModelCommands->ConnectActions(*this);
    // The tree window's own ribbon and the property bar change what these
    // entries show; the menu reads the window again as it opens.
    connect(menuTree_window, &QMenu::aboutToShow, this, &MainWindow::UpdateMainWindowState, Qt::UniqueConnection);
    connect(actionWind_wizard, &QAction::triggered, this, &MainWindow::SlotWindWizard);
    actionSwitch_to_Substances_where_possible->setVisible(false);
    actionGrowth_wizard->setVisible(false);
    HideAndDisable({actionExport_growth_sequence});

    connect(actionCascade, &QAction::triggered, this, &MainWindow::Cascade);
    connect(actionTile, &QAction::triggered, this, &MainWindow::Tile);
    actionNormal->setData(0);
    actionFullscreen_2->setData(1);
    actionFullscreen_no_bars->setData(2);
    m_pTheme->ConnectActions();

    const QString strAppData = QString::fromStdString(m_pApp->GetAppDirectory()) + QStringLiteral("/../app_data/");
    const std::pair<QAction*, const char*> media[] = {{actionFollow_us_on_Twitter, "twitter.png"},
                                                      {actionYouTube_channel, "youtube.png"},
                                                      {actionWeb_site, "verdaxion.png"},
                                                      {actionFacebook, "facebook.png"}};
    for (const auto& [pAction, pFile] : media)
        pAction->setIcon(QIcon(strAppData + QLatin1String(pFile)));
    m_pHelp->ConnectActions(*this);

    m_pDialogs->ConnectDialogActions(*this);
    m_pAssetPanes->ConnectActions(*this);
    connect(actionExport_cages, &QAction::triggered, this, &MainWindow::ExportCages);

    HideAndDisable({actionCheck_for_updates, actionExport_image_sequence});
    actionExport_cages->setVisible(false);

    UpdateMainWindowState();
    // Only a place-holder: the recent files are listed in front of it.
    actionRecentFiles->setEnabled(false);
}

// --- commands ---------------------------------------------------------------------------------------

void MainWindow::SlotUndo()
{
    ApplyUndoStep(false);
}

void MainWindow::SlotRedo()
{
    ApplyUndoStep(true);
}

void MainWindow::ApplyUndoStep(bool bRedo)
{
    // A selected control point of a hand-drawn spine may not survive the step.
    if (m_pPropertyBarWidget != nullptr && m_pPropertyBarWidget->HasControlPointSelected())
        m_pPropertyBarWidget->SetSelection({}, false);
    if (CTreeDocument* pWindow = GetActiveTreeWindow())
    {
        if (bRedo)
            pWindow->Redo();
        else
            pWindow->Undo();
    }
    m_pAssetPanes->SetModel();
    m_pApp->RequestViewUpdate();
    m_pApp->RefreshPropertyBar(true, false);
    UpdateMainWindowState();
    // The step may have deleted the generator under the pointer.
    if (CGenerationEditor* pEditor = generationEditorDock != nullptr ? generationEditorDock->GetEditor() : nullptr)
        pEditor->GetLayout().SetHoveredGenerator(nullptr);
}

void MainWindow::Cascade()
{
    if (m_pMdiArea == nullptr)
        return;
    m_pMdiArea->setActivationOrder(QMdiArea::StackingOrder);
    m_pArrangement->Cascade();
    m_pApp->RequestRedraw();
}

void MainWindow::Tile()
{
    if (m_pMdiArea == nullptr)
        return;
    m_pArrangement->Tile();
    m_pApp->RequestRedraw();
}

void MainWindow::SlotWindWizard()
{
    CTreeDocument* pWindow = GetActiveTreeWindow();
    if (CFan* pFan = pWindow != nullptr ? pWindow->GetTreeModel().GetFan() : nullptr)
        pFan->RunWindWizard();
}

