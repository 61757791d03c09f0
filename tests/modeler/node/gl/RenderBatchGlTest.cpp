/*
 * Checks that RenderBatch carries skin vertices to shaders correctly, draws several skins,
 * switches to lines and manages its GL buffers. Each test fills skins, adds them to a batch,
 * uploads and draws through a small shader program, then reads pixels or buffer state back. The
 * suite runs with buffer objects and with client arrays, as the host's vertex buffer setting
 * selects. The GL context is created first in each test, so that programs and batches declared
 * later are destroyed while it still exists.
 */
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "gl/GlTestContext.h"

#include "node/NodeSkin.h"
#include "node/RenderBatch.h"
#include "node/RenderBatchRenderer.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const int kSize = 32;
// NDC of the centre of pixel row or column n.
float PixelCentre(int n)
{
    // Maps a pixel index to the -1 to 1 range of the 32-pixel view: 8 gives 8.5 / 16 - 1 =
    // -0.46875 and 23 gives +0.46875.
    return (static_cast<float>(n) + 0.5f) / 16.0f - 1.0f;
}

// A shader program reading the batch's attributes under their input names;
// the fragment colour is the given expression.
class BatchProgram
{
public:
    // The colour is a GLSL expression evaluated in the vertex shader and interpolated across the
    // triangle. It may name the batch's inputs, since all of them are declared. A GL context has
    // to be current.
    explicit BatchProgram(const std::string& strColour)
    {
        std::string strVertex = "#version 120\n";
        // Declarations come from the batch's own table, so names and component counts follow it;
        // three components become a vec3.
        for (const RenderBatch::Attribute& attribute : RenderBatch::s_aAttributes)
            strVertex += "attribute vec" + std::to_string(attribute.m_nComponents) + " " + attribute.m_pShaderInput + ";\n";
        strVertex += "varying vec4 vColour;\n"
                     "void main()\n{\n"
                     "    gl_Position = vec4(in_vPosition.xyz, 1.0);\n"
                     "    vColour = " + strColour + ";\n}\n";
        const char* pFragment = "#version 120\nvarying vec4 vColour;\nvoid main() { gl_FragColor = vColour; }\n";

        m_uiProgram = glCreateProgram();
        const GLuint uiVertex = Compile(GL_VERTEX_SHADER, strVertex.c_str());
        const GLuint uiFragment = Compile(GL_FRAGMENT_SHADER, pFragment);
        glAttachShader(m_uiProgram, uiVertex);
        glAttachShader(m_uiProgram, uiFragment);
        // Locations bound here take effect only at the next link, so this has to precede
        // glLinkProgram.
        for (const RenderBatch::Attribute& attribute : RenderBatch::s_aAttributes)
            glBindAttribLocation(m_uiProgram, attribute.m_uiIndex, attribute.m_pShaderInput);
        glLinkProgram(m_uiProgram);
        GLint nLinked = 0;
        glGetProgramiv(m_uiProgram, GL_LINK_STATUS, &nLinked);
        if (nLinked == 0)
        {
            char acLog[1024] = {0};
            glGetProgramInfoLog(m_uiProgram, sizeof(acLog), nullptr, acLog);
            m_strError += acLog;
        }
        // Attached shaders are only marked for deletion and live on until the program is deleted.
        glDeleteShader(uiVertex);
        glDeleteShader(uiFragment);
    }
    ~BatchProgram()
    {
        // A program in use is not deleted until it is no longer current, so it is unbound first.
        glUseProgram(0);
        glDeleteProgram(m_uiProgram);
    }

    bool Valid() const { return m_strError.empty(); }
    const std::string& Error() const { return m_strError; }
    void Use() const { glUseProgram(m_uiProgram); }

private:
    // A failed compile appends its log and still returns the shader name, so messages from both
    // shaders and the link can gather in one string.
    GLuint Compile(GLenum eType, const char* pSource)
    {
        const GLuint uiShader = glCreateShader(eType);
        glShaderSource(uiShader, 1, &pSource, nullptr);
        glCompileShader(uiShader);
        GLint nCompiled = 0;
        glGetShaderiv(uiShader, GL_COMPILE_STATUS, &nCompiled);
        if (nCompiled == 0)
        {
            char acLog[1024] = {0};
            glGetShaderInfoLog(uiShader, sizeof(acLog), nullptr, acLog);
            m_strError += acLog;
        }
        return uiShader;
    }

