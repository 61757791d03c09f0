/*
 * Holds the one curve clipboard, created on the first call.
 */
#include "CurveClipboard.h"

SCurveClipboard& CurveClipboard()
{
    static SCurveClipboard clipboard;
    return clipboard;
}
