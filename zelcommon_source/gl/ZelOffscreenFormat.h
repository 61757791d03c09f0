#pragma once

#include <QSurfaceFormat>

// The surface format of the programs' off-screen render contexts: a
// compatibility-profile GL 2.1 context (the drawing is fixed-function) with
// 8-bit alpha, 24-bit depth and 8-bit stencil.
QSurfaceFormat ZelOffscreenFormat();
