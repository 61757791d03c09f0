/*
 * Checks the fixed-function drawing of a NodeSkin: its indexed triangles, and the tangent frames
 * drawn as coloured lines. Positions are given directly in normalised device coordinates, where
 * the 32-pixel view is 2 units wide, so 1 unit is 16 pixels. The tests draw with different anchors
 * and matrices and probe the pixels where the geometry should have moved.
 */
#include "gl/GlTestContext.h"

#include "node/NodeSkin.h"
#include "node/gl/NodeSkinGl.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstring>

namespace
{
const int kSize = 32;
// NDC of the centre of pixel 16.
const float kCentre = 1.0f / 32.0f;
// Pixels are packed with red in the top byte and alpha in the lowest, so this is opaque black.
const unsigned int kBlack = 0x000000FFu;

// Both matrices become identity so that vertex positions pass through unchanged. Culling and the
// depth test are off, so neither winding nor depth can hide a triangle.
void PrepareFixedFunction()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SetPosition(NodeSkinVertex& v, float x, float y, float z)
{
    v.m_afPosition[0] = x;
    v.m_afPosition[1] = y;
    v.m_afPosition[2] = z;
}

// One vertex at the centre pixel with normal +x, tangent +y, binormal -x.
void MakeFrameSkin(NodeSkin& skin)
{
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(skin.ResizeVertices(1));
    NodeSkinVertex& v = skin.GetVertices()[0];
    v.InitComplete();
    SetPosition(v, kCentre, kCentre, 0.0f);
    const float afNormal[3] = {1, 0, 0}, afTangent[3] = {0, 1, 0}, afBinormal[3] = {-1, 0, 0};
    std::memcpy(v.m_afNormal, afNormal, 12);
    std::memcpy(v.m_afTangent, afTangent, 12);
    std::memcpy(v.m_afBinormal, afBinormal, 12);
}
} // namespace

TEST(NodeSkinGl, EmitImmediateVerticesDrawsTheIndexedTrianglesAtTheAnchor)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);

    // A triangle over the lower-left half, stored relative to an anchor that
    // moves it right by half the view.
    NodeSkin skin;
    ASSERT_TRUE(skin.ResizeVertices(4));
    for (std::uint32_t i = 0; i < 4; ++i)
        skin.GetVertices()[i].InitComplete();
    SetPosition(skin.GetVertices()[0], -1.0f, -1.0f, 0.0f);
    SetPosition(skin.GetVertices()[1], 0.0f, -1.0f, 0.0f);
    SetPosition(skin.GetVertices()[2], -1.0f, 0.0f, 0.0f);
    SetPosition(skin.GetVertices()[3], 5.0f, 5.0f, 0.0f); // never indexed
    // Repeating index 2 collapses the quad into a single triangle.
    const std::uint32_t auQuad[4] = {0, 1, 2, 2};
    skin.SetQuads(auQuad, 4, false);

    struct Case
    {
        bool m_bRelative;
        int m_nLitX;
        int m_nDarkX;
    };
    // The triangle covers columns 0 to 15 at most. An anchor of 1 unit moves it 16 pixels, so the
    // lit probe goes from column 2 to 18. Row 28 stays dark in both cases because the triangle
    // ends at half height.
    for (const Case& c : {Case{false, 2, 20}, Case{true, 18, 2}})
    {
        SCOPED_TRACE(c.m_bRelative);
        skin.SetAnchor(ZelVector3(1.0f, 0.0f, 0.0f), c.m_bRelative);
        PrepareFixedFunction();
        glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
        glBegin(GL_TRIANGLES);
        // Runs between glBegin and glEnd, where GL accepts little more than per-vertex commands.
        NodeSkinGl::EmitImmediateVertices(skin, true, true);
        glEnd();
        glFinish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(ctx.readPixel(c.m_nLitX, 2), 0xFFFF00FFu);
        EXPECT_EQ(ctx.readPixel(c.m_nDarkX, 2), kBlack);
        EXPECT_EQ(ctx.readPixel(c.m_nLitX, 28), kBlack);
    }
}

TEST(NodeSkinGl, TangentFramesAreColouredLinesFromEachVertex)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    NodeSkin skin;
    MakeFrameSkin(skin);

    const unsigned int kBlue = 0x0000FFFFu, kRed = 0xFF0000FFu, kGreen = 0x00FF00FFu;
    struct Case
    {
        const char* m_pName;
        bool m_bMatrix;
        bool m_bForceAnchor;
        int m_nShift; // pixels the frame moves right
    };
    // The anchor of 0.125 is 2 pixels and the matrix adds 4, which makes 6 for both. In the plain
    // case the anchor is not applied, because it is set as not relative and is not forced.
    const Case aCases[] = {
        {"plain", false, false, 0},
        {"forced anchor", false, true, 2},
        {"matrix, then anchor", true, true, 6},
    };
    // Translation by a quarter of the view (4 pixels) in elements 12-14.
    const float afMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25f, 0, 0, 1};
    skin.SetAnchor(ZelVector3(0.125f, 0.0f, 0.0f), false);
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        PrepareFixedFunction();
        NodeSkinGl::DrawTangentFrames(skin, 1.0f, c.m_bForceAnchor, c.m_bMatrix ? afMatrix : nullptr);
        glFinish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        // Unshifted, the normal runs from 16.5 to 24.5, so column 22 is blue and column 25 is
        // black. The tangent runs up from 16.5 to 20.5, between the probes at rows 18 and 22.
        const int x = 16 + c.m_nShift;
        EXPECT_EQ(ctx.readPixel(x + 6, 16), kBlue) << "normal, half the length";
        EXPECT_EQ(ctx.readPixel(x + 9, 16), kBlack) << "normal ends at 8 pixels";
        EXPECT_EQ(ctx.readPixel(x, 18), kRed) << "tangent";
        EXPECT_EQ(ctx.readPixel(x, 22), kBlack) << "tangent ends at 4 pixels";
        EXPECT_EQ(ctx.readPixel(x - 2, 16), kGreen) << "binormal";
    }

    // Own anchors replace the skin's anchor and the matrix.
    NodeSkinVertex& v = skin.GetVertices()[0];
    v.m_afAnchor[0] = -0.25f;
    v.m_afAnchor[1] = v.m_afAnchor[2] = 0.0f;
    skin.SetFlags2(NodeSkin::kFlag2VertexAnchors);
    PrepareFixedFunction();
    NodeSkinGl::DrawTangentFrames(skin, 1.0f, true, afMatrix);
    glFinish();
    // The vertex anchor of -0.25 moves the frame 4 pixels left, from 16 to 12. Had the skin's
    // anchor and the matrix been added as well, it would be at 18.
    EXPECT_EQ(ctx.readPixel(12, 18), kRed);
}
