/*
 * Paints the viewport itself, without QMdiArea's own paint handler, and turns a left double click
 * into a signal, leaving the opening of a file to the receiver.
 */
#include "shell/ui/CMdiAreaWithImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

CMdiAreaWithImage::CMdiAreaWithImage(QWidget* pParent) : QMdiArea(pParent) {}

void CMdiAreaWithImage::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(viewport());
    const QBrush brush = background();
    // Fills just the rectangles that need repainting; Qt clips the image below to the same region.
    for (const QRect& rect : pEvent->region())
        painter.fillRect(rect, brush.color());
    const QImage image = brush.textureImage();
    if (image.isNull())
        return;
    // Halves round up: (w - iw) / 2 + 0.5, floored.
    auto centre = [](int nArea, int nImage) { return static_cast<int>(std::floor((nArea - nImage) / 2.0 + 0.5)); };
    // A 100 pixel area and a 201 pixel image give -50, so a larger image is cropped on both sides.
    painter.drawImage(QPoint(centre(viewport()->width(), image.width()), centre(viewport()->height(), image.height())),
                      image);
}

void CMdiAreaWithImage::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() != Qt::LeftButton)
        return;
    pEvent->accept();
    Q_EMIT OpenFileRequested();
}
