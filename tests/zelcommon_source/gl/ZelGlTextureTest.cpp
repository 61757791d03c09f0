/*
 * Tiny TGA and DDS images are built in memory, loaded, and checked by holder counts, GL queries
 * and pixels of an 8 x 8 context. ZelLoadTexture shares textures through a cache keyed by path; an
 * entry whose count falls to 0 keeps its texture until ZelTextureCachePurge runs.
 * ZelLoadDdsFromMemory instead returns a bare GL name, left bound, which the tests delete
 * themselves. DrawTexturedViewport turns the bound texture into pixels, so it must follow a load
 * or a bind.
 */
#include "ZelLight.h"
#include "ZelTexture.h"
#include "ZelTextureCache.h"
#include "gl/ZelGlDds.h"
#include "gl/ZelGlTexture.h"

#include "../ZelTestScratchDir.h"
#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// Colours as readPixel returns them, red in the highest byte and alpha in the lowest.
const unsigned int RED = 0xFF0000FFu;
const unsigned int GREEN = 0x00FF00FFu;
const unsigned int BLUE = 0x0000FFFFu;
const unsigned int WHITE = 0xFFFFFFFFu;

// Building from the range keeps zero bytes, where a C string would end at the first one.
std::string AsString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A 2 x 2 24-bit Targa: bottom row red, green; top row blue, white (B, G, R bytes).
Bytes TgaFile()
{
    // An 18-byte header is followed by four texels of three bytes. Byte 16 is the bit depth, which
    // the alpha test changes to 32.
    return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0,
            0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};
}

// The low byte goes first whatever the machine's own order: 256 is stored as 0, 1, 0, 0. The
// vector must already reach to nOffset + 3.
void PutU32(Bytes& bytes, size_t nOffset, uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
        bytes[nOffset + i] = static_cast<unsigned char>(uiValue >> (8 * i));
}

