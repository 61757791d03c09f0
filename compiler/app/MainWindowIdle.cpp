// The main window's idle pass, undo, progress display, input tracking,
// console and file choosers.

#include "app/MainWindow.h"

#include "CConsoleView.h"
#include "app/CActionBar.h"
#include "CPropertyBar.h"
#include "CProgressDialog.h"
#include "ZelConsoleTags.h"
#include "ZelProperty.h"
#include "app/CCompilerMessageService.h"
#include "app/CFileChooser.h"
#include "atlas_view/CAtlasPane.h"
#include "atlas_view/gl/CAtlasView.h"
#include "services/AtlasToShow.h"
#include "settings_bar/CSettingsBar.h"
#include "settings_bar/CSettingsViewState.h"
#include "services/gl/DeleteTextureNames.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsGeneral.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTimer>

#include <set>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
// Milliseconds between idle passes while a progress dialog object exists; during an export each of
// these passes also checks for a cancel.
const int kProgressPollInterval = 500;
// Milliseconds before another try at rearranging dock tabs while the left button is still held.
const int kTabRearrangeRetry = 10;
// Seconds before a progress dialog shows.
const double kProgressDelay = 1.0;

// True only on a thread of an active parallel region that isn't number 0 of its team. Outside a
// parallel region, or in a build without OpenMP, the result is false.
bool IsOpenMpWorker()
{
#ifdef _OPENMP
    return omp_in_parallel() != 0 && omp_get_thread_num() != 0;
#else
    return false;
#endif
}
} // namespace

// A QTimer can only be started from the thread it lives in, so a worker's request stays behind as
// a state bit until something on the main thread starts the timer, such as EndProgress.
void MainWindow::ScheduleIdle()
{
    // A thread other than the first of a parallel region may only set bits.
    if (IsOpenMpWorker())
        return;
    StartIdleTimer(0);
}

// A wait already running is kept, not shortened: a request for 0 ms made during a 500 ms progress
// wait runs when that wait ends. Does nothing before the timer exists.
void MainWindow::StartIdleTimer(int nMilliseconds)
{
    if (m_pIdleTimer == nullptr || m_pIdleTimer->isActive())
        return;
    m_pIdleTimer->start(nMilliseconds);
}

