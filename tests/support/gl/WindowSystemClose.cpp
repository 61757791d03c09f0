#include "gl/WindowSystemClose.h"

#include <QWidget>

// Xlib's macros (None, Bool, Status) clash with Qt's and gtest's names:
// included last, in this file alone.
#include <X11/Xlib.h>

bool SendWindowSystemClose(const QWidget& window)
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (pDisplay == nullptr)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window.winId());
    event.xclient.message_type = XInternAtom(pDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(pDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool bSent = XSendEvent(pDisplay, event.xclient.window, False, NoEventMask, &event) != 0;
    XSync(pDisplay, False);
    XCloseDisplay(pDisplay);
    return bSent;
}
