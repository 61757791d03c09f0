// The tree window's mouse and drops: each event goes first to the heads-up
// controls (level-of-detail slider, wind handles), then to hand drawing and
// the focus modes, then to the display system.

#include "treewindow/ui/CTreeWindow.h"

#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "treewindow/TreeWindowFrameRules.h"
#include "treewindow/TreeWindowPointerRules.h"
#include "view/StrokeCapture.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/Projection.h"
#include "view/gl/ViewPicking.h"
#include "wind/CFan.h"
#include "wind/FanProperties.h"

#include "ZelLight.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QCursor>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

#include <cmath>

namespace
{
using namespace TreeWindowPointerRules;

const int kKeyV = 'V';
const int kKeyF = 'F';
const int kKeySpace = ' ';

ZelSysApp* App()
{
    return ZelSysApp::Instance();
}

bool Input(int nKind)
{
    ZelSysApp* pApp = App();
    return pApp != nullptr && pApp->IsNavigationInput(nKind);
}

bool KeyDown(int nKey)
{
    ZelSysApp* pApp = App();
    return pApp != nullptr && pApp->IsKeyDown(nKey);
}

bool AltDown()
{
    ZelSysApp* pApp = App();
    return pApp != nullptr && pApp->IsAltDown();
}

bool AltRightNavigation()
{
    ZelSysApp* pApp = App();
    return pApp != nullptr && pApp->IsAltNavigation();
}

bool IsGusting(CFan* pFan)
{
    ZelProperty* pEnabled = pFan != nullptr ? pFan->GetWindProperty(kFanGustEnabled) : nullptr;
    return pEnabled != nullptr && pEnabled->GetBool();
}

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
    ZelMouseState state;
    state.SetPosition(static_cast<float>(position.x()), static_cast<float>(nHeight) - static_cast<float>(position.y()));
    return state;
}
} // namespace

bool CTreeWindow::IsSpaceBarNavigation() const
{
    return KeyDown(kKeySpace);
}

void CTreeWindow::ApplyLayoutToProperty()
{
    if (ZelProperty* pLayout = GetWindowProperty(kTwLayout); pLayout != nullptr &&
                                                              pLayout->GetInt() != m_cDisplaySystem.GetLayout())
        pLayout->SetInt(m_cDisplaySystem.GetLayout());
}

void CTreeWindow::SetPointerCursor(Qt::CursorShape eShape)
{
    if (QWidget* pWidget = GetHostWidget())
        pWidget->setCursor(QCursor(eShape));
}

void CTreeWindow::StopHoverTracking()
{
    m_cDisplaySystem.GetPicking().SetHoverTracking(false);
    m_cTreeModel.GetHover().SetHoverObject(nullptr);
}

// --- press ------------------------------------------------------------------------------------------

void CTreeWindow::OnMousePress(ZelMouseState& state)
{
    TreeWindowPointerState& p = m_pointer;
    p.m_bLightmapClickDone = false;
    const int nButton = state.GetCurrentButton();
    if (nButton == 0 && m_cDisplaySystem.IsOverViewportLabel(&state))
    {
        ShowViewportContextMenu();
        return;
    }
    m_cTreeModel.GetEditTools().SetHandDrawParent(nullptr);
    const bool bRight = nButton == 2;
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    if (IsOverLodSlider(state))
    {
        p.m_bLodSliderDrag = false;
        if (bRight)
            ShowLodMenu();
        else if (m_cTreeModel.GetRootSettings().GetLodPreviewStyle() == 0 && p.m_bLodSliderHover)
        {
            p.m_bLodSliderDrag = true;
            p.m_fLodSliderGrab = fY - p.m_fLodSliderHandle;
        }
    }
    else if (IsOverWindControls(state))
    {
        p.ClearWindDrags();
        if (bRight)
            ShowWindMenu();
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
        if (bRight)
            ShowLightClipboardMenu();
    }
    else if (IsOverLightmapPreview(state))
        SelectFromLightmapPreview(state);
    else
    {
        p.m_bLodSliderDrag = false;
        p.ClearWindDrags();
        m_cDisplaySystem.OnMousePress(state);
        ApplyLayoutToProperty();
        if (bRight)
        {
            if (AltRightNavigation())
                m_bNeedsAnotherPass = true;
            else
            {
                m_cDisplaySystem.ComputeForceLocation(m_afMouseRay);
                ShowViewportContextMenu();
            }
        }
        else
            m_bNeedsAnotherPass = true;
    }
    if (m_cDisplaySystem.GetFrame().GetPickState().m_bClickSelect)
    {
        if (ZelSysApp* pApp = App())
            pApp->RequestAnotherPass();
    }
}