// Works off the requests that other methods left as state bits and pending sets. The order
// matters, because earlier steps set bits that later ones read: a finished drag and a recompute
// both set the view update bit, which the repaint further down consumes in the same pass.
void MainWindow::OnIdle()
{
    // While a progress dialog exists the rest of the pass is held back and its bits stay set. Only
    // an export is polled for a cancel here; StepProgress also shows the dialog once its delay is
    // over and lets events run.
    if (m_pProgress != nullptr)
    {
        if (m_run.IsExporting() && !StepProgress(-1, ""))
            m_run.CancelExport();
        StartIdleTimer(kProgressPollInterval);
        return;
    }
    // Read once, so that the atlas step and the tab step judge the drag by the same reading.
    const bool bLeftHeld = IsNavigationInput(0);
    if (!GetPendingAtlases().empty())
    {
        // Packed without the extra space while the user drags; with it after.
        if (bLeftHeld)
            StartIdleTimer(0);
        else
        {
            // Only atlases still in the document: one deleted meanwhile is gone.
            const std::set<CSettingsAtlas*> pending = TakePendingAtlases();
            // The pending pointers are only compared with the document's atlases, not followed, so
            // a stale one does no more than fail to match.
            for (CSettingsAtlas* pAtlas : GetDocument().GetAtlases())
                if (pending.count(pAtlas) != 0)
                    pAtlas->SetBillboardsDirty(true);
            SetStateFlags(STATE_VIEW_UPDATE_REQUESTED);
        }
    }
    if (!m_pPendingTabBar.isNull())
    {
        // A tab bar reports moves while the tab is still being dragged, so the docks follow only
        // after the button is up. If the atlas step has already started the timer with 0, this
        // longer wait is ignored.
        if (bLeftHeld)
            StartIdleTimer(kTabRearrangeRetry);
        else
        {
            RearrangeDockTabs(m_pPendingTabBar);
            m_pPendingTabBar.clear();
        }
    }
    if (HasStateFlag(STATE_COMPUTE_REQUESTED))
    {
        // A fixed selection stays as it was set; otherwise the settings bar's rows decide it anew
        // on each recompute.
        if (!m_bSelectionFixed)
            m_vSelection = m_form.dockSettings->CollectSelection();
        // The rebuild bit is read but not cleared here, since the refresh step below still has to
        // see it.
        m_form.dockPropertyBar->SetSelection(m_vSelection, HasStateFlag(STATE_PROPERTY_BAR_REBUILD));
        CSettingsAtlas* pShow = AtlasToShow(GetDocument(), m_vSelection, m_form.m_pwView->GetAtlas());
        m_form.m_pwView->SetAtlas(pShow);
        // With this property on, each atlas except the shown one gets ReloadTrees at every
        // recompute; if no atlas is shown, all of them do. LodTreesToEdit loads models again
        // before it counts their LODs.
        if (GetDocument().GetGeneral().GetPropertyByNumber(CSettingsGeneral::UNLOAD_HIDDEN_DATA)->GetBool())
            for (CSettingsAtlas* pAtlas : GetDocument().GetAtlases())
                if (pAtlas != pShow)
                    pAtlas->ReloadTrees();
        ClearStateFlags(STATE_COMPUTE_REQUESTED);
        // Set after the new atlas is in the pane, so the repaint below draws it in this same pass.
        SetStateFlags(STATE_REDRAW_REQUESTED | STATE_VIEW_UPDATE_REQUESTED);
    }
    if (HasStateFlag(STATE_PROPERTY_BAR_REFRESH))
    {
        if (HasStateFlag(STATE_PROPERTY_BAR_REBUILD))
            m_form.dockPropertyBar->RebuildGroups();
        else
            m_form.dockPropertyBar->RefreshValues();
    }
    if ((GetStateFlags() & (STATE_REDRAW_REQUESTED | STATE_VIEW_UPDATE_REQUESTED)) != 0)
        m_form.m_pwView->GetView()->update();
    // The rebuild goes with its refresh: left standing, every later refresh
    // would rebuild.
    ClearStateFlags(STATE_REDRAW_REQUESTED | STATE_VIEW_UPDATE_REQUESTED | STATE_PROPERTY_BAR_REFRESH |
                    STATE_PROPERTY_BAR_REBUILD);
    // Taken after the property bar's rebuild or refresh, so that the filter meets the groups as
    // that step left them.
    const std::string strFilter = TakePendingFilterText();
    if (!strFilter.empty())
        m_form.dockPropertyBar->SetFilterText(QString::fromStdString(strFilter));
    if (!GetTexturesToDelete().empty())
    {
        // OpenGL deletes names in the current context, so the view's context is made current
        // before the set is taken and released afterwards.
        CAtlasView* pView = m_form.m_pwView->GetView();
        pView->makeCurrent();
        DeleteTextureNames(TakeTexturesToDelete());
        pView->doneCurrent();
    }
    // Models load lazily (a paint, a property read, after an undo or an
    // open): the settings bar's actions follow what the pass left.
    m_form.dockSettings->UpdateControls();
    // The first PushUndo after a full pass finds this bit set and clears it, so later pushes
    // before the next pass find it clear. A LOD command on three trees therefore hands the undo
    // store true, false, false.
    SetStateFlags(STATE_UNDO_GROUP_OPEN);
}

void MainWindow::InvalidateTexture(const std::string& strFileName)
{
    // The view is missing until the form has been built; the base class then does the work without
    // a context switch. Workers take the same way, because a context is current per thread and the
    // view's belongs to the main thread.
    CAtlasView* pView = m_form.m_pwView != nullptr ? m_form.m_pwView->GetView() : nullptr;
    if (pView == nullptr || IsOpenMpWorker())
    {
        CCompilerServices::InvalidateTexture(strFileName);
        return;
    }
    // The textures are shared by every context of the window: the view's
    // serves for deleting them whatever the caller had current.
    QOpenGLContext* pBefore = QOpenGLContext::currentContext();
    // Kept along with the context, because making a context current again needs the surface it was
    // drawing to.
    QSurface* pSurface = pBefore != nullptr ? pBefore->surface() : nullptr;
    pView->makeCurrent();
    CCompilerServices::InvalidateTexture(strFileName);
    // The caller may be in the middle of its own drawing, so its context comes back. If none was
    // current, none is left current.
    if (pBefore != nullptr && pSurface != nullptr)
        pBefore->makeCurrent(pSurface);
    else
        pView->doneCurrent();
}

