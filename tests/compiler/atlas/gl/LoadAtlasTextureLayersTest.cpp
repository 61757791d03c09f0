/*
 * Loads the diffuse, normal and specular files of an atlas texture into a GL context and checks
 * both the images and the properties that follow from them. The fixture writes two small Targa
 * files, one opaque and one with alpha, whose sizes differ so that the packed size tells which
 * image was measured. The tests pass a key of three names and then look at the stored names, the
 * inner scale, the green flag and the console. The console matters as much as the images: a failed
 * file has to be reported, a disabled or empty name must not be.
 */
#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include "ZelProperty.h"
#include "atlas/LoadAtlasTextureLayers.h"
#include "compile_state/CCompileState.h"
#include "gl/ZelGlTexture.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fstream>
#include <string>
#include <vector>

namespace
{

using Texture = CSettingsAtlasTexture;

// An uncompressed Targa of one grey colour, 24 or 32 bits per pixel.
void WriteTga(const std::string& strPath, int nWidth, int nHeight, int nBits)
{
    const auto byte = [](int nValue) { return static_cast<unsigned char>(nValue); };
    std::vector<unsigned char> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, byte(nWidth), 0, byte(nHeight), 0,
                                        byte(nBits), byte(nBits == 32 ? 8 : 0)};
    for (int i = 0; i < nWidth * nHeight; ++i)
    {
        bytes.insert(bytes.end(), {90, 90, 90});
        // Only the 32-bit form has an alpha byte; this is what sets "alpha.tga" apart from
        // "opaque.tga" for the inner scale.
        if (nBits == 32)
            bytes.push_back(128);
    }
    std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
}

class AtlasTextureLayersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without its files.
        ASSERT_TRUE(m_folder.isValid());
        WriteTga(Path("opaque.tga"), 8, 4, 24);
        WriteTga(Path("alpha.tga"), 4, 4, 32);
    }

    void TearDown() override
    {
        // Members are destroyed only after TearDown, so the context still exists while the cached
        // textures are purged. Without a valid context the purge is left out.
        if (m_context.valid())
            ZelTextureCachePurge(true);
    }

    std::string Path(const char* pName) const { return m_folder.filePath(pName).toStdString(); }

    static ZelProperty* Property(Texture& texture, Texture::EProperty eNumber)
    {
        return texture.GetPropertyByNumber(eNumber);
    }

    // Declared first, so it is created before the other members and destroyed after them.
    GlTestContext m_context{8, 8};
    RecordingSysApp m_app;
    CCompileState m_state;
    QTemporaryDir m_folder;
};

TEST_F(AtlasTextureLayersTest, ANewOpaqueDiffuseShrinksTheImageAndOneWithAlphaDoesNot)
{
    REQUIRE_GL_CONTEXT(m_context);
    Texture opaque;
    // The first flag marks the texture as new, the second is the value for inverting green. The
    // inner scale and the green flag are set only for a new texture.
    LoadAtlasTextureLayers(opaque, {Path("opaque.tga"), Path("alpha.tga"), ""}, true, false, m_state);
    EXPECT_EQ(Property(opaque, Texture::INNER_SCALE)->GetFloat(), 0.9f);
    EXPECT_FALSE(Property(opaque, Texture::NORMAL_MAP_INVERT_GREEN)->GetBool());
    EXPECT_EQ(Property(opaque, Texture::TEXTURE_MAP_DIFFUSE)->GetString(), Path("opaque.tga"));
    EXPECT_EQ(Property(opaque, Texture::TEXTURE_MAP_NORMAL)->GetString(), Path("alpha.tga"));
    EXPECT_EQ(Property(opaque, Texture::TEXTURE_MAP_SPECULAR)->GetString(), "");
    EXPECT_TRUE(opaque.GetLayerTexture(Texture::LAYER_NORMAL).IsLoaded());
    const ZelVector2 packed = opaque.GetPackedSize(1.0f, Texture::TreeSet());
    EXPECT_EQ(packed.x, 8.0f) << "measured by the diffuse image";
    EXPECT_EQ(packed.y, 4.0f);

    Texture withAlpha;
    LoadAtlasTextureLayers(withAlpha, {Path("alpha.tga"), "", ""}, true, true, m_state);
    EXPECT_EQ(Property(withAlpha, Texture::INNER_SCALE)->GetFloat(), 1.0);
    EXPECT_TRUE(Property(withAlpha, Texture::NORMAL_MAP_INVERT_GREEN)->GetBool());
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u) << m_app.ConsoleText();
}

