// The tree window's mouse and drops: each event goes first to the heads-up
// controls (level-of-detail slider, wind handles), then to hand drawing and
// the focus modes, then to the display system.

#include "treewindow/ui/CTreeWindowPointer.h"

#include "document/QtGuiLayer.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "treewindow/TreeWindowFocusMode.h"
#include "treewindow/TreeWindowFrameRules.h"
#include "treewindow/TreeWindowPointerHost.h"
#include "treewindow/TreeWindowPointerRules.h"
#include "treewindow/TreeWindowPointerState.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/ui/CTreeWindowSceneObjects.h"
#include "view/StrokeCapture.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/Projection.h"
#include "view/gl/ViewPicking.h"
#include "wind/CFan.h"
#include "wind/FanProperties.h"

#include "ZelLight.h"
#include "ZelMatrix4.h"
#include "ZelMouseState.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "ZelTransform.h"
#include "ZelVector3.h"

#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <cmath>

namespace
{
using namespace TreeWindowPointerRules;

// Character codes handed to IsKeyDown. OnMouseMove uses V for the light and F for the fan.
const int kKeyV = 'V';
const int kKeyF = 'F';

HostServices* App()
{
    return ZelSysApp::TreeModelHost();
}

// Polls the host for the present state instead of reading the event. Kind 0 is used below as the
// left button and kind 1 as navigation. Without a host it answers false, so no drag or navigation
// begins.
bool Input(int nKind)
{
    HostServices* pApp = App();
    return pApp != nullptr && pApp->IsNavigationInput(nKind);
}

bool KeyDown(int nKey)
{
    HostServices* pApp = App();
    return pApp != nullptr && pApp->IsKeyDown(nKey);
}

bool AltDown()
{
    HostServices* pApp = App();
    return pApp != nullptr && pApp->IsAltDown();
}

// Tells whether Alt makes the right button navigate. OnMousePress then skips the context menu, and
// OnMouseMove counts input 2 as navigation.
bool AltRightNavigation()
{
    HostServices* pApp = App();
    return pApp != nullptr && pApp->IsAltNavigation();
}

// Accepts a null fan and a missing property, and both count as not gusting. MoveHudControls relies
// on this, since it asks before it has checked the fan.
bool IsGusting(CFan* pFan)
{
    ZelProperty* pEnabled = pFan != nullptr ? pFan->GetWindProperty(kFanGustEnabled) : nullptr;
    return pEnabled != nullptr && pEnabled->GetBool();
}

// The fan must not be null; both callers check first. The update after the write lets the fan take
// up the new value.
void SetFanStrength(CFan* pFan, float fValue)
{
    if (ZelProperty* pStrength = pFan->GetWindProperty(kFanStrength))
    {
        pStrength->SetFloat(fValue);
        pFan->UpdateProperties();
    }
}

// A drop position as the view counts it: y from the bottom.
ZelMouseState StateAt(const QPointF& position, int nHeight)
{
    // Qt counts y from the top. In a view 600 high, a drop at y 150 becomes 450, which can then be
    // compared with the positions that mouse events carry.
    ZelMouseState state;
    state.SetPosition(static_cast<float>(position.x()), static_cast<float>(nHeight) - static_cast<float>(position.y()));
    return state;
}
} // namespace

CTreeWindowPointer::CTreeWindowPointer(CTreeModel& model, C3dDisplaySystem& display, const TreeWindowSettings& settings,
                                       TreeWindowPointerState& pointer, TreeWindowFocusMode& focus,
                                       TreeWindowPointerHost& host, const CQtGuiLayer& view,
                                       CTreeWindowSceneObjects& sceneObjects)
    : m_model(model), m_display(display), m_settings(settings), m_pointer(pointer), m_focus(focus), m_host(host),
      m_view(view), m_sceneObjects(sceneObjects)
{
}

// Copies the display's layout back to the property after the display has handled a press or a
// double click. The comparison avoids marking an unchanged property. ApplyViewSteps compares the
// same two values, so the written value does not set the layout a second time.
void CTreeWindowPointer::ApplyLayoutToProperty()
{
    if (ZelProperty* pLayout = m_settings.GetWindowProperty(kTwLayout); pLayout != nullptr &&
                                                              pLayout->GetInt() != m_display.GetLayout())
        pLayout->SetInt(m_display.GetLayout());
}

