// The 3D view's keys: the view's widget hands every press here and the key
// table says what it asks for.
#include "treewindow/ui/CTreeWindowKeyInput.h"

#include "document/TreeDocument.h"
#include "document/XmlClipboard.h"
#include "model/TreeModel.h"
#include "treewindow/TreeWindowCommandHost.h"
#include "treewindow/TreeWindowFocusMode.h"
#include "treewindow/TreeWindowKeys.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/ui/CTreeWindowRibbon.h"
#include "treewindow/ui/CTreeWindowSlotRouter.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/NodeManipulator.h"
#include "view/gl/Projection.h"
#include "view/gl/ViewPicking.h"
#include "wind/CFan.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QKeyEvent>

using TreeWindowKeys::KeyAction;

// The key table has its own key codes, and KeyPress() hands it Qt's codes unconverted. A mismatch
// would make keys silently miss their entries, so it stops the build instead.
static_assert(TreeWindowKeys::kKeyTab == Qt::Key_Tab && TreeWindowKeys::kKeyBackspace == Qt::Key_Backspace &&
                  TreeWindowKeys::kKeyDelete == Qt::Key_Delete && TreeWindowKeys::kKeyLeft == Qt::Key_Left &&
                  TreeWindowKeys::kKeyUp == Qt::Key_Up && TreeWindowKeys::kKeyRight == Qt::Key_Right &&
                  TreeWindowKeys::kKeyDown == Qt::Key_Down && TreeWindowKeys::kKeyF2 == Qt::Key_F2 &&
                  TreeWindowKeys::kKeyF11 == Qt::Key_F11 && TreeWindowKeys::kKeyGrave == Qt::Key_QuoteLeft &&
                  TreeWindowKeys::kKeyTilde == Qt::Key_AsciiTilde,
              "the key table's codes are Qt's");

// Only references are stored, so everything passed in has to outlive this object.
CTreeWindowKeyInput::CTreeWindowKeyInput(CTreeDocument& document, C3dDisplaySystem& display,
                                         const TreeWindowSettings& settings, const CTreeWindowSlotRouter& router,
                                         const CTreeWindowRibbon& ribbon, TreeWindowFocusMode& focus,
                                         TreeWindowCommandHost& host)
    : m_document(document), m_display(display), m_settings(settings), m_router(router), m_ribbon(ribbon),
      m_focus(focus), m_host(host)
{
}

