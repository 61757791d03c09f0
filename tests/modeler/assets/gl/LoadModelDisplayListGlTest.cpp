/*
 * Runs LoadModelDisplayList on a real OpenGL context and judges the resulting display lists by the
 * samples they draw. The fixture holds the context, the recording application whose console text
 * the tests read, and a temporary folder for small hand-written models. SamplesDrawn sets up a
 * known GL state and draws one list, so pixels are read back only after it has run. The shipped
 * light models are loaded too, first directly and then through ZelGlLightRenderer.
 */
#include "assets/gl/LoadModelDisplayList.h"

#include "ZelLightResources.h"
#include "gl/ZelGlTexture.h"
#include "gl/ZelGlLightRenderer.h"

#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
const int kSize = 32;

// <source>/app_data, beside tests/data.
std::string AppDataPath(const std::string& strRelative)
{
    // Searching from size() - 2 skips a trailing slash, so the first cut drops "data" and the
    // second drops "tests". With "/src/tests/data/" the steps give "/src/tests", then "/src", and
    // the result starts with "/src/app_data/".
    const std::string strData = TestDataPath("");
    const std::string strTests = strData.substr(0, strData.find_last_of('/', strData.size() - 2));
    return strTests.substr(0, strTests.find_last_of('/')) + "/app_data/" + strRelative;
}

// The samples a list's geometry covers in an orthographic -1..1 view.
GLuint SamplesDrawn(GLuint uiList)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With depth test and culling off, each rasterized sample counts whatever its depth or
    // winding. Lighting and texturing are off so that the plain white set below reaches the
    // pixels.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLuint uiQuery = 0;
    glGenQueries(1, &uiQuery);
    glBeginQuery(GL_SAMPLES_PASSED, uiQuery);
    glCallList(uiList);
    glEndQuery(GL_SAMPLES_PASSED);
    // Asking for GL_QUERY_RESULT waits until the count is ready, so no polling is needed.
    GLuint uiSamples = 0;
    glGetQueryObjectuiv(uiQuery, GL_QUERY_RESULT, &uiSamples);
    glDeleteQueries(1, &uiQuery);
    return uiSamples;
}

class LoadModelDisplayListGlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_ctx.valid()) << m_ctx.error();
        m_folder = std::filesystem::temp_directory_path() /
                   ("vdx_models_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    std::string Write(const std::string& strName, const std::string& strText)
    {
        const std::string strPath = (m_folder / strName).string();
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned. Binary mode keeps the line ends as given.
        std::ofstream(strPath, std::ios::binary) << strText;
        return strPath;
    }

    GlTestContext m_ctx{kSize, kSize};
    RecordingSysApp m_app;
    std::filesystem::path m_folder;
};

// The lower-left half of the view, normal +z, texture coordinates at the corners.
const char* const kOneTriangle = "1\n"
                                 "-1 -1 0 0 0 1 0 0\n"
                                 "1 -1 0 0 0 1 1 0\n"
                                 "-1 1 0 0 0 1 0 1\n";
} // namespace

TEST_F(LoadModelDisplayListGlTest, OneTriangleDrawsItsPixelsAndEveryCallMakesANewList)
{
    const std::string strPath = Write("tri.vqm", kOneTriangle);
    const GLuint uiFirst = LoadModelDisplayList(strPath);
    const GLuint uiSecond = LoadModelDisplayList(strPath);
    ASSERT_NE(uiFirst, 0u);
    EXPECT_NE(uiFirst, uiSecond);
    EXPECT_TRUE(glIsList(uiSecond));

    // Half of the 32 x 32 view, the diagonal's pixels shared by rule.
    for (const GLuint uiList : {uiFirst, uiSecond})
    {
        // The triangle covers 1024 / 2 = 512 samples, and the bounds allow 32 either way, as many
        // as there are pixels on the diagonal. Pixel (4, 4) lies below that line, x + y = 31, and
        // (28, 28) beyond it.
        const GLuint uiSamples = SamplesDrawn(uiList);
        EXPECT_GE(uiSamples, 480u);
        EXPECT_LE(uiSamples, 544u);
        EXPECT_EQ(m_ctx.readPixel(4, 4), 0xFFFFFFFFu);
        EXPECT_EQ(m_ctx.readPixel(28, 28), 0x000000FFu);
    }
    // Normal and texture coordinates come with every vertex.
    glCallList(uiFirst);
    // Running a list leaves the current attributes as the list last set them. Only the third
    // vertex has a second texture coordinate of 1, so the value read below must come from that
    // vertex.
    float afNormal[4] = {};
    glGetFloatv(GL_CURRENT_NORMAL, afNormal);
    EXPECT_FLOAT_EQ(afNormal[2], 1.0f);
    float afTexCoord[4] = {};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, afTexCoord);
    EXPECT_FLOAT_EQ(afTexCoord[1], 1.0f);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteLists(uiFirst, 1);
    glDeleteLists(uiSecond, 1);
}

TEST_F(LoadModelDisplayListGlTest, AMissingFileGivesAnEmptyListAndNamesThePath)
{
    for (const std::string& strPath : {(m_folder / "absent.vqm").string(), std::string()})
    {
        // The whole console text is compared below, so the first path's message must be gone
        // before the second load.
        m_app.ClearRecords();
        const GLuint uiList = LoadModelDisplayList(strPath);
        ASSERT_NE(uiList, 0u);
        EXPECT_TRUE(glIsList(uiList));
        EXPECT_EQ(SamplesDrawn(uiList), 0u);
        EXPECT_EQ(m_app.ConsoleText(), "<error>Failed to load model '" + strPath + "'.\n");
        glDeleteLists(uiList, 1);
    }
}

TEST_F(LoadModelDisplayListGlTest, AFileWithoutTrianglesGivesAnEmptyListSilently)
{
    const GLuint uiList = LoadModelDisplayList(Write("none.vqm", "0\n"));
    ASSERT_NE(uiList, 0u);
    EXPECT_EQ(SamplesDrawn(uiList), 0u);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
    glDeleteLists(uiList, 1);
}

TEST_F(LoadModelDisplayListGlTest, TheFourLightModelsLoadAndDraw)
{
    for (const char* pFile : {"Light.vqm", "LightDiffuse.vqm", "LightAmbient.vqm", "LightSpecular.vqm"})
    {
        SCOPED_TRACE(pFile);
        const GLuint uiList = LoadModelDisplayList(AppDataPath(std::string("Scene Objects/") + pFile));
        EXPECT_GT(SamplesDrawn(uiList), 0u);
        glDeleteLists(uiList, 1);
    }
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u) << m_app.ConsoleText();
}

// The light's renderer takes this loader: its four models come out as lists
// that draw, with nothing reported.
TEST_F(LoadModelDisplayListGlTest, TheLightRendererLoadsItsModelsThroughIt)
{
    ZelGlLightRenderer renderer(LoadModelDisplayList);
    ZelLightResources resources;
    // "<source>/tests/data/.." + "/../app_data/..." is <source>/app_data.
    renderer.LoadResources(resources, TestDataPath("") + "..");
    for (const uint32_t uiList : resources.auiModelLists)
        EXPECT_GT(SamplesDrawn(uiList), 0u);
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u) << m_app.ConsoleText();
    // The lists belong to the GL context, so they are freed here while the fixture still holds it.
    renderer.FreeResources(resources);
    ZelTextureCachePurge(true);
}