// Only notes the bar, because the signal arrives during the drag. Several moves before the next
// pass cost one rearrangement, and the last bar noted wins.
void MainWindow::SlotRearrangeTab(QTabBar* pTabBar)
{
    m_pPendingTabBar = pTabBar;
    StartIdleTimer(0);
}

// Makes the window's dock layout follow the order the user dragged the tabs into. A tab is tied to
// its dock only by its text, so the dock's window title must equal the tab text; a tab without a
// match is skipped.
void MainWindow::RearrangeDockTabs(QTabBar* pTabBar)
{
    const QList<QDockWidget*> docks = findChildren<QDockWidget*>();
    std::vector<QDockWidget*> ordered;
    for (int i = 0; i < pTabBar->count(); ++i)
    {
        const QString strTab = pTabBar->tabText(i);
        for (QDockWidget* pDock : docks)
            if (pDock->windowTitle() == strTab)
            {
                ordered.push_back(pDock);
                break;
            }
    }
    // Read before the docks are tabbed again, since that can change both the current tab and the
    // number of tabs. This is why the index is checked against the count before it is set.
    const int nCurrent = pTabBar->currentIndex();
    // The first dock is the anchor and the others are added to it in turn: for the tabs Output,
    // Settings, Properties, first Settings and then Properties is tabbed onto Output. With fewer
    // than two docks nothing happens.
    for (std::size_t i = 1; i < ordered.size(); ++i)
        tabifyDockWidget(ordered.front(), ordered[i]);
    pTabBar->updateGeometry();
    if (nCurrent >= 0 && nCurrent < pTabBar->count())
        pTabBar->setCurrentIndex(nCurrent);
}

// Brings buttons, menu texts and check marks in line with the document, the undo store and the
// run. It can be called at any time, and returns at once while the form's actions don't exist yet.
void MainWindow::UpdateMainWindowState()
{
    if (m_form.actionUndo == nullptr)
        return;
    m_form.actionSaveIncremental->setEnabled(!GetDocument().GetPath().empty());
    // Closing asks first while these are disabled.
    const bool bIdle = !m_bCompiling && !m_run.IsExporting();
    m_form.m_pwCompile->setEnabled(bIdle);
    m_form.m_pwExportMesh->setEnabled(bIdle);
    m_form.actionUndo->setEnabled(m_undo.CanUndo());
    m_form.actionUndo->setText(m_undo.CanUndo() ? tr("Undo ") + QString::fromStdString(m_undo.GetUndoDescription())
                                                : tr("Nothing to undo"));
    m_form.actionRedo->setEnabled(m_undo.CanRedo());
    m_form.actionRedo->setText(m_undo.CanRedo() ? tr("Redo ") + QString::fromStdString(m_undo.GetRedoDescription())
                                                : tr("Nothing to redo"));
    // The check marks follow what is really shown, as a dock can also be closed by its own button.
    // setChecked emits toggled but not triggered.
    if (m_form.dockPropertyBar != nullptr)
    {
        m_form.actionProperties->setChecked(m_form.dockPropertyBar->isVisible());
        m_form.actionOutput->setChecked(m_form.dockOutput->isVisible());
        m_form.actionSettings->setChecked(m_form.dockSettings->isVisible());
        m_form.actionActions->setChecked(m_form.dockActions->isVisible());
    }
    // Qt creates the tab bars of tabbed docks itself, whenever docks are grouped, so each call
    // sets up whatever bars exist now. Only the window's direct children are dock tabs; bars
    // deeper in the tree just get full-length titles.
    for (QTabBar* pTabBar : findChildren<QTabBar*>())
    {
        pTabBar->setElideMode(Qt::ElideNone);
        if (pTabBar->parent() != this)
            continue;
        pTabBar->setMovable(true);
        // Without this, every call would add one more connection and a single move would be
        // handled several times. A lambda can't be connected with Qt::UniqueConnection.
        disconnect(pTabBar, &QTabBar::tabMoved, this, nullptr);
        connect(pTabBar, &QTabBar::tabMoved, this, [this, pTabBar](int, int) { SlotRearrangeTab(pTabBar); });
    }
}

