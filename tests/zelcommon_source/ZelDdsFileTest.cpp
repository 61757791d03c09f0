/*
 * Checks the DDS texture reader on files built in memory, and the in-place flip that turns
 * pictures upside down. MakeDds writes a header and a counting payload, and a hand-written golden
 * file guards that builder against drifting along with the reader. Parse is then tested for
 * format, level offsets and sizes, and for refusing short or impossible files with a reason. The
 * flip tests go from one block to whole levels, where block rows trade places and the texel rows
 * inside them are reversed as well.
 */
#include "ZelDdsFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// Pixel format flag bits as they stand in the header field at offset 80; they decide whether the
// FourCC, a luminance layout or plain colour applies.
const uint32_t DDPF_ALPHAPIXELS = 0x1;
const uint32_t DDPF_FOURCC = 0x4;
const uint32_t DDPF_LUMINANCE = 0x20000;

// DDS numbers are little-endian, so the low byte goes first whatever the byte order of the host:
// 124 becomes 7C 00 00 00. The buffer must already hold nOffset + 4 bytes.
void PutU32(Bytes& bytes, size_t nOffset, uint32_t uiValue)
{
    for (int i = 0; i < 4; ++i)
        bytes[nOffset + i] = static_cast<unsigned char>(uiValue >> (8 * i));
}

