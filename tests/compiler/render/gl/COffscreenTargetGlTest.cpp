#include "OffscreenGlTestSupport.h"
#include "SharedContextProbe.h"
#include "render/OffscreenSizing.h"
#include "render/PrimaryScreenArea.h"

#include <vector>

using namespace offscreen_gl_test;

namespace
{
class COffscreenTargetGlTest : public OffscreenGlTest
{
};

// A scene of flat-coloured, partly translucent triangles in image pixels,
// drawn once per tile. GL promises the same samples only for the same
// transformation, so every edge keeps away from every pixel centre: corners
// at (p + 1/4, q + 1/4), (+2m, +m) and (0, +2m) put the edges (slopes 1/2,
// -1/2 and vertical) at least 0.11 pixels from any centre, far beyond what
// a tile's shifted projection or clipping can move them.
void DrawScene(int nWidth, int nHeight)
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_FLAT);
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 12; ++i)
    {
        const float fX = 0.25f + static_cast<float>((i * 97) % nWidth);
        const float fY = 0.25f + static_cast<float>((i * 53) % nHeight) - 40.0f;
        const float fM = static_cast<float>(20 + (i * 37) % 130);
        glColor4ub(static_cast<GLubyte>(40 + i * 17), static_cast<GLubyte>(250 - i * 19),
                   static_cast<GLubyte>((i * 71) & 0xFF), static_cast<GLubyte>(i % 3 == 0 ? 255 : 140));
        glVertex2f(fX, fY);
        glVertex2f(fX + 2.0f * fM, fY + fM);
        glVertex2f(fX, fY + 2.0f * fM);
    }
    glEnd();
    glDisable(GL_BLEND);
    glShadeModel(GL_SMOOTH);
}

QImage Render(CRenderContext& context, COffscreenTarget::ETiling eTiling, int nWidth, int nHeight, bool* pTiled)
{
    COffscreenTarget::SetTiling(eTiling);
    QImage image;
    COffscreenTarget target(context, image, nWidth, nHeight);
    *pTiled = target.IsTiled();
    target.MakeCurrent();
    glMatrixMode(GL_PROJECTION);
    target.SetOrtho(0.0, nWidth, 0.0, nHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    target.BeginTile();
    do
    {
        DrawScene(nWidth, nHeight);
    } while (target.EndTile());
    return image;
}
} // namespace

// Every image takes the power-of-two surface of its class; small images
// share the 32 slot, images over 4096 pixels on a side render in tiles.
TEST_F(COffscreenTargetGlTest, ImagesUseTheSurfaceOfTheirSizeClass)
{
    COffscreenTarget::SetTiling(COffscreenTarget::TILING_NEVER);
    QImage image;
    COffscreenTarget wide(Context(), image, 100, 20);
    EXPECT_FALSE(wide.IsTiled());
    EXPECT_EQ(wide.GetSlot(), 5);
    EXPECT_NE(wide.GetFramebufferId(), 0u);

    QImage small;
    QImage square;
    COffscreenTarget target20(Context(), small, 20, 20);
    COffscreenTarget target32(Context(), square, 32, 32);
    EXPECT_EQ(target20.GetSlot(), 7);
    EXPECT_EQ(target20.GetFramebufferId(), target32.GetFramebufferId());
    EXPECT_NE(target20.GetFramebufferId(), wide.GetFramebufferId());

    QImage huge;
    COffscreenTarget tiled(Context(), huge, 4097, 16);
    EXPECT_TRUE(tiled.IsTiled());
    EXPECT_EQ(tiled.GetSlot(), -1);
    EXPECT_EQ(huge.width(), 4097);
    EXPECT_EQ(huge.height(), 16);
    EXPECT_EQ(m_app.ConsoleText(), "");
}

