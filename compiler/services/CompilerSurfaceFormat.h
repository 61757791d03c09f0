#pragma once

#include <QSurfaceFormat>

// The OpenGL format every window and view of the Compiler asks for: double
// buffered RGBA with 8 bits of alpha, a 24-bit depth and an 8-bit stencil
// buffer and 4 samples per pixel. (Views that need an accumulation buffer
// emulate it in a floating-point target.)
QSurfaceFormat CompilerSurfaceFormat();

// Makes the format the application's default (unless it is already), which
// belongs before the application object is made. With bForceSoftware, GL
// contexts made afterwards render in software: a surface format cannot say
// so, so the GL driver is told through its environment (Mesa's
// LIBGL_ALWAYS_SOFTWARE), which drivers without that switch ignore.
void ApplyCompilerSurfaceFormat(bool bForceSoftware);
