/*
 * Checks that geometry uploaded to GL buffer objects draws the same pixels as the immediate-mode
 * path, and that those objects are filled, unbound and deleted as expected. A fixture installs the
 * GL renderers and an application object whose flags choose the path. Tests create their context
 * first, fill a buffer and finish it, then draw it or inspect its GL objects by name. For the
 * comparison, a small shader shows one vertex attribute at a time as the colour, and whole frames
 * are compared pixel by pixel.
 */
#include "gl/GlTestContext.h"

#include "ZelGeometryBufferDef.h"
#include "ZelImmediateModeBuffer.h"
#include "gl/ZelGlRenderers.h"

#include "RecordingSysApp.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Application object that lets a test switch shader use on and off and collects reported rendering
// failures, so the comparison test can require that none occurred.
class GlGeometryTestApp : public RecordingSysApp
{
public:
    bool UsesShaders() override { return m_bUsesShaders; }
    void OnRenderingFailure(const char* pReason) override { m_vFailures.emplace_back(pReason); }

    bool m_bUsesShaders = true;
    std::vector<std::string> m_vFailures;
};

const int kSize = 32;

// A program that places attribute 0 and shows one other generic attribute as
// the colour, so both draw paths can be compared attribute by attribute.
GLuint MakeProgram(GLuint uiShownAttribute, std::string& strLog)
{
    const char* pVertex = "#version 120\n"
                          "attribute vec4 a_pos;\n"
                          "attribute vec4 a_val;\n"
                          "varying vec4 v_val;\n"
                          "void main() { gl_Position = a_pos; v_val = a_val; }\n";
    const char* pFragment = "#version 120\n"
                            "varying vec4 v_val;\n"
                            "void main() { gl_FragColor = vec4(v_val.rgb, 1.0); }\n";
    GLuint uiProgram = glCreateProgram();
    for (auto [eType, pSource] : {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, pVertex}, {GL_FRAGMENT_SHADER, pFragment}})
    {
        GLuint uiShader = glCreateShader(eType);
        glShaderSource(uiShader, 1, &pSource, nullptr);
        glCompileShader(uiShader);
        GLint nOk = 0;
        glGetShaderiv(uiShader, GL_COMPILE_STATUS, &nOk);
        if (!nOk)
        {
            // Compile errors and a failed link only add to strLog; the program is returned
            // regardless, so callers have to check that the log is empty before using it.
            char acLog[1024] = {};
            glGetShaderInfoLog(uiShader, sizeof(acLog), nullptr, acLog);
            strLog += acLog;
        }
        glAttachShader(uiProgram, uiShader);
        // Deleting only marks the shader here: being attached, it lives on until the program is
        // deleted.
        glDeleteShader(uiShader);
    }
    // Locations take effect at the next link, so both must be bound before glLinkProgram.
    glBindAttribLocation(uiProgram, 0, "a_pos");
    glBindAttribLocation(uiProgram, uiShownAttribute, "a_val");
    glLinkProgram(uiProgram);
    GLint nLinked = 0;
    glGetProgramiv(uiProgram, GL_LINK_STATUS, &nLinked);
    if (!nLinked)
        strLog += "link failed";
    return uiProgram;
}

// Two triangles and a quad with distinct per-vertex values in every
// attribute the buffer carries. The values are linear in the position: the
// GL may split a quad along either diagonal, which only then interpolates alike.
void FillScene(ZelImmediateModeBuffer& buffer)
{
    // Corners 0 to 3 span the triangles' rectangle on the left; 4 to 7 are the quad on the right,
    // in order around its edge.
    const float afCorners[8][2] = {{-1.0f, -1.0f}, {0.0f, -1.0f}, {-1.0f, 0.5f}, {0.0f, 0.5f},
                                   {0.1f, -0.9f},  {0.9f, -0.9f}, {0.9f, 0.9f},  {0.1f, 0.9f}};
    for (int i = 0; i < 8; ++i)
    {
        // f runs from 0 at corner 0 to 0.3 * 1.9 + 0.2 * 1.9 = 0.95 at corner 6, so neither f nor
        // 1 - f is clamped when shown as a colour.
        const float f = 0.3f * (afCorners[i][0] + 1.0f) + 0.2f * (afCorners[i][1] + 1.0f);
        // Colour, normal and texture coordinates must be set before Vertex3, which takes the
        // current values for the new vertex.
        buffer.Color4(f, 1.0f - f, 0.5f, 1.0f);
        buffer.Normal3(1.0f - f, 0.25f, f);
        buffer.TexCoord3(1, 0.5f * f, f, 1.0f - 0.5f * f);
        buffer.TexCoord2(0, f, f);
        buffer.Vertex3(afCorners[i][0], afCorners[i][1], 0.0f);
    }
}

