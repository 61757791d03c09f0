/*
 * Turns horizontal mouse drags into relative changes and draws itself as a ribbed cylinder. Each
 * move emits its pixel distance, while the whole ribs passed are kept in m_nSteps for the receiver
 * to fetch during that signal. The background is cached until the size or enabled state changes;
 * the ribs are drawn afresh from the running total.
 */
#include "CThumbWheel.h"

#include "ZelSysApp.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace
{
QColor Shade(int nValue)
{
    return QColor(static_cast<int>(0.9 * nValue), static_cast<int>(0.95 * nValue), nValue);
}

// The cylinder's brightness at column x of a wheel w pixels wide.
int ShadeAt(int nX, int nWidth, int nPeak, int nBase)
{
    // The sine is 0 at both edges and 1 in the middle, so width 101, peak 110 and base 50 give 50,
    // 110 and 50. A width of 1 would divide by zero; paintEvent returns before that.
    return static_cast<int>(std::sin(nX / double(nWidth - 1) * M_PI) * (nPeak - 50) + nBase);
}

bool ShiftDown()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr && pApp->IsShiftDown();
}
} // namespace

CThumbWheel::CThumbWheel(QWidget* pParent) : QWidget(pParent)
{
    setFocusPolicy(Qt::StrongFocus);
}

// Clears the distance only. Total and phase stay, so the ribs don't jump between drags.
void CThumbWheel::StartOrEnd(int nX)
{
    m_nCurrentX = nX;
    m_nPreviousX = nX;
    m_nDelta = 0;
}

void CThumbWheel::mousePressEvent(QMouseEvent* pEvent)
{
    StartOrEnd(pEvent->position().toPoint().x());
    emit SignalStartSpin();
}

void CThumbWheel::mouseReleaseEvent(QMouseEvent* pEvent)
{
    StartOrEnd(pEvent->position().toPoint().x());
    emit SignalEndSpin();
}

void CThumbWheel::mouseMoveEvent(QMouseEvent* pEvent)
{
    m_nCurrentX = pEvent->position().toPoint().x();
    m_nDelta = m_nCurrentX - m_nPreviousX;
    if (ShiftDown())
        m_nDelta *= 10;
    m_nTotal += m_nDelta;
    m_nPreviousX = m_nCurrentX;
    m_nSteps = 0;
    // The phase runs on while the drag keeps its direction; a reversal or a
    // standstill starts it over.
    if (m_nDelta > 0 && m_nPhase >= 0)
    {
        m_nPhase += m_nDelta;
        // From phase 0, a move of two and a half ribs yields 2 steps and leaves half a rib.
        while (m_nPhase > kRibStep)
        {
            m_nPhase -= kRibStep;
            ++m_nSteps;
        }
    }
    else if (m_nDelta < 0 && m_nPhase <= 0)
    {
        m_nPhase += m_nDelta;
        while (m_nPhase < -kRibStep)
        {
            m_nPhase += kRibStep;
            --m_nSteps;
        }
    }
    else
        m_nPhase = 0;
    emit SignalValueChanged(m_nDelta);
    update();
}

void CThumbWheel::resizeEvent(QResizeEvent* pEvent)
{
    (void)pEvent;
    m_bBackgroundDirty = true;
}

void CThumbWheel::changeEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::EnabledChange)
        m_bBackgroundDirty = true;
    QWidget::changeEvent(pEvent);
}

void CThumbWheel::paintEvent(QPaintEvent* pEvent)
{
    (void)pEvent;
    const QRect area = contentsRect();
    const int nWidth = area.width();
    if (nWidth < 2)
        return;
    const bool bEnabled = isEnabled();
    // When disabled, the peak of 50 cancels the sine, and the wheel looks flat.
    const int nPeak = bEnabled ? 110 : 50;
    const int nBase = bEnabled ? 38 : 45;

    if (m_bBackgroundDirty)
    {
        m_background = QPixmap(area.size());
        QPainter background(&m_background);
        for (int i = 0; i < nWidth; ++i)
        {
            background.setPen(Shade(ShadeAt(i, nWidth, nPeak, 50)));
            background.drawLine(i, 0, i, area.height() - 1);
        }
        m_bBackgroundDirty = false;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);

    // A negative total gives a negative remainder: the first rib starts left of the edge and the
    // spacing still holds.
    for (int nX = m_nTotal % kRibStep; nX < nWidth; nX += kRibStep)
    {
        painter.setPen(Shade(ShadeAt(nX, nWidth, nPeak, nBase)));
        painter.drawLine(nX, 0, nX, area.height() - 1);
        painter.drawLine(nX + 1, 0, nX + 1, area.height() - 1);
    }

    painter.setPen(QColor(nBase, nBase, nBase));
    const QRect frame = area.adjusted(0, 0, -1, -1);
    painter.drawRect(frame);
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
}
