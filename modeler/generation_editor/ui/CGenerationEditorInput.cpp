// The generation editor's mouse, wheel, key and drag-move handlers.

#include "generation_editor/ui/CGenerationEditor.h"

#include "Zel3dCamera.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "generation_editor/SectionIcons.h"
#include "model/TreeModel.h"

#include <QCursor>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace
{
HostServices* App()
{
    return ZelSysApp::TreeModelHost();
}

// Role: the host role that declares the query (input or navigation scheme).
template <typename Role>
bool AppSays(bool (Role::*fnQuery)())
{
    // Without a host every query answers false, so handlers behave as if no modifier key or
    // special scheme were active.
    HostServices* pApp = App();
    if (pApp == nullptr)
        return false;
    // The address of an inherited method has the type of the class that declares it, so Role may
    // be a base of HostServices. The host is converted to that base for the call.
    Role& role = *pApp;
    return (role.*fnQuery)();
}

bool Navigation(int nKind)
{
    HostServices* pApp = App();
    return pApp != nullptr && pApp->IsNavigationInput(nKind);
}

void RequestEditorRedraw(bool bAlsoViews)
{
    if (HostServices* pApp = App())
        pApp->RequestEditorRedraw(bAlsoViews);
}

} // namespace

// Besides returning the view position, this moves the grid's own mouse position, which later
// lookups rely on. Hit tests on boxes and icons need the result passed through ToGraph first.
EditorPoint CGenerationEditor::MouseView(const ZelMouseState& state)
{
    ZelGrid& grid = m_layout.GetGrid();
    grid.PixelToWorld(state.GetX(), state.GetY());
    EditorPoint view;
    grid.GetMousePosition(view.x, view.y);
    return view;
}

bool CGenerationEditor::MovedSincePress(const ZelMouseState& state) const
{
    // Each axis is tested alone against 3 pixels: an offset of (3, 3) still counts as a click, (4,
    // 0) as a drag. The distance is from the press, so moving back makes it false again.
    return std::abs(state.GetX() - m_pressState.GetX()) > 3 || std::abs(state.GetY() - m_pressState.GetY()) > 3;
}

// True means a section icon was hit and its menu has been run, so the caller must not treat the
// press as a selection or drag.
bool CGenerationEditor::OpenSectionMenu(const EditorPoint& graph)
{
    switch (m_interaction.SectionIconAt(graph))
    {
    case kSectionForces:
        ShowForcesMenu();
        return true;
    case kSectionMeshForces:
        ShowMeshForcesMenu();
        return true;
    case kSectionCollision:
        ShowCollisionMenu();
        return true;
    default:
        return false;
    }
}

void CGenerationEditor::ApplyCursor()
{
    QWidget* pWidget = GetHostWidget();
    if (pWidget == nullptr)
        return;
    switch (m_interaction.GetCursor())
    {
    case GenerationEditorInteraction::Cursor::kPoint:
        // If a custom cursor was not loaded, the widget keeps the one it has.
        if (m_pPointCursor != nullptr)
            pWidget->setCursor(*m_pPointCursor);
        break;
    case GenerationEditorInteraction::Cursor::kGrab:
        if (m_pGrabCursor != nullptr)
            pWidget->setCursor(*m_pGrabCursor);
        break;
    case GenerationEditorInteraction::Cursor::kForbidden:
        pWidget->setCursor(Qt::ForbiddenCursor);
        break;
    case GenerationEditorInteraction::Cursor::kArrow:
        pWidget->setCursor(Qt::ArrowCursor);
        break;
    }
}

bool CGenerationEditor::UpdateHover()
{
    const bool bChanged = m_interaction.UpdateHover();
    if (GetModel() != nullptr)
        ApplyCursor();
    return bChanged;
}

bool CGenerationEditor::SelectAt(bool bClear)
{
    // Button 2 is looked up in m_mouseState, so the handlers store the new state there before they
    // call this.
    return m_interaction.SelectAt(bClear, m_mouseState.IsButtonDown(2));
}

void CGenerationEditor::OnMousePress(ZelMouseState& state)
{
    if (GetModel() == nullptr)
        return;
    m_pressState = state;
    m_mouseState = state;
    const EditorPoint view = MouseView(state);
    const EditorPoint graph = m_layout.ToGraph(view);
    ZelGrid& grid = m_layout.GetGrid();
    switch (state.GetCurrentButton())
    {
    case 0:
        if (OpenSectionMenu(graph) || Navigation(1))
            break;
        // Records whether a box was hit, for the test below and for later moves. A press on a box
        // starts no drag yet; OnMouseMove does that once the threshold is passed.
        m_interaction.CheckPressOnGenerator();
        if (!m_interaction.IsPressedOnGenerator())
            grid.BeginDrag(state.GetX(), state.GetY(),
                           AppSays(&HostServices::IsAltDown) ? ZelGrid::DRAG_ZOOM_BOX : ZelGrid::DRAG_SELECTION_BOX);
        break;
    case 1:
        grid.SetDragMode(ZelGrid::DRAG_NONE);
        break;
    case 2:
        if (AppSays(&HostServices::IsAltNavigation) || OpenSectionMenu(graph))
            break;
        // Selecting comes first because ShowContextMenu picks its menu by the number of selected
        // generators. The redraw is requested before the menu, which may block until it closes.
        SelectAt(true);
        RequestEditorRedraw(false);
        ShowContextMenu();
        break;
    default:
        break;
    }
    // Kept in view coordinates as the first corner of the selection box that OnMouseRelease hands
    // to SelectInBox.
    m_dragAnchor = view;
}