// Builds the 128 bytes before the pixel data: the four-byte magic and a header of 124. Offsets
// count from the start of the file, and height comes before width. Fields not set here stay 0.
Bytes DdsHeader(uint32_t uiWidth, uint32_t uiHeight, uint32_t uiMipCount, uint32_t uiFlags, const char* pFourCc)
{
    Bytes bytes(128, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    PutU32(bytes, 4, 124);
    PutU32(bytes, 12, uiHeight);
    PutU32(bytes, 16, uiWidth);
    PutU32(bytes, 28, uiMipCount);
    PutU32(bytes, 76, 32);
    PutU32(bytes, 80, uiFlags);
    // Uncompressed formats pass null and are told apart by uiFlags alone. Exactly four characters
    // are copied, without the terminator.
    if (pFourCc != nullptr)
        std::memcpy(bytes.data() + 84, pFourCc, 4);
    return bytes;
}

// A DXT1 block: two 565 colours and four index rows (row 0 first).
Bytes Dxt1Block(uint16_t uiColor0, uint16_t uiColor1, const uint8_t aRows[4])
{
    // Colours are stored low byte first, so 0xF800 becomes 0x00, 0xF8. Each row byte holds four
    // two-bit indices, one per texel.
    return {static_cast<unsigned char>(uiColor0), static_cast<unsigned char>(uiColor0 >> 8),
            static_cast<unsigned char>(uiColor1), static_cast<unsigned char>(uiColor1 >> 8),
            aRows[0], aRows[1], aRows[2], aRows[3]};
}

// Five bits of red on top, six of green, five of blue.
const uint16_t RED_565 = 0xF800;
const uint16_t GREEN_565 = 0x07E0;
const uint16_t BLUE_565 = 0x001F;
const uint16_t WHITE_565 = 0xFFFF;
// Index 0 everywhere picks the first colour for all 16 texels, so the second one does not matter.
const uint8_t SOLID[4] = {0, 0, 0, 0};

// Draws the bound 2D texture over the whole viewport, texel for pixel when the
// sizes match, without filtering.
void DrawTexturedViewport()
{
    // With both matrices at identity the quad from -1 to 1 covers the viewport exactly.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // These replace the bound texture's own filters, so a test that checks the filters must read
    // them before drawing. Nearest filtering also needs no mipmaps, and keeps neighbouring texels
    // from mixing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The texel replaces the current colour, so what was set before has no influence on the
    // result.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // Grey is none of the expected colours, so a quad that was not drawn cannot pass.
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    // Coordinate (0, 0) is at the bottom left, so the first uploaded row appears at the bottom.
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glFinish();
}

class ZelGlTextureTest : public testing::Test
{
protected:
    // The forced purge empties the global cache while the context still exists, so no entry
    // carries a dead texture name into the next test.
    void TearDown() override
    {
        if (m_ctx.valid())
            ZelTextureCachePurge(true);
    }

    GlTestContext m_ctx{8, 8};
    RecordingSysApp m_app;
    ZelTestScratchDir m_dir;
};

// One entry is followed through the counts 2, 0, 1 and 0 until the unforced purge removes it.
TEST_F(ZelGlTextureTest, OnePathLoadedTwiceSharesANameUntilThePurgeDeletesItAtZero)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    const std::string strPath = m_dir.File("two.tga");
    ZelTestScratchDir::Write(strPath, AsString(TgaFile()));

    uint32_t uiName = 0;
    {
        ZelTexture a;
        ZelTexture b;
        ASSERT_TRUE(ZelLoadTexture(a, strPath.c_str(), true));
        ASSERT_TRUE(ZelLoadTexture(b, strPath.c_str(), true));
        // The name is copied out because both textures are gone after this block, while GL is
        // still asked about it.
        uiName = a.GetName();
        EXPECT_NE(uiName, 0u);
        EXPECT_EQ(b.GetName(), uiName);
        EXPECT_EQ(a.GetWidth(), 2);
        EXPECT_EQ(b.GetHeight(), 2);
        ZelTextureCache::Entry* pEntry = ZelTextureCacheFind(strPath);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->nCount, 2);
    }
    // Both gone: the entry waits at 0, its texture alive.
    ASSERT_NE(ZelTextureCacheFind(strPath), nullptr);
    EXPECT_EQ(ZelTextureCacheFind(strPath)->nCount, 0);
    EXPECT_TRUE(glIsTexture(uiName));

    // A load in between takes it again for nothing.
    {
        ZelTexture c;
        ASSERT_TRUE(ZelLoadTexture(c, strPath.c_str(), true));
        EXPECT_EQ(c.GetName(), uiName);
        EXPECT_EQ(ZelTextureCacheFind(strPath)->nCount, 1);
        ZelTextureCachePurge(false);
        EXPECT_TRUE(glIsTexture(uiName)); // held
    }
    ZelTextureCachePurge(false);
    EXPECT_FALSE(glIsTexture(uiName));
    EXPECT_EQ(ZelTextureCacheFind(strPath), nullptr);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u) << m_app.ConsoleText();
}

// No purge runs here, so pEntry stays valid throughout and shows the count after each step.
TEST_F(ZelGlTextureTest, CopiesAndAssignmentsCountAsHolders)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    const std::string strPath = m_dir.File("copy.tga");
    ZelTestScratchDir::Write(strPath, AsString(TgaFile()));
    ZelTexture a;
    ASSERT_TRUE(ZelLoadTexture(a, strPath.c_str(), false));
    ZelTextureCache::Entry* pEntry = ZelTextureCacheFind(strPath);
    ASSERT_NE(pEntry, nullptr);
    {
        ZelTexture b(a);
        EXPECT_EQ(b.GetName(), a.GetName());
        EXPECT_EQ(b.GetWidth(), 2);
        ZelTexture c;
        c = a;
        // a, b and c hold the texture, one count each.
        EXPECT_EQ(pEntry->nCount, 3);
        // Assigning a texture to itself, or to one already sharing the name, must leave the count
        // as it is; releasing without taking again would lose a holder.
        c = c;
        c = b; // already sharing
        EXPECT_EQ(pEntry->nCount, 3);
        // Unloading gives back c's share at once, and its destructor must not do so again: after
        // the block only b's share has gone too, from 2 to 1.
        c.Unload();
        EXPECT_FALSE(c.IsLoaded());
        EXPECT_EQ(pEntry->nCount, 2);
    }
    EXPECT_EQ(pEntry->nCount, 1);
    ZelTexture empty;
    // Assigning an empty texture releases the old one.
    a = empty;
    EXPECT_FALSE(a.IsLoaded());
    EXPECT_EQ(pEntry->nCount, 0);
}

