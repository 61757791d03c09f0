/*
 * Draws the cage wire overlay into a 32 by 32 GL context and checks it by reading back pixels and
 * state. Each test creates its context first, installs the modeler's renderers, clears to opaque
 * black and loads identity matrices, so vertex coordinates go straight to clip space. The first
 * test hands quads to the renderer itself; the second lets a subdivision branch build them and
 * then draws the same patch filled. Both end by installing null, since Get would otherwise still
 * hand out the renderer after the context is gone.
 */
#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include "nodes/CageWireRenderer.h"
#include "nodes/subdiv/SubDivNode.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace
{
const int kSize = 32;
// Pixels are packed with red in the top byte and alpha in the lowest, so opaque black is
// 0x000000FF and not 0.
const unsigned int kBlack = 0x000000FFu;

// Alpha is ignored: 0xFF0000FF passes, while 0xFF8000FF fails on its green of 128.
bool IsRed(unsigned int uiPixel)
{
    return (uiPixel >> 24) == 255 && ((uiPixel >> 16) & 0xFF) == 0 && ((uiPixel >> 8) & 0xFF) == 0;
}

TEST(GlCageWireRenderer, DrawsTheQuadOutlinesOnlyAndRestoresTheState)
{
    RecordingSysApp app;
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    InstallModelerGlRenderers();
    CageWireRenderer* pRenderer = CageWireRenderer::Get();
    ASSERT_NE(nullptr, pRenderer);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    // Lighting is on before the draw to give the later check a state that is not GL's default.
    glEnable(GL_LIGHTING);

    // One quad over the middle half of the view, in the rejected-branch red.
    CageWireRenderer::WireQuads quads;
    // Three floats per corner, four corners for the one colour. An x of -0.5 lands at (-0.5 + 1) x
    // 16 = window column 8, and 0.5 at column 24.
    quads.m_vCorners = {-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 0.0f, -0.5f, 0.5f, 0.0f};
    quads.m_vColors = {ZelRgba(1.0f, 0.0f, 0.0f, 1.0f)};
    pRenderer->DrawCageWire(quads);
    glFinish();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    EXPECT_EQ(kBlack, ctx.readPixel(16, 16)) << "the inside stays open";
    bool bEdge = false;
    // The edge at column 8 lies on the border between pixels 7 and 8, so a small range is searched
    // instead of one exact pixel.
    for (int x = 6; x <= 9; ++x)
        bEdge |= IsRed(ctx.readPixel(x, 16));
    EXPECT_TRUE(bEdge) << "the left edge is drawn";
    EXPECT_EQ(kBlack, ctx.readPixel(2, 16));

    // The state around the overlay is as before.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_LINE));
    // GL_POLYGON_MODE can write two values, front and back, so the query needs room for both.
    GLint anMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, anMode);
    EXPECT_EQ(GL_FILL, anMode[0]);
    GLfloat fWidth = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &fWidth);
    EXPECT_EQ(1.0f, fWidth);
    glDisable(GL_LIGHTING);
    CageWireRenderer::Install(nullptr);
}
TEST(GlCageWireRenderer, ABranchWhoseAttachmentFailedDrawsItsPatchesAsWireAndFilledQuads)
{
    RecordingSysApp app;
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    InstallModelerGlRenderers();
    ASSERT_NE(nullptr, CageWireRenderer::Get());

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);

    CSubDivNode branch;
    SkinPatch patch;
    const float afCorners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int k = 0; k < 4; ++k)
    {
        patch.m_aCorners[k].m_afPosition[0] = afCorners[k][0];
        patch.m_aCorners[k].m_afPosition[1] = afCorners[k][1];
    }
    branch.m_vecPatches.push_back(patch);
    // The failed state is set by hand; no attachment is computed in this test.
    branch.m_bAttachFailed = 1;

    // The orange outline of the overlay, then the filled quads of the
    // helper drawing in the current colour.
    CageWireRenderer::Get()->DrawCageWire(branch.BuildPatchQuads(ZelRgba(1.0f, 0.5f, 0.0f, 1.0f)));
    glFinish();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    EXPECT_EQ(kBlack, ctx.readPixel(16, 16)) << "the outline leaves the inside open";

    // The fill covers pixel (16, 16) as well, so the outline had to be checked before this point.
    // Pure red differs from the overlay's orange, which shows that the fill takes the current
    // colour.
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    branch.GetDrawing().PrepareDrawing();
    glFinish();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    EXPECT_TRUE(IsRed(ctx.readPixel(16, 16))) << "filled in the current colour";
    GLint anMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, anMode);
    EXPECT_EQ(GL_FILL, anMode[0]);
    CageWireRenderer::Install(nullptr);
}
} // namespace