bool CGenerationEditor::PanOrZoom(float fDx, float fDy)
{
    HostServices* pApp = App();
    if (pApp == nullptr)
        return false;
    ZelGrid& grid = m_layout.GetGrid();
    // Panning is asked first and wins if the host reports both inputs.
    if (pApp->IsPanInput(true))
    {
        const int nSign = ZelIsReversePanning() ? -1 : 1;
        grid.PanByPixels(nSign * static_cast<int>(fDx), nSign * static_cast<int>(fDy));
        return true;
    }
    if (!pApp->IsZoomInput(true))
        return false;
    int nA = static_cast<int>(fDx);
    int nB = static_cast<int>(fDy);
    // The reversed scheme flips only the second value, reverse zooming flips both. From (5, 8)
    // with both active, the first step gives (5, -8) and the second (-5, 8).
    if (pApp->IsReversedScheme())
        nB = -nB;
    if (ZelIsReverseZooming())
    {
        nA = -nA;
        nB = -nB;
    }
    grid.ZoomByPixels(nA, nB);
    return true;
}

bool CGenerationEditor::OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bResync)
{
    (void)bResync;
    CTreeModel* pModel = GetModel();
    if (pModel == nullptr)
        return false;
    m_mouseState = state;
    // A horizontal jump of more than 300 in one step is not acted on, though m_mouseState already
    // holds the new position.
    if (std::fabs(fDx) > 300.0f)
        return false;
    const EditorPoint view = MouseView(state);
    // Taken before UpdateHover, which may replace the hovered generator; the selection code below
    // needs the earlier one.
    CGenerator* pWasHovered = m_layout.GetHoveredGenerator();
    const bool bHoverChanged = UpdateHover();
    m_layout.SetDragMoved(MovedSincePress(state));
    ZelGrid& grid = m_layout.GetGrid();
    const bool bLeft = Navigation(0);
    const bool bPan = Navigation(1);
    const bool bRight = Navigation(2);
    bool bRedraw = false;
    if (!bLeft && !bPan && bRight && !AppSays(&HostServices::IsAltNavigation))
    {
        grid.SetDragPosition(state.GetX(), state.GetY());
        bRedraw = true;
    }
    else if (bLeft && !bPan && !bRight)
    {
        if (m_interaction.IsPressedOnGenerator())
        {
            // The first move past the threshold begins the drag; later moves only ask for redraws
            // until the release drops the generators.
            if (!m_interaction.IsDragging() && MovedSincePress(state))
                m_interaction.BeginGeneratorDrag(m_layout.ToGraph(view));
            else
                bRedraw = m_interaction.IsDragging();
        }
        else if (m_interaction.IsDragging())
            bRedraw = true;
        else
        {
            grid.SetDragPosition(state.GetX(), state.GetY());
            bRedraw = true;
            // Reached while a box is drawn over empty ground with several generators selected.
            // Control or Shift keeps the selection and clears the hover; otherwise the selection
            // shrinks to the generator hovered before this move.
            if (pWasHovered != nullptr && m_commands.CountSelectedGenerators() >= 2)
            {
                if (AppSays(&HostServices::IsControlDown) || AppSays(&HostServices::IsShiftDown))
                    m_layout.SetHoveredGenerator(nullptr);
                else
                {
                    pModel->GetEditTools().SelectAll(false);
                    pWasHovered->SetSelected(true);
                }
            }
        }
    }
    else
        bRedraw = PanOrZoom(fDx, fDy);
    // Stored in a variable first, so the level is updated even when a redraw is already certain;
    // inside the return expression it could be skipped.
    const bool bLevelChanged = UpdateLevelUnderMouse();
    return bRedraw || bLevelChanged || bHoverChanged;
}