void AddSceneIndices(ZelImmediateModeBuffer& buffer, bool bQuads)
{
    const int anTriangles[] = {0, 1, 2, 2, 1, 3};
    const int anQuad[] = {4, 5, 6, 7};
    if (bQuads)
    {
        for (int n : anQuad)
            buffer.AddIndex(n);
    }
    else
    {
        for (int n : anTriangles)
            buffer.AddIndex(n);
    }
}

// Rows are appended bottom up, as GL counts them, so pixel (x, y) is found at y * kSize + x.
std::vector<unsigned int> ReadAll(const GlTestContext& ctx)
{
    glFinish();
    std::vector<unsigned int> v;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            v.push_back(ctx.readPixel(x, y));
    return v;
}

// Installs the GL renderers before each test and takes them out afterwards. Tests keep their
// buffers local and declare them after the context, so a buffer is destroyed while both the
// context and the renderer are still there.
class GlGeometryBufferTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.IsInstalled());
        m_app.m_bUseVertexBuffers = true;
        InstallZelGlRenderers();
    }
    void TearDown() override { ZelGeometryBufferRenderer::Install(nullptr); }

    void Clear()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }

    // Fills, finishes and draws the scene with vertex buffers on or off.
    std::vector<unsigned int> DrawScene(const GlTestContext& ctx, bool bVertexBuffers, int nIndexType)
    {
        // The flag has to be set before the buffers are finished: as the last test shows, data
        // uploaded with it on is not drawn once it is off.
        m_app.m_bUseVertexBuffers = bVertexBuffers;
        Clear();
        for (bool bQuads : {false, true})
        {
            ZelImmediateModeBuffer buffer;
            FillScene(buffer);
            AddSceneIndices(buffer, bQuads);
            buffer.FinishVertices();
            buffer.FinishIndices(nIndexType);
            buffer.DrawIndexed(bQuads ? 8 : 6);
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return ReadAll(ctx);
    }

    GlGeometryTestApp m_app;
};
} // namespace

TEST_F(GlGeometryBufferTest, UploadedBufferDrawsTheSamePixelsAsImmediateMode)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);

    struct Case
    {
        const char* m_pName;
        GLuint m_uiAttribute;
    };
    // The numbers are the generic attribute slots in which the buffer's data reaches the shader:
    // normal 2, colour 3, texture layers from 8. They must match what the GL renderer binds.
    const Case aCases[] = {{"colour", 3}, {"normal", 2}, {"texture layer 1", 9}, {"texture layer 0", 8}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        std::string strLog;
        GLuint uiProgram = MakeProgram(c.m_uiAttribute, strLog);
        ASSERT_TRUE(strLog.empty()) << strLog;
        glUseProgram(uiProgram);

        for (int nIndexType : {0, 1, 2})
        {
            SCOPED_TRACE(nIndexType);
            const std::vector<unsigned int> vBuffered = DrawScene(ctx, true, nIndexType);
            const std::vector<unsigned int> vImmediate = DrawScene(ctx, false, nIndexType);
            ASSERT_EQ(vBuffered.size(), vImmediate.size());
            int nDifferent = 0;
            for (std::size_t i = 0; i < vBuffered.size(); ++i)
                nDifferent += vBuffered[i] != vImmediate[i] ? 1 : 0;
            EXPECT_EQ(nDifferent, 0);

            // Not vacuous: both shapes were drawn with varying values.
            const unsigned int uiBackground = 0x000000FFu;
            // Pixel (4, 4) lies in the triangles, where f is about 0.14, and (24, 16) in the quad,
            // where it is about 0.67, so the two colours differ. Pixel (31, 31) is beyond the
            // quad's edge at 0.9.
            EXPECT_NE(vBuffered[4 * kSize + 4], uiBackground) << "triangles";
            EXPECT_NE(vBuffered[16 * kSize + 24], uiBackground) << "quad";
            EXPECT_NE(vBuffered[4 * kSize + 4], vBuffered[16 * kSize + 24]);
            EXPECT_EQ(vBuffered[31 * kSize + 31], uiBackground);
        }
        glUseProgram(0);
        glDeleteProgram(uiProgram);
    }
    EXPECT_TRUE(m_app.m_vFailures.empty());
}

