/*
 * Builds the application's main window, owns the helper objects that carry out its commands, and
 * handles its events. The constructor creates the helpers first, handing them references and
 * callbacks into the window, then takes the interactive path (layout, docks, actions, idle timer,
 * application-wide event filter), the batch path with a tree window factory (a shell only), or
 * neither. Later requests are largely passed on to the helper concerned, while dropped files,
 * file-open events and the recent files list meet in OpenFile(). Prompts go through one
 * replaceable message service. The destructor undoes the set-up in a fixed order: views, timer and
 * handlers, then documents, then the application services.
 */
#include "shell/ui/MainWindow.h"

#include "CMiniColorDialog.h"
#include "CPropertyBar.h"
#include "CSplineEditorDialog.h"
#include "CSplineProperty.h"
#include "WindowLayoutReset.h"
#include "assetpanes/ui/CAssetMaterialPane.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "shell/HostedTreeWindow.h"
#include "shell/SequenceRenderer.h"
#include "shell/TreeWindowShell.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/CMainWindowTreeWindowShell.h"
#include "shell/ui/CMdiAreaWithImage.h"
#include "shell/ui/CSubWindowArrangement.h"
#include "shell/ui/CWindowWithinScreen.h"
#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowAssetPanes.h"
#include "shell/ui/CMainWindowAutoSave.h"
#include "shell/ui/CMainWindowCommandLine.h"
#include "shell/ui/CMainWindowFileDialogs.h"
#include "shell/ui/CMainWindowRecentFiles.h"
#include "shell/ui/CMainWindowSaving.h"
#include "shell/ui/CMainWindowDialogs.h"
#include "shell/ui/CMainWindowHelp.h"
#include "shell/ui/CMainWindowImageExports.h"
#include "shell/ui/CCloseAfterRun.h"
#include "shell/ui/CMainWindowLayout.h"
#include "shell/ui/CMainWindowModelCommands.h"
#include "shell/ui/CMainWindowTheme.h"
#include "shell/ui/CMainWindowViewCommands.h"
#include "shell/ui/CMainWindowIdleHost.h"
#include "shell/ui/CMessageService.h"
#include "shell/ui/CModelerEditorHost.h"
#include "shell/ui/CQtIdleTimer.h"
#include "shell/IdlePass.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileOpenEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QMenuBar>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QUrl>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QSettings>
#include <QStringList>

#include "shell/ModelerVersion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>


namespace
{

// Every URL a local file ending in ".vpm" (any case); none is no model.
bool AreAllModelFiles(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return false;
    for (const QUrl& url : urls)
    {
        // toLocalFile() answers an empty string for a URL that is not a local file, so a web link
        // fails the test for a dot below.
        const QString strFile = url.toLocalFile();
        // The last dot decides: "oak.v2.VPM" gives "vpm" and passes, "oak.vpm.bak" gives "bak" and
        // fails.
        const qsizetype nDot = strFile.lastIndexOf(QLatin1Char('.'));
        if (nDot < 0 || strFile.mid(nDot + 1).toLower() != QLatin1String("vpm"))
            return false;
    }
    return true;
}


// A left-button release delivered to the window after a drag left or
// dropped, so that no button stays held.
void ReleaseLeftButtonAfterDrag(QWidget* pWindow)
{
    // A drag ends without the button's release reaching anyone.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    release.setTimestamp(0);
    // sendEvent() delivers before it returns, so the event can live on the stack. The release also
    // passes the application-wide eventFilter(), whose MouseButtonRelease case requests an idle
    // pass.
    QCoreApplication::sendEvent(pWindow, &release);
}
} // namespace

MainWindow::MainWindow(bool bShow) : MainWindow(bShow, nullptr)
{
}

