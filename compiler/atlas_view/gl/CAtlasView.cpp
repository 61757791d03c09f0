#include "atlas_view/gl/CAtlasView.h"

#include "Zel3dCamera.h"
#include "ZelSysApp.h"
#include "atlas_view/AtlasLayerStrip.h"
#include "atlas_view/AtlasLayers.h"
#include "atlas_view/AtlasZoom.h"
#include "atlas_view/CAtlasPane.h"
#include "atlas_view/SAtlasPageFrame.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"
#include "settings/gl/CAtlasRenderContext.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>

namespace
{
bool ReverseZooming()
{
    bool bPanning = false;
    bool bRotating = false;
    bool bZooming = false;
    ZelGetReverseNavigation(bPanning, bRotating, bZooming);
    return bZooming;
}

bool ReversePanning()
{
    bool bPanning = false;
    bool bRotating = false;
    bool bZooming = false;
    ZelGetReverseNavigation(bPanning, bRotating, bZooming);
    return bPanning;
}

// The placed rectangle of an item mapped from 0..1 to the page's -1..1,
// tested strictly inside.
bool PlacedRectContains(const CSettingsAtlasTexture& item, bool bBillboardPage, const ZelVector2& point)
{
    const std::array<float, 4> rect = item.GetPlacedRect(bBillboardPage);
    const float fLeft = rect[0] * 2.0f - 1.0f;
    const float fTop = rect[1] * 2.0f - 1.0f;
    const float fRight = rect[2] * 2.0f - 1.0f;
    const float fBottom = rect[3] * 2.0f - 1.0f;
    return fLeft < point.x && point.x < fRight && fBottom < point.y && point.y < fTop;
}

void SelectOrToggle(CSettingsAtlasTexture& item, bool bToggle)
{
    item.SetSelected(bToggle ? !item.IsSelected() : true);
}
} // namespace

CAtlasView::CAtlasView(CAtlasPane* pPane, QWidget* pParent) : QOpenGLWidget(pParent), m_pPane(pPane)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setStencilBufferSize(8);
    setFormat(format);
    setMinimumSize(200, 200);
    setAutoFillBackground(false);
}

CAtlasView::~CAtlasView() = default;

void CAtlasView::SetAtlas(CSettingsAtlas* pAtlas)
{
    if (pAtlas == m_pAtlas)
        return;
    ResetZoomAndPan();
    m_pAtlas = pAtlas;
    if (m_pAtlas != nullptr)
        m_nLayer = AtlasLayerForAtlas(m_nLayer, IsMerged());
    update();
    UpdateZoomText();
}

void CAtlasView::SetLayer(int nLayer)
{
    m_nLayer = nLayer;
    update();
}

void CAtlasView::SetShowAlpha(bool bShow)
{
    m_bShowAlpha = bShow;
    update();
}

void CAtlasView::SetShowScaleWarnings(bool bShow)
{
    m_bShowScaleWarnings = bShow;
    update();
}

bool CAtlasView::IsMerged() const
{
    return IsAtlasMerged(m_pAtlas);
}

ZelVector2 CAtlasView::PageSizeOfLayer(int nLayer) const
{
    if (m_pAtlas == nullptr)
        return ZelVector2();
    return IsBillboardPageLayer(nLayer) ? m_pAtlas->GetBillboardPageSize() : m_pAtlas->GetTexturePageSize();
}

float CAtlasView::GetZoomPercent() const
{
    if (m_pAtlas == nullptr)
        return 0.0f;
    return AtlasFitFactor(width(), height(), PageSizeOfLayer(m_nLayer)) * 100.0f * m_fZoom;
}

bool CAtlasView::SetZoomPercent(float fPercent)
{
    if (m_pAtlas == nullptr)
        return false;
    if (!AtlasZoomFromPercent(fPercent, AtlasFitFactor(width(), height(), PageSizeOfLayer(m_nLayer)), m_fZoom))
        return false;
    update();
    return true;
}

void CAtlasView::ResetZoomAndPan()
{
    m_fZoom = 1.0f;
    m_pan = ZelVector2();
}

void CAtlasView::UpdateZoomText()
{
    if (m_pPane != nullptr)
        m_pPane->UpdateZoomText();
}

void CAtlasView::mousePressEvent(QMouseEvent* pEvent)
{
    m_lastMousePosition = pEvent->position().toPoint();
    if (m_pAtlas == nullptr || pEvent->button() != Qt::LeftButton)
        return;
    const QPoint position = m_lastMousePosition;
    if (position.x() < kAtlasLayerStripWidth)
    {
        const int nLayer = AtlasStripLayerAt(position.y(), m_vLayerLabelBottoms);
        if (nLayer < 0)
            return;
        emit LayerChange(nLayer);
        ResetZoomAndPan();
        update();
        return;
    }
    const SAtlasPageFrame frame =
        SAtlasPageFrame::Make(width() - kAtlasLayerStripWidth, height(), PageSizeOfLayer(m_nLayer), true);
    const ZelVector2 point = frame.PagePoint(position.x(), position.y(), width(), height(), m_fZoom, m_pan);
    PickAt(point, (pEvent->modifiers() & Qt::ControlModifier) != 0);
}