void CTreeWindowPointer::SetPointerCursor(Qt::CursorShape eShape)
{
    // The view may have no host widget, in which case the cursor stays as it is.
    if (QWidget* pWidget = m_view.GetHostWidget())
        pWidget->setCursor(QCursor(eShape));
}

// Dropping the hovered object together with the tracking keeps a stale highlight from staying
// behind once picking no longer updates it.
void CTreeWindowPointer::StopHoverTracking()
{
    m_display.GetPicking().SetHoverTracking(false);
    m_model.GetHover().SetHoverObject(nullptr);
}

// --- press ------------------------------------------------------------------------------------------

void CTreeWindowPointer::OnMousePress(ZelMouseState& state)
{
    TreeWindowPointerState& p = m_pointer;
    // Cleared at the start of each press. SelectFromLightmapPreview sets it again if this press
    // hits a triangle.
    p.m_bLightmapClickDone = false;
    const int nButton = state.GetCurrentButton();
    // The viewport label takes button 0 ahead of everything else. Returning here also leaves the
    // hand drawing parent and the drags untouched.
    if (nButton == 0 && m_display.IsOverViewportLabel(&state))
    {
        m_host.ShowViewportContextMenu();
        return;
    }
    // A parent left from an earlier stroke must not carry over to whatever this press starts.
    m_model.GetEditTools().SetHandDrawParent(nullptr);
    const bool bRight = nButton == 2;
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    // The regions are tested in a fixed order and the first match takes the press, so the display
    // system sees it when none of the four matches.
    if (IsOverLodSlider(state))
    {
        p.m_bLodSliderDrag = false;
        if (bRight)
            m_host.ShowLodMenu();
        else if (m_model.GetRootSettings().GetLodPreviewStyle() == 0 && p.m_bLodSliderHover)
        {
            p.m_bLodSliderDrag = true;
            // Keeps the distance between pointer and handle. A press at 120 on a handle at 115
            // stores 5, and MoveHudControls hands that 5 to GaugePosition, so the handle need not
            // jump to the pointer.
            p.m_fLodSliderGrab = fY - p.m_fLodSliderHandle;
        }
    }
    else if (IsOverWindControls(state))
    {
        // Starting from no drag, the chain below sets at most one flag. MoveHudControls and
        // OnMouseRelease rely on a single drag at a time.
        p.ClearWindDrags();
        if (bRight)
            m_host.ShowWindMenu();
        else if (p.m_bWindStrengthHover)
        {
            p.m_bWindStrengthDrag = true;
            p.m_fWindStrengthGrab = fY - p.m_wind.m_fStrengthHandle;
        }
        else if (p.m_bGustStrengthHover)
        {
            p.m_bGustStrengthDrag = true;
            p.m_fGustStrengthGrab = fY - p.m_wind.m_fGustStrengthHandle;
        }
        else if (p.m_bGustFrequencyHover)
        {
            p.m_bGustFrequencyDrag = true;
            p.m_fGustFrequencyGrab = fY - p.m_wind.m_fGustFrequencyHandle;
        }
        else if (p.m_bGustVarianceHover)
            p.m_bGustVarianceDrag = true;
    }
    else if (IsOverLightCorner(state))
    {
        // Other buttons are swallowed over the corner: nothing happens, and the display does not
        // get the press.
        if (bRight)
            m_host.ShowLightClipboardMenu();
    }
    else if (IsOverLightmapPreview(state))
        SelectFromLightmapPreview(state);
    else
    {
        // The press belongs to the scene, so a drag whose release was missed must not go on
        // through it.
        p.m_bLodSliderDrag = false;
        p.ClearWindDrags();
        m_display.OnMousePress(state);
        // The display may change its layout while handling the press, so the property is compared
        // afterwards.
        ApplyLayoutToProperty();
        if (bRight)
        {
            // With Alt navigation the right button moves the view, so no menu opens. Otherwise the
            // force location is computed from this click's mouse ray before the menu is shown.
            if (AltRightNavigation())
                m_host.SetAnotherPassRequested(true);
            else
            {
                m_display.ComputeForceLocation(m_sceneObjects.GetMouseRay());
                m_host.ShowViewportContextMenu();
            }
        }
        else
            m_host.SetAnotherPassRequested(true);
    }
    // Reached from all the regions above, but not after the viewport label's early return. A
    // pending click selection needs a further pass.
    if (m_display.GetFrame().GetPickState().m_bClickSelect)
    {
        if (HostServices* pApp = App())
            pApp->RequestAnotherPass();
    }
}

