/*
 * Shows one layer of an atlas with a strip of thumbnails and an information box, and handles
 * picking, zooming and panning. Mouse handlers change only the zoom, pan and selection, then ask
 * for a repaint; a click in the strip goes out as LayerChange and returns through the pane as
 * SetLayer. Each paint with an atlas first lets the atlas compile in the pane's context, then
 * draws the page, the strip and lastly the texts as one overlay image. The label rows a paint
 * stores are what the next strip click is tested against, and zoom changes are reported to the
 * pane's zoom box.
 */
#include "atlas_view/gl/CAtlasView.h"

#include "Zel3dCamera.h"
#include "ZelSysApp.h"
#include "atlas/CompileAtlas.h"
#include "atlas_view/AtlasInfoRows.h"
#include "atlas_view/AtlasLayerStrip.h"
#include "atlas_view/AtlasLayers.h"
#include "atlas_view/AtlasZoom.h"
#include "atlas_view/CAtlasPane.h"
#include "atlas_view/SAtlasPageFrame.h"
#include "compile/CCompileRenderer.h"
#include "compile_state/CCompileState.h"
#include "host/CCompilerHost.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <GL/gl.h>

#include <algorithm>

namespace
{

// The placed rectangle of an item mapped from 0..1 to the page's -1..1,
// tested strictly inside.
bool PlacedRectContains(const CSettingsAtlasTexture& item, bool bBillboardPage, const ZelVector2& point)
{
    // The rectangle comes as left, top, right, bottom with y upwards, so the top is the larger y.
    // Sides 0.25 and 0.75 map to -0.5 and 0.5, and a point exactly on an edge is outside.
    const std::array<float, 4> rect = item.GetPlacedRect(bBillboardPage);
    const float fLeft = rect[0] * 2.0f - 1.0f;
    const float fTop = rect[1] * 2.0f - 1.0f;
    const float fRight = rect[2] * 2.0f - 1.0f;
    const float fBottom = rect[3] * 2.0f - 1.0f;
    return fLeft < point.x && point.x < fRight && fBottom < point.y && point.y < fTop;
}

// Draws a premultiplied image over the whole current viewport, row 0 at the
// top, through a texture made for this draw.
void DrawOverlayImage(const QImage& image)
{
    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // RGBA rows are whole multiples of four bytes, in QImage as in GL, so this alignment reads the
    // image without any skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.constBits());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom 1 and top 0 turn the y axis downwards, which puts image row 0 at the top of the
    // viewport.
    glOrtho(0.0, 1.0, 1.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The colours are already multiplied by their alpha, so the source factor is GL_ONE;
    // GL_SRC_ALPHA would apply alpha twice and darken the edges of the text.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &uiTexture);
}

void SelectOrToggle(CSettingsAtlasTexture& item, bool bToggle)
{
    item.SetSelected(bToggle ? !item.IsSelected() : true);
}

// The missing-programs box shows once per run, on the first paint of a
// visible view.
bool g_bShaderCheckDone = false;
bool g_bProgramsMissingForTest = false;
} // namespace

void CAtlasView::SimulateMissingFragmentPrograms(bool bMissing)
{
    g_bProgramsMissingForTest = bMissing;
    // Re-arms the once-per-run check, so the next paint of a visible view with an atlas can show
    // the box again.
    g_bShaderCheckDone = false;
}

CAtlasView::CAtlasView(CAtlasPane* pPane, CCompileState& state, QWidget* pParent)
    : QOpenGLWidget(pParent), m_pPane(pPane), m_state(state)
{
    // The drawing uses glBegin and the matrix stack, which a core profile does not have. The
    // format has to be set before the widget's context is created, hence in the constructor.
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
    // Returning here keeps the zoom and pan when the shown atlas is attached again.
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
    // m_fZoom is written only on success, so a refused percentage leaves the view as it was.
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
    // Stored for every button and before the early return, because the first move event measures
    // its delta from here, also when panning with the middle button.
    m_lastMousePosition = pEvent->position().toPoint();
    if (m_pAtlas == nullptr || pEvent->button() != Qt::LeftButton)
        return;
    const QPoint position = m_lastMousePosition;
    if (position.x() < kAtlasLayerStripWidth)
    {
        // Uses the label rows of the last paint, so the click is judged against what is on screen;
        // a click below the last label does nothing.
        const int nLayer = AtlasStripLayerAt(position.y(), m_vLayerLabelBottoms);
        if (nLayer < 0)
            return;
        // The layer itself changes in the pane's ChannelChange slot, which calls SetLayer; this
        // handler only resets the zoom and pan for the newly shown page.
        emit LayerChange(nLayer);
        ResetZoomAndPan();
        update();
        return;
    }
    // Has to be the same main area, page size and margin that the page is drawn with, or picks
    // would land beside the images.
    const SAtlasPageFrame frame =
        SAtlasPageFrame::Make(width() - kAtlasLayerStripWidth, height(), PageSizeOfLayer(m_nLayer), true);
    const ZelVector2 point = frame.PagePoint(position.x(), position.y(), width(), height(), m_fZoom, m_pan);
    PickAt(point, (pEvent->modifiers() & Qt::ControlModifier) != 0);
}

// Selects what lies at a page point of the current layer. A plain click clears the selection
// through the application first and then selects the hits; with bToggle the hits flip and the rest
// of the selection mostly stays, but images that are not on the shown page are deselected in both
// cases. Up to one texture and one billboard image per tree can be hit, since the tree loop goes
// on after a hit. The atlas must not be null.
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
        // On a billboard layer the loop runs through the whole map to deselect each texture; on a
        // texture layer it stops at the first one hit.
        if (bBillboardLayer)
            texture.SetSelected(false);
        else if (PlacedRectContains(texture, false, point))
        {
            SelectOrToggle(texture, bToggle);
            break;
        }
    }
    // A merged atlas has its billboards on the texture page, so there they can be picked on layers
    // 0 to 2 as well.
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
            // !bMerged names the page whose placement is tested: the billboard page for a separate
            // atlas, the texture page for a merged one.
            if (pImage != nullptr && PlacedRectContains(*pImage, !bMerged, point))
            {
                pHit = pImage;
                break;
            }
        }
        // The horizontal image is tried last, so where it overlaps another billboard image of the
        // tree, the other one wins.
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
    // Kept current even without an atlas, so that a drag does not jump by the distance moved
    // before one was attached.
    m_lastMousePosition = position;
    if (m_pAtlas == nullptr)
        return;
    const Qt::MouseButtons buttons = pEvent->buttons();
    const bool bLeft = (buttons & Qt::LeftButton) != 0;
    const bool bMiddle = (buttons & Qt::MiddleButton) != 0;
    // The two-button case is tested first, since either button alone pans. Only the vertical
    // movement counts for the zoom.
    if (bLeft && bMiddle)
        m_fZoom = AtlasDragZoom(m_fZoom, delta.y(), ZelIsReverseZooming());
    else if (bLeft || bMiddle)
        m_pan = AtlasDragPan(m_pan, delta.x(), delta.y(), width(), height(), m_fZoom, ZelIsReversePanning());
    UpdateZoomText();
    update();
}

