#pragma once

#include <memory>
#include <string>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

// Makes the Qt GUI application the GL tests share (on the xcb platform with
// GLX, with Qt's global share context), for tests that make their own
// contexts; false when none can be made.
bool EnsureGlTestApplication();

// A compatibility-profile GL context made current on an off-screen surface with
// a framebuffer object bound, and GLEW initialised on it. Tests that draw create
// one on the stack; valid() tells whether a display with GLX was reachable.
class GlTestContext
{
public:
    GlTestContext(int width = 64, int height = 64);
    ~GlTestContext();

    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool valid() const { return m_bValid; }
    const std::string& error() const { return m_strError; }
    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }

    void makeCurrent();
    // Reads the RGBA pixel at (x, y), origin bottom-left, from the bound framebuffer.
    unsigned int readPixel(int x, int y) const;

private:
    int m_nWidth;
    int m_nHeight;
    bool m_bValid = false;
    std::string m_strError;
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
    std::unique_ptr<QOpenGLFramebufferObject> m_pFbo;
};

// Fails the calling test when no GL context can be made: the test command
// always provides a display, so a missing context is a fault, not a skip.
#define REQUIRE_GL_CONTEXT(ctx)                                                    \
    do {                                                                           \
        if (!(ctx).valid())                                                        \
            GTEST_FAIL() << "no GL context: " << (ctx).error();                    \
    } while (0)