TEST_F(ZelGlTextureTest, ForcedPurgeTakesHeldTexturesAndReleasedStrangersWaitForIt)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    const std::string strPath = m_dir.File("held.tga");
    ZelTestScratchDir::Write(strPath, AsString(TgaFile()));
    ZelTexture held;
    ASSERT_TRUE(ZelLoadTexture(held, strPath.c_str(), false));
    const uint32_t uiHeld = held.GetName();

    GLuint uiStranger = 0;
    glGenTextures(1, &uiStranger);
    // glGenTextures only reserves a name; glIsTexture is true once it has been bound, so it is
    // bound and unbound again.
    glBindTexture(GL_TEXTURE_2D, uiStranger);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The cache has no entry for this name. Releasing it returns 0 and leaves it to the next
    // purge, forced or not.
    EXPECT_EQ(ZelTextureCacheRelease(uiStranger), 0);
    EXPECT_TRUE(glIsTexture(uiStranger)); // not deleted outside a purge

    ZelTextureCachePurge(false);
    EXPECT_FALSE(glIsTexture(uiStranger));
    EXPECT_TRUE(glIsTexture(uiHeld));
    // Forcing ignores the count, so the texture goes although held still carries its name.
    ZelTextureCachePurge(true);
    EXPECT_FALSE(glIsTexture(uiHeld));
    EXPECT_EQ(ZelTextureCacheFind(strPath), nullptr);
}

TEST_F(ZelGlTextureTest, FailuresWarnOnlyWhenAskedAndCacheNothing)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    ZelTexture texture;
    // An empty or null path fails quietly even with the warning asked for; only a real path that
    // cannot be loaded gives a message.
    EXPECT_FALSE(ZelLoadTexture(texture, "", true));
    EXPECT_FALSE(ZelLoadTexture(texture, nullptr, true));
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);

    const std::string strMissing = m_dir.File("missing.png");
    EXPECT_FALSE(ZelLoadTexture(texture, strMissing.c_str(), false));
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
    EXPECT_FALSE(ZelLoadTexture(texture, strMissing.c_str(), true));
    EXPECT_EQ(m_app.ConsoleLines(),
              std::vector<std::string>{"<warning> Texture [" + strMissing + "] failed to load\n"});
    EXPECT_EQ(ZelTextureCacheFind(strMissing), nullptr);
    EXPECT_FALSE(texture.IsLoaded());

    // Nothing cached for a failed path: once the file exists it loads.
    const std::string strLate = m_dir.File("late.tga");
    EXPECT_FALSE(ZelLoadTexture(texture, strLate.c_str(), false));
    ZelTestScratchDir::Write(strLate, AsString(TgaFile()));
    EXPECT_TRUE(ZelLoadTexture(texture, strLate.c_str(), false));
}