// --- move -------------------------------------------------------------------------------------------------

bool CTreeWindowPointer::MoveHudControls(const ZelMouseState& state, float fDy, bool bOverSlider)
{
    TreeWindowPointerState& p = m_pointer;
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    if (bOverSlider)
    {
        const bool bWasHover = p.m_bLodSliderHover;
        // Hover is frozen during a drag, so the handle stays lit although the pointer may run
        // ahead of it.
        if (!p.m_bLodSliderDrag)
            p.m_bLodSliderHover = std::fabs(fY - p.m_fLodSliderHandle) < kHandleReach;
        float fValue = 0.0f;
        // The gauge runs opposite to the level of detail: a position of 0.25 sets a manual level
        // of 0.75. When GaugePosition fails, the level stays as it was.
        if (p.m_bLodSliderDrag &&
            GaugePosition(fY, p.m_fLodSliderGrab, p.m_fLodSliderBottom, p.m_fLodSliderTop, fValue))
            m_host.SetManualLod(1.0f - fValue);
        if (p.m_bLodSliderHover || p.m_bLodSliderDrag)
            SetPointerCursor(Qt::PointingHandCursor);
        // A running drag asks for a redraw on every move, while plain hovering does so when the
        // state flips.
        return bWasHover != p.m_bLodSliderHover || p.m_bLodSliderDrag;
    }

    CFan* pFan = m_model.GetFan();
    const WindGauge& g = p.m_wind;
    bool bHoverChanged = false;
    // While a wind handle is dragged the others cannot light up, so crossing them does not change
    // the target.
    if (!p.AnyWindDrag())
    {
        // Whether the fan is gusting goes into the test, so the answer can depend on it.
        const WindHandle eHover =
            HoveredWindHandle(g, fX, fY, static_cast<float>(m_host.GetViewWidth()), IsGusting(pFan));
        p.m_bWindStrengthHover = eHover == kWindStrength;
        p.m_bGustStrengthHover = eHover == kGustStrength;
        p.m_bGustFrequencyHover = eHover == kGustFrequency;
        p.m_bGustVarianceHover = eHover == kGustVariance;
        // OnMouseMove has already cleared the wind hovers, so a handle found now counts as a
        // change and requests a redraw.
        bHoverChanged = eHover != kNoWindHandle;
    }
    float fValue = 0.0f;
    const float fHeight = g.m_fTop - g.m_fBottom;
    bool bChanged = false;
    if (pFan != nullptr)
    {
        // A drag whose position cannot be read falls through the chain. The other flags are off by
        // then, so the value stays unchanged.
        if (p.m_bWindStrengthDrag && GaugePosition(fY, p.m_fWindStrengthGrab, g.m_fBottom, g.m_fTop, fValue))
        {
            SetFanStrength(pFan, fValue);
            bChanged = true;
        }
        else if (p.m_bGustStrengthDrag &&
                 GaugePosition(fY, p.m_fGustStrengthGrab, g.m_fBottom, g.m_fTop, fValue) &&
                 GustStrengthAt(fValue, g.m_fStrengthHandle, g.m_fBottom, g.m_fTop, fValue))
        {
            pFan->SetGustStrength(fValue);
            bChanged = true;
        }
        else if (p.m_bGustFrequencyDrag &&
                 GaugePosition(fY, p.m_fGustFrequencyGrab, g.m_fBottom, g.m_fTop, fValue))
        {
            pFan->SetGustFrequency(fValue);
            bChanged = true;
        }
        else if (p.m_bGustVarianceDrag && fHeight != 0.0f && std::isfinite(fHeight))
        {
            pFan->SetGustStrengthVariance(pFan->GetGustStrengthVariance() + fDy / fHeight);
            bChanged = true;
        }
    }
    // The property bar is refreshed when a fan value was written, not for mere hovering.
    if (bChanged)
    {
        if (HostServices* pApp = App())
            pApp->RefreshPropertyBar(false, false);
    }
    if (p.AnyHover() || p.AnyWindDrag())
        SetPointerCursor(Qt::PointingHandCursor);
    return bHoverChanged || p.AnyWindDrag();
}