// m_idleRequests is built from *m_pIdleTimer, so the class has to declare the timer ahead of it:
// members are initialised in the order of declaration, not in the order written here.
MainWindow::MainWindow(bool bShow, CTreeWindowFactory* pFactory, bool bForJob)
    : QMainWindow(nullptr), m_bForJob(bForJob), m_pMessages(std::make_unique<CMessageService>()),
      m_pIdleTimer(std::make_unique<CQtIdleTimer>()), m_idleRequests(*m_pIdleTimer)
{
    // The window itself fills three of the roles the services need, so they hold pointers to an
    // object still under construction.
    CMainWindowAppServices::SParts appParts;
    appParts.pWindow = this;
    appParts.pHost = this;
    appParts.pDocuments = this;
    appParts.pPreferences = &m_sPreferences;
    appParts.pIdleRequests = &m_idleRequests;
    m_pApp = std::make_unique<CMainWindowAppServices>(!bShow, appParts);
    // The helpers below take this reference, so the services must exist before the first of them
    // is made.
    CMainWindowAppServices& app = *m_pApp;
    m_pTreeWindowFactory = pFactory;
    m_pIdleHost = std::make_unique<CMainWindowIdleHost>(*this);
    m_pHelp = std::make_unique<CMainWindowHelp>(app, nullptr);
    m_pDialogs = std::make_unique<CMainWindowDialogs>(this, app, *this, m_sPreferences,
                                                      [this](QDialog& dialog) { return RunDialog(dialog); });
    // The callback looks up m_pMessages at each call instead of binding the service that exists
    // now, so a later SetMessageService() takes effect here too. The layout, auto-save and saving
    // helpers get the same kind of callback.
    m_pFileDialogs = std::make_unique<CMainWindowFileDialogs>(
        app, this, [this]() -> CMessageService& { return *m_pMessages; });
    // Read when called: no tree window has been opened yet at this point.
    m_pCommandLine = std::make_unique<CMainWindowCommandLine>([this]() { return m_pLastOpenedTreeWindow; });
    m_pRecentFiles = std::make_unique<CMainWindowRecentFiles>(
        app, this, *this, [this](const QString& strPath) { return OpenFile(strPath); });
    m_pAssetPanes = std::make_unique<CMainWindowAssetPanes>(*m_pApp, *this, this,
                                                            [this](QDialog& dialog) { return RunDialog(dialog); });
    m_pTheme = std::make_unique<CMainWindowTheme>(app, *this);
    m_pLayout = std::make_unique<CMainWindowLayout>(
        *this, *this, app, [this]() -> CMessageService& { return *m_pMessages; },
        [this]() { RequestIdle(static_cast<float>(CIdleRequests::kRequestDelay)); });
    m_pViewCommands =
        std::make_unique<CMainWindowViewCommands>(app, [this]() { return GetActiveHostedTreeWindow(); });
    m_pModelCommands = std::make_unique<CMainWindowModelCommands>(app, *this);
    m_pCloseAfterRun = std::make_unique<CCloseAfterRun>(*this, app);
    CModelerEditorHost::SParts hostParts;
    hostParts.pWindow = this;
    hostParts.pApp = &app;
    hostParts.pDocuments = this;
    hostParts.pPreferences = &m_sPreferences;
    hostParts.pHelp = m_pHelp.get();
    hostParts.pCommands = this;
    m_pEditorHost = std::make_unique<CModelerEditorHost>(hostParts);
    CMainWindowAutoSave::SWindowParts autoSaveParts;
    autoSaveParts.pWindow = this;
    autoSaveParts.fnMessages = [this]() -> CMessageService& { return *m_pMessages; };
    autoSaveParts.fnOpenFile = [this](const QString& strPath) { return OpenFile(strPath); };
    autoSaveParts.fnIsProgressOpen = [this]() { return m_pApp->IsProgressOpen(); };
    m_pAutoSave = std::make_unique<CMainWindowAutoSave>(app, *this, m_sPreferences, std::move(autoSaveParts));
    CMainWindowSaving::SWindowParts savingParts;
    savingParts.pWindow = this;
    savingParts.fnMessages = [this]() -> CMessageService& { return *m_pMessages; };
    savingParts.fnSetCurrentFile = [this](const QString& strPath) { SetCurrentFile(strPath); };
    savingParts.fnUpdateMainWindowState = [this]() { UpdateMainWindowState(); };
    // Takes the file dialogs and the auto-save helper by reference, so both have to be built
    // before it.
    m_pSaving = std::make_unique<CMainWindowSaving>(app, *this, m_sPreferences, *m_pFileDialogs, *m_pAutoSave,
                                                    std::move(savingParts));
    // The material pane is fetched on demand because BuildLayout() creates the panes only later in
    // this constructor.
    m_pImageExports = std::make_unique<CMainWindowImageExports>(
        this, [this]() { return GetHostedTreeWindow(GetActiveTreeWindow()); },
        [this]() { return m_pAssetPanes->GetAssetMaterialPane(); });
    if (!m_pApp->IsBatchMode())
    {
        // The timer must be created before the next line connects to its timeout signal.
        m_pIdleTimer->Create(this);
        connect(GetIdleTimer(), &QTimer::timeout, this, &MainWindow::OnIdle);
        setAcceptDrops(true);
        // Runs setupUi(), so whatever touches the form's widgets or actions, such as
        // SetupActions() or the console, has to come after it.
        BuildLayout();
        BuildGenerationEditorDock();
        ShaderFailureHandler::Install(this);
        WindWizardPrompt::Install(this);
        CEditorHost::Install(m_pEditorHost.get());
        FileDialogs::Install(m_pFileDialogs.get());
        m_sPreferences.Load();
        ApplyStartPreferences();
        const QString strTitle = QStringLiteral("Modeler v") + QString::fromStdString(ModelerVersionText());
        // The temporary byte array from toUtf8() lives until the end of this statement, which
        // covers the call that reads its characters.
        ZelPrintf(m_pApp.get(), "Verdaxion&reg; %s\n", strTitle.toUtf8().constData());
        setWindowTitle(QStringLiteral("Verdaxion ") + strTitle);
        SetupActions();
        HostTreeWindows();
        m_pMdiArea->setActivationOrder(QMdiArea::StackingOrder);
        m_pTheme->TriggerStartTheme();
        if (!m_bForJob)
            m_pAutoSave->OfferBackupRecovery();
        // Installed on the application, the filter sees the events of other objects too, not just
        // the window's own. It comes after the layout is built, so the events of that construction
        // do not pass through it.
        qApp->installEventFilter(this);
        // The colour sets are not offered yet.
        m_pAssetPanes->GetColorSetPane()->hide();
        actionColor_Sets->setVisible(false);
        ZelPrintf(m_pApp.get(), "\nReady.\n");
    }
    else if (m_pTreeWindowFactory != nullptr)
    {
        // The store job's tree windows: no menus, docks or timeline to wire.
        m_pTreeWindowShell = std::make_unique<CMainWindowTreeWindowShell>(*this);
    }
    // Cleared last and on every path, batch mode included.
    m_bConstructing = false;
}

