#include "shell/ui/CWindowWithinScreen.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

CWindowWithinScreen::CWindowWithinScreen(QWidget& window) : QObject(&window), m_window(window)
{
    m_window.installEventFilter(this);
}

void CWindowWithinScreen::Apply()
{
    QScreen* pScreen = m_window.screen();
    QLayout* pLayout = m_window.layout();
    if (pScreen == nullptr || pLayout == nullptr)
        return;
    if (!m_bFollowsScreen && m_window.windowHandle() != nullptr)
    {
        // Moved to another screen: that screen's area counts.
        connect(m_window.windowHandle(), &QWindow::screenChanged, this, &CWindowWithinScreen::Apply);
        m_bFollowsScreen = true;
    }
    // The frame a window manager adds counts against the screen too.
    const QSize frame = m_window.isVisible() ? m_window.frameGeometry().size() - m_window.geometry().size() : QSize();
    const QSize available = (pScreen->availableGeometry().size() - frame).expandedTo(QSize(1, 1));
    // Set by hand, the minimum is no longer raised by the layout itself:
    // the layout's own need, bounded, stands in for it at every change.
    const QSize minimum = pLayout->totalMinimumSize().boundedTo(available);
    if (m_window.maximumSize() != available)
        m_window.setMaximumSize(available);
    if (m_window.minimumSize() != minimum)
        m_window.setMinimumSize(minimum);
    if (m_window.width() > available.width() || m_window.height() > available.height())
        m_window.resize(m_window.size().boundedTo(available));
}

bool CWindowWithinScreen::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Before the layout handles its request: it finds the bounded minimum set.
    if (pWatched == &m_window && (pEvent->type() == QEvent::LayoutRequest || pEvent->type() == QEvent::Show))
        Apply();
    return QObject::eventFilter(pWatched, pEvent);
}