bool CTreeWindowPointer::OnMouseMove(ZelMouseState& state, float fDx, float fDy)
{
    TreeWindowPointerState& p = m_pointer;
    // Taken before the flag can change, so that leaving the slider can be noticed at the end and
    // redrawn.
    const bool bWasSliderHover = p.m_bLodSliderHover;
    // The reduced drawing is switched off at the start of a move and on again further down if the
    // view is really navigating.
    m_model.GetDrawState().SetNavigationDegraded(false);
    m_host.SetAnotherPassRequested(false);

    CStrokeCapture& stroke = m_display.GetPicking().GetStroke();
    const bool bSpace = m_host.IsSpaceBarNavigation();
    // Three things keep hovering alive: the space bar before a stroke begins, a focus mode, and
    // the user's setting. Otherwise both the tracking and the hovered object are dropped on each
    // move.
    if ((bSpace && !stroke.IsDrawing()) || m_focus.GetMode() != 0 || m_settings.BoolOf(kTwHoverEnabled))
        m_display.GetPicking().SetHoverTracking(true);
    else
        StopHoverTracking();
    // Hover flags describe the present move. MoveHudControls sets them anew if the pointer is
    // still on a handle.
    p.ClearWindHovers();

    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    const bool bLeft = Input(0);
    const bool bNavigation = Input(1);
    bool bRedraw = false;
    const bool bManualLod = m_model.GetRootSettings().GetLodPreviewStyle() == 0;
    // Hovering needs both buttons up, so a view drag that crosses the slider is not caught by it.
    // A slider drag already running is let through wherever the pointer is.
    if ((IsOverLodSlider(state) && bManualLod && !bLeft && !bNavigation) || p.m_bLodSliderDrag)
        bRedraw = MoveHudControls(state, fDy, true);
    else if ((IsOverWindControls(state) && !bLeft && !bNavigation) ||
             p.AnyWindDrag())
        bRedraw = MoveHudControls(state, fDy, false);
    else if (p.m_bLightmapClickDone)
        return false;
    else
    {
        // The pointer is over no control, or a button is down, so the slider's handle must not
        // stay lit.
        p.m_bLodSliderHover = false;
        p.ClearWindHovers();
        const bool bAlt = AltDown();
        // Alt rules these drags out, which leaves Alt combinations to the display system. With
        // both keys held, F wins and the fan turns.
        if (!bAlt && bLeft && (KeyDown(kKeyV) || KeyDown(kKeyF)))
        {
            // V and F with the left button turn the light or the fan
            // (the frame's drag turns); the view does not navigate.
            TurnByDrag(KeyDown(kKeyF), fDx, fDy);
            bRedraw = true;
        }
        else if (!bAlt && bNavigation && KeyDown(kKeyF))
        {
            if (CFan* pFan = m_model.GetFan())
            {
                const ZelProperty* pStrength = pFan->GetWindProperty(kFanStrength);
                const float fNow = pStrength != nullptr ? static_cast<float>(pStrength->GetFloat()) : 0.0f;
                // Vertical movement is added to the present strength, so the result depends on the
                // distance dragged and not on where the drag began. Without the property the write
                // is skipped as well.
                SetFanStrength(pFan, fNow + fDy * kWindStrengthPerPixel);
            }
            bRedraw = true;
        }
        else
        {
            // The call requires this output, but its value plays no part here.
            bool bIgnored = false;
            bRedraw = m_display.OnMouseMove(state, fDx, fDy, bIgnored);
            // Reduced drawing is meant for moving the view. When the display reports a drag of its
            // own, full drawing stays on.
            if ((bLeft || bNavigation || (Input(2) && AltRightNavigation())) && !m_display.IsDragging())
                m_model.GetDrawState().SetNavigationDegraded(true);
        }
        bRedraw = bRedraw || bWasSliderHover != p.m_bLodSliderHover;
    }

    const bool bStroke = stroke.IsDrawing();
    if (bSpace || bStroke)
    {
        SetPointerCursor(Qt::CrossCursor);
        // The stroke is applied again with its points so far on each move, so the result follows
        // the pointer before the button is released.
        if (bStroke)
            m_model.GetEditTools().ApplyHandDrawnStroke(stroke.GetPoints());
    }
    // While hover tracking is on, a further redraw is needed so that picking can follow the
    // pointer.
    bRedraw = bRedraw || m_display.GetPicking().IsHoverTracking();
    // Set last, so the focus cursor replaces any hand or cross chosen above.
    if (m_focus.GetMode() != 0)
        SetPointerCursor(Qt::WhatsThisCursor);
    return bRedraw;
}

