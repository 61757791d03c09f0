/*
 * Builds small Targa files byte by byte, decodes them through ZelImage and compares the pixels,
 * which come out bottom row first in blue, green, red order. Damaged files must be refused and
 * leave the image empty. The file tests go through Load, which decodes Targa itself and passes
 * other formats, or a Targa it refused, to the host application. The image finds that host without
 * being handed it, so a test creates one before it needs Load or scaling; LoadTga works without
 * any.
 */
#include "ZelImage.h"
#include "ZelQtImage.h"

#include "RecordingSysApp.h"
#include "ZelTestScratchDir.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

// An 18-byte Targa header.
Bytes TgaHeader(uint8_t uiType, int nWidth, int nHeight, uint8_t uiBits, uint8_t uiDescriptor, uint8_t uiIdLength = 0)
{
    // Width and height are stored low byte first: 300 would become 0x2C, 0x01. The casts are
    // needed because a braced list does not accept an int that might not fit a byte.
    return Bytes{uiIdLength, 0, uiType, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                 static_cast<unsigned char>(nWidth & 0xFF), static_cast<unsigned char>(nWidth >> 8),
                 static_cast<unsigned char>(nHeight & 0xFF), static_cast<unsigned char>(nHeight >> 8), uiBits,
                 uiDescriptor};
}

// The first argument is taken by value, so the shared constants can be passed in and stay
// unchanged.
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copies width times height times channels bytes; the rows follow one another without padding.
// Meant for an image that holds pixels.
Bytes Pixels(const ZelImage& image)
{
    return Bytes(image.GetPixels(), image.GetPixels() + image.GetByteCount());
}

// A 2 x 2 true-colour picture, stored bottom row first: p0 p1 / p2 p3.
const Bytes RAW_2X2 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Frozen bytes of the smallest files: a 2 x 2 24-bit picture and the same
// size run-length coded (one run of two, one literal packet of two).
const Bytes GOLDEN_RAW = {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02,
                          0x00, 0x18, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C};
const Bytes GOLDEN_RLE = {0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,
                          0x02, 0x00, 0x18, 0x00, 0x81, 0xAA, 0xBB, 0xCC, 0x01, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};

// The golden bytes are written out by hand and the other cases come from TgaHeader. Comparing the
// two ties them together, so a slip in the builder shows up here and not as a puzzling decoder
// failure.
TEST(ZelImageTgaTest, GoldenFilesMatchTheirHeaderBuilders)
{
    EXPECT_EQ(GOLDEN_RAW, Concat(TgaHeader(2, 2, 2, 24, 0), RAW_2X2));
    EXPECT_EQ(GOLDEN_RLE, Concat(TgaHeader(10, 2, 2, 24, 0), Bytes{0x81, 0xAA, 0xBB, 0xCC, 0x01, 1, 2, 3, 4, 5, 6}));
}

// The expected bytes are in the decoder's output order, bottom row first, whatever order the file
// uses.
struct DecodeCase
{
    const char* pName;
    Bytes file;
    int nWidth;
    int nHeight;
    int nChannels;
    Bytes expected;
};

