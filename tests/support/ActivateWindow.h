#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Makes a top-level window the active one before keys are sent to it.
// Without a window manager the X server's focus change can arrive late
// on a loaded machine; Qt is then told directly, which is all the
// shortcut map looks at.
inline bool ActivateForKeys(QWidget* pWindow)
{
    pWindow->activateWindow();
    if (!QTest::qWaitForWindowActive(pWindow, 2000))
        QApplication::setActiveWindow(pWindow);
    return QApplication::activeWindow() == pWindow;
}