// --- release, double click, wheel --------------------------------------------------------------

void CTreeWindowPointer::OnMouseRelease(ZelMouseState& state)
{
    // Reads which inputs are still down after this release. With left and navigation both up, full
    // drawing returns.
    const bool bLeft = Input(0);
    if (!bLeft && !Input(1))
        m_model.GetDrawState().SetNavigationDegraded(false);
    TreeWindowPointerState& p = m_pointer;
    // These flags stand for presses that the display system did not receive. The loop clears the
    // first one set and stops, since a press sets one of them at most.
    bool* apDrags[] = {&p.m_bLodSliderDrag,     &p.m_bWindStrengthDrag, &p.m_bGustStrengthDrag,
                       &p.m_bGustFrequencyDrag, &p.m_bGustVarianceDrag, &p.m_bLightmapClickDone};
    bool bEnded = false;
    for (bool* pDrag : apDrags)
    {
        if (*pDrag)
        {
            *pDrag = false;
            bEnded = true;
            break;
        }
    }
    // A release that ended a control drag or a lightmap click is kept from the display, which
    // never got the matching press.
    if (!bEnded)
        m_display.OnMouseRelease(state);
    // Releasing another button while the left one is held does not end the stroke. The capture
    // stops before the edit tools close the stroke.
    if (!bLeft)
    {
        m_display.GetPicking().GetStroke().Stop();
        m_model.GetEditTools().EndHandDrawnStroke();
    }
    StopHoverTracking();
    // Runs for each release, whichever branch was taken above.
    m_focus.MarkClickDone();
}

void CTreeWindowPointer::OnMouseDoubleClick(ZelMouseState& state)
{
    TreeWindowPointerState& p = m_pointer;
    // With wind active, a double click over the controls is swallowed. On the variance handle it
    // also requests a restart of the wind state.
    if (m_model.GetWindModel().IsWindActive() && IsOverWindControls(state))
    {
        if (p.m_bGustVarianceHover)
            m_model.GetCompute().GetWindState().RequestRestart();
        return;
    }
    // The display may switch layout on a double click, so drags begun by the first click must not
    // go on in the new arrangement.
    p.m_bLodSliderDrag = p.m_bWindStrengthDrag = p.m_bGustStrengthDrag = p.m_bGustFrequencyDrag = false;
    p.m_bLightmapClickDone = false;
    m_display.OnMouseDoubleClick(state);
    ApplyLayoutToProperty();
}

void CTreeWindowPointer::OnMouseWheel(ZelMouseState& state, int32_t nDelta)
{
    // The wheel is ignored while a button drag is under way, so it cannot change the view in the
    // middle of one.
    if (Input(0) || Input(1) || Input(2))
        return;
    m_display.OnMouseWheel(state, nDelta);
}

// --- lightmap preview ------------------------------------------------------------------------------

bool CTreeWindowPointer::IsOverLightmapPreview(const ZelMouseState& state) const
{
    // Needs the left input as well as the render mode, so a right press over the preview still
    // reaches the display system.
    if (m_model.GetDrawState().GetRenderMode() != TreeWindowFrameRules::kRenderModeLightmapDensity || !Input(0))
        return false;
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    return LightmapPreviewSquare(static_cast<float>(m_host.GetViewWidth()), static_cast<float>(m_host.GetViewHeight()),
                                                                        m_settings.FloatOf(kTwLightmapView))
        .Contains(fX, fY);
}