TEST(ZelImageTgaTest, DecodesEveryAcceptedLayout)
{
    // Descriptor bit 0x20 marks rows stored from the top and 0x10 pixels stored from the right;
    // with both set the four pixels come out in reverse. In a packet byte the top bit marks a run
    // and the low seven bits hold the count less one, so 0x82, 0x7F means three grey pixels.
    const DecodeCase aCases[] = {
        {"raw, bottom-up as stored", GOLDEN_RAW, 2, 2, 3, RAW_2X2},
        {"top-to-bottom rows reversed", Concat(TgaHeader(2, 2, 2, 24, 0x20), RAW_2X2), 2, 2, 3,
         {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}},
        {"right-to-left pixels reversed", Concat(TgaHeader(2, 2, 2, 24, 0x10), RAW_2X2), 2, 2, 3,
         {4, 5, 6, 1, 2, 3, 10, 11, 12, 7, 8, 9}},
        {"both bits", Concat(TgaHeader(2, 2, 2, 24, 0x30), RAW_2X2), 2, 2, 3,
         {10, 11, 12, 7, 8, 9, 4, 5, 6, 1, 2, 3}},
        {"32-bit keeps alpha", Concat(TgaHeader(2, 1, 1, 32, 0x08), Bytes{1, 2, 3, 4}), 1, 1, 4, {1, 2, 3, 4}},
        {"8-bit grey widened to 3 channels", Concat(TgaHeader(3, 2, 1, 8, 0), Bytes{0x10, 0x20}), 2, 1, 3,
         {0x10, 0x10, 0x10, 0x20, 0x20, 0x20}},
        {"run-length true colour", GOLDEN_RLE, 2, 2, 3, {0xAA, 0xBB, 0xCC, 0xAA, 0xBB, 0xCC, 1, 2, 3, 4, 5, 6}},
        {"run-length grey", Concat(TgaHeader(11, 3, 1, 8, 0), Bytes{0x82, 0x7F}), 3, 1, 3,
         {0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F}},
        {"run-length 32-bit across rows",
         Concat(TgaHeader(10, 1, 2, 32, 0x20), Bytes{0x00, 1, 2, 3, 4, 0x80, 5, 6, 7, 8}), 1, 2, 4,
         {5, 6, 7, 8, 1, 2, 3, 4}},
        {"image ID skipped", Concat(TgaHeader(3, 1, 1, 8, 0, 3), Bytes{'a', 'b', 'c', 0x42}), 1, 1, 3,
         {0x42, 0x42, 0x42}},
    };
    for (const DecodeCase& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        // A new image for each case, so no pixels from the previous one can hide a decoding error.
        ZelImage image;
        std::string strError;
        ASSERT_TRUE(image.LoadTga(c.file.data(), c.file.size(), &strError)) << strError;
        EXPECT_EQ(image.GetWidth(), c.nWidth);
        EXPECT_EQ(image.GetHeight(), c.nHeight);
        EXPECT_EQ(image.GetChannels(), c.nChannels);
        EXPECT_EQ(Pixels(image), c.expected);
    }
}

struct RefuseCase
{
    const char* pName;
    Bytes file;
};

// Refusal has three parts: a false result, a non-empty reason for the user, and an image without
// pixels.
TEST(ZelImageTgaTest, RefusesUnsupportedAndDamagedFilesWithAReason)
{
    // Changes a single byte of a file that loads, so the colour map flag is the one possible cause
    // of the refusal.
    Bytes colourMapped = GOLDEN_RAW;
    colourMapped[1] = 1;
    // The short cases miss by little: 11 bytes where 2 x 2 x 3 = 12 are needed, or a run of three
    // where two pixels remain. The largest size asks for 65535 x 65535 x 4 = 17179344900 bytes,
    // which does not fit in 32 bits, so a length check done in int would go wrong.
    const RefuseCase aCases[] = {
        {"colour-mapped", colourMapped},
        {"colour-mapped image type", Concat(TgaHeader(1, 2, 2, 8, 0), Bytes(4, 0))},
        {"zero width", Concat(TgaHeader(2, 0, 2, 24, 0), RAW_2X2)},
        {"zero height", Concat(TgaHeader(2, 2, 0, 24, 0), RAW_2X2)},
        {"16-bit true colour", Concat(TgaHeader(2, 1, 1, 16, 0), Bytes{1, 2})},
        {"16-bit grey", Concat(TgaHeader(3, 1, 1, 16, 0), Bytes{1, 2})},
        {"raw data one byte short", Concat(TgaHeader(2, 2, 2, 24, 0), Bytes(11, 0))},
        {"image ID past the end", Concat(TgaHeader(2, 1, 1, 24, 0, 200), Bytes(3, 0))},
        {"run packet past the last pixel", Concat(TgaHeader(10, 2, 1, 24, 0), Bytes{0x82, 1, 2, 3})},
        {"literal packet past the last pixel", Concat(TgaHeader(11, 2, 1, 8, 0), Bytes{0x02, 1, 2, 3})},
        {"run-length stream ends early", Concat(TgaHeader(11, 4, 1, 8, 0), Bytes{0x81, 9})},
        {"literal packet cut short", Concat(TgaHeader(10, 2, 1, 24, 0), Bytes{0x01, 1, 2, 3, 4})},
        {"largest size, no pixels", TgaHeader(2, 65535, 65535, 32, 0)},
        {"largest size, run-length, no pixels", TgaHeader(10, 65535, 65535, 32, 0)},
    };
    for (const RefuseCase& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        ZelImage image;
        // Gives the image a picture beforehand; the checks at the end then prove that a failed
        // load discards it.
        ASSERT_TRUE(image.Allocate(1, 1, 3));
        std::string strError;
        EXPECT_FALSE(image.LoadTga(c.file.data(), c.file.size(), &strError));
        EXPECT_FALSE(strError.empty());
        // Nothing of a failed load is kept.
        EXPECT_EQ(image.GetPixels(), nullptr);
        EXPECT_EQ(image.GetWidth(), 0);
    }
}