// A DDS header of the fields the reader looks at, followed by nPayload bytes
// counting up from 0.
Bytes MakeDds(uint32_t uiWidth, uint32_t uiHeight, uint32_t uiMipCount, uint32_t uiPixelFlags,
              const char* pFourCc, size_t nPayload, uint32_t uiCaps2 = 0)
{
    // The 128 bytes are the 4-byte magic plus the 124-byte header, so the payload begins at offset
    // 128. Fields not written below stay 0.
    Bytes bytes(128 + nPayload, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    // The header states its own size, 124, and the pixel format block at offset 76 states its
    // size, 32.
    PutU32(bytes, 4, 124);
    // Height comes before width in the file, the reverse of this function's parameters.
    PutU32(bytes, 12, uiHeight);
    PutU32(bytes, 16, uiWidth);
    PutU32(bytes, 28, uiMipCount);
    PutU32(bytes, 76, 32);
    PutU32(bytes, 80, uiPixelFlags);
    if (pFourCc != nullptr)
        std::memcpy(bytes.data() + 84, pFourCc, 4);
    PutU32(bytes, 112, uiCaps2);
    for (size_t i = 0; i < nPayload; ++i)
        bytes[128 + i] = static_cast<unsigned char>(i);
    return bytes;
}

// Frozen: a 4 x 4 DXT1 file of one stored level (mip map count 1).
const Bytes GOLDEN_DXT1 = [] {
    // The 136 bytes are a 128-byte header and one 8-byte DXT1 block, which is all a 4 x 4 picture
    // needs. The bytes are spelled out here instead of coming from MakeDds, so that the two can be
    // checked against each other.
    Bytes bytes(136, 0);
    const unsigned char aHeader[] = {'D', 'D', 'S', ' ', 124, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0};
    std::memcpy(bytes.data(), aHeader, sizeof(aHeader));
    bytes[28] = 1;  // mip map count
    bytes[76] = 32; // pixel format size
    bytes[80] = 4;  // FourCC
    std::memcpy(bytes.data() + 84, "DXT1", 4);
    const unsigned char aBlock[] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    std::memcpy(bytes.data() + 128, aBlock, sizeof(aBlock));
    return bytes;
}();

TEST(ZelDdsFileTest, GoldenFileParsesToOneBlock)
{
    // Ties the builder to the frozen bytes: if MakeDds put a field in the wrong place, the tests
    // built on it would prove nothing.
    EXPECT_EQ(Bytes(GOLDEN_DXT1.begin(), GOLDEN_DXT1.begin() + 128),
              Bytes(MakeDds(4, 4, 1, DDPF_FOURCC, "DXT1", 0)));
    ZelDdsFile dds;
    std::string strError;
    ASSERT_TRUE(dds.Parse(GOLDEN_DXT1.data(), GOLDEN_DXT1.size(), &strError)) << strError;
    EXPECT_EQ(dds.GetFormat(), ZelDdsFile::FORMAT_DXT1);
    EXPECT_TRUE(dds.IsCompressed());
    EXPECT_EQ(dds.GetBlockSize(), 8u);
    EXPECT_EQ(dds.GetWidth(), 4u);
    EXPECT_EQ(dds.GetHeight(), 4u);
    EXPECT_EQ(dds.GetStoredMipMapCount(), 1u);
    ASSERT_EQ(dds.GetLevels().size(), 1u);
    EXPECT_EQ(dds.GetLevels()[0].nOffset, 128u);
    EXPECT_EQ(dds.GetLevels()[0].nSize, 8u);
}

TEST(ZelDdsFileTest, EveryTruncationOfTheGoldenFileIsRefused)
{
    // Runs from 0 to 135 bytes, so it cuts inside the magic, the header and the block. A refusal
    // must also leave no levels behind, and the empty cut is passed as a null pointer.
    for (size_t n = 0; n < GOLDEN_DXT1.size(); ++n)
    {
        const Bytes cut(GOLDEN_DXT1.begin(), GOLDEN_DXT1.begin() + static_cast<std::ptrdiff_t>(n));
        ZelDdsFile dds;
        std::string strError;
        EXPECT_FALSE(dds.Parse(cut.empty() ? nullptr : cut.data(), cut.size(), &strError)) << n;
        EXPECT_FALSE(strError.empty()) << n;
        EXPECT_TRUE(dds.GetLevels().empty()) << n;
    }
}

TEST(ZelDdsFileTest, FullDxt1ChainOf256LaysOutNineLevels)
{
    // A level takes 8 bytes per 4 x 4 block: 256 gives 64 * 64 * 8 = 32768. From 4 texels down the
    // size stays at 8, because 2 x 2 and 1 x 1 still occupy a whole block.
    const size_t aExpected[] = {32768, 8192, 2048, 512, 128, 32, 8, 8, 8};
    const size_t nTotal = std::accumulate(std::begin(aExpected), std::end(aExpected), size_t(0));
    const Bytes file = MakeDds(256, 256, 9, DDPF_FOURCC, "DXT1", nTotal);
    ZelDdsFile dds;
    ASSERT_TRUE(dds.Parse(file.data(), file.size()));
    ASSERT_EQ(dds.GetLevels().size(), 9u);
    // Levels lie back to back behind the header, so each offset is 128 plus the sizes of the
    // levels before it: 128, 32896, 41088 and so on.
    size_t nOffset = 128;
    uint32_t uiSize = 256;
    for (size_t i = 0; i < 9; ++i)
    {
        const ZelDdsFile::Level& level = dds.GetLevels()[i];
        EXPECT_EQ(level.nSize, aExpected[i]) << i;
        EXPECT_EQ(level.nOffset, nOffset) << i;
        EXPECT_EQ(level.uiWidth, uiSize) << i;
        EXPECT_EQ(level.uiHeight, uiSize) << i;
        nOffset += level.nSize;
        uiSize = std::max<uint32_t>(uiSize / 2, 1);
    }
    // One byte less and the last level runs past the end.
    EXPECT_FALSE(dds.Parse(file.data(), file.size() - 1));
}

TEST(ZelDdsFileTest, PixelFormatsAndTheirLevelSizes)
{
    // The 6 x 5 size is no multiple of 4, so compressed formats must round up to 2 x 2 blocks,
    // while uncompressed ones take 6 * 5 = 30 texels times their components. Block size is 0 for
    // uncompressed formats and the component count is 0 for compressed ones.
    struct
    {
        uint32_t uiFlags;
        const char* pFourCc;
        ZelDdsFile::Format eFormat;
        uint32_t uiBlock;
        uint32_t uiComponents;
        size_t nLevel0; // of a 6 x 5 picture
    } const aCases[] = {
        {DDPF_FOURCC, "DXT1", ZelDdsFile::FORMAT_DXT1, 8, 0, 2 * 2 * 8},
        {DDPF_FOURCC, "DXT3", ZelDdsFile::FORMAT_DXT3, 16, 0, 2 * 2 * 16},
        {DDPF_FOURCC | DDPF_ALPHAPIXELS, "DXT5", ZelDdsFile::FORMAT_DXT5, 16, 0, 2 * 2 * 16},
        {DDPF_LUMINANCE | DDPF_ALPHAPIXELS, nullptr, ZelDdsFile::FORMAT_LUMINANCE_ALPHA, 0, 2, 60},
        {DDPF_LUMINANCE, nullptr, ZelDdsFile::FORMAT_LUMINANCE, 0, 1, 30},
        {DDPF_ALPHAPIXELS, nullptr, ZelDdsFile::FORMAT_BGRA, 0, 4, 120},
        {0, nullptr, ZelDdsFile::FORMAT_BGR, 0, 3, 90},
        // The FourCC is only read with its flag set.
        {0, "ABCD", ZelDdsFile::FORMAT_BGR, 0, 3, 90},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.eFormat);
        const Bytes file = MakeDds(6, 5, 0, c.uiFlags, c.pFourCc, c.nLevel0);
        ZelDdsFile dds;
        ASSERT_TRUE(dds.Parse(file.data(), file.size()));
        EXPECT_EQ(dds.GetFormat(), c.eFormat);
        EXPECT_EQ(dds.GetBlockSize(), c.uiBlock);
        EXPECT_EQ(dds.GetComponents(), c.uiComponents);
        // A stored count of 0 is one level.
        EXPECT_EQ(dds.GetStoredMipMapCount(), 0u);
        ASSERT_EQ(dds.GetLevels().size(), 1u);
        EXPECT_EQ(dds.GetLevels()[0].nSize, c.nLevel0);
        // The payload is exactly one level long, so a single missing byte must be refused; this
        // shows that the size was not overestimated or underestimated.
        EXPECT_FALSE(dds.Parse(file.data(), file.size() - 1));
    }
}