// --- move -------------------------------------------------------------------------------------------------

bool CTreeWindow::MoveHudControls(const ZelMouseState& state, float fDy, bool bOverSlider)
{
    TreeWindowPointerState& p = m_pointer;
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    if (bOverSlider)
    {
        const bool bWasHover = p.m_bLodSliderHover;
        if (!p.m_bLodSliderDrag)
            p.m_bLodSliderHover = std::fabs(fY - p.m_fLodSliderHandle) < kHandleReach;
        float fValue = 0.0f;
        if (p.m_bLodSliderDrag &&
            GaugePosition(fY, p.m_fLodSliderGrab, p.m_fLodSliderBottom, p.m_fLodSliderTop, fValue))
            SetManualLod(1.0f - fValue);
        if (p.m_bLodSliderHover || p.m_bLodSliderDrag)
            SetPointerCursor(Qt::PointingHandCursor);
        return bWasHover != p.m_bLodSliderHover || p.m_bLodSliderDrag;
    }

    CFan* pFan = m_cTreeModel.GetFan();
    const WindGauge& g = p.m_wind;
    bool bHoverChanged = false;
    if (!p.AnyWindDrag())
    {
        const WindHandle eHover =
            HoveredWindHandle(g, fX, fY, static_cast<float>(m_uiViewWidth), IsGusting(pFan));
        p.m_bWindStrengthHover = eHover == kWindStrength;
        p.m_bGustStrengthHover = eHover == kGustStrength;
        p.m_bGustFrequencyHover = eHover == kGustFrequency;
        p.m_bGustVarianceHover = eHover == kGustVariance;
        bHoverChanged = eHover != kNoWindHandle;
    }
    float fValue = 0.0f;
    const float fHeight = g.m_fTop - g.m_fBottom;
    bool bChanged = false;
    if (pFan != nullptr)
    {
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
    if (bChanged)
    {
        if (ZelSysApp* pApp = App())
            pApp->RefreshPropertyBar(false, false);
    }
    if (p.AnyHover() || p.AnyWindDrag())
        SetPointerCursor(Qt::PointingHandCursor);
    return bHoverChanged || p.AnyWindDrag();
}

bool CTreeWindow::OnMouseMove(ZelMouseState& state, float fDx, float fDy, bool& bResync)
{
    bResync = false;
    TreeWindowPointerState& p = m_pointer;
    const bool bWasSliderHover = p.m_bLodSliderHover;
    m_cTreeModel.GetDrawState().SetNavigationDegraded(false);
    m_bNeedsAnotherPass = false;

    CStrokeCapture& stroke = m_cDisplaySystem.GetPicking().GetStroke();
    const bool bSpace = IsSpaceBarNavigation();
    if ((bSpace && !stroke.IsDrawing()) || m_ePostDrawAction != 0 || BoolOf(kTwHoverEnabled))
        m_cDisplaySystem.GetPicking().SetHoverTracking(true);
    else
        StopHoverTracking();
    p.ClearWindHovers();

    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    const bool bLeft = Input(0);
    const bool bNavigation = Input(1);
    bool bRedraw = false;
    const bool bManualLod = m_cTreeModel.GetRootSettings().GetLodPreviewStyle() == 0;
    if ((IsOverLodSlider(state) && bManualLod && !bLeft && !bNavigation) || p.m_bLodSliderDrag)
        bRedraw = MoveHudControls(state, fDy, true);
    else if ((IsOverWindControls(state) && !bLeft && !bNavigation) ||
             p.AnyWindDrag())
        bRedraw = MoveHudControls(state, fDy, false);
    else if (p.m_bLightmapClickDone)
        return false;
    else
    {
        p.m_bLodSliderHover = false;
        p.ClearWindHovers();
        const bool bAlt = AltDown();
        if (!bAlt && bLeft && (KeyDown(kKeyV) || KeyDown(kKeyF)))
        {
            // V and F with the left button turn the light or the fan
            // (the frame's drag turns); the view does not navigate.
            TurnByDrag(KeyDown(kKeyF), fDx, fDy);
            bRedraw = true;
        }
        else if (!bAlt && bNavigation && KeyDown(kKeyF))
        {
            if (CFan* pFan = m_cTreeModel.GetFan())
            {
                const ZelProperty* pStrength = pFan->GetWindProperty(kFanStrength);
                const float fNow = pStrength != nullptr ? static_cast<float>(pStrength->GetFloat()) : 0.0f;
                SetFanStrength(pFan, fNow + fDy * kWindStrengthPerPixel);
            }
            bRedraw = true;
        }
        else
        {
            bool bIgnored = false;
            bRedraw = m_cDisplaySystem.OnMouseMove(state, fDx, fDy, bIgnored);
            if ((bLeft || bNavigation || (Input(2) && AltRightNavigation())) && !m_cDisplaySystem.IsDragging())
                m_cTreeModel.GetDrawState().SetNavigationDegraded(true);
        }
        bRedraw = bRedraw || bWasSliderHover != p.m_bLodSliderHover;
    }

    const bool bStroke = stroke.IsDrawing();
    if (bSpace || bStroke)
    {
        SetPointerCursor(Qt::CrossCursor);
        if (bStroke)
            m_cTreeModel.GetEditTools().ApplyHandDrawnStroke(stroke.GetPoints());
    }
    bRedraw = bRedraw || m_cDisplaySystem.GetPicking().IsHoverTracking();
    if (m_ePostDrawAction != 0)
        SetPointerCursor(Qt::WhatsThisCursor);
    return bRedraw;
}

// --- release, double click, wheel --------------------------------------------------------------

void CTreeWindow::OnMouseRelease(ZelMouseState& state)
{
    const bool bLeft = Input(0);
    if (!bLeft && !Input(1))
        m_cTreeModel.GetDrawState().SetNavigationDegraded(false);
    TreeWindowPointerState& p = m_pointer;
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
    if (!bEnded)
        m_cDisplaySystem.OnMouseRelease(state);
    if (!bLeft)
    {
        m_cDisplaySystem.GetPicking().GetStroke().Stop();
        m_cTreeModel.GetEditTools().EndHandDrawnStroke();
    }
    StopHoverTracking();
    if (m_ePostDrawAction != 0)
        m_bPostDrawAction = true;
}

void CTreeWindow::OnMouseDoubleClick(ZelMouseState& state)
{
    TreeWindowPointerState& p = m_pointer;
    if (m_cTreeModel.GetWindModel().IsWindActive() && IsOverWindControls(state))
    {
        if (p.m_bGustVarianceHover)
            m_cTreeModel.GetCompute().GetWindState().RequestRestart();
        return;
    }
    p.m_bLodSliderDrag = p.m_bWindStrengthDrag = p.m_bGustStrengthDrag = p.m_bGustFrequencyDrag = false;
    p.m_bLightmapClickDone = false;
    m_cDisplaySystem.OnMouseDoubleClick(state);
    ApplyLayoutToProperty();
}

void CTreeWindow::OnMouseWheel(ZelMouseState& state, int32_t nDelta)
{
    if (Input(0) || Input(1) || Input(2))
        return;
    m_cDisplaySystem.OnMouseWheel(state, nDelta);
}

// --- menus ----------------------------------------------------------------------------------------------

void CTreeWindow::ShowLodMenu()
{
    CStartNode* pRoot = m_cTreeModel.GetRootNode();
    ZelSysApp* pApp = App();
    if (pRoot == nullptr || pApp == nullptr || pApp->IsBatchMode())
        return;
    QMenu menu;
    QAction* pLod = menu.addAction(QStringLiteral("LOD enabled"));
    pLod->setCheckable(true);
    pLod->setChecked(m_cTreeModel.IsLodEnabled());
    menu.addSeparator();
    const char* const apStyles[] = {"Manual", "Use screen area", "Use near/far"};
    QAction* apStyle[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        apStyle[i] = menu.addAction(QString::fromLatin1(apStyles[i]));
        apStyle[i]->setCheckable(true);
        apStyle[i]->setChecked(m_cTreeModel.GetRootSettings().GetLodPreviewStyle() == i);
    }
    apStyle[2]->setVisible(false);
    QAction* pChosen = menu.exec(QCursor::pos());
    if (pChosen == pLod)
        pRoot->ToggleLod();
    for (int i = 0; i < 3; ++i)
    {
        if (pChosen != nullptr && pChosen == apStyle[i])
            pRoot->SetLodPreviewStyle(i);
    }
}

void CTreeWindow::ShowLightClipboardMenu()
{
    ZelLight* pLight = m_cTreeModel.GetLight();
    ZelSysApp* pApp = App();
    if (pLight == nullptr || pApp == nullptr || pApp->IsBatchMode())
        return;
    QMenu menu(GetHostWidget());
    QAction* pCopy = menu.addAction(QStringLiteral("Copy"));
    QAction* pPaste = menu.addAction(QStringLiteral("Paste"));
    pPaste->setEnabled(ZelLight::HasCopiedSettings());
    QAction* pChosen = menu.exec(QCursor::pos());
    if (pChosen == pCopy)
        pLight->CopySettings();
    else if (pChosen == pPaste)
        pLight->PasteSettings();
    pApp->RequestViewUpdate();
    pApp->RefreshPropertyBar(false, false);
}

// --- lightmap preview ------------------------------------------------------------------------------

bool CTreeWindow::IsOverLightmapPreview(const ZelMouseState& state) const
{
    if (m_cTreeModel.GetDrawState().GetRenderMode() != TreeWindowFrameRules::kRenderModeLightmapDensity || !Input(0))
        return false;
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    return LightmapPreviewSquare(static_cast<float>(m_uiViewWidth), static_cast<float>(m_uiViewHeight),
                                 FloatOf(kTwLightmapView))
        .Contains(fX, fY);
}

bool CTreeWindow::SelectFromLightmapPreview(const ZelMouseState& state)
{
    const PreviewSquare square = LightmapPreviewSquare(static_cast<float>(m_uiViewWidth),
                                                       static_cast<float>(m_uiViewHeight), FloatOf(kTwLightmapView));
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    const std::vector<float>& uvs = m_cTreeModel.GetBakeTools().GetUnwrappedCoordinates();
    const std::vector<LightmapTriangleOwner>& owners = m_cTreeModel.GetBakeTools().GetUnwrappedOwners();
    const float fSpan = square.m_fEdge - square.m_fMargin;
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
        ZelSysApp* pApp = App();
        if (pApp != nullptr && !pApp->IsControlDown())
            pApp->SelectAll(false);
        ZelDisplayObject* pChosen = owner.m_pGenerator != nullptr && !m_cTreeModel.IsNodeEditingMode()
                                        ? owner.m_pGenerator
                                        : owner.m_pObject;
        if (pChosen != nullptr)
            pChosen->SetSelected(true);
        m_cTreeModel.GetDrawState().MarkSelectionChanged();
        m_cTreeModel.RequestCompute();
        m_pointer.m_bLightmapClickDone = true;
        return true;
    }
    return false;
}