MainWindow::~MainWindow()
{
    // The views go first: nothing draws while the window comes apart.
    ReleaseHostedTreeWindows();
    // Set before the rest is torn down: from here on the Close case in eventFilter() queues no
    // more calls to CloseSubWindow().
    m_idleRequests.SetClosing(true);
    // Create() runs only on the interactive path, hence the test for a timer.
    if (QTimer* pTimer = GetIdleTimer())
        pTimer->stop();
    m_pApp->ReleaseProgress();
    // Cleared only while this window is still the installed handler; if another one has taken
    // over, it stays in place. The file dialogs below follow the same rule.
    if (ShaderFailureHandler::Get() == this)
        ShaderFailureHandler::Install(nullptr);
    if (FileDialogs::Get() == m_pFileDialogs.get())
        FileDialogs::Install(nullptr);
    if (!m_pApp->IsBatchMode())
    {
        // Comes off early so that events of widgets being destroyed do not reach a half-dismantled
        // window.
        qApp->removeEventFilter(this);
        m_pTheme->RestoreStyleSheet();
        // After a layout reset nothing is saved, since saving would write the current arrangement
        // back over the reset one.
        if (!m_pLayout->IsLayoutReset())
            m_pLayout->SaveLayout();
        m_sPreferences.Save();
        // The console is a child widget, destroyed by the base class after the members,
        // m_pMessages among them, are gone. Without this it would keep a pointer to a deleted
        // service.
        textOutput->SetMessageService(nullptr);
        // The docks still signal while the base class destroys them.
        for (QObject* pChild : findChildren<QObject*>())
            pChild->disconnect(this);
    }
    // The documents go while this object still answers as the application.
    m_pLastOpenedTreeWindow = nullptr;
    // With both raw pointers cleared before the list, GetActiveTreeWindow() answers null while the
    // documents are being destroyed, rather than one of them.
    m_pLoadingTreeWindow = nullptr;
    m_vTreeWindows.clear();
    m_pApp.reset();
}

CTreeDocument* MainWindow::GetActiveTreeWindow() const
{
    return m_pLoadingTreeWindow != nullptr ? m_pLoadingTreeWindow : m_pLastOpenedTreeWindow;
}

bool MainWindow::IsAutoSaving() const
{
    return m_pAutoSave->IsAutoSaving();
}

