// The library's textures under a real context: the fallbacks' texels and
// filtering, a layer image becoming the layer's GL name with its anisotropy,
// and the lightmap grid found beside the application folder or missing.

#include "assets/CAssets.h"
#include "assets/gl/GlAssetTextureBackend.h"
#include "gl/ZelGlTexture.h"

#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Each test runs with its own context, recorder, backend and folder. The backend has to be
// installed before a library loads its display resources, which SetUp sees to.
class AssetTexturesGlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here ends SetUp and skips the test body, but TearDown still runs. TearDown
        // therefore has to cope with a missing context and an unset folder.
        ASSERT_TRUE(m_ctx.valid()) << m_ctx.error();
        AssetTextureBackend::Install(&m_backend);
        m_folder = std::filesystem::temp_directory_path() / ("verdaxion_assettextures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        // No "../app_data" beside it unless a test puts one there.
        m_app.m_strAppDirectory = (m_folder / "bin").string();
    }
    void TearDown() override
    {
        // Taken out before the member it points to is destroyed with the fixture.
        AssetTextureBackend::Install(nullptr);
        // Deleting GL textures needs a live context, so the cache is emptied here, while m_ctx
        // still exists, and not at all if there was none.
        if (m_ctx.valid())
            ZelTextureCachePurge(true);
        std::error_code error;
        // The overload with an error code does not throw for file system errors, so a failed
        // removal cannot end the test with an exception.
        std::filesystem::remove_all(m_folder, error);
    }

    // A 2 x 2 uncompressed true-colour Targa of one colour.
    std::string WriteTga(const char* pName, uint8_t r, uint8_t g, uint8_t b) const
    {
        const std::string strPath = (m_folder / pName).string();
        const uint8_t abHeader[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0};
        std::ofstream out(strPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(abHeader), sizeof(abHeader));
        for (int i = 0; i < 4; ++i)
        {
            // Targa stores blue first, then green, then red. All four pixels are equal, so the row
            // order does not matter.
            const char abPixel[3] = {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
            out.write(abPixel, 3);
        }
        // The stream is closed on return, so the file is complete before the caller loads it.
        return strPath;
    }

    // Binds the texture to the active unit and leaves it bound, so a caller must not rely on its
    // earlier binding.
    static GLint TextureParameter(GLuint uiTexture, GLenum eParameter)
    {
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        GLint nValue = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, eParameter, &nValue);
        return nValue;
    }

    // Declared first and so destroyed last: the context outlives the recorder and the backend.
    GlTestContext m_ctx;
    RecordingSysApp m_app;
    GlAssetTextureBackend m_backend;
    std::filesystem::path m_folder;
};

