#pragma once

// What the off-screen GL tests share: one render context for the whole
// program (its cached surfaces live as long as it does), a recording host,
// pixel access to rendered images and a solid quad.

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"
#include "render/gl/COffscreenTarget.h"
#include "render/gl/CRenderContext.h"

#include <GL/glew.h>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace offscreen_gl_test
{
struct SPixel
{
    int r, g, b, a;
};

// Pixel (x, y) of a rendered image, y counted from the bottom row.
inline SPixel PixelAt(const QImage& image, int x, int y)
{
    const unsigned char* p = image.constScanLine(y) + 4 * x;
    return SPixel{p[0], p[1], p[2], p[3]};
}

inline bool Near(const SPixel& a, const SPixel& b, int nTolerance)
{
    return std::abs(a.r - b.r) <= nTolerance && std::abs(a.g - b.g) <= nTolerance &&
           std::abs(a.b - b.b) <= nTolerance && std::abs(a.a - b.a) <= nTolerance;
}

inline void Quad(float fX0, float fY0, float fX1, float fY1)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(fX0, fY0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(fX1, fY0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(fX1, fY1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(fX0, fY1);
    glEnd();
}

class OffscreenGlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (EnsureGlTestApplication() && !s_pContext)
            s_pContext = new CRenderContext();
    }
    static void TearDownTestSuite()
    {
        COffscreenTarget::SetTiling(COffscreenTarget::TILING_AUTOMATIC);
    }

    void SetUp() override
    {
        ASSERT_NE(s_pContext, nullptr);
        ASSERT_TRUE(s_pContext->IsValid()) << s_pContext->GetError();
    }
    void TearDown() override { COffscreenTarget::SetTiling(COffscreenTarget::TILING_AUTOMATIC); }

    CRenderContext& Context() { return *s_pContext; }

    RecordingSysApp m_app;
    // Kept for the life of the program, as the Compiler keeps its context.
    static inline CRenderContext* s_pContext = nullptr;
};
} // namespace offscreen_gl_test