// --- undo --------------------------------------------------------------------------------------------

void MainWindow::PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated)
{
    if (IsBatchMode())
    {
        CCompilerServices::PushUndo(pObject, pDescription, bCreated);
        return;
    }
    // The store gets the whole document; pObject and bCreated matter only in batch mode. The LOD
    // commands call this before they write, so that the state handed over is the one to return to.
    m_undo.Push(GetDocument(), pDescription != nullptr ? pDescription : "", HasStateFlag(STATE_UNDO_GROUP_OPEN));
    ClearStateFlags(STATE_UNDO_GROUP_OPEN | STATE_DOCUMENT_UNCHANGED);
    UpdateMainWindowState();
}

void MainWindow::EditUndo()
{
    RestoreUndoState(true);
}

void MainWindow::EditRedo()
{
    RestoreUndoState(false);
}

void MainWindow::RestoreUndoState(bool bUndo)
{
    // The restored document has new objects: its rows are found again by
    // their names and places.
    const CSettingsViewState rows = CSettingsViewState::Capture(*m_form.dockSettings->GetView());
    std::string strError;
    // strError tells a failure from having nothing to restore: false with an empty text prints
    // nothing.
    const bool bRestored = bUndo ? m_undo.Undo(GetDocument(), strError) : m_undo.Redo(GetDocument(), strError);
    if (bRestored)
    {
        // The selection holds pointers to objects of the former document, so it is dropped before
        // the settings bar gets the restored one. The rows can be applied only after that, when
        // the bar has rows for the new objects.
        ForgetSelection();
        m_form.dockSettings->SetDocument(&GetDocument(), false);
        rows.Apply(*m_form.dockSettings->GetView());
        RequestRecompute();
    }
    else if (!strError.empty())
        PrintConsole(("<error>" + strError + "\n").c_str());
    // From here on the steps also run after a failed restore, so that the menus and bars match
    // whatever the document holds now.
    ClearStateFlags(STATE_DOCUMENT_UNCHANGED);
    RefreshPropertyBar(true, false);
    RequestViewUpdate();
    UpdateMainWindowState();
}

// --- progress ----------------------------------------------------------------------------------------

