/*
 * Builds and takes down the interactive window, and answers the host interfaces through its
 * widgets. BuildWindow makes the message service and chooser, fills the form, connects commands
 * and docks, restores the stored layout and ends with the timer and the application's event
 * filter; the destructor cuts those ties before the members go. Commands act on the document, the
 * preferences or the message service and then ask for the refreshes they need. In batch mode the
 * form's pointers stay null, so the host methods that may be called then return early or test
 * their widget.
 */
#include "app/MainWindow.h"

#include "dialogs/CAppPreferencesDialog.h"
#include "dialogs/CExtraCompileDialog.h"
#include "dialogs/CSummaryDialog.h"
#include "preferences/ApplyCompilerPreferences.h"
#include "preferences/CompilerSettingsStore.h"
#include "AppDataPath.h"
#include "CConsoleView.h"
#include "CMiniColorDialog.h"
#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "CProgressDialog.h"
#include "WindowLayoutReset.h"
#include "Zel3dCamera.h"
#include "ZelPropertyContainer.h"
#include "app/CActionBar.h"
#include "app/CCompilerMessageService.h"
#include "app/CFileChooser.h"
#include "app/CompilerConsoleTags.h"
#include "atlas_view/CAtlasPane.h"
#include "settings_bar/CSettingsBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QPushButton>
#include <QSettings>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

const char* const MainWindow::kTitle = "Verdaxion v7.0.1 Compiler Orvane";

namespace
{
constexpr int kFirstDockWidth = 360;
const char* const kStyleKey = "preferences/Style";
const char* const kStyleSheet = "AppStyleCompiler_Dark.css";

// Lower case with blanks as '_', as the documentation's page ids are.
QString PageIdPart(const QString& strText)
{
    // "Effect LOD" becomes "effect_lod".
    return strText.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}
} // namespace

MainWindow::MainWindow(QWidget* pParent, bool bInteractive, bool bForceSoftware)
    : QMainWindow(pParent),
      CCompilerServices(bInteractive, bForceSoftware),
      m_run(*this)
{
    // Nothing below this line exists in batch mode: no form, message service, chooser or timer.
    // The destructor makes the same test for that reason.
    if (IsBatchMode())
        return;
    BuildWindow();
}

