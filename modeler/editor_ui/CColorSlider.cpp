/*
 * Turns a slider into a gradient bar whose value follows the pointer directly. Presses and moves
 * both go through SetValueAt, which maps the position along the bar to the slider's range;
 * setValue then clamps it and triggers the repaint. Painting layers the checkerboard, the gradient
 * and the marker in that order, each covering the one before.
 */
#include "CColorSlider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CColorSlider::CColorSlider(Qt::Orientation eOrientation, QWidget* pParent) : QSlider(eOrientation, pParent) {}

void CColorSlider::SetStops(std::vector<QColor> vStops)
{
    m_vStops = std::move(vStops);
    update();
}

void CColorSlider::SetValueAt(QPointF position)
{
    const bool bHorizontal = orientation() == Qt::Horizontal;
    const double dLength = bHorizontal ? width() : height();
    // Widget y grows downwards, so a vertical slider measures from the bottom edge, where its
    // minimum lies.
    const double dAlong = bHorizontal ? position.x() : height() - position.y();
    if (dLength <= 0.0)
        return;
    // The fraction is cut off: with range 0 to 255 and width 200, x = 100 gives 127.5 and so 127.
    // A drag beyond the widget yields a value outside the range, which setValue limits.
    setValue(minimum() + static_cast<int>((maximum() - minimum()) * dAlong / dLength));
}

void CColorSlider::mousePressEvent(QMouseEvent* pEvent)
{
    SetValueAt(pEvent->position());
    pEvent->accept();
}

void CColorSlider::mouseMoveEvent(QMouseEvent* pEvent)
{
    SetValueAt(pEvent->position());
    pEvent->accept();
}

void CColorSlider::paintEvent(QPaintEvent* pEvent)
{
    (void)pEvent;
    QPainter painter(this);
    QRect area = rect().adjusted(0, 0, -1, -1);
    const bool bHorizontal = orientation() == Qt::Horizontal;

    // The first stop alone decides whether the checkerboard is drawn.
    if (!m_vStops.empty() && m_vStops.front().alpha() < 255)
    {
        painter.fillRect(area, Qt::white);
        const int nSide = std::max(1, area.width() / 2);
        // From the bottom-left up, alternating columns; one more than fit.
        const int nSquares = area.height() / nSide + 1;
        // With an area 100 high and a side of 9 this draws 12 squares, 108 pixels; the widget's
        // edge cuts the topmost.
        for (int i = 0; i < nSquares; ++i)
            painter.fillRect(QRect(area.left() + (i % 2) * nSide, area.bottom() + 1 - (i + 1) * nSide, nSide, nSide),
                             Qt::gray);
    }

    QLinearGradient gradient(bHorizontal ? QPointF(area.left(), 0) : QPointF(0, area.bottom()),
                             bHorizontal ? QPointF(area.right(), 0) : QPointF(0, area.top()));
    const size_t nCount = m_vStops.size();
    // Three stops land at 0, 0.5 and 1. A single stop goes to 0, which avoids dividing by zero.
    for (size_t i = 0; i < nCount; ++i)
        gradient.setColorAt(nCount > 1 ? double(i) / double(nCount - 1) : 0.0, m_vStops[i]);
    painter.setPen(Qt::darkGray);
    painter.setBrush(gradient);
    painter.drawRect(area);

    area.adjust(1, 1, 0, 0);
    const int nLength = bHorizontal ? area.width() : area.height();
    // At least 1, so that equal minimum and maximum do not divide by zero below.
    const int nRange = std::max(1, maximum() - minimum());
    const int nAt = std::max(1, value() * nLength / nRange);
    const QLine marker = bHorizontal ? QLine(area.left() + nAt, area.top(), area.left() + nAt, area.bottom())
                                     : QLine(area.left(), area.bottom() - nAt, area.right(), area.bottom() - nAt);
    // The wide dark line under the thin white one gives the marker an outline that stays visible
    // on light and dark colours.
    painter.setPen(QPen(Qt::darkGray, 3));
    painter.drawLine(marker);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(marker);
}
