/*
 * Draws the leaf overlays into a real GL context: skin normals and an anchor cross through the
 * overlay renderer, and a leaf's selection points through immediate mode buffers. Each test needs
 * its context current before it installs renderers or calls PlainView. The first test checks a
 * pixel and the restored state, the second the vertex counts and the absence of GL errors.
 */
#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"
#include "gl/ZelGlRenderers.h"

#include "../../TestSkins.h"
#include "ZelImmediateModeBuffer.h"
#include "nodes/leaf/LeafNode.h"
#include "nodes/leaf/LeafOverlayRenderer.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{
const int kSize = 32;
const int kPointsPrimitive = 0;

// The limits are loose so that a weakened orange still passes: (128, 64, 0) counts, while the blue
// of the covering quad fails on red, green and blue alike.
bool IsOrange(unsigned int uiPixel)
{
    return (uiPixel >> 24) > 100 && ((uiPixel >> 16) & 0xFF) > 20 && ((uiPixel >> 8) & 0xFF) < 20;
}

// Leaves the depth test as it is; a test that needs it switches it itself. Clearing the depth to 1
// lets later geometry pass in front.
void PlainView()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

TEST(GlLeafOverlayRenderer, DrawsNormalsAndAnAnchorCrossOnTopAndRestoresTheDepthRange)
{
    RecordingSysApp app;
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    InstallModelerGlRenderers();
    LeafOverlayRenderer* pRenderer = LeafOverlayRenderer::Get();
    ASSERT_NE(nullptr, pRenderer);
    PlainView();

    // A quad nearer than the cross hides it unless the cross is on top.
    glEnable(GL_DEPTH_TEST);
    // Under identity matrices z = -0.9 becomes depth 0.05, and the cross at z = 0.5 becomes 0.75.
    // An ordinary depth test would therefore reject the cross.
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex3f(-1.0f, -1.0f, -0.9f);
    glVertex3f(1.0f, -1.0f, -0.9f);
    glVertex3f(1.0f, 1.0f, -0.9f);
    glVertex3f(-1.0f, 1.0f, -0.9f);
    glEnd();

    NodeSkin skin;
    TestSkins::Fill(skin, {{0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}}, {0, 1, 2});
    skin.SetAnchor(ZelVector3(-0.5f, -0.5f, 0.0f), true);
    // Both values of the flag run only for the GL error check; the pixel test below is about the
    // cross, which is drawn last.
    for (bool bFacing : {false, true})
        pRenderer->DrawSkinNormals(skin, 0.3f, bFacing);
    pRenderer->DrawAnchorCross(ZelVector3(0.0f, 0.0f, 0.5f), 0.5f, ZelRgba(1.0f, 0.5f, 0.0f, 1.0f));
    glFinish();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    EXPECT_TRUE(IsOrange(ctx.readPixel(16, 16))) << std::hex << ctx.readPixel(16, 16);
    // GL keeps depth range values within 0 to 1, so -1 cannot be mistaken for a result if the
    // query writes nothing.
    GLfloat afRange[2] = {-1.0f, -1.0f};
    glGetFloatv(GL_DEPTH_RANGE, afRange);
    EXPECT_EQ(0.0f, afRange[0]);
    EXPECT_EQ(1.0f, afRange[1]);
    GLfloat fPointSize = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &fPointSize);
    EXPECT_EQ(1.0f, fPointSize);
    glDisable(GL_DEPTH_TEST);
}

TEST(GlLeafOverlayRenderer, ALeafsSelectionPointsDrawWithoutAnError)
{
    RecordingSysApp app;
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    InstallZelGlRenderers();
    InstallModelerGlRenderers();
    PlainView();

    CLeafNode leaf;
    leaf.ResizeLods(1);
    // The skin is filled by hand, so the overlay has three vertices to work with without computing
    // the leaf.
    leaf.m_vecLods[0].pSkin = std::make_unique<NodeSkin>();
    TestSkins::Fill(*leaf.m_vecLods[0].pSkin, {{0.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}, {0.0f, 0.1f, 0.0f}},
                    {0, 1, 2});
    ZelImmediateModeBuffer first;
    ZelImmediateModeBuffer second;
    leaf.GetDrawing().AddSelectionOverlay(true, 0, &first, &second, false, true);
    ASSERT_EQ(2, first.GetVertexCount());
    ASSERT_EQ(1, second.GetVertexCount());
    // The leaf only appends vertices to the two buffers. Each is finished after the last vertex
    // and before its draw.
    for (ZelImmediateModeBuffer* pBuffer : {&first, &second})
    {
        pBuffer->FinishVertices();
        pBuffer->DrawImmediate(kPointsPrimitive);
    }
    glFinish();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
} // namespace