TEST(ZelDdsFileTest, RefusesWithAReason)
{
    Bytes badMagic = GOLDEN_DXT1;
    badMagic[3] = 'X';
    // The payloads are chosen so that a lack of data does not hide the rule under test: 65536 x 1
    // luminance comes with all its 65536 bytes. A 4 x 4 picture has three levels (4, 2, 1), so
    // asking for four is refused although 64 bytes would hold them. With a width of 0xFFFFFFFD,
    // adding 3 in 32 bits wraps to 0 and would make the level look empty.
    struct
    {
        const char* pName;
        Bytes file;
    } const aCases[] = {
        {"bad magic", badMagic},
        {"cube map", MakeDds(4, 4, 1, DDPF_FOURCC, "DXT1", 8, 0x200 | 0xFE00)},
        {"other FourCC", MakeDds(4, 4, 1, DDPF_FOURCC, "DXT2", 16)},
        {"zero width", MakeDds(0, 4, 1, 0, nullptr, 64)},
        {"zero height", MakeDds(4, 0, 1, 0, nullptr, 64)},
        {"width over 65535", MakeDds(65536, 1, 1, DDPF_LUMINANCE, nullptr, 65536)},
        {"height over 65535", MakeDds(1, 70000, 1, DDPF_LUMINANCE, nullptr, 70000)},
        {"width near 2^32", MakeDds(0xFFFFFFFDu, 0xFFFFFFFDu, 1, DDPF_FOURCC, "DXT5", 64)},
        {"more levels than the size allows", MakeDds(4, 4, 4, DDPF_LUMINANCE, nullptr, 64)},
        {"mip map count 2^32 - 1", MakeDds(1, 1, 0xFFFFFFFFu, DDPF_LUMINANCE, nullptr, 64)},
        // The largest size: 17 GB of BGRA that a 64-bit size check must see is missing.
        {"largest size without data", MakeDds(65535, 65535, 1, DDPF_ALPHAPIXELS, nullptr, 16)},
        {"largest DXT5 without data", MakeDds(65535, 65535, 16, DDPF_FOURCC, "DXT5", 16)},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        ZelDdsFile dds;
        std::string strError;
        EXPECT_FALSE(dds.Parse(c.file.data(), c.file.size(), &strError));
        EXPECT_FALSE(strError.empty());
        // A refused file must not leave its width in the object, even where the header itself
        // could be read.
        EXPECT_EQ(dds.GetWidth(), 0u);
    }
    // 65535 * 65535 * 4 is about 1.7e10 and does not fit in 32 bits, so the multiplication has to
    // be done in 64.
    EXPECT_EQ(ZelDdsFile::LevelByteCount(ZelDdsFile::FORMAT_BGRA, 65535, 65535), uint64_t(65535) * 65535 * 4);
    // Rounding up must be done in 64 bits too: (2^32 - 1 + 3) / 4 is 2^30 blocks a side, and 2^60
    // blocks of 8 bytes make 2^63, which still fits in a uint64_t.
    EXPECT_EQ(ZelDdsFile::LevelByteCount(ZelDdsFile::FORMAT_DXT1, 0xFFFFFFFFu, 0xFFFFFFFFu),
              uint64_t(0x40000000) * 0x40000000 * 8);
}