TEST_F(ZelGlTextureTest, ImageTexturesKeepTheirFirstRowAtTheBottom)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    const std::string strPath = m_dir.File("quad.tga");
    ZelTestScratchDir::Write(strPath, AsString(TgaFile()));
    ZelTexture texture;
    ASSERT_TRUE(ZelLoadTexture(texture, strPath.c_str(), false));
    // Read before drawing, because DrawTexturedViewport sets the filter to GL_NEAREST.
    GLint nMin = 0;
    ASSERT_TRUE(ZelBindTexture(texture));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &nMin);
    EXPECT_EQ(nMin, GL_LINEAR_MIPMAP_LINEAR);
    DrawTexturedViewport();
    // Two texels share eight pixels, so pixel 1 lies inside the first and pixel 6 inside the
    // second, both away from the border at 4.
    EXPECT_EQ(m_ctx.readPixel(1, 1), RED);
    EXPECT_EQ(m_ctx.readPixel(6, 1), GREEN);
    EXPECT_EQ(m_ctx.readPixel(1, 6), BLUE);
    EXPECT_EQ(m_ctx.readPixel(6, 6), WHITE);

    ZelUnbindAllTextures();
    GLint nBound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nBound);
    EXPECT_EQ(nBound, 0);
    ZelTexture empty;
    EXPECT_FALSE(ZelBindTexture(empty));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Adds nothing to the fixture; it only groups the DDS tests under their own name.
class ZelGlDdsTest : public ZelGlTextureTest
{
};

TEST_F(ZelGlDdsTest, Dxt1ChainOf256UploadsEveryLevelAsStored)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    // A level takes 8 bytes per block of 4 x 4 texels: 256 x 256 is 64 * 64 * 8 = 32768. From 4 x
    // 4 down each level still needs one whole block, hence three times 8.
    const GLint aExpected[] = {32768, 8192, 2048, 512, 128, 32, 8, 8, 8};
    Bytes file = DdsHeader(256, 256, 9, 0x4, "DXT1");
    // The content is arbitrary, as only sizes and formats are checked.
    for (GLint nSize : aExpected)
        file.insert(file.end(), static_cast<size_t>(nSize), 0x55);
    uint16_t uiWidth = 1;
    uint16_t uiHeight = 1;
    const uint32_t uiName = ZelLoadDdsFromMemory(file.data(), file.size(), GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR,
                                                 uiWidth, uiHeight, true);
    ASSERT_NE(uiName, 0u);
    EXPECT_EQ(uiWidth, 256);
    EXPECT_EQ(uiHeight, 256);
    GLint nBound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nBound);
    EXPECT_EQ(GLuint(nBound), uiName); // left bound, texturing on
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    for (GLint nLevel = 0; nLevel < 9; ++nLevel)
    {
        GLint nCompressed = 0;
        GLint nBytes = 0;
        GLint nFormat = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, GL_TEXTURE_COMPRESSED, &nCompressed);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &nBytes);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, nLevel, GL_TEXTURE_INTERNAL_FORMAT, &nFormat);
        EXPECT_TRUE(nCompressed) << nLevel;
        EXPECT_EQ(nBytes, aExpected[nLevel]) << nLevel;
        EXPECT_EQ(nFormat, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT) << nLevel;
    }
    GLint nMin = 0;
    GLint nMag = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &nMin);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &nMag);
    EXPECT_EQ(nMin, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(nMag, GL_LINEAR);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDeleteTextures(1, &uiName);
}

// A mip count of 0 still means one image. A mipmap filter on a texture with no further levels
// would leave it incomplete and unusable, so the loader is expected to use GL_LINEAR; the
// requested GL_NEAREST for magnification is replaced as well.
TEST_F(ZelGlDdsTest, NoStoredMipMapsGetLinearFiltering)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    Bytes file = DdsHeader(4, 4, 0, 0x4, "DXT1");
    const Bytes block = Dxt1Block(RED_565, 0, SOLID);
    file.insert(file.end(), block.begin(), block.end());
    uint16_t uiWidth = 0;
    uint16_t uiHeight = 0;
    const uint32_t uiName = ZelLoadDdsFromMemory(file.data(), file.size(), GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST,
                                                 uiWidth, uiHeight, true);
    ASSERT_NE(uiName, 0u);
    GLint nMin = 0;
    GLint nMag = 0;
    GLint nBytes = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &nMin);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &nMag);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &nBytes);
    EXPECT_EQ(nMin, GL_LINEAR);
    EXPECT_EQ(nMag, GL_LINEAR);
    EXPECT_EQ(nBytes, 8);
    glDeleteTextures(1, &uiName);
}

