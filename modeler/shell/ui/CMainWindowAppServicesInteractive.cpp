// The application services of the user's hands: selection, renaming, input
// state, progress, cursors, questions and the active tree window's rendering state.
#include "shell/ui/CMainWindowAppServices.h"

#include "CDoubleSpinBox.h"
#include "CPropertyBar.h"
#include "CThumbWheel.h"
#include "gl/CBezierSplineEditor.h"
#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "shell/HostedTreeWindow.h"
#include "shell/IdleRequests.h"
#include "shell/SAppPreferences.h"
#include "shell/NavigationInput.h"
#include "shell/ui/AppServicesWindow.h"
#include "shell/ui/CMessageService.h"
#include "shell/ui/CModelerCursors.h"
#include "shell/ui/CProgressService.h"
#include "wind/CFan.h"

#include "ZelLight.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSlider>

#include <algorithm>

namespace
{
// The view's paints after a progress dialog before it presents by itself.
const int kSwapCountdownAfterProgress = 3;

// Takes a fresh snapshot of Qt's mouse buttons and modifier keys and pairs it with the control
// scheme. Nothing is kept between calls, so two questions asked one after the other each see the
// input as it stands at their own moment.
CNavigationInput ReadNavigationInput(int nControlScheme)
{
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    CNavigationInput::SState sState;
    sState.m_bLeft = (buttons & Qt::LeftButton) != 0;
    sState.m_bMiddle = (buttons & Qt::MiddleButton) != 0;
    sState.m_bRight = (buttons & Qt::RightButton) != 0;
    // Either of the two extra buttons sets the one flag; which of them is held is not passed on.
    sState.m_bExtra = (buttons & (Qt::XButton1 | Qt::XButton2)) != 0;
    sState.m_bAlt = (modifiers & Qt::AltModifier) != 0;
    sState.m_bShift = (modifiers & Qt::ShiftModifier) != 0;
    sState.m_bControl = (modifiers & Qt::ControlModifier) != 0;
    return CNavigationInput(sState, nControlScheme);
}
} // namespace

// --- selection and undo -------------------------------------------------------------------------------

void CMainWindowAppServices::SelectAll(bool bSelect)
{
    // Batch mode leaves before the recompute request, whereas a missing tree window still makes
    // it.
    if (m_bBatchMode)
        return;
    if (CTreeDocument* pWindow = ActiveTreeWindow())
    {
        // The model may have no light or no fan, so each is tested before its selection is set;
        // the edit tools then handle their own objects.
        CTreeModel& model = pWindow->GetTreeModel();
        if (ZelLight* pLight = model.GetLight())
            pLight->SetSelected(bSelect);
        if (CFan* pFan = model.GetFan())
            pFan->SetSelected(bSelect);
        model.GetEditTools().SelectAll(bSelect);
        // The window's own selected flag is cleared for both values of bSelect, so selecting
        // everything also takes the property bar off the window's settings. ShowWindowProperties
        // depends on this order.
        pWindow->GetRenderState().m_bWindowSelected = false;
    }
    RequestRecompute();
}

void CMainWindowAppServices::ShowWindowProperties()
{
    // Deselecting has to come first: SelectAll clears m_bWindowSelected, so the flag set below
    // would be lost if the two were swapped.
    SelectAll(false);
    if (CTreeDocument* pWindow = ActiveTreeWindow())
        pWindow->GetRenderState().m_bWindowSelected = true;
    if (CPropertyBar* pBar = m_parts.pHost->GetPropertyBar())
    {
        pBar->show();
        pBar->raise();
    }
}

void CMainWindowAppServices::RenameSelected()
{
    // Batch mode is treated like a missing window, so no question is asked and no request is made.
    CTreeDocument* pWindow = m_bBatchMode ? nullptr : ActiveTreeWindow();
    if (pWindow == nullptr)
        return;
    std::vector<ZelDisplayObject*> selected;
    pWindow->GetTreeModel().GetEditTools().GatherSelection(selected, false);
    if (selected.empty())
        return;
    // A single object offers its present name for editing. With several selected the field starts
    // empty, because their names may differ.
    const bool bOne = selected.size() == 1;
    QString strName = bOne ? QString::fromUtf8(selected.front()->GetName()) : QString();
    // strName goes in as the starting text and is read afterwards as the answer.
    const bool bAnswered =
        m_parts.pHost->GetMessageService().AskText(m_parts.pWindow, tr("Rename Selected"),
                                                   bOne ? tr("New name") : tr("New name (multiple selected)"), strName);
    // Cancelling or leaving the name empty renames nothing, but the requests at the end are still
    // made.
    if (bAnswered && !strName.isEmpty())
    {
        const std::string strNew = strName.toStdString();
        // Every selected object gets the same name: with three selected, all three end up called
        // "Oak" if that was typed.
        for (ZelDisplayObject* pObject : selected)
        {
            // The undo record is pushed while the object still has its old name; after SetName
            // there would be no old name left to record.
            PushUndo(pObject, "rename", false);
            pObject->SetName(strNew.c_str());
        }
    }
    RequestRecompute();
    RequestRedraw();
    RefreshPropertyBar(true, false);
}

