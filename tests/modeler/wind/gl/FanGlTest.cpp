// The wind object's GL side under a real context: the noise texture's bytes
// and the corner indicator's pixels.

#include "Core/PerlinNoiseKernel.h"
#include "ZelViewportOffset.h"
#include "model/TreeModel.h"
#include "wind/CFan.h"
#include "wind/FanView.h"
#include "wind/gl/GlFanRenderer.h"
#include "gl/ZelGlTexture.h"

#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Side in pixels of the square test context, also used as the view's size.
const int kSize = 160;

// Reads level 0 as four bytes per texel without row padding. nSize must be the texture's real
// side: the buffer is sized from it, while glGetTexImage writes the whole level. The 2D binding is
// cleared afterwards.
std::vector<uint8_t> TextureBytes(GLuint uiTexture, int nSize)
{
    std::vector<uint8_t> vBytes(static_cast<size_t>(nSize) * nSize * 4);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, vBytes.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return vBytes;
}

// Folds the bytes into one number, so 256 * 256 * 4 = 262144 bytes can be pinned by a single
// constant. The multiplication wraps modulo 2^64, as unsigned arithmetic does, and the result
// depends on byte order.
uint64_t Fnv1a(const std::vector<uint8_t>& vBytes)
{
    uint64_t ulHash = 1469598103934665603ull;
    for (uint8_t uiByte : vBytes)
        ulHash = (ulHash ^ uiByte) * 1099511628211ull;
    return ulHash;
}

class FanGlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_ctx.valid()) << m_ctx.error();
        FanRenderer::Install(&m_renderer);
        // "<source>/tests/data/.." + "/../app_data/..." is <source>/app_data.
        m_app.m_strAppDirectory = TestDataPath("") + "..";
    }
    void TearDown() override
    {
        FanRenderer::Install(nullptr);
        ZelSetViewportOffset(0, 0, 0, 0, 0, 0);
        // GoogleTest calls TearDown even when an ASSERT ended SetUp, so the context may be invalid
        // here, and purging textures needs a live one.
        if (m_ctx.valid())
            ZelTextureCachePurge(true);
    }

    // Declared first and therefore destroyed last, so the context outlives the renderer.
    GlTestContext m_ctx{kSize, kSize};
    RecordingSysApp m_app;
    GlFanRenderer m_renderer;
};
} // namespace

TEST_F(FanGlTest, TwoFansMakeByteIdenticalNoiseTexturesOfTheStoredContent)
{
    CTreeModel first;
    CTreeModel second;
    const GLuint uiFirst = first.GetFan()->GetNoiseTexture();
    const GLuint uiSecond = second.GetFan()->GetNoiseTexture();
    ASSERT_NE(uiFirst, 0u);
    ASSERT_NE(uiFirst, uiSecond);
    EXPECT_EQ(first.GetFan()->GetNoiseTexture(), uiFirst) << "made once";
    GLint nWidth = 0;
    // The two queries below read whatever texture is bound, so the first one is bound explicitly
    // after the calls to GetNoiseTexture.
    glBindTexture(GL_TEXTURE_2D, uiFirst);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
    EXPECT_EQ(nWidth, 256);
    GLint nWrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &nWrap);
    EXPECT_EQ(nWrap, GL_REPEAT);
    const std::vector<uint8_t> vFirst = TextureBytes(uiFirst, 256);
    EXPECT_EQ(vFirst, TextureBytes(uiSecond, 256));
    EXPECT_EQ(Fnv1a(vFirst), 0x00cec62b1dfa57d4ull);
    // Texel (0, 0) red: the sample at (-0.5, -0.5) mirrors to (0.5, 0.5), the
    // mean of the four corner entries of the table.
    const Verdaxion::CPerlinNoiseKernel kernel(256);
    const float fMean =
        0.25f * (kernel.Kernel(0, 0) + kernel.Kernel(255, 0) + kernel.Kernel(0, 255) + kernel.Kernel(255, 255));
    // The cast cuts off the fraction, while the stored byte may have been rounded, so a difference
    // of one is allowed.
    EXPECT_NEAR(vFirst[0], static_cast<int>(255.0f * fMean), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FanGlTest, TheIndicatorDrawsTheFanInsideItsCornerSquareOnly)
{
    // Set for the whole process, not for this model; TearDown puts it back to zeros.
    ZelSetViewportOffset(0, 0, kSize, kSize, kSize, kSize);
    CTreeModel model;
    CFan& fan = *model.GetFan();
    fan.LoadDisplayResources();
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u) << m_app.ConsoleText();
    ASSERT_NE(fan.GetDisplayResources().uiBodyList, 0u);

    glViewport(0, 0, kSize, kSize);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    FanView view;
    view.nOverlayMode = 2;
    view.anViewport[2] = kSize;
    view.anViewport[3] = kSize;
    fan.DrawInView(view);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The square: x 95..159, y 30..94.
    int nInside = 0;
    int nOutside = 0;
    for (int y = 0; y < kSize; ++y)
    {
        for (int x = 0; x < kSize; ++x)
        {
            // Opaque black is the clear colour, so any other value means something was drawn on
            // this pixel.
            if (m_ctx.readPixel(x, y) == 0x000000FFu)
                continue;
            // A square of 65 by 65 pixels that touches the right edge of the image. The upper
            // bounds are exclusive.
            const bool bInside = x >= 95 && x < 160 && y >= 30 && y < 95;
            (bInside ? nInside : nOutside) += 1;
        }
    }
    EXPECT_GT(nInside, 40);
    EXPECT_EQ(nOutside, 0);
    GLint anViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, anViewport);
    EXPECT_EQ(anViewport[2], kSize) << "the view's viewport comes back";
}