void MainWindow::BuildWindow()
{
    // Made before the form, because the console view is given this raw pointer further down.
    m_pMessages = std::make_unique<CCompilerMessageService>();
    m_pChooser = std::make_unique<CFileChooser>(QString::fromStdString(GetAppDirectory()));
    setAcceptDrops(true);
    m_pIdleTimer = new QTimer(this);
    // Single shot: each start of the timer leads to one idle pass, and the next pass needs a new
    // start.
    m_pIdleTimer->setSingleShot(true);
    connect(m_pIdleTimer, &QTimer::timeout, this, &MainWindow::OnIdle);

    SConsoleViewSetup console;
    console.pTags = &CompilerConsoleTags();
    console.bEscapeBackslashes = true;
    console.nRenderInterval = 250;
    console.bRenderAtOnceWhenIdle = false;
    console.chooseSaveFile = [this](QWidget* pParent, const QString& strCaption, const QString& strFilter)
    { return GetSaveFileName(pParent, strCaption, strFilter, QString()); };
    // Fills the widget and action pointers of m_form. The rest of this method uses them without a
    // test, so nothing that touches the form may move above this call.
    m_form.Setup(this, console, GetCompileState());
    setWindowIcon(QIcon(AppDataPath(QStringLiteral("app.ico"))));
    m_form.m_pwOutputText->SetMessageService(m_pMessages.get());
    connect(m_form.m_pwOutputText, &CConsoleView::ShowOutputRequested, this, &MainWindow::ShowOutputDock);

    m_pExtraCompileDialog = std::make_unique<CExtraCompileDialog>(this);
    connect(m_form.actionNew, &QAction::triggered, this, &MainWindow::SlotFileNew);
    connect(m_form.actionOpen, &QAction::triggered, this, &MainWindow::FileOpen);
    connect(m_form.actionSave, &QAction::triggered, this, &MainWindow::FileSave);
    connect(m_form.actionSaveAs, &QAction::triggered, this, &MainWindow::FileSaveAs);
    connect(m_form.actionSaveIncremental, &QAction::triggered, this, &MainWindow::FileSaveIncremental);
    connect(m_form.actionPreferences, &QAction::triggered, this, &MainWindow::EditPreferences);
    connect(m_form.actionCompile_extra_shaders, &QAction::triggered, this, &MainWindow::CompileExtraShaders);
    // Exit goes through close(), so closeEvent can still ask about a running compile and unsaved
    // changes.
    connect(m_form.actionExit, &QAction::triggered, this, &QWidget::close);
    connect(m_form.actionUndo, &QAction::triggered, this, &MainWindow::EditUndo);
    connect(m_form.actionRedo, &QAction::triggered, this, &MainWindow::EditRedo);
    connect(m_form.m_pwMenuResetLayout, &QAction::triggered, this, &MainWindow::WindowResetLayout);
    connect(m_form.actionUser_manual, &QAction::triggered, this, &MainWindow::HelpUserManual);
    connect(m_form.actionAbout_Verdaxion_Compiler, &QAction::triggered, this, &MainWindow::HelpAbout);
    m_form.actionRedo->setShortcuts({QKeySequence(tr("Ctrl+Y")), QKeySequence(tr("Ctrl+Shift+Z"))});
    UpdateMainWindowState();

    // The side areas own the bottom corners: left and right docks reach the lower edge, and a dock
    // at the bottom lies between them.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    SlotWindowChangeTheme();

    m_form.dockPropertyBar->BuildContents();
    // The Compiler's labels are long ("Output directory") and its values
    // short: at a quarter of the dock they were cut.
    m_form.dockPropertyBar->GetToolbox()->SetLabelShare(45);
    m_form.dockSettings->BuildContents(*this, *this);
    // The bar is given the document only once its contents are built. The destructor takes the
    // document away again.
    m_form.dockSettings->SetDocument(&GetDocument(), true);
    ConnectDock(m_form.actionProperties, m_form.dockPropertyBar);
    ConnectDock(m_form.actionSettings, m_form.dockSettings);
    // The Output dock shows from the first start: a compile's report is
    // seen without looking for it.
    ConnectDock(m_form.actionOutput, m_form.dockOutput);
    ConnectDock(m_form.actionActions, m_form.dockActions);

    m_pColorDialog = new CMiniColorDialog(this);
    // Compiles render in the atlas pane's context and keep its atlas loaded.
    m_run.SetCompileView(m_form.m_pwView);
    // The run calls back into the window for the exporter and the output folder. Both this and the
    // view are withdrawn in the destructor.
    m_run.SetChoices(this);
    connect(m_form.m_pwCompile, &QPushButton::clicked, this, &MainWindow::SlotCompile);
    connect(m_form.m_pwExportMesh, &QPushButton::clicked, this, &MainWindow::SlotExportMesh);

    const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
    const QByteArray state = pStore->value(QString::fromLatin1(WindowLayoutKeys::kGeometry)).toByteArray();
    // On a first start the left docks are as wide as the property rows'
    // labels and values need ("Outer margin (pixels)", "Effect LOD...").
    if (state.isEmpty() || !restoreState(state, 0))
        resizeDocks({m_form.dockSettings, m_form.dockPropertyBar}, {kFirstDockWidth, kFirstDockWidth}, Qt::Horizontal);
    // On a first start the defaults are the window's present width and height, so the size stays
    // as it is.
    resize(pStore->value(QString::fromLatin1(WindowLayoutKeys::kWidth), width()).toInt(),
           pStore->value(QString::fromLatin1(WindowLayoutKeys::kHeight), height()).toInt());

    ApplyPreferences();
    PrintConsole("Verdaxion&reg; v7.0.1 Compiler Orvane\n");
    PrintConsole("Ready.\n");
    SlotWindowChangeTheme();
    SetTitleFile(std::string());
    UpdateRecentFileActions();
    m_pExternalCheckTimer = new QTimer(this);
    connect(m_pExternalCheckTimer, &QTimer::timeout, this, &MainWindow::CheckExternallyModified);
    m_pExternalCheckTimer->start(2000);
    // Done last, so events of the application reach eventFilter only when the widgets and timers
    // are in place.
    CEditorHost::Install(this);
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    if (IsBatchMode())
        return;
    // Off before anything is taken apart: the steps below can cause events, which must not reach a
    // half-destroyed window.
    qApp->removeEventFilter(this);
    // The view is a widget and outlives this destructor's body, but m_run is told to let go of it
    // and of the window while both are still whole.
    m_run.SetCompileView(nullptr);
    m_run.SetChoices(nullptr);
    // The document goes with the services, after this part of the window:
    // the bar must not hear of it.
    m_form.dockSettings->SetDocument(nullptr, false);
    // The docks hide as the widgets go, after this part of the window.
    for (QObject* pChild : findChildren<QObject*>())
        disconnect(pChild, nullptr, this, nullptr);
    delete m_pProgress;
    m_pProgress = nullptr;
    // After a reset the stored layout is gone; storing the present one here would bring it back at
    // the next start.
    if (!HasStateFlag(STATE_LAYOUT_RESET))
        StoreWindowSettings();
    // Also keeps changes that were only made in the record, such as the one from
    // StoreGroupStacking.
    GetPreferences().Save();
}

