/*
 * Checks how a binary bitmap font is parsed and how text is measured, aligned and shortened with
 * its glyph advances. TestBitmapFont builds the font bytes in memory, ZelBitmapFont parses them,
 * and the ZelTextLayout functions work on the parsed font. The first tests fix the byte layout and
 * the refusal of bad input; the fixture then parses one small font before each layout test, so the
 * expected widths follow from a handful of advances.
 */
#include "ZelBitmapFont.h"
#include "ZelTextLayout.h"

#include "TestBitmapFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// Allows for rounding, since advances such as 0.6 have no exact float form.
const float EPS = 1.0e-5f;

// A 4 x 2 texture, font height 10; 'a' at texels (1..3, 0..2), advance 0.5.
TestBitmapFont SmallFont()
{
    TestBitmapFont font(4, 2, 10);
    TestGlyph& a = font.Glyph('a');
    a.uiTop = 2;
    a.uiLeft = 1;
    a.uiBottom = 0;
    a.uiRight = 3;
    a.uiPresent = 1;
    a.fAdvance = 0.5f;
    // Each texel gets a different value, so a shifted or swapped byte in the bitmap would show.
    for (unsigned char i = 0; i < 8; ++i)
        font.Bitmap()[i] = static_cast<unsigned char>(10 * i);
    return font;
}

TEST(ZelBitmapFontTest, GoldenLayoutOfHeaderGlyphRecordAndBitmap)
{
    const Bytes bytes = SmallFont().Bytes();
    // The header takes 16 bytes and the 256 glyph records 24 each, 16 + 6144 = 6160, followed by
    // one byte for each of the 4 * 2 texels.
    ASSERT_EQ(bytes.size(), 6160u + 8u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16),
              (Bytes{0x0A, 0x1A, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 10, 0, 0, 0}));
    // Records are ordered by character code, so 'a' (97) starts at 16 + 24 * 97 = 2344. Its fields
    // are little-endian, in the order top, left, bottom, right, present and advance; the last four
    // bytes are 0.5 as a float.
    const size_t nRecord = 16 + 24 * size_t('a');
    EXPECT_EQ(Bytes(bytes.begin() + nRecord, bytes.begin() + nRecord + 24),
              (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x00, 0x00, 0x3F}));
    EXPECT_EQ(Bytes(bytes.begin() + 6160, bytes.end()), (Bytes{0, 10, 20, 30, 40, 50, 60, 70}));

    ZelBitmapFont font;
    std::string strError;
    ASSERT_EQ(font.Parse(bytes.data(), bytes.size(), &strError), ZelBitmapFont::PARSE_OK) << strError;
    EXPECT_EQ(font.GetTextureWidth(), 4u);
    EXPECT_EQ(font.GetTextureHeight(), 2u);
    EXPECT_EQ(font.GetFontHeight(), 10u);
    const ZelBitmapFont::Glyph& glyph = font.GetGlyph('a');
    EXPECT_TRUE(glyph.bPresent);
    // Texel edges are divided by the texture size: 1 / 4 and 3 / 4 across, 2 / 2 and 0 / 2
    // upwards. The advance is stored as a fraction of the font height, so 0.5 becomes 0.5 * 10 =
    // 5.
    EXPECT_FLOAT_EQ(glyph.fLeftU, 0.25f);
    EXPECT_FLOAT_EQ(glyph.fRightU, 0.75f);
    EXPECT_FLOAT_EQ(glyph.fTopV, 1.0f);
    EXPECT_FLOAT_EQ(glyph.fBottomV, 0.0f);
    EXPECT_FLOAT_EQ(glyph.fAdvance, 5.0f); // font units
    EXPECT_FALSE(font.GetGlyph('b').bPresent);
    EXPECT_EQ(font.GetBitmap(), (Bytes{0, 10, 20, 30, 40, 50, 60, 70}));
}