// Cuts at every length from 0 to one byte short, which covers the header, the packet bytes and the
// pixel data alike.
TEST(ZelImageTgaTest, EveryTruncationOfTheGoldenFilesIsRefused)
{
    for (const Bytes* pFile : {&GOLDEN_RAW, &GOLDEN_RLE})
    {
        for (size_t n = 0; n < pFile->size(); ++n)
        {
            // A copy of exactly n bytes, so the sanitizers see any read past it.
            const Bytes cut(pFile->begin(), pFile->begin() + static_cast<std::ptrdiff_t>(n));
            ZelImage image;
            // An empty file is passed as a null pointer with size 0, so the size has to be checked
            // before anything is read. The error text is optional and left out here.
            EXPECT_FALSE(image.LoadTga(cut.empty() ? nullptr : cut.data(), cut.size())) << n;
            EXPECT_EQ(image.GetPixels(), nullptr) << n;
        }
        // The uncut file must load, otherwise the refusals above would prove nothing.
        ZelImage image;
        EXPECT_TRUE(image.LoadTga(pFile->data(), pFile->size()));
    }
}

// Sides run from 1 to 65535, the largest value a Targa header can hold. A refused size leaves zero
// bytes and no buffer.
TEST(ZelImageTest, AllocateRefusesSizesItCannotHold)
{
    struct
    {
        int w, h, c;
        bool bOk;
    } const aCases[] = {{1, 1, 3, true},      {65535, 1, 4, true}, {0, 1, 3, false},     {1, -1, 3, false},
                        {65536, 1, 3, false}, {1, 65536, 3, false}, {1, 1, 0, false},   {1, 1, 5, false}};
    for (const auto& c : aCases)
    {
        ZelImage image;
        EXPECT_EQ(image.Allocate(c.w, c.h, c.c), c.bOk) << c.w << "x" << c.h << "x" << c.c;
        // The cast on the first factor makes the whole product a size_t.
        EXPECT_EQ(image.GetByteCount(), c.bOk ? size_t(c.w) * c.h * c.c : 0u);
        EXPECT_EQ(image.GetPixels() != nullptr, c.bOk);
    }
}

// Entries are separated by two semicolons with the patterns in parentheses, the form Qt's file
// dialogs use. The text is compared exactly, including the separator at the end.
TEST(ZelImageTest, FileFilterText)
{
    EXPECT_STREQ(ZelImageFileFilter(),
                 "Images (*.tga *.png *.tif *.tiff *.bmp *.jpg *.jpeg *.gif);;Targa (*.tga);;PNG (*.png);;TIFF (*.tif "
                 "*.tiff);;Bitmap (*.bmp);;JPEG (*.jpg *.jpeg);;Compuserve GIF (*.gif);;All (*.*);;");
}

// A host that decodes other formats through Qt, as the programs do.
class QtImageSysApp : public RecordingSysApp
{
public:
    bool LoadImage(const char* pPath, bool bPadRows, int& nWidth, int& nHeight, int& nChannels,
                   unsigned char*& pPixels) override
    {
        // The count tells a test whether an image went to the host at all, and the flag shows that
        // Load passed the padding request on unchanged.
        ++m_nLoadImageCalls;
        m_bLastPad = bPadRows;
        return ZelQtLoadImage(pPath, bPadRows, nWidth, nHeight, nChannels, pPixels);
    }
    unsigned char* ScaleImage(int nWidth, int nHeight, int nChannels, const unsigned char* pPixels, int nNewWidth,
                              int nNewHeight) override
    {
        return ZelQtScaleImage(nWidth, nHeight, nChannels, pPixels, nNewWidth, nNewHeight);
    }