void MainWindow::EditPreferences()
{
    CAppPreferencesDialog dialog(this);
    dialog.ShowPreferences(GetPreferences());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The record changes only after OK; Cancel has returned above with it untouched. It is saved
    // before it is applied.
    dialog.ReadPreferences(GetPreferences());
    GetPreferences().Save();
    ApplyPreferences();
}

void MainWindow::CompileExtraShaders()
{
    if (m_pExtraCompileDialog != nullptr)
        m_pExtraCompileDialog->exec();
}

void MainWindow::ShowRestored()
{
    const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
    // Without a stored value the window opens at its normal size.
    if (pStore->value(QString::fromLatin1(WindowLayoutKeys::kMaximized), false).toBool())
        showMaximized();
    else
        showNormal();
}

void MainWindow::ConnectDock(QAction* pAction, QDockWidget* pDock)
{
    // triggered comes from the user's action and not from setChecked, so updating the check marks
    // does not show or hide a dock in turn.
    connect(pAction, &QAction::triggered, pDock, &QWidget::setVisible);
    // The signal also comes when a dock's tab is selected or covered by another, not only when the
    // dock is opened or closed.
    connect(pDock, &QDockWidget::visibilityChanged, this, [this](bool) { UpdateMainWindowState(); });
}

void MainWindow::ApplyPreferences()
{
    ApplyCompilerPreferences(GetPreferences(), m_form.dockPropertyBar);
}

void MainWindow::StoreWindowSettings()
{
    const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
    // kGeometry holds the dock and toolbar layout from saveState, not the window's geometry; size
    // and maximized state have their own keys. The version 0 must equal the one given to
    // restoreState, which refuses a state saved under another.
    pStore->setValue(QString::fromLatin1(WindowLayoutKeys::kGeometry), saveState(0));
    pStore->setValue(QString::fromLatin1(WindowLayoutKeys::kWidth), width());
    pStore->setValue(QString::fromLatin1(WindowLayoutKeys::kHeight), height());
    pStore->setValue(QString::fromLatin1(WindowLayoutKeys::kMaximized), isMaximized());
}