TEST(ZelDdsFileTest, BlockFlipsReverseTheTexelRows)
{
    // DXT1: colours kept, the four index bytes reversed.
    unsigned char aDxt1[8] = {1, 2, 3, 4, 0x10, 0x20, 0x30, 0x40};
    ZelDdsFile::FlipBlock(ZelDdsFile::FORMAT_DXT1, aDxt1);
    EXPECT_EQ(Bytes(aDxt1, aDxt1 + 8), (Bytes{1, 2, 3, 4, 0x40, 0x30, 0x20, 0x10}));

    // DXT3: 16-bit alpha rows and colour index bytes reversed.
    unsigned char aDxt3[16] = {0xA0, 0xA1, 0xB0, 0xB1, 0xC0, 0xC1, 0xD0, 0xD1, 8, 9, 10, 11, 12, 13, 14, 15};
    ZelDdsFile::FlipBlock(ZelDdsFile::FORMAT_DXT3, aDxt3);
    EXPECT_EQ(Bytes(aDxt3, aDxt3 + 16),
              (Bytes{0xD0, 0xD1, 0xC0, 0xC1, 0xB0, 0xB1, 0xA0, 0xA1, 8, 9, 10, 11, 15, 14, 13, 12}));

    // DXT5: alpha values kept; four 12-bit index rows 0x111, 0x222, 0x333,
    // 0x444 (packed from the low bits) come back in reverse order.
    const uint64_t ulRows = 0x111ull | (0x222ull << 12) | (0x333ull << 24) | (0x444ull << 36);
    unsigned char aDxt5[16] = {0xEE, 0xFF};
    for (int i = 0; i < 6; ++i)
        aDxt5[2 + i] = static_cast<unsigned char>(ulRows >> (8 * i));
    // Bytes 8 to 15 are the colour half, laid out like a DXT1 block: the first four stay and the
    // last four, the row indices, are reversed.
    for (int i = 8; i < 16; ++i)
        aDxt5[i] = static_cast<unsigned char>(i);
    ZelDdsFile::FlipBlock(ZelDdsFile::FORMAT_DXT5, aDxt5);
    uint64_t ulFlipped = 0;
    for (int i = 0; i < 6; ++i)
        ulFlipped |= uint64_t(aDxt5[2 + i]) << (8 * i);
    EXPECT_EQ(ulFlipped, 0x444ull | (0x333ull << 12) | (0x222ull << 24) | (0x111ull << 36));
    EXPECT_EQ(aDxt5[0], 0xEE);
    EXPECT_EQ(aDxt5[1], 0xFF);
    EXPECT_EQ(Bytes(aDxt5 + 8, aDxt5 + 16), (Bytes{8, 9, 10, 11, 15, 14, 13, 12}));
}