    int m_nLoadImageCalls = 0;
    bool m_bLastPad = false;
};

// Each test gets its own directory object for the files it writes.
class ZelImageFileTest : public testing::Test
{
protected:
    ZelTestScratchDir m_dir;
};

// The golden file is complete, so the host must not be asked. Padding is requested but has no
// effect on this path: the rows stay at 6 bytes, and the pixels equal the raw data.
TEST_F(ZelImageFileTest, TargaFilesAreDecodedHereWhateverTheExtensionCase)
{
    QtImageSysApp app;
    for (const char* pName : {"a.tga", "b.TGA", "c.Tga"})
    {
        const std::string strPath = m_dir.File(pName);
        // Built from iterators because the file starts with a zero byte, where a C string would
        // already end.
        ZelTestScratchDir::Write(strPath, std::string(GOLDEN_RAW.begin(), GOLDEN_RAW.end()));
        ZelImage image;
        ASSERT_TRUE(image.Load(strPath.c_str(), true)) << pName;
        EXPECT_EQ(Pixels(image), RAW_2X2);
    }
    EXPECT_EQ(app.m_nLoadImageCalls, 0);
    EXPECT_EQ(app.ConsoleCallCount(), 0u);
}

// The order is own decoder, then host, then one error line. An error written before the host was
// tried would also appear for files that the host can open.
TEST_F(ZelImageFileTest, RefusedTargaFallsBackToTheHostAndReportsWhenThatFailsToo)
{
    RecordingSysApp app; // serves no image loading
    const std::string strPath = m_dir.File("cut.tga");
    // Two bytes less cut into the last pixel of the literal packet, so the decoder refuses the
    // file.
    ZelTestScratchDir::Write(strPath, std::string(GOLDEN_RLE.begin(), GOLDEN_RLE.end() - 2));
    ZelImage image;
    EXPECT_FALSE(image.Load(strPath.c_str(), false));
    EXPECT_EQ(image.GetPixels(), nullptr);
    ASSERT_EQ(app.ConsoleLines().size(), 1u);
    // Searching from position 0 makes this a test for the beginning of the line; the reason that
    // follows is left open.
    EXPECT_EQ(app.ConsoleLines()[0].rfind("<error> Targa image [" + strPath + "] refused: ", 0), 0u)
        << app.ConsoleLines()[0];

    // Clears the Targa error, so the count of 0 speaks only for the next two loads. A missing file
    // of another format and an empty path fail silently.
    app.ClearRecords();
    EXPECT_FALSE(image.Load(m_dir.File("missing.png").c_str(), false));
    EXPECT_FALSE(image.Load("", false));
    EXPECT_EQ(app.ConsoleCallCount(), 0u);
}

// The bottom row (10, 20, 30) comes first and turned round as 30, 20, 10, and the red top left
// pixel becomes 0, 0, 255.
TEST_F(ZelImageFileTest, OtherFormatsComeFromTheHostBottomRowFirstInBgrOrder)
{
    QtImageSysApp app;
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, QColor(255, 0, 0)); // top left red
    picture.setPixelColor(1, 0, QColor(0, 255, 0));
    picture.setPixelColor(2, 0, QColor(0, 0, 255));
    picture.setPixelColor(0, 1, QColor(10, 20, 30)); // bottom row
    picture.setPixelColor(1, 1, QColor(40, 50, 60));
    picture.setPixelColor(2, 1, QColor(70, 80, 90));
    // These formats keep pixels exactly, which the byte comparison depends on; JPEG would alter
    // them.
    for (const char* pName : {"p.png", "p.tif", "p.bmp"})
    {
        SCOPED_TRACE(pName);
        const std::string strPath = m_dir.File(pName);
        ASSERT_TRUE(picture.save(QString::fromStdString(strPath)));
        ZelImage image;
        ASSERT_TRUE(image.Load(strPath.c_str(), false));
        EXPECT_FALSE(app.m_bLastPad);
        EXPECT_EQ(image.GetChannels(), 3);
        EXPECT_EQ(Pixels(image), (Bytes{30, 20, 10, 60, 50, 40, 90, 80, 70, 0, 0, 255, 0, 255, 0, 255, 0, 0}));
    }
}

