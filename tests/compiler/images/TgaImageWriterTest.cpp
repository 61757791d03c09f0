/*
 * Checks the bytes WriteTgaImage puts on disk against the source image, and that a refused write
 * leaves nothing behind. The 18 header bytes are spelled out, then sample pixels are found by
 * computing their offsets in the file.
 */
#include "ImageTestHelpers.h"
#include "TgaImageWriter.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace image_test;

namespace
{
// Takes ints because values such as 0xFA do not fit a signed char without a cast. Zero bytes are
// kept, where a string built from a plain C literal would end at the first one.
std::string Bytes(std::initializer_list<int> values)
{
    std::string strBytes;
    for (int nValue : values)
        strBytes.push_back(static_cast<char>(nValue));
    return strBytes;
}
} // namespace

// The header, the row order and the byte order of both depths; rows are not
// padded (250 x 3 is not a multiple of 4).
TEST(TgaImageWriterTest, WritesHeaderThenRowsBottomFirstInBgrOrder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const bool bOpaque : {true, false})
    {
        SCOPED_TRACE(bOpaque ? "opaque" : "alpha");
        const QImage image = MakePattern(250, 100, bOpaque);
        const QString strPath = folder.filePath(bOpaque ? "opaque.tga" : "alpha.tga");
        ASSERT_TRUE(WriteTgaImage(image, bOpaque, strPath.toStdString()));

        const std::string strFile = ReadFile(strPath);
        const int nBytesPerPixel = bOpaque ? 3 : 4;
        // For the opaque image this is 18 + 250 * 100 * 3 = 75018 bytes; rows padded from 750 to
        // 752 bytes would give 75218. The check is fatal because the offsets below index into the
        // text.
        ASSERT_EQ(strFile.size(), 18u + 250u * 100u * static_cast<size_t>(nBytesPerPixel));
        // Sizes are stored low byte first: 0xFA 0x00 is 250 and 0x64 0x00 is 100. 0x18 and 0x20
        // are 24 and 32 bits per pixel.
        EXPECT_EQ(strFile.substr(0, 18), Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFA, 0x00, 0x64, 0x00,
                                                bOpaque ? 0x18 : 0x20, 0x08}));
        for (const auto& point : {std::make_pair(0, 0), std::make_pair(249, 0), std::make_pair(17, 63),
                                  std::make_pair(249, 99)})
        {
            const int x = point.first;
            const int y = point.second;
            // The source has four bytes per pixel even when opaque, while the file then has three.
            const unsigned char* pSource = image.constScanLine(y) + 4 * x;
            // File row y is compared with scan line y. For (17, 63) in the opaque file the offset
            // is 18 + (63 * 250 + 17) * 3 = 47319.
            const size_t nOffset = 18 + static_cast<size_t>((y * 250 + x) * nBytesPerPixel);
            EXPECT_EQ(static_cast<unsigned char>(strFile[nOffset + 0]), pSource[2]) << x << "," << y;
            EXPECT_EQ(static_cast<unsigned char>(strFile[nOffset + 1]), pSource[1]) << x << "," << y;
            EXPECT_EQ(static_cast<unsigned char>(strFile[nOffset + 2]), pSource[0]) << x << "," << y;
            if (!bOpaque)
            {
                EXPECT_EQ(static_cast<unsigned char>(strFile[nOffset + 3]), pSource[3]) << x << "," << y;
            }
        }
    }
}

TEST(TgaImageWriterTest, RefusesWhatItCannotWriteAndLeavesNoFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QImage image = MakePattern(4, 4, true);
    const QString strMissingFolder = folder.filePath("missing/a.tga");
    EXPECT_FALSE(WriteTgaImage(image, true, strMissingFolder.toStdString()));
    EXPECT_FALSE(WriteTgaImage(QImage(), true, folder.filePath("empty.tga").toStdString()));
    // 65536 is one more than the 16-bit width field can hold.
    EXPECT_FALSE(WriteTgaImage(QImage(65536, 1, QImage::Format_RGBA8888), true,
                               folder.filePath("wide.tga").toStdString()));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}