TEST_F(AssetTexturesGlTest, TheFourFallbacksReadBackAsTheirColours)
{
    // One fallback and the red, green, blue and alpha that each of its texels must have.
    struct Case
    {
        AssetFallbackTextures::FallbackTexture eFallback;
        std::array<uint8_t, 4> rgba;
    };
    const Case cases[] = {
        {AssetFallbackTextures::kFallbackColor, {255, 255, 255, 255}},
        {AssetFallbackTextures::kFallbackNormal, {128, 128, 255, 255}},
        {AssetFallbackTextures::kFallbackDetail, {255, 255, 255, 0}},
        {AssetFallbackTextures::kFallbackSpecularMask, {0, 0, 0, 0}},
    };
    CAssets assets(nullptr);
    // Creates the textures, so it must come before the names are asked for.
    assets.LoadDisplayResources();
    std::vector<GLuint> names;
    for (const Case& c : cases)
    {
        const GLuint uiName = assets.GetFallbackTextures().GetFallbackTexture(c.eFallback);
        ASSERT_NE(uiName, 0u) << c.eFallback;
        names.push_back(uiName);
        glBindTexture(GL_TEXTURE_2D, uiName);
        GLint nWidth = 0;
        GLint nHeight = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &nHeight);
        EXPECT_EQ(nWidth, 4) << c.eFallback;
        EXPECT_EQ(nHeight, 4) << c.eFallback;
        // Room for 4 x 4 texels of four bytes, 64 in all. The fill value 0x5a occurs in none of
        // the expected colours, so a byte that was not written fails the comparison.
        std::vector<uint8_t> texels(4 * 4 * 4, 0x5a);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // i % 4 picks the channel: byte 6 is the blue of the second texel.
        for (size_t i = 0; i < texels.size(); ++i)
            ASSERT_EQ(texels[i], c.rgba[i % 4]) << "fallback " << c.eFallback << ", byte " << i;
        EXPECT_EQ(TextureParameter(uiName, GL_TEXTURE_MIN_FILTER), GL_NEAREST) << c.eFallback;
        EXPECT_EQ(TextureParameter(uiName, GL_TEXTURE_MAG_FILTER), GL_NEAREST) << c.eFallback;
    }
    // std::unique finds only equal neighbours, so the names are sorted first. If it returns the
    // end, no two fallbacks share a texture.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "four textures";
    // GL keeps an error until it is asked for, so this one call also covers the calls before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(AssetTexturesGlTest, ALayerFileLoadsAsTheLayersNameWithTheLevelsAnisotropy)
{
    CAssets assets(nullptr);
    assets.LoadDisplayResources();
    const int nId = assets.AddMaterialFromTexture(WriteTga("bark.tga", 10, 200, 30), -1, true);
    const SMaterialAsset& material = *assets.GetMaterial(nId);
    // Adding the material does not load the image yet: the layer shows the colour fallback until
    // ApplyTextureFiltering runs.
    ASSERT_EQ(material.LayerPlaceholder[0],
              assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackColor));
    // The level is set before the call that loads the layer and applies the filtering, so the new
    // texture gets it at once.
    assets.SetAnisotropyLevel(2);
    assets.ApplyTextureFiltering();

    ASSERT_TRUE(material.LayerTexture[0].IsLoaded());
    const GLuint uiName = material.LayerTexture[0].GetName();
    // The placeholder is the name to draw with: after loading it is the layer's own texture and no
    // longer the fallback.
    EXPECT_EQ(material.LayerPlaceholder[0], uiName);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(uiName,
                  assets.GetFallbackTextures().GetFallbackTexture(static_cast<AssetFallbackTextures::FallbackTexture>(i)));
    GLubyte abTexel[4] = {0, 0, 0, 0};
    glBindTexture(GL_TEXTURE_2D, uiName);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, abTexel);
    EXPECT_EQ(abTexel[0], 10);
    EXPECT_EQ(abTexel[1], 200);
    EXPECT_EQ(abTexel[2], 30);
    // Anisotropic filtering is an extension, and its parameters may be queried only where the
    // driver offers it.
    if (GLEW_EXT_texture_filter_anisotropic)
    {
        GLfloat fMaximum = 0.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &fMaximum);
        GLfloat fAnisotropy = 0.0f;
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &fAnisotropy);
        // Level 2 asks for 4, limited to what the driver allows: with a maximum of 2 the expected
        // value is 2.
        EXPECT_EQ(fAnisotropy, std::min(4.0f, fMaximum));
    }
    // The Normal layer names no file: it stays on its fallback.
    EXPECT_FALSE(material.LayerTexture[1].IsLoaded());
    EXPECT_EQ(material.LayerPlaceholder[1],
              assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackNormal));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(AssetTexturesGlTest, AMissingLayerFileWarnsAndKeepsTheFallback)
{
    CAssets assets(nullptr);
    assets.LoadDisplayResources();
    // The name lies in the test's folder, but no file is written under it.
    const std::string strMissing = (m_folder / "gone.tga").string();
    const int nId = assets.AddMaterialFromTexture(strMissing, -1, true);
    assets.ApplyTextureFiltering();
    const SMaterialAsset& material = *assets.GetMaterial(nId);
    EXPECT_FALSE(material.LayerTexture[0].IsLoaded());
    EXPECT_EQ(material.LayerPlaceholder[0],
              assets.GetFallbackTextures().GetFallbackTexture(AssetFallbackTextures::kFallbackColor));
    // The reload mark is down even though the load failed, so the failed try does not leave the
    // layer marked for loading.
    EXPECT_FALSE(material.LayerReload[0]);
    // Exactly one warning, with the full path in it.
    EXPECT_EQ(m_app.CountConsole("<warning> Texture [" + strMissing + "] failed to load"), 1u);
}

TEST_F(AssetTexturesGlTest, TheLightmapGridLoadsWhenPresentAndStaysZeroWhenMissing)
{
    {
        // The application folder still lies in the empty test folder, so no grid is found and the
        // name stays 0. The block ends this library before the second one is made.
        CAssets assets(nullptr);
        assets.LoadDisplayResources();
        EXPECT_EQ(assets.GetFallbackTextures().GetLightmapGridTexture(), 0u);
    }
    // "<source>/tests/data/.." + "/../app_data/..." is <source>/app_data.
    m_app.m_strAppDirectory = TestDataPath("") + "..";
    CAssets assets(nullptr);
    // Looks for the grid relative to the application folder, so the folder must be changed before
    // this call.
    assets.LoadDisplayResources();
    const GLuint uiGrid = assets.GetFallbackTextures().GetLightmapGridTexture();
    ASSERT_NE(uiGrid, 0u);
    glBindTexture(GL_TEXTURE_2D, uiGrid);
    GLint nWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
    EXPECT_EQ(nWidth, 128);
    // A repeating grid: the corner texel is a line, the next cell's inside differs from the first's.
    std::vector<GLubyte> texels(128 * 128 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Reads the red byte of a texel: for (8, 8) that is (8 * 128 + 8) * 4 = 4128. One channel is
    // enough for a grey image.
    auto grey = [&](int x, int y) { return texels[(static_cast<size_t>(y) * 128 + x) * 4]; };
    // Lines are darker than the inside of a cell. The next checks step by 16 texels: one step in x
    // changes the shade, one step in both x and y brings it back, as on a chessboard.
    EXPECT_LT(grey(0, 0), grey(8, 8));
    EXPECT_NE(grey(8, 8), grey(24, 8));
    EXPECT_EQ(grey(8, 8), grey(24, 24));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
} // namespace