TEST_F(ZelGlDdsTest, Dxt1TextureSamplesToTheColoursItEncodes)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    // 8 x 8: stored block row 0 red, green; row 1 blue, white.
    Bytes file = DdsHeader(8, 8, 1, 0x4, "DXT1");
    for (uint16_t uiColor : {RED_565, GREEN_565, BLUE_565, WHITE_565})
    {
        const Bytes block = Dxt1Block(uiColor, 0, SOLID);
        file.insert(file.end(), block.begin(), block.end());
    }
    struct
    {
        bool bFlip;
        // Unflipped, the first stored row is uploaded first and lands at the bottom. Flipped, the
        // block rows change places, so blue and white are at the bottom.
        unsigned int auiExpected[4]; // bottom left, bottom right, top left, top right
    } const aCases[] = {{false, {RED, GREEN, BLUE, WHITE}}, {true, {BLUE, WHITE, RED, GREEN}}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.bFlip);
        // Each case needs the unflipped bytes, so it works on its own copy.
        Bytes copy = file; // flipping works in place
        uint16_t uiWidth = 0;
        uint16_t uiHeight = 0;
        const uint32_t uiName =
            ZelLoadDdsFromMemory(copy.data(), copy.size(), GL_NEAREST, GL_NEAREST, uiWidth, uiHeight, c.bFlip);
        ASSERT_NE(uiName, 0u);
        DrawTexturedViewport();
        EXPECT_EQ(m_ctx.readPixel(1, 1), c.auiExpected[0]);
        EXPECT_EQ(m_ctx.readPixel(6, 1), c.auiExpected[1]);
        EXPECT_EQ(m_ctx.readPixel(1, 6), c.auiExpected[2]);
        EXPECT_EQ(m_ctx.readPixel(6, 6), c.auiExpected[3]);
        glDeleteTextures(1, &uiName);
    }
}

// Both blocks are equal, so swapping them changes nothing and only the turning of rows inside a
// block can give the expected picture.
TEST_F(ZelGlDdsTest, FlipTurnsTheTexelRowsInsideBlocks)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    // 4 x 8, two blocks: texel row 0 (the first stored) red, rows 1 to 3 blue.
    const uint8_t aRows[4] = {0x00, 0x55, 0x55, 0x55};
    // Row byte 0x55 is the index 1 four times, the second colour; 0x00 picks the first.
    Bytes file = DdsHeader(4, 8, 1, 0x4, "DXT1");
    for (int i = 0; i < 2; ++i)
    {
        const Bytes block = Dxt1Block(RED_565, BLUE_565, aRows);
        file.insert(file.end(), block.begin(), block.end());
    }
    uint16_t uiWidth = 0;
    uint16_t uiHeight = 0;
    const uint32_t uiName = ZelLoadDdsFromMemory(file.data(), file.size(), GL_NEAREST, GL_NEAREST, uiWidth, uiHeight, true);
    ASSERT_NE(uiName, 0u);
    DrawTexturedViewport(); // 8 texel rows on 8 pixel rows
    // Upside down: the top row of each block is now red.
    const unsigned int auiRows[8] = {BLUE, BLUE, BLUE, RED, BLUE, BLUE, BLUE, RED};
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(m_ctx.readPixel(2, y), auiRows[y]) << y;
    glDeleteTextures(1, &uiName);
}