std::string MainWindow::GetDocumentPath(const CTreeDocument& document)
{
    return document.GetFileName();
}


void MainWindow::PrintToConsole(const char* pText)
{
    textOutput->Print(pText);
}

void MainWindow::SetMessageService(std::unique_ptr<CMessageService> pService)
{
    // A null service is refused, which keeps m_pMessages dereferenceable for the callbacks handed
    // out in the constructor.
    if (pService == nullptr)
        return;
    // The assignment destroys the old service, so the console, which was given a raw pointer to
    // it, has to get the new one in the same call.
    m_pMessages = std::move(pService);
    if (textOutput != nullptr)
        textOutput->SetMessageService(m_pMessages.get());
}

void MainWindow::InstallQuestionHandler(CTreeModel& model)
{
    // In batch mode nobody can answer, so the model is left without a handler from here.
    if (m_pApp->IsBatchMode())
        return;
    model.GetBakeTools().SetQuestionHandler(
        [this](const char* pTitle, const char* pText)
        {
            CMessageService::SMessage message;
            message.eIcon = QMessageBox::Question;
            message.strTitle = QString::fromUtf8(pTitle);
            message.strText = QString::fromUtf8(pText);
            message.buttons = QMessageBox::Yes | QMessageBox::No;
            // Only an explicit Yes counts as consent; No, or closing the box, answers false.
            return m_pMessages->Show(this, message) == QMessageBox::Yes;
        });
}

void MainWindow::ShowShaderFailure(const std::string& strMessage, const std::string& strDetails, bool bMayExit)
{
    // Without a user to read a box, the message goes to the error stream and the call returns. The
    // details are left out, and bMayExit has no effect on this path.
    if (m_pApp->IsBatchMode() || m_bForJob || m_bRunningJob)
    {
        std::fprintf(stderr, "<verdaxion error> %s\n", strMessage.c_str());
        // Flushed at once, so the line is out even if the process ends soon after.
        std::fflush(stderr);
        return;
    }
    CMessageService::SMessage message;
    message.eIcon = QMessageBox::Warning;
    message.strTitle = QStringLiteral("Shader Error");
    message.strText = QString::fromStdString(strMessage);
    message.strDetails = QString::fromStdString(strDetails);
    message.buttons = QMessageBox::Close;
    m_pMessages->Show(nullptr, message);
    if (!bMayExit)
        return;
    std::fputs(strMessage.c_str(), stdout);
    std::fputc('\n', stdout);
    // Ending the process is left to the message service, so one set through SetMessageService()
    // receives this request as well.
    m_pMessages->Exit(-1);
}

bool MainWindow::Ask(const std::vector<std::string>& leafGenerators, WindWizardAnswers& answers)
{
    return m_pMessages->AskWindWizard(leafGenerators, answers);
}

// --- command-line operations ------------------------------------------------------------------

void MainWindow::SystemInformation()
{
    const QString strFolder = QString::fromStdString(m_pApp->GetAppDirectory());
    // absolutePath() resolves the "..": an application folder "C:/app/bin" leads to "C:/app/Win32"
    // and the tool inside it.
    const QString strTool = QDir(strFolder + QStringLiteral("/../Win32/Pelmora.exe")).absolutePath();
    QProcess::startDetached(QLatin1Char('"') + strTool + QLatin1Char('"'), QStringList());
}


// --- layout ---------------------------------------------------------------------------------------