void MainWindow::SetTitleFile(const std::string& strPath)
{
    if (IsBatchMode())
        return;
    QString strTitle = QString::fromLatin1(kTitle);
    if (!strPath.empty())
        strTitle += QStringLiteral(" - ") + QString::fromStdString(strPath);
    setWindowTitle(strTitle);
}

void MainWindow::SetMessageService(std::unique_ptr<CCompilerMessageService> pService)
{
    // The old service is destroyed here while the console view still points to it, so the view
    // must get the new pointer before anything else happens. The new service must not be null:
    // HelpAbout and OpenPage use it without a test.
    m_pMessages = std::move(pService);
    if (m_form.m_pwOutputText != nullptr)
        m_form.m_pwOutputText->SetMessageService(m_pMessages.get());
}

void MainWindow::SetFileChooser(std::unique_ptr<CFileChooser> pChooser)
{
    m_pChooser = std::move(pChooser);
}

// --- commands --------------------------------------------------------------------------------------

void MainWindow::SlotFileNew()
{
    // False means the user cancelled or the save failed; the document then stays open.
    if (MaybeSave())
        FileNew();
}

void MainWindow::FileNew()
{
    // Before New(): the selection is a list of raw pointers and must not outlast the objects they
    // point to.
    ForgetSelection();
    GetDocument().New();
    if (m_form.dockSettings != nullptr)
        m_form.dockSettings->SetDocument(&GetDocument(), true);
    SetCurrentFile(std::string());
    // The recorded steps belong to the document just dropped; undoing one would bring its contents
    // into the new one.
    m_undo.Clear();
    UpdateMainWindowState();
    RefreshPropertyBar(true, false);
    RequestRecompute();
    // Set at the end, so that the new document counts as unchanged whatever the steps above did.
    SetStateFlags(STATE_DOCUMENT_UNCHANGED);
}

void MainWindow::SlotWindowChangeTheme()
{
    OpenCompilerSettingsStore()->setValue(QString::fromLatin1(kStyleKey), 1);
    // Relative url() paths in a style sheet set as text are looked up from the current folder. The
    // change holds for the whole process, so other relative paths are affected too.
    QDir::setCurrent(QString::fromStdString(GetAppDirectory()));
    QFile file(AppDataPath(QString::fromLatin1(kStyleSheet)));
    // Without the file the current look stays, silently.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        qApp->setStyleSheet(QTextStream(&file).readAll());
    UpdateMainWindowState();
}

void MainWindow::WindowResetLayout()
{
    const std::unique_ptr<QSettings> pStore = OpenCompilerSettingsStore();
    // The flag is set only when the reset was carried out; the destructor then skips storing the
    // layout.
    if (AskAndResetWindowLayout(this, *m_pMessages, *pStore))
        SetStateFlags(STATE_LAYOUT_RESET);
}

void MainWindow::HelpAbout()
{
    m_pMessages->ShowAbout(this);
}

void MainWindow::HelpUserManual()
{
    OpenPage(QUrl(QString::fromLatin1(CPropertyBar::kDocumentationPage) + QStringLiteral("compiler")));
}

void MainWindow::OpenPage(const QUrl& url)
{
    if (m_pMessages->OpenUrl(url))
        return;
    // Without a browser the click would change nothing on screen.
    CMessageBoxService::SMessage message;
    message.eIcon = QMessageBox::Warning;
    message.strTitle = windowTitle();
    message.strText = tr("No web browser could be started to show the page.");
    // With the address in the box the user can still open the page by hand.
    message.strInformative = url.toString();
    m_pMessages->Show(this, message);
}

void MainWindow::ShowOutputDock()
{
    if (m_form.dockOutput == nullptr)
        return;
    m_form.dockOutput->show();
    // show() alone would leave a dock that shares its place with others behind their tabs; raise()
    // brings its tab to the front.
    m_form.dockOutput->raise();
}

// --- CCompilerHost ---------------------------------------------------------------------------------