TEST_F(AtlasTextureLayersTest, ALaterGatheringLeavesTheUsersChoices)
{
    REQUIRE_GL_CONTEXT(m_context);
    Texture texture;
    const AtlasTextureKey key = {Path("opaque.tga"), "", ""};
    LoadAtlasTextureLayers(texture, key, true, false, m_state);
    // 0.7 stands for a value the user chose. The second load is not new: it must neither put back
    // the 0.9 of an opaque image nor take over the green flag, now passed as true.
    Property(texture, Texture::INNER_SCALE)->SetFloat(0.7);
    LoadAtlasTextureLayers(texture, key, false, true, m_state);
    EXPECT_EQ(Property(texture, Texture::INNER_SCALE)->GetFloat(), 0.7f);
    EXPECT_FALSE(Property(texture, Texture::NORMAL_MAP_INVERT_GREEN)->GetBool());
    // The image itself is still there after the later gathering; only the choices are left alone.
    EXPECT_TRUE(texture.GetLayerTexture(Texture::LAYER_DIFFUSE).IsLoaded());
}

TEST_F(AtlasTextureLayersTest, ADisabledLayerLoadsNothing)
{
    REQUIRE_GL_CONTEXT(m_context);
    Texture texture;
    LoadAtlasTextureLayers(texture, {Path("alpha.tga"), "", kDisabledLayerName}, true, false, m_state);
    // The marker is kept like a file name and becomes part of the key, but it is not opened as a
    // file, so the console stays silent.
    EXPECT_EQ(Property(texture, Texture::TEXTURE_MAP_SPECULAR)->GetString(), "<DISABLED>");
    EXPECT_FALSE(texture.GetLayerTexture(Texture::LAYER_SPECULAR).IsLoaded());
    EXPECT_EQ(texture.GetKey(), (AtlasTextureKey{Path("alpha.tga"), "", "<DISABLED>"}));
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u) << m_app.ConsoleText();
}

TEST_F(AtlasTextureLayersTest, AFileThatFailsIsReportedWithTheTreeAndLeftEmpty)
{
    REQUIRE_GL_CONTEXT(m_context);
    CSettingsTree oak;
    oak.SetName("Oak");
    Texture texture;
    // The report takes the tree's name from the users. The tree is declared before the texture and
    // so outlives the pointer kept here.
    texture.GetUsers().insert(&oak);
    Property(texture, Texture::OUTER_MARGIN)->SetInt(2);
    const std::string strMissing = Path("missing.tga");
    LoadAtlasTextureLayers(texture, {strMissing, Path("opaque.tga"), ""}, true, false, m_state);

    // One line: the file, the tree and why; the loader is not asked for a missing file.
    const std::vector<std::string> lines = m_app.ConsoleLines();
    // The reason is built with strerror because its wording depends on the platform.
    EXPECT_EQ(lines, std::vector<std::string>{"<error>The texture [" + strMissing +
                                              "] used in the tree [Oak] failed to load: " + std::strerror(ENOENT) +
                                              ".\n"});
    // The name is cleared although the key named a file, so the property does not point to an
    // image that is not there.
    EXPECT_EQ(Property(texture, Texture::TEXTURE_MAP_DIFFUSE)->GetString(), "");
    EXPECT_FALSE(texture.GetLayerTexture(Texture::LAYER_DIFFUSE).IsLoaded());
    // The normal image is opaque too, but only the diffuse image decides the scale.
    EXPECT_EQ(Property(texture, Texture::INNER_SCALE)->GetFloat(), 1.0) << "no diffuse image to judge";
    const ZelVector2 packed = texture.GetPackedSize(1.0f, Texture::TreeSet());
    // The 8 x 4 normal image plus a margin of 2 on both sides gives 12 x 8.
    EXPECT_EQ(packed.x, 12.0f) << "measured by the first layer that loaded";
    EXPECT_EQ(packed.y, 8.0f);

    // Nothing loads at all: the margins alone.
    Texture empty;
    Property(empty, Texture::OUTER_MARGIN)->SetInt(2);
    LoadAtlasTextureLayers(empty, {"", "", ""}, true, false, m_state);
    // No image adds anything, so 2 + 2 = 4 remains.
    EXPECT_EQ(empty.GetPackedSize(1.0f, Texture::TreeSet()).x, 4.0f);
    // The count is still that of the missing file above, so the second load added no line.
    EXPECT_EQ(m_app.ConsoleCallCount(), lines.size()) << "empty names give no warning";
}

} // namespace
