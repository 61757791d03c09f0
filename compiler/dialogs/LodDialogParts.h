#pragma once

#include <Qt>

class QWidget;

// Pieces the Compiler's LOD and summary dialogs share.

// A title bar with its system menu and no other window buttons.
Qt::WindowFlags FixedDialogFlags();
// The three labels over a LOD track: "   (highest)", "LOD", "(lowest)    ",
// centred, the middle one taking the extra width.
QWidget* NewLodHeading(QWidget* pParent);