bool MainWindow::IsImageCreationSkipped()
{
    // Without the check box, as in batch mode, the answer is false.
    return m_form.m_pwSkipImageCreation != nullptr && m_form.m_pwSkipImageCreation->isChecked();
}

void MainWindow::ShowLodWarning(const std::string& strTreeName)
{
    // A batch run has nobody to close a box, and m_pMessages is null there.
    if (IsBatchMode())
        return;
    CMessageBoxService::SMessage message;
    message.eIcon = QMessageBox::Warning;
    message.strTitle = tr("LOD Warning");
    message.strText = tr("The tree \"%1\" has a different number of LODs than before.\n\nThe Effect LOD and Wind LOD "
                         "settings have been reset to the defaults.")
                          .arg(QString::fromStdString(strTreeName));
    // The parent is the window in use, which may be a dialog above this one; it is null when none
    // of the application's windows is active.
    m_pMessages->Show(QApplication::activeWindow(), message);
}

void MainWindow::ShowInformation(const std::string& strTitle, const std::string& strText)
{
    if (IsBatchMode())
        return;
    CMessageBoxService::SMessage message;
    message.strTitle = QString::fromStdString(strTitle);
    message.strText = QString::fromStdString(strText);
    m_pMessages->Show(QApplication::activeWindow(), message);
}

void MainWindow::UpdateZoomText()
{
    if (m_form.m_pwView != nullptr)
        m_form.m_pwView->UpdateZoomText();
}

// --- CEditorHost -----------------------------------------------------------------------------------

void MainWindow::OpenColorDialog(const QString& strTitle, const QColor& cColor, QObject* pReceiver, const char* pSlot,
                                 const QPoint& ptScreen)
{
    if (m_pColorDialog != nullptr)
        m_pColorDialog->OpenFor(strTitle, cColor, pReceiver, pSlot, ptScreen);
}

void MainWindow::DetachColorDialog(QObject* pReceiver, const char* pSlot)
{
    if (m_pColorDialog != nullptr)
        m_pColorDialog->Detach(pReceiver, pSlot);
}

void MainWindow::ShowPropertyHelp(ZelPropertyContainer* pContainer, const QString& strLabel)
{
    if (pContainer == nullptr || m_pMessages == nullptr)
        return;
    // A type name "Tree Model" with the label "Effect LOD" gives "compiler_tree_model#effect_lod".
    // The part after '#' is the URL's fragment, a place within the page.
    const QString strPage = QStringLiteral("compiler_") + PageIdPart(QString::fromLatin1(pContainer->GetTypeName())) +
                            QLatin1Char('#') + PageIdPart(strLabel);
    OpenPage(QUrl(QString::fromLatin1(CPropertyBar::kDocumentationPage) + strPage));
}

bool MainWindow::PasteProperties(const std::string& strGroup, ZelProperty* pTarget, bool bTestOnly)
{
    (void)strGroup;
    (void)pTarget;
    (void)bTestOnly;
    // False for a test as well as for a real paste; the target is never touched.
    return false;
}

bool MainWindow::IsAnimateScrolling() const
{
    return GetPreferences().m_bSmoothScrolling;
}

void MainWindow::StoreGroupStacking(bool bStacking)
{
    // Changes only the record in memory. It reaches the store when the preferences dialog is
    // accepted or the window is destroyed.
    GetPreferences().m_bUseGroupStacking = bStacking;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // A drop target that takes nothing.
    (void)pEvent;
}

// Qt sends a drop only after the drag was accepted, which dragEnterEvent does not do.
void MainWindow::dropEvent(QDropEvent* pEvent)
{
    (void)pEvent;
}

void MainWindow::ShowAtlasSummary(CSettingsAtlas* pAtlas)
{
    if (pAtlas == nullptr || IsBatchMode())
        return;
    // The dialog is given the atlas and the document by reference, and exec() runs an event loop,
    // so both must stay alive until it returns.
    CSummaryDialog dialog(*pAtlas, GetDocument(), this);
    dialog.exec();
}