    GLuint m_uiProgram = 0;
    std::string m_strError;
};

// No matrices are reset here, because the test shaders write gl_Position straight from the vertex.
// With culling and depth testing off, winding and drawing order cannot drop a triangle.
void ClearView()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// Returns the 1024 pixels row by row, pixel (x, y) at y * 32 + x, so two whole views can be
// compared with one equality check.
std::vector<unsigned int> ReadView(const GlTestContext& ctx)
{
    glFinish();
    std::vector<unsigned int> vPixels;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            vPixels.push_back(ctx.readPixel(x, y));
    return vPixels;
}

// A skin whose vertex i sits at (x, y) of the list with base texture
// coordinates (u, v) and the given triangle indices.
void MakeFlatSkin(NodeSkin& skin, const std::vector<float>& vXy, float fU, float fV,
                  const std::vector<std::uint32_t>& vIndices)
{
    // The list holds x, y pairs, so six floats make three vertices.
    const std::uint32_t uiVertices = static_cast<std::uint32_t>(vXy.size() / 2);
    ASSERT_TRUE(skin.ResizeVertices(uiVertices));
    for (std::uint32_t i = 0; i < uiVertices; ++i)
    {
        NodeSkinVertex& v = skin.GetVertices()[i];
        v.InitComplete();
        v.m_afPosition[0] = vXy[2 * i];
        v.m_afPosition[1] = vXy[2 * i + 1];
        v.m_afTexCoord[0] = fU;
        v.m_afTexCoord[1] = fV;
        skin.GetExtras()[i] = NodeSkinVertexExtra();
    }
    ASSERT_TRUE(skin.ResizeIndices(static_cast<std::uint32_t>(vIndices.size())));
    // Each index takes 4 bytes. An empty list skips the copy because its data pointer may be null;
    // the lines test passes one and sets quads afterwards.
    if (!vIndices.empty())
        std::memcpy(skin.GetIndices(), vIndices.data(), vIndices.size() * 4);
}

class RenderBatchGl : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        InstallModelerGlRenderers();
        m_app.m_bUseVertexBuffers = GetParam();
    }
    // Uninstalls the renderer so that it does not stay installed after the test.
    void TearDown() override { RenderBatchRenderer::Install(nullptr); }

    RecordingSysApp m_app;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(VertexBuffers, RenderBatchGl, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BufferObjects" : "ClientArrays";
                         });

