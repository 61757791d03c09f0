// Material binding on a real context: a material's diffuse file bound on
// unit 0 with shaders, without shaders and for a node's own drawing, and the
// fixed-function state it leaves.

#include "assets/CAssets.h"
#include "assets/gl/GlMaterialStateRenderer.h"
#include "gl/ZelGlTexture.h"
#include "shaders/CShaderManager.h"
#include "shaders/gl/GlShaderBackend.h"
#include "view/gl/ModelerGlRenderers.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const uint32_t kTextured = 0x2000u;
const uint32_t kLit = 0x8000u;

// A 4 x 4 uncompressed 32-bit Targa of one colour (B, G, R, A bytes).
std::string WriteTga(const std::filesystem::path& path)
{
    // The header takes 18 bytes and the 16 pixels 4 bytes each, so the file has 82 bytes. Byte 2
    // marks uncompressed true colour, bytes 12 and 14 hold the low bytes of width and height, byte
    // 16 the bits per pixel, and byte 17 asks for 8 alpha bits.
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = 4;
    bytes[14] = 4;
    bytes[16] = 32;
    bytes[17] = 0x08;
    for (int i = 0; i < 16; ++i)
        bytes.insert(bytes.end(), {0x20, 0x40, 0xC0, 0xFF});
    std::FILE* pFile = std::fopen(path.string().c_str(), "wb");
    if (pFile != nullptr)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), pFile);
        std::fclose(pFile);
    }
    return path.string();
}

// Selects the unit before reading, since GL_TEXTURE_BINDING_2D reports on the active unit only.
// Unit 0 is active afterwards, whichever one was before.
GLint BoundOnUnit(int nUnit)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(nUnit));
    GLint nName = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nName);
    glActiveTexture(GL_TEXTURE0);
    return nName;
}

class MaterialBindingGlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nothing below can work without a context. m_folder then stays empty, which TearDown
        // checks before it removes anything.
        if (!m_context.valid())
            return;
        MaterialStateRenderer::Install(&m_renderer);
        m_folder = std::filesystem::temp_directory_path() /
                   ("verdaxion_binding_gl_" + std::to_string(getpid()) + "_" +
                    std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(m_folder);
        // AddMaterial returns a position, not an ID, so the ID is read through GetMaterialAt and
        // used for the later lookups.
        m_nMaterial = m_assets.GetMaterialAt(m_assets.AddMaterial("Bark", -1))->ID;
        SMaterialAsset& material = *m_assets.GetMaterial(m_nMaterial);
        material.LayerFile[0] = WriteTga(m_folder / "bark.tga");
        ASSERT_TRUE(ZelLoadTexture(material.LayerTexture[0], material.LayerFile[0].c_str(), true));
        m_uiDiffuse = material.LayerTexture[0].GetName();
        ASSERT_NE(0u, m_uiDiffuse);
        // glGetError hands out one recorded error per call. Draining them here lets the checks at
        // the end of the tests speak for the binding alone.
        while (glGetError() != GL_NO_ERROR)
        {
        }
    }

    void TearDown() override
    {
        // The installed renderer is a member of this fixture, so the global pointer must be
        // cleared before the fixture is destroyed.
        MaterialStateRenderer::Install(nullptr);
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder);
    }

    // Members are destroyed in reverse order, so the context outlives the objects declared after
    // it. m_backend must stand before m_shaders, which takes its address.
    GlTestContext m_context;
    RecordingSysApp m_app;
    GlMaterialStateRenderer m_renderer;
    GlShaderBackend m_backend;
    CShaderManager m_shaders{&m_backend};
    CAssets m_assets{nullptr};
    std::filesystem::path m_folder;
    int m_nMaterial = 0;
    uint32_t m_uiDiffuse = 0;
};

TEST_F(MaterialBindingGlTest, ADiffuseFileBindsOnUnitZeroWithShaders)
{
    REQUIRE_GL_CONTEXT(m_context);
    // Unbinding first keeps a texture left bound by the load in SetUp from passing for the binding
    // under test. Culling is switched on so that finding it off afterwards must be the call's
    // doing.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_CULL_FACE);
    m_assets.BindMaterialAndColorSet(-1, m_nMaterial, false, 0u, kTextured | kLit, &m_shaders);
    EXPECT_EQ(static_cast<GLint>(m_uiDiffuse), BoundOnUnit(0));
    GLint nActive = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &nActive);
    EXPECT_EQ(GL_TEXTURE0, nActive);
    // The built-in colour set culls nothing.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(MaterialBindingGlTest, FixedFunctionBindsTheDiffuseFileAndTheColourSetsMaterial)
{
    REQUIRE_GL_CONTEXT(m_context);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_assets.BindMaterialAndColorSet(-1, m_nMaterial, false, 0u, kTextured | kLit, nullptr);
    EXPECT_EQ(static_cast<GLint>(m_uiDiffuse), BoundOnUnit(0));
    EXPECT_NE(static_cast<GLint>(m_uiDiffuse), BoundOnUnit(1));
    GLint nActive = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &nActive);
    EXPECT_EQ(GL_TEXTURE0, nActive);
    const SColorSetAsset& none = CAssets::GetNoneColorSet();
    GLfloat afValue[4] = {0, 0, 0, 0};
    // Shininess and emission are read from the front and diffuse from the back, so the colour set
    // has to reach both faces. The array has four elements because glGetMaterialfv writes four
    // values for a colour.
    glGetMaterialfv(GL_FRONT, GL_SHININESS, afValue);
    EXPECT_FLOAT_EQ(none.Shininess, afValue[0]);
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, afValue);
    EXPECT_FLOAT_EQ(1.0f, afValue[0]);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, afValue);
    EXPECT_FLOAT_EQ(0.0f, afValue[0]);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(MaterialBindingGlTest, ANodesBindingUsesTheCurrentUnit)
{
    REQUIRE_GL_CONTEXT(m_context);
    // Unit 2 is made active beforehand and its binding is read before going back to unit 0, so the
    // texture is found only if BindMaterial kept to the current unit.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    m_assets.BindMaterial(16, m_nMaterial, kTextured, nullptr);
    GLint nName = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nName);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLint>(m_uiDiffuse), nName);

    // An unknown material: the colour fallback (none made here) and the
    // grey shininess.
    m_assets.BindMaterial(16, 4242, kTextured, nullptr);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nName);
    EXPECT_EQ(0, nName);
    GLfloat fShininess = 0.0f;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &fShininess);
    EXPECT_FLOAT_EQ(13.7f, fShininess);
    EXPECT_EQ(1u, m_app.CountConsole("<error>Unknown material id [4242].\n"));
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST(MaterialStateRendererInstall, TheModelersRenderersIncludeTheMaterialState)
{
    // Clearing the slot first rules out a renderer left by another test. The dynamic_cast gives
    // null for an empty slot as well as for a renderer of another type.
    MaterialStateRenderer::Install(nullptr);
    InstallModelerGlRenderers();
    EXPECT_NE(nullptr, dynamic_cast<GlMaterialStateRenderer*>(MaterialStateRenderer::Get()));
}
} // namespace