TEST_F(GlGeometryBufferTest, FixedFunctionArraysCarryTheColour)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    m_app.m_bUsesShaders = false;
    Clear();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Blue is the current GL colour: if the buffer's red did not reach the draw, the triangle
    // would come out blue.
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);

    ZelImmediateModeBuffer buffer;
    buffer.Color4(1.0f, 0.0f, 0.0f, 1.0f);
    buffer.Vertex3(-1.0f, -1.0f, 0.0f);
    buffer.Vertex3(1.0f, -1.0f, 0.0f);
    buffer.Vertex3(-1.0f, 1.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        buffer.AddIndex(i);
    buffer.FinishVertices();
    buffer.FinishIndices(1);
    buffer.DrawIndexed(6);
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(ctx.readPixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(ctx.readPixel(31, 31), 0x000000FFu);

    // The client state is restored after the draw.
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    GLint nBound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &nBound);
    EXPECT_EQ(nBound, 0);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &nBound);
    EXPECT_EQ(nBound, 0);
}

TEST_F(GlGeometryBufferTest, IndexBufferHoldsIndicesAtTheTypeWidth)
{
    GlTestContext ctx;
    REQUIRE_GL_CONTEXT(ctx);
    ZelImmediateModeBuffer buffer;
    buffer.AddIndex(1);
    buffer.AddIndex(2);
    // 70000 does not fit 16 bits and keeps only its low part: 70000 - 65536 = 4464, as read back
    // below.
    buffer.AddIndex(70000);
    buffer.FinishIndices(1);
    const GLuint uiName = buffer.GetDef().m_uiIndexBuffer;
    ASSERT_NE(uiName, 0u);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiName);
    GLint nSize = 0;
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &nSize);
    // Index type 1 stores two bytes per index: 3 * 2 = 6.
    EXPECT_EQ(nSize, 6);
    std::uint16_t aus[3] = {};
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof(aus), aus);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    EXPECT_EQ(aus[0], 1);
    EXPECT_EQ(aus[1], 2);
    EXPECT_EQ(aus[2], 4464);
}

TEST_F(GlGeometryBufferTest, ResetAndDestructionDeleteTheBufferObjects)
{
    GlTestContext ctx;
    REQUIRE_GL_CONTEXT(ctx);
    // The names are kept outside the block so they can still be tested after the buffer is
    // destroyed.
    GLuint uiVertices = 0;
    GLuint uiIndices = 0;
    {
        ZelImmediateModeBuffer buffer;
        buffer.Vertex3(0.0f, 0.0f, 0.0f);
        buffer.AddIndex(0);
        buffer.FinishVertices();
        buffer.FinishIndices(2);
        uiVertices = buffer.GetDef().m_uiVertexBuffer;
        uiIndices = buffer.GetDef().m_uiIndexBuffer;
        ASSERT_TRUE(glIsBuffer(uiVertices));
        ASSERT_TRUE(glIsBuffer(uiIndices));
        buffer.Reset();
        EXPECT_FALSE(glIsBuffer(uiVertices));
        EXPECT_FALSE(glIsBuffer(uiIndices));

        // A reset buffer can be filled again; this second upload is left for the destructor to
        // delete.
        buffer.Vertex3(0.0f, 0.0f, 0.0f);
        buffer.FinishVertices();
        uiVertices = buffer.GetDef().m_uiVertexBuffer;
        ASSERT_TRUE(glIsBuffer(uiVertices));
    }
    EXPECT_FALSE(glIsBuffer(uiVertices));
}

TEST_F(GlGeometryBufferTest, FinishedBufferDrawsNothingOnceVertexBuffersAreOff)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    std::string strLog;
    GLuint uiProgram = MakeProgram(3, strLog);
    ASSERT_TRUE(strLog.empty()) << strLog;
    glUseProgram(uiProgram);

    ZelImmediateModeBuffer buffer;
    FillScene(buffer);
    AddSceneIndices(buffer, false);
    buffer.FinishVertices();
    buffer.FinishIndices(2);
    // A rendering failure switched vertex buffers off: the uploaded data is
    // not drawn and nothing stale is read.
    m_app.m_bUseVertexBuffers = false;
    Clear();
    buffer.DrawIndexed(6);
    const std::vector<unsigned int> v = ReadAll(ctx);
    for (unsigned int uiPixel : v)
        ASSERT_EQ(uiPixel, 0x000000FFu);
    glUseProgram(0);
    glDeleteProgram(uiProgram);
}