bool CTreeWindowPointer::SelectFromLightmapPreview(const ZelMouseState& state)
{
    // Built from the same view size and setting as in the hit test, so both agree on where the
    // preview lies.
    const PreviewSquare square = LightmapPreviewSquare(static_cast<float>(m_host.GetViewWidth()),
                                                                                              static_cast<float>(m_host.GetViewHeight()), m_settings.FloatOf(kTwLightmapView));
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    const std::vector<float>& uvs = m_model.GetBakeTools().GetUnwrappedCoordinates();
    const std::vector<LightmapTriangleOwner>& owners = m_model.GetBakeTools().GetUnwrappedOwners();
    // Coordinates from 0 to 1 are spread between margin and edge. With a margin of 10 and an edge
    // of 210, the span is 200 and a coordinate of 0.5 lands at 110.
    const float fSpan = square.m_fEdge - square.m_fMargin;
    // A triangle takes six floats, two for each corner: triangle 2 reads entries 12 to 17. The
    // second condition stops before a triangle whose coordinates are incomplete, should the two
    // lists differ in length.
    for (size_t t = 0; t < owners.size() && 6 * t + 5 < uvs.size(); ++t)
    {
        float afCorner[3][2];
        for (size_t v = 0; v < 3; ++v)
        {
            afCorner[v][0] = square.m_fMargin + uvs[6 * t + 2 * v] * fSpan;
            afCorner[v][1] = square.m_fMargin + uvs[6 * t + 2 * v + 1] * fSpan;
        }
        if (!TriangleContains(afCorner[0], afCorner[1], afCorner[2], fX, fY))
            continue;
        const LightmapTriangleOwner& owner = owners[t];
        HostServices* pApp = App();
        // Without Control the old selection is cleared first, and with it the hit is added. This
        // happens after a triangle was hit, so a miss keeps the selection.
        if (pApp != nullptr && !pApp->IsControlDown())
            pApp->SelectAll(false);
        ZelDisplayObject* pChosen = owner.m_pGenerator != nullptr && !m_model.IsNodeEditingMode()
                                        ? owner.m_pGenerator
                                        : owner.m_pObject;
        // Both owner pointers may be null. The click still counts as a hit then and returns true.
        if (pChosen != nullptr)
            pChosen->SetSelected(true);
        m_model.GetDrawState().MarkSelectionChanged();
        m_model.RequestCompute();
        // Holds off view navigation: OnMouseMove returns early while this is set, until the
        // release clears it.
        m_pointer.m_bLightmapClickDone = true;
        return true;
    }
    return false;
}

// --- drag and drop --------------------------------------------------------------------------------

void CTreeWindowPointer::DragMove(QDragMoveEvent* pEvent)
{
    // During a drag the hovered target has to be tracked even if the user's hover setting is off.
    // Drop switches it off again.
    m_display.GetPicking().SetHoverTracking(true);
    ZelMouseState state = StateAt(pEvent->position(), static_cast<int>(m_host.GetViewHeight()));
    bool bIgnored = false;
    // Zero movement is passed on purpose: the pointer position is updated without turning or
    // panning the view.
    m_display.OnMouseMove(state, 0.0f, 0.0f, bIgnored);
    if (HostServices* pApp = App())
    {
        pApp->RequestAnotherPass();
        pApp->RequestViewUpdate();
    }
}