// --- drag and drop --------------------------------------------------------------------------------

bool CTreeWindow::AskToAddMeshForce()
{
    ZelSysApp* pApp = App();
    if (pApp == nullptr || pApp->IsBatchMode() || GetHostWidget() == nullptr)
        return false;
    QMenu menu(GetHostWidget());
    QAction* pAdd = menu.addAction(QStringLiteral("Add mesh force to the scene"));
    menu.addAction(QStringLiteral("Cancel"));
    return menu.exec(QCursor::pos()) == pAdd;
}

void CTreeWindow::DragMove(QDragMoveEvent* pEvent)
{
    m_cDisplaySystem.GetPicking().SetHoverTracking(true);
    ZelMouseState state = StateAt(pEvent->position(), static_cast<int>(m_uiViewHeight));
    bool bIgnored = false;
    m_cDisplaySystem.OnMouseMove(state, 0.0f, 0.0f, bIgnored);
    if (ZelSysApp* pApp = App())
    {
        pApp->RequestAnotherPass();
        pApp->RequestViewUpdate();
    }
}

void CTreeWindow::Drop(QDropEvent* pEvent)
{
    const QMimeData* pData = pEvent->mimeData();
    AssetDropRecord record;
    // The first of the asset formats the drag carries, whatever else it offers.
    for (int32_t nKind = AssetDropRecord::kColorSet; pData != nullptr && nKind <= AssetDropRecord::kMask; ++nKind)
    {
        const QString strType = QString::fromLatin1(AssetDropRecord::GetMimeType(nKind));
        if (!pData->hasFormat(strType))
            continue;
        const QByteArray bytes = pData->data(strType);
        record.FromBytes(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        break;
    }
    const ZelMouseState state = StateAt(pEvent->position(), static_cast<int>(m_uiViewHeight));
    m_cDisplaySystem.PickAtDropPoint(record, state.GetX(), state.GetY());
    m_cDisplaySystem.ComputeForceLocation(m_afMouseRay);
    StopHoverTracking();
    if (ZelSysApp* pApp = App())
        pApp->RequestViewUpdate();
}
