#pragma once

class QWidget;

// Asks the window to close as a window manager does when its close box is
// clicked (a WM_DELETE_WINDOW message through the X server), so that Qt
// treats it as any close request of the window system. False without an X
// display.
bool SendWindowSystemClose(const QWidget& window);