TEST_P(RenderBatchGl, EveryAttributeReachesItsShaderInput)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);

    // One triangle over the whole view; every float k from 3 on holds k / 40,
    // the occlusion (float 3) and the anchor (floats 28-30) by preparation.
    NodeSkin skin;
    // The long side from (3, -1) to (-1, 3) passes through the view corner (1, 1), so this one
    // triangle covers every pixel.
    MakeFlatSkin(skin, {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f}, 0.0f, 0.0f, {0, 1, 2});
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        float* pFloats = skin.GetVertices()[i].Floats();
        // Neighbouring floats differ by 1/40, about 6.4 steps of an 8-bit channel. With a
        // tolerance of 1, an attribute read from the wrong float is noticed. All three vertices
        // hold the same values, so interpolation does not alter them.
        for (int k = 3; k < NodeSkinVertex::kNumFloats; ++k)
            pFloats[k] = static_cast<float>(k) / 40.0f;
        // Zeroed in the vertex so that the expected values can only arrive from the extras and the
        // skin's anchor, which are set below.
        pFloats[3] = pFloats[28] = pFloats[29] = pFloats[30] = 0.0f;
        skin.GetExtras()[i].m_afAmbientOcclusion[3] = 3.0f / 40.0f;
    }
    skin.SetAnchor(ZelVector3(28.0f / 40.0f, 29.0f / 40.0f, 30.0f / 40.0f), false);
    skin.SetRenderInfo(false, 0.0f, 1.0f, 0.0f, 1.0f, ZelBox(), false);

    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
    batch.UploadIfBuffered(UnownedHostServices());
    // A vertex buffer exists exactly when the host asks for buffers.
    EXPECT_EQ(batch.GetVertexBuffer() != 0, GetParam());

    for (const RenderBatch::Attribute& attribute : RenderBatch::s_aAttributes)
    {
        SCOPED_TRACE(attribute.m_pShaderInput);
        const std::string strInput = attribute.m_pShaderInput;
        // The table gives byte offsets and a float has 4 bytes, so an offset of 48 would be float
        // 12.
        int nFirstFloat = static_cast<int>(attribute.m_nOffset / 4);
        std::string strColour;
        int nChannels = attribute.m_nComponents;
        if (attribute.m_uiIndex == 0)
        {
            // x, y, z place the vertex; w carries the occlusion.
            strColour = "vec4(in_vPosition.w, 0.0, 0.0, 1.0)";
            nFirstFloat = 3;
            nChannels = 1;
        }
        else if (attribute.m_nComponents == 3)
        {
            strColour = "vec4(" + strInput + ", 1.0)";
        }
        else
        {
            strColour = strInput;
        }
        // A new program for each attribute shows that attribute alone as the colour, while the
        // batch stays as uploaded.
        BatchProgram program(strColour);
        ASSERT_TRUE(program.Valid()) << program.Error();

        ClearView();
        program.Use();
        batch.Draw(UnownedHostServices());
        glUseProgram(0);
        glFinish();
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        const unsigned int uiPixel = ctx.readPixel(16, 16);
        for (int c = 0; c < 4; ++c)
        {
            float fExpected = 1.0f;
            // Channels the attribute does not fill expect the constants written in the colour
            // expression: alpha 1 for three components, and 0, 0, 1 after the occlusion.
            if (c < nChannels)
                fExpected = static_cast<float>(nFirstFloat + c) / 40.0f;
            else if (attribute.m_uiIndex == 0)
                fExpected = c == 3 ? 1.0f : 0.0f;
            // Channel 0 is red in the top byte, shifted by 24; alpha is shifted by 0. The
            // occlusion of 3/40 should read about 19.
            const int nChannel = static_cast<int>((uiPixel >> (24 - 8 * c)) & 0xFF);
            EXPECT_NEAR(nChannel, std::lround(fExpected * 255.0f), 1) << "channel " << c;
        }
    }
}

TEST_P(RenderBatchGl, TwoSkinsInOneBatchDrawAsEachAlone)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    // Shows the base texture coordinates as red and green, so each skin gets its own colour from
    // the u and v passed to MakeFlatSkin.
    BatchProgram program("vec4(in_vTexCoords.xy, 0.5, 1.0)");
    ASSERT_TRUE(program.Valid()) << program.Error();

    // A red triangle on the left, a green quad (two triangles) on the right.
    NodeSkin left, right;
    MakeFlatSkin(left, {-0.9f, -0.9f, -0.1f, -0.9f, -0.5f, 0.9f}, 1.0f, 0.0f, {0, 1, 2});
    MakeFlatSkin(right, {0.1f, -0.5f, 0.9f, -0.5f, 0.9f, 0.5f, 0.1f, 0.5f}, 0.0f, 1.0f, {0, 1, 2, 0, 2, 3});

    program.Use();
    ClearView();
    {
        RenderBatch batch;
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), left, false, false));
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), right, false, false));
        batch.UploadIfBuffered(UnownedHostServices());
        batch.Draw(UnownedHostServices());
    }
    const std::vector<unsigned int> vTogether = ReadView(ctx);

    ClearView();
    {
        RenderBatch batch;
        for (NodeSkin* pSkin : {&left, &right})
        {
            // Reset empties the batch, so the second draw holds only the right skin. The view is
            // not cleared in between, and both draws add up to one picture.
            batch.Reset();
            ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), *pSkin, false, false));
            batch.UploadIfBuffered(UnownedHostServices());
            batch.Draw(UnownedHostServices());
        }
    }
    const std::vector<unsigned int> vApart = ReadView(ctx);
    glUseProgram(0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    int nRed = 0, nGreen = 0;
    for (unsigned int uiPixel : vApart)
    {
        // The mask compares red and green only, leaving out the blue of 0.5, whose rounding could
        // vary.
        nRed += (uiPixel & 0xFFFF0000u) == 0xFF000000u ? 1 : 0;
        nGreen += (uiPixel & 0xFFFF0000u) == 0x00FF0000u ? 1 : 0;
    }
    // The triangle covers roughly 184 pixels and the quad roughly 205. These lower bounds keep two
    // empty pictures from passing as equal.
    EXPECT_GT(nRed, 50);
    EXPECT_GT(nGreen, 100);
    EXPECT_EQ(vTogether, vApart);
}