TEST(ZelBitmapFontTest, EveryTruncationIsRefusedAndAWrongMagicToldApart)
{
    const Bytes bytes = SmallFont().Bytes();
    for (size_t n = 0; n < bytes.size(); ++n)
    {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        ZelBitmapFont font;
        const ZelBitmapFont::ParseResult eResult = font.Parse(cut.empty() ? nullptr : cut.data(), cut.size());
        // Below four bytes the magic itself is incomplete, which counts as a wrong magic. From
        // four bytes on it matches and the missing rest makes the data invalid, even if only the
        // last bitmap byte is absent.
        EXPECT_EQ(eResult, n < 4 ? ZelBitmapFont::PARSE_WRONG_MAGIC : ZelBitmapFont::PARSE_INVALID) << n;
        EXPECT_FALSE(font.IsValid()) << n;
    }
    // One more than the expected magic, 0x1A0A = 6666.
    const Bytes wrongMagic = SmallFont().Bytes(6667);
    ZelBitmapFont font;
    EXPECT_EQ(font.Parse(wrongMagic.data(), wrongMagic.size()), ZelBitmapFont::PARSE_WRONG_MAGIC);
}

TEST(ZelBitmapFontTest, RefusesSizesItCannotUse)
{
    struct
    {
        uint32_t w, h, fontHeight;
    } const aCases[] = {{0, 2, 10}, {4, 0, 10}, {4, 2, 0}, {65536, 1, 10}, {1, 0xFFFFFFFFu, 10}};
    for (const auto& c : aCases)
    {
        TestBitmapFont builder(4, 2, 10);
        Bytes bytes = builder.Bytes();
        for (int i = 0; i < 4; ++i)
        {
            // Overwrites width, height and font height in the header, low byte first, and leaves
            // everything else as in the valid 4 x 2 font, so the magic still matches.
            bytes[4 + i] = static_cast<unsigned char>(c.w >> (8 * i));
            bytes[8 + i] = static_cast<unsigned char>(c.h >> (8 * i));
            bytes[12 + i] = static_cast<unsigned char>(c.fontHeight >> (8 * i));
        }
        ZelBitmapFont font;
        std::string strError;
        EXPECT_EQ(font.Parse(bytes.data(), bytes.size(), &strError), ZelBitmapFont::PARSE_INVALID)
            << c.w << "x" << c.h << " " << c.fontHeight;
        EXPECT_FALSE(strError.empty());
    }
}

// Font height 20; 'a' 0.5, 'b' 0.6, 'c' 0.5, '.' 0.25; a tab and code 200
// have glyphs with advances but no width.
class ZelTextLayoutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestBitmapFont builder(8, 8, 20);
        for (auto [c, fAdvance] : {std::pair<unsigned char, float>{'a', 0.5f}, {'b', 0.6f}, {'c', 0.5f},
                                   {'.', 0.25f}, {'\t', 1.0f}, {200, 1.0f}})
        {
            builder.Glyph(c).uiPresent = 1;
            builder.Glyph(c).fAdvance = fAdvance;
        }
        const Bytes bytes = builder.Bytes();
        // A fatal failure in SetUp keeps the test body from running with an unparsed font.
        ASSERT_EQ(m_font.Parse(bytes.data(), bytes.size()), ZelBitmapFont::PARSE_OK);
    }

    ZelBitmapFont m_font;
};

TEST_F(ZelTextLayoutTest, WidthSumsPrintableAdvancesAtTheScale)
{
    // The scale multiplies the advances directly: (0.5 + 0.6 + 0.5) * 2 = 3.2.
    EXPECT_NEAR(ZelTextLayout::TextWidth(m_font, "abc", 2.0f), 3.2f, EPS);
    EXPECT_NEAR(ZelTextLayout::TextWidth(m_font, "abc", 1.0f), 1.6f, EPS);
    EXPECT_NEAR(ZelTextLayout::TextWidth(m_font, "a\tc", 2.0f), 2.0f, EPS);
    // Code 200 is negative where char is signed, so it has to be handled as an unsigned value. It
    // adds no width despite its advance, which leaves 0.5 * 2 = 1.
    EXPECT_NEAR(ZelTextLayout::TextWidth(m_font, "a\xC8", 2.0f), 1.0f, EPS);
    EXPECT_EQ(ZelTextLayout::TextWidth(m_font, "", 2.0f), 0.0f);
    EXPECT_EQ(ZelTextLayout::TextWidth(m_font, nullptr, 2.0f), 0.0f);
}