// A 100 x 20 render on the 128 slot reads back exactly its lower-left
// 100 x 20 pixels, bottom row first, bytes R, G, B, A.
TEST_F(COffscreenTargetGlTest, AnImageHoldsTheLowerLeftRegionBottomRowFirst)
{
    for (const COffscreenTarget::ETiling eTiling : {COffscreenTarget::TILING_NEVER, COffscreenTarget::TILING_ALWAYS})
    {
        SCOPED_TRACE(eTiling == COffscreenTarget::TILING_NEVER ? "untiled" : "tiled");
        COffscreenTarget::SetTiling(eTiling);
        QImage image(7, 7, QImage::Format_ARGB32);
        COffscreenTarget target(Context(), image, 100, 20);
        ASSERT_EQ(image.format(), QImage::Format_RGBA8888);
        ASSERT_EQ(image.width(), 100);
        ASSERT_EQ(image.height(), 20);
        target.MakeCurrent();
        glMatrixMode(GL_PROJECTION);
        target.SetOrtho(0.0, 100.0, 0.0, 20.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        target.BeginTile();
        do
        {
            glColor4ub(0, 200, 0, 255);
            Quad(0.0f, 0.0f, 100.0f, 20.0f);
            // A marker in the top-right corner of the image.
            glColor4ub(10, 20, 230, 77);
            Quad(90.0f, 15.0f, 100.0f, 20.0f);
        } while (target.EndTile());

        EXPECT_TRUE(Near(PixelAt(image, 95, 17), SPixel{10, 20, 230, 77}, 0));
        EXPECT_TRUE(Near(PixelAt(image, 95, 2), SPixel{0, 200, 0, 255}, 0));
        EXPECT_TRUE(Near(PixelAt(image, 0, 0), SPixel{0, 200, 0, 255}, 0));
        EXPECT_TRUE(Near(PixelAt(image, 89, 19), SPixel{0, 200, 0, 255}, 0));
    }
    EXPECT_EQ(m_app.ConsoleText(), "");
}

// Tiles with their borders assemble the very picture an untiled render gives.
TEST_F(COffscreenTargetGlTest, TiledAndUntiledRendersGiveIdenticalPixels)
{
    const int nWidth = 600;
    const int nHeight = 300;
    bool bTiled = false;
    const QImage untiled = Render(Context(), COffscreenTarget::TILING_NEVER, nWidth, nHeight, &bTiled);
    EXPECT_FALSE(bTiled);
    const QImage tiled = Render(Context(), COffscreenTarget::TILING_ALWAYS, nWidth, nHeight, &bTiled);
    EXPECT_TRUE(bTiled);
    ASSERT_EQ(untiled.size(), tiled.size());

    int nDrawn = 0;
    int nDifferent = 0;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            const SPixel a = PixelAt(untiled, x, y);
            nDrawn += a.r != 0 || a.g != 0 || a.b != 0 ? 1 : 0;
            const SPixel b = PixelAt(tiled, x, y);
            if (!Near(a, b, 0))
            {
                ++nDifferent;
                ADD_FAILURE() << x << "," << y << ": " << a.r << " " << a.g << " " << a.b << " " << a.a << " / " << b.r
                              << " " << b.g << " " << b.b << " " << b.a;
            }
        }
    EXPECT_EQ(nDifferent, 0);
    EXPECT_GT(nDrawn, nWidth * nHeight / 4);
    // Several tiles in each direction, so seams are crossed both ways.
    int nAreaWidth = 0;
    int nAreaHeight = 0;
    PrimaryScreenArea(nAreaWidth, nAreaHeight);
    EXPECT_LT(TileSideForScreenArea(nAreaWidth, nAreaHeight), nHeight);
    EXPECT_EQ(m_app.ConsoleText(), "");
}

// The driver here is Mesa, which renders in tiles unless a test forces
// otherwise; the version string decides.
TEST_F(COffscreenTargetGlTest, MesaDriversRenderInTiles)
{
    QImage image;
    COffscreenTarget target(Context(), image, 64, 64);
    const bool bMesa = IsMesaVersionString(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    EXPECT_TRUE(bMesa);
    EXPECT_EQ(target.IsTiled(), bMesa);
}

// The render context shares its textures with every context that shares
// through Qt's global share context, as the atlas view's does.
TEST_F(COffscreenTargetGlTest, TexturesOfTheRenderContextAreSharedWithOtherContexts)
{
    ASSERT_TRUE(Context().MakeCurrent());
    GLuint uiTexture = 0;
    glGenTextures(1, &uiTexture);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    const unsigned char aucTexel[4] = {1, 2, 3, 4};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, aucTexel);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFinish();
    EXPECT_TRUE(IsTextureSeenByAnotherContext(uiTexture));
    ASSERT_TRUE(Context().MakeCurrent());
    glDeleteTextures(1, &uiTexture);
}

// A target that cannot render says so and reads nothing.
TEST_F(COffscreenTargetGlTest, AnEmptySizeIsRefused)
{
    QImage image;
    COffscreenTarget target(Context(), image, 0, 10);
    EXPECT_FALSE(target.IsValid());
    target.BeginTile();
    EXPECT_FALSE(target.EndTile());
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
}