void CAtlasView::wheelEvent(QWheelEvent* pEvent)
{
    if (m_pAtlas == nullptr)
        return;
    m_fZoom = AtlasWheelZoom(m_fZoom, pEvent->angleDelta().y(), ZelIsReverseZooming());
    update();
    UpdateZoomText();
}

// Goes back to the fitted page. The base class would treat a double click as another press;
// overriding it keeps the second click from picking again, which with Ctrl would undo the first
// toggle.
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
    const int nWidth = width();
    const int nHeight = height();
    glViewport(0, 0, nWidth, nHeight);
    const QColor background = palette().color(QPalette::Window);
    glClearColor(static_cast<float>(background.redF()), static_cast<float>(background.greenF()),
                 static_cast<float>(background.blueF()), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Emptied before the early return, so that without an atlas a click in the strip finds no
    // layer. DrawLayerStrip fills it again.
    m_vLayerLabelBottoms.clear();
    if (m_pAtlas == nullptr)
        return;
    // Once per run: without fragment programs the page still draws, only
    // without the diffuse and normal adjustments. The box does not wait.
    m_bFragmentPrograms = LoadFragmentPrograms() && !g_bProgramsMissingForTest;
    if (!g_bShaderCheckDone && isVisible())
    {
        g_bShaderCheckDone = true;
        if (!m_bFragmentPrograms)
        {
            auto* pBox = new QMessageBox(QMessageBox::Information, QStringLiteral("Shader Error"),
                                         QStringLiteral("OpenGL fragment program support was not detected. Updating "
                                                        "your video card driver may resolve this issue.\n\nSome "
                                                        "features will not be available.\n"),
                                         QMessageBox::Ok, this);
            pBox->setAttribute(Qt::WA_DeleteOnClose);
            pBox->open();
        }
    }
    // The compile draws in the pane's render context, which shares its
    // textures with this view's. While a compile runs (its progress steps
    // repaint) the page shows as it is: a compile never starts inside one.
    CCompileState& state = m_state;
    CCompileRenderer* pRenderer = m_pPane != nullptr ? m_pPane->GetRenderer() : nullptr;
    if (pRenderer != nullptr && !state.IsRunning() && !state.IsAtlasCompiling())
    {
        CompileAtlas(*m_pAtlas, *pRenderer, false, state, CCompilerHost::Current());
        // The compile works in another GL context; the calls below need this view's context and
        // framebuffer current again.
        makeCurrent();
    }
    const bool bMerged = IsMerged();
    glViewport(kAtlasLayerStripWidth, 0, nWidth - kAtlasLayerStripWidth, nHeight);
    DrawPage(m_nLayer, bMerged, nWidth - kAtlasLayerStripWidth, nHeight, true);
    // The texts go through an image drawn by the raster painter: the GL
    // painter over this fixed-function drawing drew nothing at all.
    QImage text(nWidth, nHeight, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined pixels, and whatever is not painted over must stay transparent
    // for the overlay to let the page through.
    text.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image's pixels are uploaded. DrawLayerStrip
        // draws its thumbnails with GL straight away and only its texts through this painter, so
        // the texts end up on top.
        QPainter painter(&text);
        painter.setFont(font());
        DrawLayerStrip(nHeight, painter);
        DrawInfoBox(nWidth, painter);
    }
    // The strip leaves the viewport on its last thumbnail; the overlay has to cover the whole view
    // so that one image pixel meets one view pixel.
    glViewport(0, 0, nWidth, nHeight);
    DrawOverlayImage(text);
    // The view is opaque, but blending wrote its alpha too (25 % black over
    // the strip left 0.81): composed as a translucent frame, the strip came
    // out nearly as light as the window and its white labels vanished.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    // With only the alpha channel writable, this clear sets alpha to 1 and leaves the colours
    // alone. The mask must be opened again afterwards, or the next paint's clear would leave old
    // colours standing.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void CAtlasView::DrawInfoBox(int nWidth, QPainter& painter)
{
    const std::vector<SAtlasInfoRow> rows = AtlasInfoRows(*m_pAtlas, m_nLayer);
    if (rows.empty())
        return;
    const QFontMetrics metrics(font());
    int nLabels = 0;
    int nValues = 0;
    int nHeights = 0;
    for (const SAtlasInfoRow& row : rows)
    {
        nLabels = std::max(nLabels, metrics.boundingRect(row.m_strLabel).width());
        const QRect value = metrics.boundingRect(row.m_strValue);
        nValues = std::max(nValues, value.width());
        nHeights += value.height();
    }
    // In a view 800 wide with labels of 60 and values of 40 pixels, the box is 110 wide and starts
    // at 688. Labels then end at 750, right-aligned, and values start at 755.
    const int nBoxWidth = nLabels + nValues + 10;
    const QRectF box(nWidth - nBoxWidth - 2, 2, nBoxWidth, nHeights * 0.925 + 5.0);
    painter.fillRect(box, QColor(255, 255, 255, 204));
    painter.setPen(QColor(0, 0, 0));
    painter.drawRect(box);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // This is the text baseline, as drawText expects: 14 for the first row, then 26, 38 and so
        // on.
        const int nY = 14 + 12 * static_cast<int>(i);
        if (!rows[i].m_strLabel.isEmpty())
            painter.drawText(nWidth - nValues - 10 - metrics.boundingRect(rows[i].m_strLabel).width(), nY,
                             rows[i].m_strLabel);
        painter.drawText(nWidth - nValues - 5, nY, rows[i].m_strValue);
    }
}