bool MainWindow::BeginProgress(const char* pTitle, int nSteps, bool bCancellable)
{
    if (IsBatchMode())
        return false;
    // A second begin reuses the dialog with new steps, and begins aren't counted: one EndProgress
    // ends them all. Title and cursor stay those of the first begin.
    if (m_pProgress != nullptr)
    {
        m_pProgress->Reset(nSteps, bCancellable);
        return true;
    }
    // No wait cursor while a widget has grabbed the mouse, as in a drag. The choice is remembered
    // because override cursors form a stack, and EndProgress may only pop what was pushed here.
    m_bProgressCursor = QWidget::mouseGrabber() == nullptr;
    if (m_bProgressCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pProgress = new CProgressDialog(this, nSteps, bCancellable);
    // A modal box would make the window system's close requests vanish:
    // the contents are disabled instead while it shows.
    m_pProgress->setWindowModality(Qt::NonModal);
    m_pProgress->setWindowTitle(QString::fromUtf8(pTitle != nullptr ? pTitle : ""));
    // The dialog is created hidden; the delay before StepProgress shows it counts from here.
    m_dProgressLastUpdate = GetTimeSeconds();
    return true;
}

// Returns whether the work should go on, so false means cancelled. Without a dialog, as in batch
// mode, the answer is true.
bool MainWindow::StepProgress(int nStep, const char* pMessage)
{
    if (m_pProgress == nullptr)
        return true;
    m_pProgress->SetProgress(nStep, QString::fromUtf8(pMessage != nullptr ? pMessage : ""));
    const double dNow = GetTimeSeconds();
    // Once visible, each step runs waiting events, which is how a click on Cancel gets through
    // while the main thread works. Before that no events run: with a begin at 10.0 s, a step at
    // 10.6 s leaves the dialog hidden and one at 11.1 s shows it.
    if (m_pProgress->isVisible())
    {
        QCoreApplication::processEvents();
        m_dProgressLastUpdate = dNow;
    }
    else if (dNow > m_dProgressLastUpdate + kProgressDelay)
    {
        // Comes before show, which can move the focus, so that the focused widget is still found
        // and remembered.
        SetContentEnabled(false);
        m_pProgress->show();
        // Paints at once instead of waiting for the event loop, which the running work may not
        // reach for a while.
        m_pProgress->repaint();
        QCoreApplication::processEvents();
        m_dProgressLastUpdate = dNow;
    }
    // The dialog may have gone while events ran.
    return m_pProgress == nullptr || !m_pProgress->IsCancelled();
}

void MainWindow::EndProgress()
{
    // The run's end: the Compile buttons come back.
    UpdateMainWindowState();
    if (m_pProgress == nullptr)
        return;
    // Releases made while the dialog had the input never reached us.
    if (m_pProgress->isVisible())
        ReleaseAllInput();
    // Also runs when the dialog never showed; the contents are then enabled already and no focus
    // was noted.
    SetContentEnabled(true);
    if (m_bProgressCursor)
        QApplication::restoreOverrideCursor();
    m_bProgressCursor = false;
    delete m_pProgress;
    // Must be null before the timer starts: OnIdle takes a non-null pointer as a running progress
    // and would go on holding back the requests.
    m_pProgress = nullptr;
    // Requests made meanwhile (workers cannot start the timer) run now.
    if ((GetStateFlags() & (STATE_COMPUTE_REQUESTED | STATE_REDRAW_REQUESTED | STATE_VIEW_UPDATE_REQUESTED |
                            STATE_PROPERTY_BAR_REFRESH)) != 0)
        StartIdleTimer(0);
}

// Stands in for a modal dialog: the centre, the menu bar and the docks are switched off, while the
// window itself and the progress dialog stay usable.
void MainWindow::SetContentEnabled(bool bEnabled)
{
    if (m_form.centralWidget == nullptr)
        return;
    // Disabling takes the focus away: it goes back where it was.
    if (!bEnabled && m_pFocusBeforeProgress.isNull())
    {
        // Noted only if nothing is noted yet, so a second disabling keeps the first widget. Focus
        // in another window is left alone.
        QWidget* pFocus = QApplication::focusWidget();
        if (pFocus != nullptr && pFocus->window() == this)
            m_pFocusBeforeProgress = pFocus;
    }
    m_form.centralWidget->setEnabled(bEnabled);
    m_form.menuBar->setEnabled(bEnabled);
    // A floating dock is still a direct child of the main window, so it is switched along with the
    // docked ones.
    for (QDockWidget* pDock : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
        pDock->setEnabled(bEnabled);
    // Comes after the enabling above, because a disabled widget can't take the focus.
    if (bEnabled && !m_pFocusBeforeProgress.isNull())
    {
        m_pFocusBeforeProgress->setFocus(Qt::OtherFocusReason);
        m_pFocusBeforeProgress.clear();
    }
}

// --- input -------------------------------------------------------------------------------------------

void MainWindow::ReleaseAllInput()
{
    // Clears the recorded state outright, for the times when release events went elsewhere and
    // keys or buttons would otherwise seem held for good.
    CInputState& input = GetInputState();
    for (int nKey = 0; nKey < CInputState::kKeyCount; ++nKey)
        input.SetKey(nKey, false);
    input.SetButton(CInputState::MOUSE_LEFT, false);
    input.SetButton(CInputState::MOUSE_MIDDLE, false);
    input.SetButton(CInputState::MOUSE_RIGHT, false);
    input.SetModifiers(false, false, false);
}

// Only watches: it records buttons, keys and modifiers for IsNavigationInput and the like, then
// leaves the event to the base class, whose answer it returns.
bool MainWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    CInputState& input = GetInputState();
    switch (pEvent->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    {
        const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        // The buttons held after the event: a release no longer contains its own button, so
        // presses and releases share this code. With the left button down, Alt gives middle only,
        // and Alt with Shift gives left and middle.
        const Qt::MouseButtons buttons = pMouse->buttons();
        bool bLeft = (buttons & Qt::LeftButton) != 0;
        bool bMiddle = (buttons & Qt::MiddleButton) != 0;
        // Alt with the left button is the middle one (left too with Shift).
        if (bLeft && (pMouse->modifiers() & Qt::AltModifier) != 0)
        {
            bMiddle = true;
            bLeft = (pMouse->modifiers() & Qt::ShiftModifier) != 0;
        }
        input.SetButton(CInputState::MOUSE_LEFT, bLeft);
        input.SetButton(CInputState::MOUSE_MIDDLE, bMiddle);
        input.SetButton(CInputState::MOUSE_RIGHT, (buttons & Qt::RightButton) != 0);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Qt reports the modifiers as they are after the event, so pressing Shift already counts
        // as Shift held and releasing it as not held.
        const Qt::KeyboardModifiers modifiers = pKey->modifiers();
        input.SetModifiers((modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::AltModifier) != 0,
                           (modifiers & Qt::ControlModifier) != 0);
        input.SetKey(pKey->key(), pEvent->type() == QEvent::KeyPress);
        break;
    }
    // The drag and drop loop takes the mouse release for itself, so the drop has to count as the
    // release of all three buttons.
    case QEvent::Drop:
        input.SetButton(CInputState::MOUSE_LEFT, false);
        input.SetButton(CInputState::MOUSE_MIDDLE, false);
        input.SetButton(CInputState::MOUSE_RIGHT, false);
        break;
    case QEvent::Shortcut:
    {
        const QKeySequence& sequence = static_cast<QShortcutEvent*>(pEvent)->key();
        if (!sequence.isEmpty())
            input.SetKey(sequence[0].toCombined(), true);
        break;
    }
    case QEvent::ApplicationDeactivate:
        // Releases happen elsewhere while another program has the focus.
        ReleaseAllInput();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

// --- console and choosers ------------------------------------------------------------------------------

void MainWindow::PrintConsole(const char* pText)
{
    // Until the console widget exists, the base class takes the text.
    if (m_form.m_pwOutputText == nullptr)
    {
        CCompilerServices::PrintConsole(pText);
        return;
    }
    // This path doesn't go through the base class's print, so a failure is noted here before the
    // text is shown.
    if (IsFailureText(pText))
        NoteFailurePrinted();
    // Not under the services' lock: an alert's box runs events, and the
    // exporter's output relayed meanwhile prints again.
    m_form.m_pwOutputText->Print(pText);
}

void MainWindow::ClearConsole()
{
    if (m_form.m_pwOutputText != nullptr)
        m_form.m_pwOutputText->Reset();
}

QString MainWindow::GetSaveFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strDefaultName)
{
    if (m_pChooser == nullptr)
        return QString();
    // The bit is up exactly while the chooser runs and comes down whatever it returns. The two
    // open variants below keep the same order.
    SetStateFlags(STATE_CHOOSER_BUSY);
    const QString strPath = m_pChooser->GetSaveFileName(pParent, strCaption, strFilter, strDefaultName);
    ClearStateFlags(STATE_CHOOSER_BUSY);
    RequestViewUpdate();
    return strPath;
}

QString MainWindow::GetOpenFileName(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                    const QString& strStartFile)
{
    if (m_pChooser == nullptr)
        return QString();
    SetStateFlags(STATE_CHOOSER_BUSY);
    const QString strPath = m_pChooser->GetOpenFileName(pParent, strCaption, strFilter, strStartFile);
    ClearStateFlags(STATE_CHOOSER_BUSY);
    RequestViewUpdate();
    return strPath;
}

QStringList MainWindow::GetOpenFileNames(QWidget* pParent, const QString& strCaption, const QString& strFilter,
                                         const QString& strDefaultName)
{
    // Without a chooser the list is empty, so callers have to cope with no files.
    if (m_pChooser == nullptr)
        return QStringList();
    SetStateFlags(STATE_CHOOSER_BUSY);
    const QStringList paths = m_pChooser->GetOpenFileNames(pParent, strCaption, strFilter, strDefaultName);
    ClearStateFlags(STATE_CHOOSER_BUSY);
    RequestViewUpdate();
    return paths;
}

// Override cursors form a stack, so each call needs one RestoreCursor. Both skip batch mode, which
// keeps the pairs matched.
void MainWindow::SetWaitCursor()
{
    if (!IsBatchMode())
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainWindow::RestoreCursor()
{
    if (!IsBatchMode())
        QApplication::restoreOverrideCursor();
}
