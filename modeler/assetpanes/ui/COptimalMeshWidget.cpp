/*
 * Paints the image with the card over it and turns left-button drags into pivot positions, which
 * the owner reads back after PivotMoved.
 */
#include "assetpanes/ui/COptimalMeshWidget.h"

#include "assetpanes/PreviewFit.h"
#include "assetpanes/gl/CutoutCardGl.h"
#include "gl/ZelGlTexture.h"

#include <QMouseEvent>
#include <QSurfaceFormat>

COptimalMeshWidget::COptimalMeshWidget(QWidget* pParent) : QOpenGLWidget(pParent)
{
    // The format must be set before the widget's GL context is created, hence in the constructor.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
}

void COptimalMeshWidget::LoadTexture(const QString& strPath)
{
    // Outside paintGL() no context is current, and texture work needs one.
    makeCurrent();
    m_texture = ZelTexture();
    if (ZelLoadTexture(m_texture, strPath.toUtf8().constData(), true))
        SetImageSize(m_texture.GetWidth(), m_texture.GetHeight());
    doneCurrent();
}

void COptimalMeshWidget::SetImageSize(int nWidth, int nHeight)
{
    // Sides stay at least 1, so an empty image counts as 1 x 1.
    m_nImageWidth = nWidth > 0 ? nWidth : 1;
    m_nImageHeight = nHeight > 0 ? nHeight : 1;
}

void COptimalMeshWidget::SetGeometry(const std::vector<SCutoutPoint>& vPoints, const std::vector<int32_t>& vIndices)
{
    m_vPoints = vPoints;
    m_vIndices = vIndices;
    update();
}

void COptimalMeshWidget::paintGL()
{
    // Drawing uses device pixels: 300 units at a ratio of 1.5 make 450. The mouse code stays in
    // widget units throughout.
    const int w = static_cast<int>(width() * devicePixelRatioF());
    const int h = static_cast<int>(height() * devicePixelRatioF());
    DrawCutoutCardView(w, h, m_texture, FitImageToView(m_nImageWidth, m_nImageHeight, w, h), m_vPoints, m_vIndices,
                       m_fPivotX, m_fPivotY);
}

void COptimalMeshWidget::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!(pEvent->buttons() & Qt::LeftButton))
        return;
    const QPoint at = pEvent->position().toPoint();
    PivotFromCursor(at.x(), at.y(), width(), height(), m_nImageWidth, m_nImageHeight, m_fPivotX, m_fPivotY);
    update();
    // Sent after the pivot is updated, because listeners read it in their slot.
    emit PivotMoved();
    pEvent->accept();
}