// A DXT1 level whose blocks carry their block row in byte 0 and the texel
// rows 0x00, 0x11, 0x22, 0x33 as index bytes.
Bytes Dxt1Level(uint32_t uiWidth, uint32_t uiHeight)
{
    // Partial blocks count as whole ones: 6 wide gives 2 blocks a row and 14 high gives 4 block
    // rows.
    const size_t nBlocksPerRow = (uiWidth + 3) / 4;
    const size_t nRows = (uiHeight + 3) / 4;
    Bytes level;
    for (size_t r = 0; r < nRows; ++r)
    {
        for (size_t k = 0; k < nBlocksPerRow; ++k)
        {
            // Byte 1 carries the block column, which shows that a flip moves whole block rows and
            // does not mirror them left to right.
            const Bytes block = {static_cast<unsigned char>(r), static_cast<unsigned char>(k), 0, 0,
                                 0x00, 0x11, 0x22, 0x33};
            level.insert(level.end(), block.begin(), block.end());
        }
    }
    return level;
}

TEST(ZelDdsFileTest, CompressedLevelFlipSwapsBlockRowsFromTheOutsideIn)
{
    struct
    {
        uint32_t uiWidth;
        uint32_t uiHeight;
        std::vector<int> expectedRows; // the stored block row that ends up in each place; -1 flipped not
    } const aCases[] = {
        {8, 8, {1, 0}},
        {8, 16, {3, 2, 1, 0}},
        {4, 12, {2, 1, 0}}, // odd count: the middle row stays as stored
        {6, 14, {3, 2, 1, 0}}, // partial blocks: rows of 2 blocks, 4 block rows
        {8, 4, {0}},        // under 8 high: as stored
        {2, 16, {0, 1, 2, 3}}, // under 4 wide: as stored
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::to_string(c.uiWidth) + "x" + std::to_string(c.uiHeight));
        Bytes level = Dxt1Level(c.uiWidth, c.uiHeight);
        // Below these limits the level must come back byte for byte, including the index rows
        // inside its blocks.
        const bool bFlips = c.uiHeight >= 8 && c.uiWidth >= 4;
        ZelDdsFile::FlipLevel(ZelDdsFile::FORMAT_DXT1, level.data(), level.size(), c.uiWidth, c.uiHeight);
        const size_t nBlocksPerRow = (c.uiWidth + 3) / 4;
        const size_t nRows = c.expectedRows.size();
        for (size_t r = 0; r < nRows; ++r)
        {
            for (size_t k = 0; k < nBlocksPerRow; ++k)
            {
                const unsigned char* pBlock = level.data() + (r * nBlocksPerRow + k) * 8;
                EXPECT_EQ(pBlock[0], c.expectedRows[r]) << r << "," << k;
                EXPECT_EQ(pBlock[1], k) << r << "," << k;
                // The middle row of an odd count has no partner to swap with and keeps its inner
                // rows too: at 12 high, block row 1 still reads 00 11 22 33, while rows 0 and 2
                // trade places and are reversed.
                const bool bMiddle = (nRows % 2 == 1) && r == nRows / 2;
                const Bytes indices(pBlock + 4, pBlock + 8);
                EXPECT_EQ(indices,
                          (bFlips && !bMiddle) ? (Bytes{0x33, 0x22, 0x11, 0x00}) : (Bytes{0x00, 0x11, 0x22, 0x33}))
                    << r << "," << k;
            }
        }
    }
}

TEST(ZelDdsFileTest, UncompressedLevelFlipSwapsRows)
{
    // A row is 2 texels * 2 components = 4 bytes. Rows 0 and 2 trade places and row 1 stays, with
    // the byte order inside a row kept.
    Bytes level = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}; // 2 x 3, 2 components
    ZelDdsFile::FlipLevel(ZelDdsFile::FORMAT_LUMINANCE_ALPHA, level.data(), level.size(), 2, 3);
    EXPECT_EQ(level, (Bytes{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));
    // A buffer smaller than the level is left alone.
    ZelDdsFile::FlipLevel(ZelDdsFile::FORMAT_LUMINANCE_ALPHA, level.data(), level.size() - 1, 2, 3);
    EXPECT_EQ(level, (Bytes{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));
}
} // namespace