void MainWindow::BuildLayout()
{
    setupUi(this);
    textOutput->SetMessageService(m_pMessages.get());
    connect(textOutput, &CConsoleView::ShowOutputRequested, m_pLayout.get(),
            &CMainWindowLayout::ShowOutputDock);

    // The document area in place of the form's.
    m_pMdiArea = new CMdiAreaWithImage(this);
    m_pMdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_pMdiArea->setFrameShape(QFrame::StyledPanel);
    m_pMdiArea->setBackground(QColor(160, 160, 160));
    m_pMdiArea->setViewMode(QMdiArea::TabbedView);
    m_pMdiArea->setDocumentMode(true);
    m_pMdiArea->setTabShape(QTabWidget::Rounded);
    m_pMdiArea->setTabPosition(QTabWidget::North);
    m_pMdiArea->setTabsClosable(true);
    // The tab bar exists only once setViewMode() has switched to tabs, so this search must stay
    // below that call.
    if (QTabBar* pTabs = m_pMdiArea->findChild<QTabBar*>())
    {
        pTabs->setExpanding(false);
        pTabs->setDrawBase(false);
        connect(pTabs, &QTabBar::tabCloseRequested, this, &MainWindow::SlotCloseTab);
    }
    connect(m_pMdiArea, &CMdiAreaWithImage::OpenFileRequested, this, &MainWindow::fileOpen);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::WindowActivated);
    m_pArrangement = new CSubWindowArrangement(*m_pMdiArea);
    // The qualified name picks the form's member; the bare one would clash with
    // QMainWindow::centralWidget(). The pointer is then nulled, as its widget is gone.
    delete Ui::MainWindow::centralWidget;
    Ui::MainWindow::centralWidget = nullptr;
    // From here the form's mdiArea and m_pMdiArea name the same widget.
    mdiArea = m_pMdiArea;
    setCentralWidget(m_pMdiArea);
    // The bottom corners belong to the side docks, so these reach the full height and a bottom
    // dock lies between them.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    m_pTheme->SetDocumentArea(m_pMdiArea);
    m_pTheme->TriggerStartTheme();
    m_pTheme->SlotChangeTheme();

    auto* pPropertyBar = new CPropertyBar(this);
    // restoreState() below finds docks by object name, so renaming this one would lose its stored
    // position.
    pPropertyBar->setObjectName(QStringLiteral("dockPropertyBar"));
    // Nothing is selected yet: the simple page, its model panel only with a
    // tree window.
    pPropertyBar->SetSelection({}, true);
    m_pPropertyBar = pPropertyBar;
    m_pPropertyBarWidget = pPropertyBar;
    addDockWidget(Qt::LeftDockWidgetArea, m_pPropertyBar);

    // The menu row ends with the help search field.
    auto* pMenuWrapper = new QWidget(this);
    pMenuWrapper->setObjectName(QStringLiteral("MenuWrapper"));
    auto* pMenuRow = new QHBoxLayout(pMenuWrapper);
    pMenuRow->setContentsMargins(1, 1, 1, 1);
    // Adding the form's menu bar to the row reparents it into the wrapper, which setMenuWidget()
    // then puts in the menu bar's place.
    pMenuRow->addWidget(Ui::MainWindow::menuBar);
    pMenuRow->addStretch(10);
    pMenuRow->addWidget(new QLabel(tr("Search Help:"), pMenuWrapper));
    auto* pSearchField = new QLineEdit(pMenuWrapper);
    pSearchField->setObjectName(QStringLiteral("m_pSearchField"));
    pSearchField->setMinimumWidth(200);
    // The help helper was constructed before this field existed, so it receives it here.
    m_pHelp->SetSearchField(pSearchField);
    pMenuRow->addWidget(pSearchField);
    setMenuWidget(pMenuWrapper);

    // Creates the panes that the getters below return, so it must come first.
    m_pAssetPanes->BuildPanes();
    // A reloaded file is read again by every open model that uses it.
    connect(m_pAssetPanes->GetAssetMaterialPane(), &CAssetMaterialPane::ReloadTextureRequested, this,
            &MainWindow::ReloadTexture);
    QDockWidget* pColorSetPane = m_pAssetPanes->GetColorSetPane();
    // The colour set pane is the anchor of the right side: the generation editor is split off
    // below it and the four asset panes become tabs with it. It therefore has to be docked first,
    // although the constructor hides it in the end.
    addDockWidget(Qt::RightDockWidgetArea, pColorSetPane);
    splitDockWidget(pColorSetPane, dockGenerationEditor, Qt::Vertical);
    for (QDockWidget* pPane : {m_pAssetPanes->GetMaterialPane(), m_pAssetPanes->GetMeshPane(),
                               m_pAssetPanes->GetMaskPane(), m_pAssetPanes->GetDisplacementPane()})
    {
        tabifyDockWidget(pColorSetPane, pPane);
        pPane->show();
    }
    m_pAssetPanes->GetMaterialPane()->raise();

    dockOutput->resize(300, 800);
    // The output joins the generation editor below the asset panes, then
    // the editor goes behind it in the tab order and to the front.
    tabifyDockWidget(dockGenerationEditor, dockOutput);
    tabifyDockWidget(dockOutput, dockGenerationEditor);
    dockGenerationEditor->raise();

    BuildTimelineDock();
    addDockWidget(Qt::BottomDockWidgetArea, m_pTimeline);
    splitDockWidget(dockOutput, m_pTimeline, Qt::Vertical);
    // Only the starting state: a stored layout restored below can show the timeline again.
    m_pTimeline->hide();

    std::vector<std::pair<QAction*, QDockWidget*>> docks = {
        {actionProperties, m_pPropertyBar},
        {actionColor_Sets, m_pAssetPanes->GetColorSetPane()},
        {actionMaterials_2, m_pAssetPanes->GetMaterialPane()},
        {actionMeshes_2, m_pAssetPanes->GetMeshPane()},
        {actionMasks, m_pAssetPanes->GetMaskPane()},
        {actionDisplacements, m_pAssetPanes->GetDisplacementPane()},
        {actionGeneration_Editor, dockGenerationEditor}};
    connect(actionOutput, &QAction::triggered, dockOutput, &QDockWidget::setVisible);
    connect(actionTimeline, &QAction::triggered, m_pTimeline, &QDockWidget::setVisible);
    // The output and timeline actions are connected directly above and join the list only after
    // this call, so ConnectActions() does not get them. SetDocks() then receives the complete
    // list.
    m_pLayout->ConnectActions(docks);
    docks.emplace_back(actionOutput, dockOutput);
    docks.emplace_back(actionTimeline, m_pTimeline);
    m_pLayout->SetDocks(std::move(docks));

    // Never larger than the screen, whatever a pane or the document area asks for.
    (new CWindowWithinScreen(*this))->Apply();
    QSettings store;
    // On a first start the stored value is empty; restoreState() then changes nothing and the
    // arrangement built above stands. The 0 is the state version, which must equal the one used
    // when saving.
    restoreState(store.value(WindowLayoutKeys::kGeometry).toByteArray(), 0);
    // Each default is the current size, so without stored values this resize changes nothing.
    resize(store.value(WindowLayoutKeys::kWidth, width()).toInt(),
           store.value(WindowLayoutKeys::kHeight, height()).toInt());
    // Shown even when the restored state had it hidden.
    dockGenerationEditor->show();
    // Without a stored value the window starts maximised; the size set above is then what it
    // returns to when restored.
    if (store.value(WindowLayoutKeys::kMaximized, true).toBool())
        showMaximized();
    else
        show();
    // Runs last because restoreState() and the show calls have just changed which docks are
    // visible.
    m_pLayout->UpdateDockActions();
}