// Turns one key press into at most one action. The table decides what the key means, the switch
// carries it out, and the view update at the end runs only if the table asked for it. Without an
// event or a host nothing happens.
void CTreeWindowKeyInput::KeyPress(QKeyEvent* pEvent)
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pEvent == nullptr || pApp == nullptr)
        return;
    // Modifiers and the navigation state are read from the host, not from the event, so the lookup
    // follows what the host reports at this moment.
    const TreeWindowKeys::KeyCommand command =
        TreeWindowKeys::LookUp(pEvent->key(), pApp->IsShiftDown(), pApp->IsControlDown(), pApp->IsNavigationInput(0));
    CTreeModel& model = m_document.GetTreeModel();
    switch (command.m_eAction)
    {
    case KeyAction::None:
        // Returns instead of breaking, so a key without an action never reaches the view update
        // below.
        return;
    case KeyAction::ResetCamera:
    {
        const CProjection* pProjection = m_display.GetProjection(m_display.GetCurrentSlot());
        // The projection of the current slot may be missing or may refuse a reset; the key then
        // leaves the camera alone, though the update after the switch can still run.
        if (pProjection != nullptr && pProjection->CanResetCamera())
            m_display.CameraAction(2);
        break;
    }
    case KeyAction::ToggleWireframe:
        model.GetDrawState().ToggleDefaultRenderMode();
        break;
    case KeyAction::SetRenderMode:
        model.GetDrawState().SetRenderMode(command.m_nValue);
        break;
    case KeyAction::Copy:
        // Copy and cut share one call; the flag is false here and true for cut, which also removes
        // the selection.
        m_document.WriteSelection(&XmlClipboard(), false);
        break;
    case KeyAction::Cut:
        m_document.WriteSelection(&XmlClipboard(), true);
        break;
    case KeyAction::Paste:
        m_document.PasteObjects(&XmlClipboard());
        break;
    case KeyAction::Duplicate:
        m_document.DuplicateSelection();
        break;
    case KeyAction::InvalidateAll:
        model.GetCompute().InvalidateTree();
        break;
    case KeyAction::AdvanceNodeEditCounter:
        model.GetDrawState().IncrementCounter();
        // After the counter moves on, the node manipulator is emptied before the manipulators are
        // refreshed, so the refresh starts without its earlier content.
        m_display.GetNodeManipulator().Clear();
        m_display.RefreshManipulators();
        break;
    case KeyAction::QuickAction:
        // The table's value picks the ribbon's quick action. Triggering the QAction takes the same
        // path as a click, and Qt ignores the trigger while the action is disabled. A slot with no
        // action is skipped.
        if (QAction* pAction = m_ribbon.GetQuickAction(command.m_nValue))
            pAction->trigger();
        break;
    case KeyAction::ToggleForces:
        // Goes by slot name, so the key runs the same code as the menu entry. The name is a
        // string, so renaming the slot will not cause a compile error here.
        m_router.Invoke("SlotToggleForces", true);
        break;
    case KeyAction::ToggleCollisionObjects:
        m_router.Invoke("SlotToggleCollisionObjects", true);
        break;
    case KeyAction::ToggleWind:
        if (CFan* pFan = model.GetFan())
            pFan->ToggleWind();
        break;
    case KeyAction::ZoomAll:
        m_display.ZoomAll(false);
        break;
    case KeyAction::ZoomSmart:
        // Zooms to the selection if there is one and to everything otherwise: with 3 objects
        // selected it calls ZoomSelected(), with 0 ZoomAll().
        if (model.GetEditTools().CountSelectedObjects() != 0)
            m_display.ZoomSelected(false);
        else
            m_display.ZoomAll(false);
        break;
    case KeyAction::ZoomSelected:
        m_display.ZoomSelected(false);
        break;
    case KeyAction::SelectTool:
        // Mode 0 is written to the property first, because the calls below bring the document, the
        // property bar, the views and the toolbar into line with it. Swapping the order would
        // leave them showing the former mode.
        if (ZelProperty* pMode = m_settings.GetWindowProperty(kTwManipulatorMode))
            pMode->SetInt(0);
        m_document.UpdateFromProperties();
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestTreeWindowRefresh();
        pApp->RequestViewUpdate();
        m_host.RefreshToolbarState();
        break;
    case KeyAction::Translate:
        m_router.Invoke("SlotTranslate");
        break;
    case KeyAction::Rotate:
        m_router.Invoke("SlotRotate");
        break;
    case KeyAction::Scale:
        m_router.Invoke("SlotScale");
        break;
    case KeyAction::ArmComputeFocus:
        // Hover tracking is switched on before the focus mode is armed. The two focus actions
        // differ only in the number given to Arm(): 2 here, 1 for navigation.
        m_display.GetPicking().SetHoverTracking(true);
        m_focus.Arm(2);
        break;
    case KeyAction::ArmNavigationFocus:
        m_display.GetPicking().SetHoverTracking(true);
        m_focus.Arm(1);
        break;
    case KeyAction::VisibilityAction:
        model.GetVisibility().ApplyVisibilityAction(command.m_nValue);
        break;
    case KeyAction::ToggleHighlighting:
        m_router.Invoke("SlotToggleHighlighting", true);
        break;
    case KeyAction::NextSelectionStyle:
        // Steps to the next style and wraps at the end. If the count were 3, style 1 would go to 2
        // and style 2 back to 0.
        model.GetDrawState().SetSelectionStyle((model.GetDrawState().GetSelectionStyle() + 1) %
                                               TreeWindowKeys::kSelectionStyleCount);
        break;
    case KeyAction::ToggleNodeEditing:
        m_router.Invoke("SlotAllowNodeEditing");
        break;
    case KeyAction::DeleteSelection:
        m_document.DeleteSelection();
        break;
    case KeyAction::Rename:
        pApp->RenameSelected();
        break;
    case KeyAction::ToggleComputeFreeze:
        model.GetCompute().ToggleComputeFreeze();
        break;
    case KeyAction::SelectionAction:
        model.GetEditTools().ApplySelectionAction(command.m_nValue);
        break;
    }
    // Whether to redraw is the table's decision for each command, not the switch's. SelectTool
    // requests its own update as well, whatever this flag says.
    if (command.m_bViewUpdate)
        pApp->RequestViewUpdate();
}