// The flags choose the format and no four-character code is given. Rows of three bytes or one must
// be read tightly packed: with GL's default alignment of 4 the second texel would be fetched from
// the wrong place.
TEST_F(ZelGlDdsTest, UncompressedFormatsUploadWithTheirPixelFormat)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    struct
    {
        uint32_t uiFlags;
        Bytes pixels; // 1 x 2, bottom texel first
        unsigned int uiBottom;
        unsigned int uiTop;
    } const aCases[] = {
        {0, {0, 0, 255, 255, 0, 0}, RED, BLUE},                       // BGR
        {0x1, {0, 255, 0, 255, 255, 255, 255, 255}, GREEN, WHITE},   // BGRA
        {0x20000, {0, 255}, 0x000000FFu, WHITE},                     // luminance
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.uiFlags);
        Bytes file = DdsHeader(1, 2, 1, c.uiFlags, nullptr);
        file.insert(file.end(), c.pixels.begin(), c.pixels.end());
        uint16_t uiWidth = 0;
        uint16_t uiHeight = 0;
        const uint32_t uiName =
            ZelLoadDdsFromMemory(file.data(), file.size(), GL_NEAREST, GL_NEAREST, uiWidth, uiHeight, false);
        ASSERT_NE(uiName, 0u);
        DrawTexturedViewport();
        // Each of the two texels covers four pixel rows, so rows 1 and 6 lie well inside them.
        EXPECT_EQ(m_ctx.readPixel(4, 1), c.uiBottom);
        EXPECT_EQ(m_ctx.readPixel(4, 6), c.uiTop);
        glDeleteTextures(1, &uiName);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelGlDdsTest, RefusedFilesGiveNoTextureAndZeroSizes)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    Bytes file = DdsHeader(8, 8, 1, 0x4, "DXT1");
    // An 8 x 8 DXT1 image needs 4 * 8 = 32 bytes after the header.
    file.resize(128 + 31); // one byte short of four blocks
    // Starting at 7 shows that a refusal writes zeros instead of leaving the sizes alone.
    uint16_t uiWidth = 7;
    uint16_t uiHeight = 7;
    std::string strError;
    EXPECT_EQ(ZelLoadDdsFromMemory(file.data(), file.size(), GL_LINEAR, GL_LINEAR, uiWidth, uiHeight, true, &strError),
              0u);
    EXPECT_EQ(uiWidth, 0);
    EXPECT_EQ(uiHeight, 0);
    EXPECT_FALSE(strError.empty());
    GLint nBound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nBound);
    EXPECT_EQ(nBound, 0); // nothing was created

    const std::string strPath = m_dir.File("short.dds");
    ZelTestScratchDir::Write(strPath, AsString(file));
    EXPECT_EQ(ZelLoadDdsFile(strPath.c_str(), GL_LINEAR, GL_LINEAR, uiWidth, uiHeight, true), 0u);
    ASSERT_EQ(m_app.ConsoleLines().size(), 1u);
    // rfind from position 0 matches only at the start, so the reason after the prefix is left
    // open.
    EXPECT_EQ(m_app.ConsoleLines()[0].rfind("<error> DDS file [" + strPath + "] refused: ", 0), 0u);

    // Through ZelTexture the refusal falls back to the image loader, then warns.
    m_app.ClearRecords();
    ZelTexture texture;
    EXPECT_FALSE(ZelLoadTexture(texture, strPath.c_str(), true));
    EXPECT_EQ(m_app.CountConsole("<warning> Texture [" + strPath + "] failed to load\n"), 1u);
}

TEST_F(ZelGlDdsTest, PathsDifferingInCaseAreTwoEntriesBothDecodedAsDds)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    Bytes file = DdsHeader(4, 8, 1, 0x4, "DXT1");
    // A 4 x 8 image is two blocks of 8 bytes. Zeros are enough, as no pixel is read.
    file.resize(128 + 16, 0);
    const std::string strLower = m_dir.File("leaf.dds");
    const std::string strUpper = m_dir.File("LEAF.DDS");
    ZelTestScratchDir::Write(strLower, AsString(file));
    ZelTestScratchDir::Write(strUpper, AsString(file));
    ZelTexture lower;
    ZelTexture upper;
    // The cache compares paths exactly, while the choice of the DDS decoder must accept the
    // extension in either case.
    ASSERT_TRUE(ZelLoadTexture(lower, strLower.c_str(), true));
    ASSERT_TRUE(ZelLoadTexture(upper, strUpper.c_str(), true));
    EXPECT_NE(lower.GetName(), upper.GetName());
    EXPECT_EQ(upper.GetWidth(), 4);
    EXPECT_EQ(upper.GetHeight(), 8);
    EXPECT_NE(ZelTextureCacheFind(strLower), nullptr);
    EXPECT_NE(ZelTextureCacheFind(strUpper), nullptr);
}