int MainWindow::GetFullscreenMode() const
{
    return m_pLayout->GetFullscreenMode();
}

QSurfaceFormat MainWindow::GetGLFormat() const
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    const int nSamples = m_sPreferences.m_nSamples;
    // The preference is an exponent: 1, 2 and 3 give 2, 4 and 8 samples. A value outside that
    // range, 0 or 4 for instance, turns multisampling off instead of shifting by it.
    format.setSamples(nSamples >= 1 && nSamples <= 3 ? 1 << nSamples : 0);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    // One buffer swap per vertical refresh at most.
    format.setSwapInterval(1);
    return format;
}

// --- the editor host's requests ------------------------------------------------------------------

QString MainWindow::GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartFile)
{
    return m_pFileDialogs->GetOpenFileName(pParent, strCaption, strFilter, strStartFile);
}

// --- the editor host's asset requests ----------------------------------------------------------------

void MainWindow::ShowAsset(int nKind, int nValue, bool bIsIndex)
{
    m_pAssetPanes->ShowAsset(nKind, nValue, bIsIndex);
}

void MainWindow::ImportMaterialAsset()
{
    m_pAssetPanes->ImportMaterialAsset();
}

void MainWindow::AddMeshAsset()
{
    m_pAssetPanes->AddMeshAsset();
}

// --- events ---------------------------------------------------------------------------------------


bool MainWindow::event(QEvent* pEvent)
{
    // Once the window is inactive, the release of a held key goes elsewhere, so the recorded keys
    // are let go here or they would seem to stay down.
    if (pEvent->type() == QEvent::WindowDeactivate)
        m_pApp->ReleaseKeys();
    else if (pEvent->type() == QEvent::WindowActivate)
    {
        // The tree window's viewport takes the focus back once the
        // sub-windows hold viewports; its display system redraws.
        if (CTreeDocument* pWindow = GetActiveTreeWindow())
        {
            if (QWidget* pHost = pWindow->GetHostWidget())
            {
                pHost->raise();
                pHost->activateWindow();
                pHost->setFocus(Qt::OtherFocusReason);
            }
            // Requested even when the tree window has no host widget to focus.
            pWindow->RequestRedraw();
        }
    }
    return QMainWindow::event(pEvent);
}

