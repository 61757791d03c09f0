/*
 * Moves a window by what its frame hangs over the usable area of a screen; without a window or a
 * screen nothing moves.
 */
#include "KeepWindowOnScreen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QPoint OnScreenShift(const QRect& frame, const QRect& available)
{
    // A frame from x = 900 to 1099 on an area from 0 to 999 gives -100.
    const int nX = -std::max(frame.right() - available.right(), 0) + std::max(available.left() - frame.left(), 0);
    const int nY = -std::max(frame.bottom() - available.bottom(), 0) + std::max(available.top() - frame.top(), 0);
    return QPoint(nX, nY);
}

void KeepWindowOnScreen(QWidget* pWindow)
{
    if (pWindow == nullptr)
        return;
    QScreen* pScreen = nullptr;
    QScreen* pPrimary = QGuiApplication::primaryScreen();
    if (pPrimary != nullptr && pPrimary->virtualSiblings().size() > 1)
        pScreen = QGuiApplication::screenAt(QCursor::pos());
    // Also reached when the cursor lies on no screen.
    if (pScreen == nullptr)
        pScreen = pWindow->screen();
    if (pScreen == nullptr)
        return;
    // For a top-level window pos() includes the frame, so it shifts with frameGeometry().
    pWindow->move(pWindow->pos() + OnScreenShift(pWindow->frameGeometry(), pScreen->availableGeometry()));
}