TEST_F(ZelTextLayoutTest, AlignmentTable)
{
    const float w = 3.2f;
    const float h = 2.0f;
    // For codes 0 to 11 the remainder by 3 picks the left, centre or right offset and the quotient
    // picks the vertical one: 7 gives -1.6 and -0.19 * 2 = -0.38. Codes outside that range give no
    // offset.
    struct
    {
        int nCode;
        float fX, fY;
    } const aCases[] = {{0, 0, -h},       {1, -w / 2, -h},       {2, -w, -h},
                        {3, 0, -h / 2},   {4, -w / 2, -h / 2},   {5, -w, -h / 2},
                        {6, 0, -0.19f * h}, {7, -w / 2, -0.19f * h}, {8, -w, -0.19f * h},
                        {9, 0, 0},        {10, -w / 2, 0},       {11, -w, 0},
                        {12, 0, 0},       {-1, 0, 0}};
    for (const auto& c : aCases)
    {
        // Starts from values no case expects, so an offset left unwritten for an unknown code
        // would be noticed.
        float fX = 99.0f;
        float fY = 99.0f;
        ZelTextLayout::AlignmentOffsets(c.nCode, w, h, fX, fY);
        EXPECT_NEAR(fX, c.fX, EPS) << c.nCode;
        EXPECT_NEAR(fY, c.fY, EPS) << c.nCode;
    }
}

TEST_F(ZelTextLayoutTest, BoundsOfACentredText)
{
    const ZelBox box = ZelTextLayout::Bounds(4, ZelTextLayout::TextWidth(m_font, "abc", 2.0f), 2.0f);
    EXPECT_NEAR(box.m_vMin.x, -1.6f, EPS);
    EXPECT_NEAR(box.m_vMin.y, -1.0f, EPS);
    EXPECT_NEAR(box.m_vMin.z, -0.01f, EPS);
    EXPECT_NEAR(box.m_vMax.x, 1.6f, EPS);
    EXPECT_NEAR(box.m_vMax.y, 1.0f, EPS);
    EXPECT_NEAR(box.m_vMax.z, 0.01f, EPS);
    // A negative scale still gives minimum below maximum.
    const ZelBox flipped = ZelTextLayout::Bounds(9, -1.0f, -2.0f);
    EXPECT_NEAR(flipped.m_vMin.x, -1.0f, EPS);
    EXPECT_NEAR(flipped.m_vMax.x, 0.0f, EPS);
    EXPECT_NEAR(flipped.m_vMin.y, -2.0f, EPS);
}

TEST_F(ZelTextLayoutTest, CuttingToAMaximumWidth)
{
    // At scale 2 the running widths of "abcabc" are 1, 2.2, 3.2 and 4.2. The text ends with the
    // character at which the width reaches the limit, and up to three of the last kept characters
    // become dots, so a limit of 4 keeps "abca" and yields "a...". Reaching the limit exactly is
    // enough: in the tab case 'a' brings the width to 1.
    struct
    {
        const char* pText;
        float fScale;
        float fMax;
        const char* pExpected;
    } const aCases[] = {
        {"abc", 2.0f, 2.0f, ".."},          // the sum reaches 2.2 at 'b'
        {"abc", 2.0f, 0.0f, "abc"},         // no limit
        {"abc", 2.0f, -1.0f, "abc"},
        {"abc", 2.0f, 3.3f, "abc"},         // never reached
        {"abc", 2.0f, 3.1f, "..."},         // reached at the last character
        {"abcabc", 2.0f, 4.0f, "a..."},     // cut after the fourth, three dots
        {"a", 2.0f, 0.5f, "."},             // fewer than three remain
        {"\tabc", 2.0f, 1.0f, ".."},        // the tab takes no width but is cut with the rest
        {"", 2.0f, 1.0f, ""},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(ZelTextLayout::FitToWidth(m_font, c.pText, c.fScale, c.fMax), c.pExpected)
            << c.pText << " max " << c.fMax;
}
} // namespace