void MainWindow::changeEvent(QEvent* pEvent)
{
    // Asks with no delay, on gaining as well as on losing activation, unlike the mouse release
    // case, which waits kRequestDelay.
    if (pEvent->type() == QEvent::ActivationChange)
        RequestIdle(0.0f);
    QMainWindow::changeEvent(pEvent);
}

bool MainWindow::eventFilter(QObject* pObject, QEvent* pEvent)
{
    switch (pEvent->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        // Only records the key; the break lets the event go on to the widget it was meant for.
        m_pApp->SetKeyDown(static_cast<QKeyEvent*>(pEvent)->key(), pEvent->type() == QEvent::KeyPress);
        break;
    }
    case QEvent::Shortcut:
    {
        // A key that triggers a shortcut never arrives as a key press.
        const QKeySequence& keys = static_cast<QShortcutEvent*>(pEvent)->key();
        // An empty sequence is recorded as 0, since keys[0] needs at least one entry. Of a
        // sequence with several chords only the first counts.
        m_pApp->SetKeyDown(keys.isEmpty() ? 0 : keys[0].toCombined(), true);
        break;
    }
    case QEvent::DragLeave:
    case QEvent::Drop:
        // Sent before the drag event itself goes on to its receiver.
        ReleaseLeftButtonAfterDrag(this);
        break;
    case QEvent::Close:
        // A tree window's sub-window (its system menu's Close, Ctrl+F4)
        // closes as File › Close does, asking first; the sub-window goes
        // once its close event is over.
        if (auto* pSubWindow = qobject_cast<QMdiSubWindow*>(pObject); GetTreeWindowOf(pSubWindow) != nullptr)
        {
            // Ignoring the event and returning true keep the sub-window from closing by itself,
            // and that holds while the main window is closing too; only the queued call is then
            // left out. The QPointer turns null if the sub-window is deleted before that call
            // runs.
            pEvent->ignore();
            if (!m_idleRequests.IsClosing())
                QMetaObject::invokeMethod(
                    this, [this, pGuard = QPointer<QMdiSubWindow>(pSubWindow)]() { CloseSubWindow(pGuard.data()); },
                    Qt::QueuedConnection);
            return true;
        }
        break;
    case QEvent::FileOpen:
        // The platform sends this event to the application when a document is opened from outside,
        // as macOS does from the Finder. Returning true marks it as handled.
        OpenFile(static_cast<QFileOpenEvent*>(pEvent)->file());
        return true;
    case QEvent::MouseButtonRelease:
        RequestIdle(static_cast<float>(CIdleRequests::kRequestDelay));
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(pObject, pEvent);
}

void MainWindow::CloseSubWindow(QMdiSubWindow* pSubWindow)
{
    // The call arrives through the event queue, so the sub-window may be gone by now, or may no
    // longer hold a tree window.
    if (pSubWindow == nullptr || m_pMdiArea == nullptr || GetTreeWindowOf(pSubWindow) == nullptr)
        return;
    // SlotClose() takes no window, so the sub-window is made the active one and the window's own
    // record follows it before the close starts.
    m_pMdiArea->setActiveSubWindow(pSubWindow);
    FollowActiveSubWindow();
    SlotClose();
}

void MainWindow::keyPressEvent(QKeyEvent* pEvent)
{
    if ((pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) &&
        (pEvent->modifiers() & Qt::AltModifier) != 0)
    {
        // Alt+Enter steps through three modes: 0 to 1, 1 to 2, and 2 back to 0.
        m_pLayout->SetFullscreenMode((m_pLayout->GetFullscreenMode() + 1) % 3);
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // All or nothing: one file of another kind among the dragged ones refuses the whole drag. Qt
    // delivers the drop only if the drag was accepted here.
    if (pEvent->mimeData()->hasUrls() && AreAllModelFiles(pEvent->mimeData()->urls()))
        pEvent->acceptProposedAction();
    else
        pEvent->ignore();
}

void MainWindow::dropEvent(QDropEvent* pEvent)
{
    // The files are opened one after another in the order the drag lists them. Their type is not
    // tested again, as dragEnterEvent() has done so.
    for (const QUrl& url : pEvent->mimeData()->urls())
        OpenFile(url.toLocalFile());
    pEvent->acceptProposedAction();
}