// The width grows to the next one whose row length divides by 16. Ten pixels of 3 bytes are 30,
// and the next fitting width is 16 with 48 bytes; with 4 bytes a width of 12 already gives 48.
TEST_F(ZelImageFileTest, PaddingWidensRowsToMultiplesOfSixteenBytes)
{
    struct
    {
        QImage::Format eFormat;
        int nChannels;
        int nPaddedWidth;
    } const aCases[] = {{QImage::Format_RGB32, 3, 16}, {QImage::Format_ARGB32, 4, 12}};
    for (const auto& c : aCases)
    {
        QImage picture(10, 4, c.eFormat);
        picture.fill(QColor(10, 20, 30, 200));
        const std::string strPath = m_dir.File("pad" + std::to_string(c.nChannels) + ".png");
        ASSERT_TRUE(picture.save(QString::fromStdString(strPath)));

        int nWidth = 0, nHeight = 0, nChannels = 0;
        unsigned char* pPixels = nullptr;
        ASSERT_TRUE(ZelQtLoadImage(strPath.c_str(), true, nWidth, nHeight, nChannels, pPixels));
        EXPECT_EQ(nChannels, c.nChannels);
        EXPECT_EQ(nWidth, c.nPaddedWidth);
        EXPECT_EQ(nHeight, 4);
        EXPECT_EQ(nWidth * nChannels % 16, 0);
        // A flat picture stays flat through the rescale; B, G, R (, A) order.
        EXPECT_EQ(pPixels[0], 30);
        EXPECT_EQ(pPixels[2], 10);
        if (c.nChannels == 4)
        {
            EXPECT_EQ(pPixels[3], 200);
        }
        // The buffer belongs to the caller and is an array. It has to go before the next call,
        // which overwrites the pointer.
        delete[] pPixels;

        // Without padding the width stays 10, so the growth above came from the flag alone.
        ASSERT_TRUE(ZelQtLoadImage(strPath.c_str(), false, nWidth, nHeight, nChannels, pPixels));
        EXPECT_EQ(nWidth, 10);
        delete[] pPixels;
    }
}

// A failed Resize must leave the picture as it was, in contrast to a failed load, which empties
// the image.
TEST(ZelImageResizeTest, ScalesThroughTheHostKeepingChannelOrder)
{
    ZelImage image;
    EXPECT_FALSE(image.Resize(4, 4)); // no pixels
    ASSERT_TRUE(image.Allocate(3, 3, 3));
    for (size_t i = 0; i < image.GetByteCount(); i += 3)
    {
        image.GetPixels()[i] = 200; // blue
        image.GetPixels()[i + 1] = 100;
        image.GetPixels()[i + 2] = 0; // red
    }
    {
        // The inner scope ends this host before the next one is created, so the two never exist
        // together.
        RecordingSysApp bare; // no scaling served
        EXPECT_FALSE(image.Resize(5, 5));
        EXPECT_EQ(image.GetWidth(), 3);
    }
    QtImageSysApp app;
    EXPECT_FALSE(image.Resize(0, 5));
    // Both sides change by different amounts, so swapped width and height would be noticed. A flat
    // picture is used because scaling cannot change its values, only mix up the channels.
    ASSERT_TRUE(image.Resize(5, 7));
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetHeight(), 7);
    EXPECT_EQ(image.GetChannels(), 3);
    // Rows of 15 bytes are read unaligned and blue stays in the first byte.
    for (size_t i = 0; i < image.GetByteCount(); i += 3)
    {
        ASSERT_EQ(image.GetPixels()[i], 200) << i;
        ASSERT_EQ(image.GetPixels()[i + 2], 0) << i;
    }
}
} // namespace