void CGenerationEditor::OnMouseRelease(ZelMouseState& state)
{
    if (GetModel() == nullptr)
        return;
    m_mouseState = state;
    if (QWidget* pWidget = GetHostWidget())
        pWidget->setCursor(Qt::ArrowCursor);
    const EditorPoint view = MouseView(state);
    ZelGrid& grid = m_layout.GetGrid();
    const bool bMoved = MovedSincePress(state);
    if (state.GetCurrentButton() == 0)
    {
        bool bClicked = false;
        // Either a running drag is dropped or, if the pointer hardly moved and Alt is up, the
        // release counts as a click and selects.
        if (m_interaction.IsDragging())
            m_interaction.DropGenerators(m_layout.ToGraph(view));
        else if (!bMoved && !AppSays(&HostServices::IsAltDown))
            bClicked = SelectAt(true);
        if (grid.GetDragMode() == ZelGrid::DRAG_ZOOM_BOX)
        {
            grid.EndDrag(nullptr);
            grid.SetDragMode(ZelGrid::DRAG_NONE);
        }
        else
        {
            // The box runs from the press anchor to the release point, both in view coordinates.
            if (!bClicked && grid.GetDragMode() == ZelGrid::DRAG_SELECTION_BOX && bMoved)
                m_interaction.SelectInBox(ZelRect(m_dragAnchor.x, m_dragAnchor.y, view.x, view.y));
            grid.SetDragMode(ZelGrid::DRAG_NONE);
        }
    }
    else if (state.GetCurrentButton() == 1)
        grid.SetDragMode(ZelGrid::DRAG_NONE);
    // Cleared last, since the branches above still ask whether a drag is running.
    m_interaction.ClearDrag();
    m_layout.SetDragMoved(false);
}

// Relies on the hovered generator left by the latest hover update; this handler does no hit test
// of its own.
void CGenerationEditor::OnMouseDoubleClick(ZelMouseState& state)
{
    (void)state;
    if (GetModel() == nullptr)
        return;
    CGenerator* pHovered = m_layout.GetHoveredGenerator();
    if (pHovered == nullptr)
        ZoomAll();
    else if (AppSays(&HostServices::IsControlDown))
        SlotSelectAllLike();
    else
        ToggleCollapse(pHovered);
}

void CGenerationEditor::OnMouseWheel(ZelMouseState& state, int32_t nDelta)
{
    (void)state;
    // The cast keeps the signed low 16 bits: 120 gives 30 steps and 65416 is read as -120, giving
    // -30. Deltas smaller than 4 in size give no zoom.
    int nSteps = static_cast<int16_t>(nDelta) / 4;
    // The two reversals cancel each other, so the direction flips only when exactly one of them is
    // on.
    if (ZelIsReverseZooming() != AppSays(&HostServices::UsesAlternateScheme))
        nSteps = -nSteps;
    m_layout.GetGrid().ZoomByPixels(0, nSteps);
    if (HostServices* pApp = App())
        pApp->RequestViewUpdate();
}

void CGenerationEditor::KeyPress(QKeyEvent* pEvent)
{
    CTreeModel* pModel = GetModel();
    if (pModel == nullptr || pEvent == nullptr)
        return;
    const bool bControl = AppSays(&HostServices::IsControlDown);
    const bool bShift = AppSays(&HostServices::IsShiftDown);
    switch (pEvent->key())
    {
    case Qt::Key_A:
        ZoomAll();
        break;
    case Qt::Key_C:
        if (bControl)
            SlotCopy();
        break;
    case Qt::Key_D:
        if (bControl)
            DuplicateSelected();
        break;
    case Qt::Key_H:
        ToggleVisibilityOfSelected();
        break;
    case Qt::Key_I:
        pModel->GetVisibility().ApplyVisibilityAction(TreeVisibility::kToggleIsolation);
        break;
    case Qt::Key_L:
        pModel->GetEditTools().ToggleLockSelectedGenerators();
        break;
    case Qt::Key_T:
        pModel->GetEditTools().TargetSelectedGenerators();
        break;
    case Qt::Key_V:
        // Control+Shift has to be tested first, as the plain Control test would also accept it.
        if (bControl && bShift)
            SlotPasteInto();
        else if (bControl)
            SlotPaste();
        break;
    case Qt::Key_X:
        if (bControl)
            SlotCut();
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        DeleteSelected();
        break;
    case Qt::Key_Left:
        m_commands.SelectNeighbour(2);
        break;
    case Qt::Key_Up:
        m_commands.SelectNeighbour(4);
        break;
    case Qt::Key_Right:
        m_commands.SelectNeighbour(1);
        break;
    case Qt::Key_Down:
        m_commands.SelectNeighbour(0);
        break;
    case Qt::Key_F2:
        SlotRename();
        break;
    default:
        break;
    }
    // Runs after unhandled keys too, which costs one redraw request and nothing else.
    RequestEditorRedraw(false);
}

// Qt sends drag-move events instead of mouse moves during a drag, so hover and level are refreshed
// here. The y flip is the same as in Drop.
void CGenerationEditor::DragMove(QDragMoveEvent* pEvent)
{
    if (pEvent == nullptr)
        return;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    GetSize(nWidth, nHeight);
    const QPointF pos = pEvent->position();
    m_layout.GetGrid().PixelToWorld(static_cast<int>(pos.x()), nHeight - static_cast<int>(pos.y()));
    // Both updates run before the test; joining them with a short-circuiting "or" would skip the
    // second whenever the first reported a change.
    const bool bHover = UpdateHover();
    const bool bLevel = UpdateLevelUnderMouse();
    if (bHover || bLevel)
        RequestEditorRedraw(false);
}