TEST_F(ZelGlDdsTest, TexturesTellWhetherTheirImageHadAnAlphaChannel)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    // The 24-bit file becomes a 32-bit one: the depth is changed, eight alpha bits are declared,
    // and the pixels after the 18 header bytes are replaced by four texels of four bytes.
    Bytes tga32 = TgaFile();
    tga32[16] = 32;
    tga32[17] = 8;
    tga32.resize(18);
    for (int i = 0; i < 4; ++i)
        tga32.insert(tga32.end(), {10, 20, 30, 128});
    // A DXT1 block takes 8 bytes and a DXT5 block 16. DXT1 is expected to count as having no
    // alpha, although it is uploaded with an RGBA internal format.
    Bytes dxt1 = DdsHeader(4, 4, 0, 0x4, "DXT1");
    dxt1.resize(128 + 8, 0);
    Bytes dxt5 = DdsHeader(4, 4, 0, 0x4, "DXT5");
    dxt5.resize(128 + 16, 0);
    Bytes bgra = DdsHeader(1, 1, 1, 0x1, nullptr);
    bgra.insert(bgra.end(), {1, 2, 3, 4});
    const struct
    {
        const char* pName;
        Bytes bytes;
        bool bAlpha;
    } aCases[] = {
        {"rgb.tga", TgaFile(), false},
        {"rgba.tga", tga32, true},
        {"dxt1.dds", dxt1, false},
        {"dxt5.dds", dxt5, true},
        {"bgra.dds", bgra, true},
    };
    for (const auto& c : aCases)
    {
        const std::string strPath = m_dir.File(c.pName);
        ZelTestScratchDir::Write(strPath, AsString(c.bytes));
        ZelTexture loaded;
        ASSERT_TRUE(ZelLoadTexture(loaded, strPath.c_str(), true)) << c.pName << m_app.ConsoleText();
        EXPECT_EQ(loaded.HasAlpha(), c.bAlpha) << c.pName;
        // The second load shares the first one's name, so its alpha flag has to come from the
        // cache entry.
        ZelTexture cached;
        ASSERT_TRUE(ZelLoadTexture(cached, strPath.c_str(), true));
        EXPECT_EQ(cached.GetName(), loaded.GetName()) << c.pName;
        EXPECT_EQ(cached.HasAlpha(), c.bAlpha) << "the cache keeps it: " << c.pName;
    }
    ZelTexture none;
    EXPECT_FALSE(none.HasAlpha());
}

TEST_F(ZelGlDdsTest, TheLightMapLoadsThroughTheTextureCache)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    const char* pData = std::getenv("VERDAXION_TEST_DATA"); // <source>/tests/data
    // Stops here when the variable is unset, before a string is built from the null pointer.
    ASSERT_NE(pData, nullptr);
    const std::string strData = pData;
    // Dropping the last folder of /src/tests/data gives /src/tests, to which the light map's
    // relative path is appended.
    const std::string strPath = strData.substr(0, strData.find_last_of('/')) + ZelLight::LIGHT_MAP_FILE;
    ZelTexture texture;
    ASSERT_TRUE(ZelLoadTexture(texture, strPath.c_str(), true)) << m_app.ConsoleText();
    EXPECT_EQ(texture.GetWidth(), 16);
    EXPECT_EQ(texture.GetHeight(), 16);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
} // namespace
