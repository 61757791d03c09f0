// The Targa files of the shots, byte for byte: a 4 x 2 image at both depths
// against golden files made from the format's table, not by the writer.

#include "TestDataFiles.h"
#include "TgaImageWriter.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::string ReadBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Scan line 0 is the bottom row; pixel (x, y) has distinct R, G, B and A.
QImage FourByTwo()
{
    QImage image(4, 2, QImage::Format_RGBA8888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            uchar* p = image.scanLine(y) + 4 * x;
            p[0] = static_cast<uchar>(10 * x + 1);
            p[1] = static_cast<uchar>(20 * y + 2);
            p[2] = static_cast<uchar>(30 + x + y);
            p[3] = static_cast<uchar>(255 - 40 * x - 100 * y);
        }
    return image;
}
} // namespace

TEST(TgaImageWriterGolden, FourByTwoAtBothDepths)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const int nBits : {32, 24})
    {
        SCOPED_TRACE(nBits);
        const std::string strPath = folder.filePath("shot.tga").toStdString();
        ASSERT_TRUE(WriteTgaImage(FourByTwo(), nBits == 24, strPath));
        const std::string strFile = ReadBytes(strPath);
        EXPECT_EQ(strFile.size(), 18u + 4u * 2u * static_cast<size_t>(nBits / 8));
        EXPECT_EQ(strFile, ReadBytes(TestDataPath("imagetools/tga_4x2_" + std::to_string(nBits) + ".tga")));
    }
}