void CAtlasView::PickAt(const ZelVector2& point, bool bToggle)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    if (!bToggle && pApp != nullptr)
        pApp->SelectAll(false);
    const bool bBillboardLayer = IsBillboardPageLayer(m_nLayer);
    const bool bMerged = IsMerged();
    for (const auto& entry : m_pAtlas->GetTextureMap())
    {
        CSettingsAtlasTexture& texture = *entry.second;
        if (bBillboardLayer)
            texture.SetSelected(false);
        else if (PlacedRectContains(texture, false, point))
        {
            SelectOrToggle(texture, bToggle);
            break;
        }
    }
    const bool bBillboardsShown = bBillboardLayer || bMerged;
    for (CSettingsTree* pTree : m_pAtlas->GetTrees())
    {
        if (pTree == nullptr)
            continue;
        CSettingsAtlasTexture* pHorizontal = pTree->GetHorizontalBillboardImage();
        if (!bBillboardsShown)
        {
            // Billboard images are not on this page: none stays selected.
            if (pHorizontal != nullptr)
                pHorizontal->SetSelected(false);
            for (CSettingsAtlasTexture* pImage : pTree->GetBillboardImages())
            {
                if (pImage != nullptr)
                    pImage->SetSelected(false);
            }
            continue;
        }
        CSettingsAtlasTexture* pHit = nullptr;
        for (CSettingsAtlasTexture* pImage : pTree->GetBillboardImages())
        {
            if (pImage != nullptr && PlacedRectContains(*pImage, !bMerged, point))
            {
                pHit = pImage;
                break;
            }
        }
        if (pHit == nullptr && pHorizontal != nullptr && PlacedRectContains(*pHorizontal, !bMerged, point))
            pHit = pHorizontal;
        if (pHit != nullptr)
            SelectOrToggle(*pHit, bToggle);
    }
    if (pApp != nullptr)
        pApp->RequestRecompute();
    update();
}

void CAtlasView::mouseMoveEvent(QMouseEvent* pEvent)
{
    const QPoint position = pEvent->position().toPoint();
    const QPoint delta = position - m_lastMousePosition;
    m_lastMousePosition = position;
    if (m_pAtlas == nullptr)
        return;
    const Qt::MouseButtons buttons = pEvent->buttons();
    const bool bLeft = (buttons & Qt::LeftButton) != 0;
    const bool bMiddle = (buttons & Qt::MiddleButton) != 0;
    if (bLeft && bMiddle)
        m_fZoom = AtlasDragZoom(m_fZoom, delta.y(), ReverseZooming());
    else if (bLeft || bMiddle)
        m_pan = AtlasDragPan(m_pan, delta.x(), delta.y(), width(), height(), m_fZoom, ReversePanning());
    UpdateZoomText();
    update();
}

void CAtlasView::wheelEvent(QWheelEvent* pEvent)
{
    if (m_pAtlas == nullptr)
        return;
    m_fZoom = AtlasWheelZoom(m_fZoom, pEvent->angleDelta().y(), ReverseZooming());
    update();
    UpdateZoomText();
}

void CAtlasView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    (void)pEvent;
    if (m_pAtlas == nullptr)
        return;
    ResetZoomAndPan();
    update();
    UpdateZoomText();
}

void CAtlasView::mouseReleaseEvent(QMouseEvent* pEvent)
{
    (void)pEvent;
    update();
}

void CAtlasView::initializeGL() {}

void CAtlasView::paintGL()
{
    QOpenGLFunctions* pGl = context()->functions();
    const QColor background = palette().color(QPalette::Window);
    pGl->glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    pGl->glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_vLayerLabelBottoms.clear();
    if (m_pAtlas == nullptr)
        return;
    // The compile draws in the pane's render context, which shares its
    // textures with this view's.
    if (m_pPane != nullptr && m_pPane->GetRenderContext() != nullptr)
    {
        CAtlasRenderContext atlasContext(*m_pPane->GetRenderContext());
        m_pAtlas->Compile(atlasContext, false);
        makeCurrent();
    }
    DrawLayerStrip(width(), height());
}

void CAtlasView::DrawLayerStrip(int nWidth, int nHeight)
{
    (void)nWidth;
    std::vector<int> firstLines;
    AtlasStripLabelRows(nHeight, IsMerged(), firstLines, m_vLayerLabelBottoms);
    QPainter painter(this);
    const QFontMetrics metrics(font());
    for (size_t i = 0; i < firstLines.size(); ++i)
    {
        const int nLayer = static_cast<int>(i);
        painter.setPen(nLayer == m_nLayer ? QColor(255, 255, 0) : QColor(255, 255, 255));
        QStringList lines = AtlasLayerLabels(nLayer);
        lines.append(AtlasPageSizeLabel(PageSizeOfLayer(nLayer)));
        int nY = firstLines[i];
        for (const QString& strLine : lines)
        {
            const int nTextWidth = metrics.boundingRect(strLine).width();
            painter.drawText((5 + (65 - nTextWidth) / 2), nY, strLine);
            nY += 10;
        }
    }
}
