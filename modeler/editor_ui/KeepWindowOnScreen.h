#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// The shift that brings a window's frame F into the available area S
// (edges inclusive): left and up by what hangs over the right and bottom,
// then right and down by what hangs over the left and top, all measured on
// the frame before the move.
QPoint OnScreenShift(const QRect& frame, const QRect& available);

// Moves a floating top-level window back onto the available area of its
// screen (the screen under the cursor on one virtual desktop).
void KeepWindowOnScreen(QWidget* pWindow);
