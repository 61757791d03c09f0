// The generator icons in a real GL context: the default icon is one shared
// 4 x 4 white texture with nearest filtering, a missing image binds it with
// one warning, and the icons of the leaf, zone, proxy and cage kinds load.

#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include "node/GeneratorIconBinder.h"
#include "nodes/cage/CageNode.h"
#include "nodes/leaf/LeafNode.h"
#include "nodes/proxy/ProxyNode.h"
#include "nodes/zone/ZoneNode.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
GLint BoundTexture()
{
    GLint nBound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nBound);
    return nBound;
}

class GeneratorIconGl : public ::testing::Test
{
protected:
    // One context for the suite: the icons are made once per process, as in
    // the programs, whose contexts share their textures.
    static void SetUpTestSuite() { s_pCtx = new GlTestContext(8, 8); }
    static void TearDownTestSuite()
    {
        delete s_pCtx;
        s_pCtx = nullptr;
    }

    void SetUp() override
    {
        REQUIRE_GL_CONTEXT(*s_pCtx);
        InstallModelerGlRenderers();
        m_pBinder = GeneratorIconBinder::Get();
        ASSERT_NE(nullptr, m_pBinder);
        // "<folder>/../app_data/..." from a folder beside app_data.
        m_app.m_strAppDirectory = TestDataPath("../../modeler");
    }
    void TearDown() override { GeneratorIconBinder::Install(nullptr); }

    static GlTestContext* s_pCtx;
    RecordingSysApp m_app;
    GeneratorIconBinder* m_pBinder = nullptr;
};

GlTestContext* GeneratorIconGl::s_pCtx = nullptr;

TEST_F(GeneratorIconGl, TheDefaultIconIsOneWhiteFourByFourTextureWithNearestFiltering)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    m_pBinder->BindDefaultIcon();
    const GLint nDefault = BoundTexture();
    ASSERT_NE(0, nDefault);
    GLint nWidth = 0, nHeight = 0, nMin = 0, nMag = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &nHeight);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &nMin);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &nMag);
    EXPECT_EQ(4, nWidth);
    EXPECT_EQ(4, nHeight);
    EXPECT_EQ(GL_NEAREST, nMin);
    EXPECT_EQ(GL_NEAREST, nMag);
    std::vector<unsigned char> texels(4 * 4 * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(std::vector<unsigned char>(texels.size(), 0xFF), texels);

    // Later calls bind the same texture, whatever was bound in between.
    glBindTexture(GL_TEXTURE_2D, 0);
    m_pBinder->BindDefaultIcon();
    EXPECT_EQ(nDefault, BoundTexture());
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GeneratorIconGl, AMissingImageBindsTheDefaultIconAndIsReportedOnce)
{
    m_pBinder->BindDefaultIcon();
    const GLint nDefault = BoundTexture();
    for (int i = 0; i < 2; ++i)
    {
        m_pBinder->BindIcon(m_app, "/../app_data/generator_leaf.tga");
        ASSERT_NE(nDefault, BoundTexture());
        m_pBinder->BindIconOrDefault(m_app, "/../app_data/no_such_generator.tga");
        EXPECT_EQ(nDefault, BoundTexture()) << "not the icon bound before";
    }
    // The image reader's refusal and the binder's warning, once.
    EXPECT_EQ(1u, m_app.CountConsole("<warning>")) << m_app.ConsoleText();
    EXPECT_EQ(1u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GeneratorIconGl, TheLeafZoneProxyAndCageIconsLoad)
{
    m_pBinder->BindDefaultIcon();
    const GLint nDefault = BoundTexture();
    const std::vector<const char*> paths = {CLeafNode::s_pIconPath, CZoneNode::IconPath(false),
                                            CZoneNode::IconPath(true), CProxyNode::s_pIconPath,
                                            CCageNode::s_pIconPath};
    std::vector<GLint> bound;
    for (const char* pPath : paths)
    {
        SCOPED_TRACE(pPath);
        EXPECT_TRUE(m_pBinder->BindIcon(m_app, pPath));
        bound.push_back(BoundTexture());
        EXPECT_NE(nDefault, bound.back());
        GLint nWidth = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
        EXPECT_EQ(32, nWidth);
    }
    for (size_t i = 1; i < bound.size(); ++i)
        EXPECT_NE(bound[i - 1], bound[i]) << "each icon is its own texture";
    EXPECT_EQ(0u, m_app.CountConsole("<")) << m_app.ConsoleText();
}
} // namespace