void CTreeWindowPointer::Drop(QDropEvent* pEvent)
{
    // Without mime data the loop does not run, and the pick below gets an empty record.
    const QMimeData* pData = pEvent->mimeData();
    AssetDropRecord record;
    // The first of the asset formats the drag carries, whatever else it offers.
    for (int32_t nKind = AssetDropRecord::kColorSet; pData != nullptr && nKind <= AssetDropRecord::kMask; ++nKind)
    {
        const QString strType = QString::fromLatin1(AssetDropRecord::GetMimeType(nKind));
        if (!pData->hasFormat(strType))
            continue;
        const QByteArray bytes = pData->data(strType);
        // The byte array stays alive in this scope while the record reads from its pointer.
        record.FromBytes(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        break;
    }
    const ZelMouseState state = StateAt(pEvent->position(), static_cast<int>(m_host.GetViewHeight()));
    // The force location is computed after the pick, from the mouse ray held by the scene objects.
    m_display.PickAtDropPoint(record, state.GetX(), state.GetY());
    m_display.ComputeForceLocation(m_sceneObjects.GetMouseRay());
    // Ends the hovering that DragMove began, so no target stays highlighted after the drop.
    StopHoverTracking();
    if (HostServices* pApp = App())
        pApp->RequestViewUpdate();
}

// --- hit tests --------------------------------------------------------------------------------------

bool CTreeWindowPointer::IsOverLodSlider(const ZelMouseState& state) const
{
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    return m_pointer.IsOverLodSlider(fX, fY);
}

bool CTreeWindowPointer::IsOverWindControls(const ZelMouseState& state) const
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    // The gauge column as last drawn, or the wind square below the light corner.
    return m_pointer.IsOverWindColumn(fX, fY, static_cast<float>(m_host.GetViewWidth())) ||
           TreeWindowFrameRules::IsOverWindControls(false, 0.0f, 0.0f, pApp != nullptr && pApp->IsNavigationInput(0),
                                                    fX, fY, m_host.GetViewWidth(), m_host.GetViewHeight());
}

// The left input is handed to the rule along with position and view size. Without a host it counts
// as up.
bool CTreeWindowPointer::IsOverLightCorner(const ZelMouseState& state) const
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    return TreeWindowFrameRules::IsOverLightCorner(pApp != nullptr && pApp->IsNavigationInput(0), fX, fY,
                                                   m_host.GetViewWidth(), m_host.GetViewHeight());
}

// --- light and fan drags -------------------------------------------------------------------------------

void CTreeWindowPointer::RotateByDrag(ZelTransform* pObject, const ZelVector3& vReference, float fDx, float fDy)
{
    // TurnByDrag passes the model's fan or light unchecked, so a missing one ends here.
    if (pObject == nullptr)
        return;
    const bool bShift = ZelSysApp::Instance() != nullptr && ZelSysApp::Instance()->IsShiftDown();
    const TreeWindowFrameRules::DragTurn turn = TreeWindowFrameRules::DragTurnFor(fDx, fDy, bShift);
    ZelMatrix4 world;
    pObject->GetMatrix(world);
    ZelMatrix4 turnAboutZ;
    turnAboutZ.RotateAxis(ZelVector3(0.0f, 0.0f, 1.0f), turn.m_fTurnDegrees);
    ZelMatrix4 tilt;
    // The tilt axis is perpendicular to both the transformed reference and Z. With an identity
    // matrix, the fan's (1, 0, 0) gives (0, -1, 0), while the light's (0, 0, -1) gives the zero
    // vector.
    const ZelVector3 vAxis = Cross(world.TransformPoint(vReference), ZelVector3(0.0f, 0.0f, 1.0f));
    const float fLength = Length(vAxis);
    // A reference parallel to Z leaves no axis to tilt about. The tilt matrix then stays as
    // constructed, which avoids dividing by zero, and the turn about Z still applies.
    if (fLength != 0.0f)
        tilt.RotateAxis(vAxis * (1.0f / fLength), turn.m_fTiltDegrees);
    ZelMatrix4 both;
    // Multiply writes into its first argument. The two drag rotations are joined before they are
    // combined with the object's own matrix.
    tilt.Multiply(both, turnAboutZ);
    ZelMatrix4 result;
    both.Multiply(result, world);
    pObject->SetMatrix(result);
}

void CTreeWindowPointer::TurnByDrag(bool bFan, float fDx, float fDy)
{
    if (bFan)
        RotateByDrag(m_model.GetFan(), ZelVector3(1.0f, 0.0f, 0.0f), fDx, fDy);
    else
        RotateByDrag(m_model.GetLight(), ZelVector3(0.0f, 0.0f, -1.0f), fDx, fDy);
}