TEST_P(RenderBatchGl, LinesFlagDrawsTheQuadEdgesOnly)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    BatchProgram program("vec4(1.0, 1.0, 0.0, 1.0)");
    ASSERT_TRUE(program.Valid()) << program.Error();

    // A quad through the centres of pixel rows and columns 8 and 23.
    const float a = PixelCentre(8), b = PixelCentre(23);
    NodeSkin skin;
    MakeFlatSkin(skin, {a, a, b, a, b, b, a, b}, 0.0f, 0.0f, {});
    const std::uint32_t auiQuad[4] = {0, 1, 2, 3};
    skin.SetQuads(auiQuad, 4, true);
    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
    batch.UploadIfBuffered(UnownedHostServices());
    ASSERT_EQ(batch.GetPrimitive(), RenderBatch::kModeQuads);

    const unsigned int kYellow = 0xFFFF00FFu, kBlack = 0x000000FFu;
    auto draw = [&](bool bLines) {
        // The mode is switched on a batch that is already uploaded; the same vertices and indices
        // serve both draws.
        batch.SetLines(bLines);
        ClearView();
        program.Use();
        batch.Draw(UnownedHostServices());
        glUseProgram(0);
        glFinish();
    };
    draw(false);
    EXPECT_EQ(ctx.readPixel(16, 16), kYellow);

    // GL_LINES over 0, 1, 2, 3 draws the edges 0-1 (bottom) and 2-3 (top).
    draw(true);
    EXPECT_EQ(ctx.readPixel(16, 16), kBlack);
    EXPECT_EQ(ctx.readPixel(16, 8), kYellow);
    EXPECT_EQ(ctx.readPixel(16, 23), kYellow);
    // The left edge joins vertices 3 and 0, which is not a pair in the line list, so it stays
    // dark.
    EXPECT_EQ(ctx.readPixel(8, 16), kBlack);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(RenderBatchGl, BufferNamesAreReusedAcrossUploadsAndDeletedWithTheBatch)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    BatchProgram program("vec4(1.0)");
    ASSERT_TRUE(program.Valid()) << program.Error();
    NodeSkin skin;
    MakeFlatSkin(skin, {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f}, 0.0f, 0.0f, {0, 1, 2});

    // Kept outside the block so that the names can still be queried once the batch is gone.
    GLuint uiIndexBuffer = 0, uiVertexBuffer = 0;
    {
        RenderBatch batch;
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
        batch.Upload(UnownedHostServices()); // uploads whether or not the host uses buffers
        uiIndexBuffer = batch.GetIndexBuffer();
        uiVertexBuffer = batch.GetVertexBuffer();
        ASSERT_NE(uiIndexBuffer, 0u);
        ASSERT_NE(uiVertexBuffer, 0u);
        EXPECT_TRUE(glIsBuffer(uiIndexBuffer));
        EXPECT_TRUE(glIsBuffer(uiVertexBuffer));

        batch.Reset();
        // Adding the skin twice makes the second upload larger than the first, so the names have
        // to survive a change of size.
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
        ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), skin, false, false));
        batch.Upload(UnownedHostServices());
        EXPECT_EQ(batch.GetIndexBuffer(), uiIndexBuffer);
        EXPECT_EQ(batch.GetVertexBuffer(), uiVertexBuffer);
        GLint nBytes = 0;
        glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &nBytes);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // Two copies of three vertices at 140 bytes each make 840 bytes; the first upload held
        // 420.
        EXPECT_EQ(nBytes, 6 * 140);
        EXPECT_TRUE(m_app.ConsoleLines().empty());

        // After Reset the old buffers remain, but nothing is drawn.
        batch.Reset();
        ClearView();
        program.Use();
        // The buffers still hold the old triangle, which would cover the probed pixel if the draw
        // did not follow the emptied batch.
        batch.Draw(UnownedHostServices());
        glUseProgram(0);
        glFinish();
        EXPECT_EQ(ctx.readPixel(16, 16), 0x000000FFu);
        EXPECT_TRUE(glIsBuffer(uiVertexBuffer));
    }
    // The batch was destroyed at the end of the block while the context is still current, so both
    // names must have been released.
    EXPECT_FALSE(glIsBuffer(uiIndexBuffer));
    EXPECT_FALSE(glIsBuffer(uiVertexBuffer));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