// Clears the selection and drops the undo step in progress. The three requests at the end are made
// even in batch mode or without a tree window, since they only set flags for the idle pass.
void CMainWindowAppServices::CancelCurrentAction()
{
    if (CTreeDocument* pWindow = m_bBatchMode ? nullptr : ActiveTreeWindow())
    {
        pWindow->GetRenderState().m_bWindowSelected = false;
        pWindow->GetTreeModel().GetEditTools().SelectAll(false);
        pWindow->CancelUndoStep();
    }
    RequestRecompute();
    RefreshPropertyBar(true, false);
    RequestViewUpdate();
}

// --- keys, modifiers, navigation ----------------------------------------------------------------------

bool CMainWindowAppServices::IsControlDown()
{
    // Asks Qt and not the key table, whose codes 32 to 126 have no entry for the modifier keys.
    // With Qt's default settings on macOS this flag stands for the Command key.
    return (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
}

bool CMainWindowAppServices::IsShiftDown()
{
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

bool CMainWindowAppServices::IsAltDown()
{
    return (QGuiApplication::keyboardModifiers() & Qt::AltModifier) != 0;
}

bool CMainWindowAppServices::IsNavigationInput(int nKind)
{
    // The scheme is read anew for each question, so a changed preference takes effect at the next
    // call. The four questions below work the same way.
    return ReadNavigationInput(GetControlScheme()).IsNavigationInput(nKind);
}

bool CMainWindowAppServices::IsRotateInput()
{
    return ReadNavigationInput(GetControlScheme()).IsRotateInput();
}

bool CMainWindowAppServices::IsPanInput(bool bAlsoPlainMiddle)
{
    return ReadNavigationInput(GetControlScheme()).IsPanInput(bAlsoPlainMiddle);
}

bool CMainWindowAppServices::IsZoomInput(bool bAlsoPlain)
{
    return ReadNavigationInput(GetControlScheme()).IsZoomInput(bAlsoPlain);
}

bool CMainWindowAppServices::IsAltNavigation()
{
    return ReadNavigationInput(GetControlScheme()).IsAltNavigation();
}

// Depends on the control scheme alone, not on what is held down: true for the schemes that invert
// the wheel.
bool CMainWindowAppServices::UsesAlternateScheme()
{
    return CNavigationInput::IsWheelInverted(GetControlScheme());
}

// Like UsesAlternateScheme, but true for the schemes that invert zooming by dragging; a scheme can
// be asked about both separately.
bool CMainWindowAppServices::IsReversedScheme()
{
    return CNavigationInput::IsDragZoomInverted(GetControlScheme());
}

bool CMainWindowAppServices::IsInteractiveDrag()
{
    // Kind 0 has to hold and kind 1 must not; otherwise neither the focus nor the selection is
    // looked at.
    if (!IsNavigationInput(0) || IsNavigationInput(1))
        return false;
    // The focus widget is null when no widget of the application has the keyboard focus. A focused
    // value widget settles the answer with true, even without a tree window or a selection.
    const QWidget* pFocus = QApplication::focusWidget();
    // The value widgets that drag a value.
    if (pFocus != nullptr && (qobject_cast<const CDoubleSpinBox*>(pFocus) != nullptr ||
                              qobject_cast<const QSlider*>(pFocus) != nullptr ||
                              qobject_cast<const CThumbWheel*>(pFocus) != nullptr ||
                              dynamic_cast<const CBezierSplineEditor*>(pFocus) != nullptr))
        return true;
    // Without such a widget the drag counts only if it can act on something: two selected objects
    // give true, while none selected and no space bar navigation give false.
    const CTreeDocument* pWindow = ActiveTreeWindow();
    if (pWindow == nullptr)
        return false;
    // Read only: the compute asks this from its workers.
    return pWindow->GetTreeModel().GetEditTools().CountSelectedObjects() > 0 || pWindow->IsSpaceBarNavigation();
}

// --- progress, cursors, questions -----------------------------------------------------------------------

bool CMainWindowAppServices::BeginProgress(const char* pTitle, int nSteps, bool bFlag)
{
    // Batch mode has no dialog, so the progress service is not touched and the caller gets true,
    // here and in StepProgress.
    if (m_bBatchMode)
        return true;
    return m_pProgress->Begin(pTitle, nSteps, bFlag);
}

bool CMainWindowAppServices::StepProgress(int nStep, const char* pMessage)
{
    if (m_bBatchMode)
        return true;
    return m_pProgress->Step(nStep, pMessage);
}

void CMainWindowAppServices::EndProgress()
{
    // An end without an open dialog does nothing, so callers need not track whether their begin
    // really opened one.
    if (m_bBatchMode || !m_pProgress->IsOpen())
        return;
    // A key released while the dialog had the focus would stay held.
    if (m_pProgress->End())
    {
        ReleaseKeys();
        // The idle pass updates the view until its paints have counted down.
        if (HostedTreeWindow* pHosted = m_parts.pHost->GetActiveHostedTreeWindow())
            pHosted->SetSwapCountdown(kSwapCountdownAfterProgress);
    }
    // From here on everything runs whatever End answered. The context is made current before the
    // host hears that progress has ended, so work done in ProgressEnded follows that switch.
    m_parts.pIdleRequests->RequestIdle(static_cast<float>(CIdleRequests::kRequestDelay));
    MakeCurrent();
    m_parts.pHost->ProgressEnded();
}

void CMainWindowAppServices::SetWaitCursor()
{
    // Qt keeps override cursors on a stack, so each call needs its own RestoreCursor: after two
    // calls, one restore still leaves the wait cursor showing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CMainWindowAppServices::RestoreCursor()
{
    QApplication::restoreOverrideCursor();
}

QCursor CMainWindowAppServices::GetSizeAllCursor()
{
    return m_pCursors->GetSizeAllCursor();
}

QCursor CMainWindowAppServices::GetRotateCursor()
{
    return m_pCursors->GetRotateCursor();
}

bool CMainWindowAppServices::ConfirmNodeEditLoss(unsigned int nCount)
{
    // With the warning switched off, or in batch mode, the loss is accepted without a question.
    if (m_bBatchMode || !m_parts.pPreferences->m_bWarnAboutNodeEditLosses)
        return true;
    CMessageService::SMessage message;
    message.eIcon = QMessageBox::Warning;
    message.strTitle = tr("Confirm Node Edit Loss");
    // Only a count of 1 takes the singular text; 3 gives "3 node edits", and 0 would also read as
    // a plural.
    message.strText = nCount == 1 ? tr("Warning: this action will result in the loss of 1 node edit.")
                                  : tr("Warning: this action will result in the loss of %1 node edits.").arg(nCount);
    message.strInformative = tr("Continue?");
    // The answer is the position in this list: 0 for always, 1 for yes, 2 for no. Reordering the
    // buttons means changing the tests below too.
    const int nAnswer = m_parts.pHost->GetMessageService().Choose(nullptr, message,
                                            {{tr("Always (don't ask again)"), QMessageBox::YesRole},
                                             {tr("Yes"), QMessageBox::YesRole},
                                             {tr("No"), QMessageBox::RejectRole}});
    // Only the first button clears the preference, after which the test at the top answers true
    // without asking.
    if (nAnswer == 0)
        m_parts.pPreferences->m_bWarnAboutNodeEditLosses = false;
    // Any other value counts as a refusal, so a box that is dismissed without a choice loses no
    // edits.
    return nAnswer == 0 || nAnswer == 1;
}

int CMainWindowAppServices::ResolveNodeGeneratorConflict(const char* pText, const char* pDetails)
{
    CMessageService::SMessage message;
    message.eIcon = QMessageBox::Warning;
    message.strTitle = tr("Resolve Node/Generator Conflict");
    // Null texts become empty ones, so a caller may leave out either part.
    message.strText = QString::fromUtf8(pText != nullptr ? pText : "");
    message.strInformative = QString::fromUtf8(pDetails != nullptr ? pDetails : "");
    const int nAnswer = m_parts.pHost->GetMessageService().Choose(nullptr, message,
                                            {{tr("Generator"), QMessageBox::YesRole},
                                             {tr("Generator (clearing the conflicting node edit)"), QMessageBox::YesRole},
                                             {tr("Node"), QMessageBox::YesRole},
                                             {tr("Cancel"), QMessageBox::RejectRole}});
    // Returns 0 for the generator, 1 for the generator with the node edit cleared, 2 for the node
    // and 3 for cancel. Anything outside 0 to 2, such as -1, is folded into 3.
    return nAnswer >= 0 && nAnswer <= 2 ? nAnswer : 3;
}

// --- rendering state of the active tree window ------------------------------------------------------------

bool CMainWindowAppServices::UseVertexBuffers()
{
    const CTreeDocument* pWindow = ActiveTreeWindow();
    // Two independent vetoes: a rendering failure, which counts for every tree window, and the
    // active document's own memory setting. With no tree window only the failure counts.
    return !m_bVertexBuffersFailed && (pWindow == nullptr || !pWindow->GetRenderState().m_bConserveGraphicsMemory);
}

void CMainWindowAppServices::OnRenderingFailure(const char* pReason)
{
    ZelPrintf(this, "<error>High speed rendering has failed.\n");
    ZelPrintf(this, "<error>\n");
    // The reason is passed as an argument, so percent signs in it are printed as they are. Null is
    // replaced because "%s" must not be given a null pointer.
    ZelPrintf(this, "<error>reason: %s\n", pReason != nullptr ? pReason : "");
    ZelPrintf(this, "<error>\n");
    ZelPrintf(this, "<error>The application may be in an unstable state.  Please save your work.\n");
    ZelPrintf(this, "<error>Consider using the tree_window setting 'Conserve graphics card memory'\n");
    ZelPrintf(this, "<error>on this tree if it is a high polygon model.'\n");
    ZelPrintf(this, "<error>\n");
    ZelPrintf(this, "<error>Immediate mode rendering will be used for the rest of the session.\n\n");
    // This flag belongs to the application object, so UseVertexBuffers answers false whichever
    // tree window is active later. The two flags below reach only the window active now.
    m_bVertexBuffersFailed = true;
    if (CTreeDocument* pWindow = ActiveTreeWindow())
    {
        pWindow->GetRenderState().m_bGeometryBuffersOff = true;
        pWindow->GetRenderState().m_bBatchCacheOff = true;
    }
    RequestViewUpdate();
}

// Like the three methods after it, this only raises a flag in the active window's render state and
// draws nothing itself. Without an active tree window the request is dropped, not kept for the
// next one.
void CMainWindowAppServices::RequestAnotherPass()
{
    if (CTreeDocument* pWindow = ActiveTreeWindow())
        pWindow->GetRenderState().m_bAnotherPassRequested = true;
}

void CMainWindowAppServices::RequestManipulatorRefresh()
{
    if (CTreeDocument* pWindow = ActiveTreeWindow())
        pWindow->GetRenderState().m_bManipulatorRefreshRequested = true;
}

void CMainWindowAppServices::InvalidateTreeWindow()
{
    if (CTreeDocument* pWindow = ActiveTreeWindow())
        pWindow->GetRenderState().m_bFullDrawRequested = true;
}

void CMainWindowAppServices::NotifyRenderModeChanged()
{
    if (CTreeDocument* pWindow = ActiveTreeWindow())
        pWindow->GetRenderState().m_bDisplayRefreshRequested = true;
}

bool CMainWindowAppServices::AreExtrasShown()
{
    const CTreeDocument* pWindow = ActiveTreeWindow();
    // No tree window reads as no extras, so callers need no check of their own.
    return pWindow != nullptr && pWindow->GetRenderState().m_bExtrasShown;
}

bool CMainWindowAppServices::UsesShaders()
{
    const CTreeDocument* pWindow = ActiveTreeWindow();
    return pWindow != nullptr && pWindow->GetTreeModel().GetBatches().AreShadersInUse();
}

float CMainWindowAppServices::GetHandleScale()
{
    const CTreeDocument* pWindow = ActiveTreeWindow();
    // Without a tree window the scale is 1, which leaves a size multiplied by it unchanged.
    return pWindow != nullptr ? pWindow->GetRenderState().m_fHelperScale : 1.0f;
}

bool CMainWindowAppServices::IsRenderingScreenshot()
{
    const CTreeDocument* pWindow = ActiveTreeWindow();
    return pWindow != nullptr && pWindow->GetRenderState().m_bRenderingScreenshot;
}

void CMainWindowAppServices::ToggleSliders()
{
    m_parts.pPreferences->m_bUseSliders = !m_parts.pPreferences->m_bUseSliders;
    // Asks for a rebuild, but not at once: the bar changes in a later idle pass.
    RefreshPropertyBar(true, false);
}