void CAtlasView::DrawLayerStrip(int nHeight, QPainter& painter)
{
    const bool bMerged = IsMerged();
    const int nCount = AtlasLayerCount(bMerged);
    const int nThumbnail = AtlasThumbnailHeight(nHeight, nCount);
    std::vector<int> firstLines;
    // Fills the member that mousePressEvent reads, so the clickable rows match the labels drawn
    // below.
    AtlasStripLabelRows(nHeight, bMerged, firstLines, m_vLayerLabelBottoms);

    // GL counts rows from the bottom. With 75-pixel thumbnails and five layers the backdrop is 112
    // * 5 = 560 high, so in a view 600 high it starts at row 40 and reaches the top.
    glViewport(1, nHeight - (nThumbnail + 37) * nCount, 74, (nThumbnail + 37) * nCount);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.25f);
    glRectf(-0.99f, -0.99f, 0.99f, 0.99f);
    glLineWidth(1.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-0.99f, -0.99f);
    glVertex2f(0.99f, -0.99f);
    glVertex2f(0.99f, 0.99f);
    glVertex2f(-0.99f, 0.99f);
    glEnd();

    // Thumbnails show no cutout overlay.
    const int nCutoutMode = m_nCutoutMode;
    // Replaced for the loop only and put back after it; leaving the method in between would lose
    // the chosen mode.
    m_nCutoutMode = 0;
    for (int i = 0; i < nCount && AtlasThumbnailsShown(nThumbnail); ++i)
    {
        // The thumbnail's top edge in widget rows is just under the
        // previous entry's labels.
        const int nTop = firstLines[static_cast<size_t>(i)] - 10 - nThumbnail;
        // Turns the top edge into GL's bottom-up row: with nTop 3, a 75-pixel thumbnail and a view
        // 600 high, the viewport starts at row 522.
        glViewport(0, nHeight - nTop - nThumbnail, kAtlasLayerStripWidth, nThumbnail);
        DrawPage(i, bMerged, kAtlasLayerStripWidth, nThumbnail, false);
        if (i == m_nLayer)
        {
            // Texturing and blending go off so that the frame around the current layer comes out
            // plain yellow whatever DrawPage left enabled.
            glDisable(GL_TEXTURE_2D);
            glDisable(GL_BLEND);
            glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
            glBegin(GL_LINE_LOOP);
            glVertex2f(-0.99f, 0.99f);
            glVertex2f(0.99f, 0.99f);
            glVertex2f(0.99f, -0.99f);
            glVertex2f(-0.99f, -0.99f);
            glEnd();
        }
    }
    m_nCutoutMode = nCutoutMode;

    const QFontMetrics metrics(font());
    // Runs over the label rows and not the thumbnails, so the labels appear even when the view is
    // too low for thumbnails.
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
            // Centres the line in the 65 pixels from x = 5: a text 45 wide starts at 15. A wider
            // text gets a negative offset and spreads to both sides, so one of 75 starts at 0.
            painter.drawText(5 + (65 - nTextWidth) / 2, nY, strLine);
            // This step must agree with the 10 pixels a line that AtlasStripLabelRows counts, or
            // the clickable rows drift away from the texts.
            nY += 10;
        }
    }
}
