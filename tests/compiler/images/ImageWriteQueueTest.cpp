#include "ImageTestHelpers.h"
#include "ZelDdsFile.h"
#include "images/DdsImageWriter.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <omp.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <utility>

using namespace image_test;

namespace
{
class ImageWriteQueueTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    std::string Path(const char* pName) const { return m_folder.filePath(pName).toStdString(); }
    QString QPath(const char* pName) const { return m_folder.filePath(pName); }
    CImageWriteQueue& Queue() { return CImageWriteQueue::Instance(); }

    // The FourCC of a DDS file, or "" when it is not one.
    static std::string FourCc(const QString& strPath)
    {
        const std::string strFile = ReadFile(strPath);
        if (strFile.size() < 128 || strFile.compare(0, 4, "DDS ") != 0)
            return std::string();
        return strFile.substr(84, 4);
    }

    CompileStateGuard m_guard;
    ProgressSysApp m_app;
    QTemporaryDir m_folder;
};
} // namespace

// Sides of 1 and powers of two pass quietly; others warn with the destination
// and are written, except as "gxt" (exactly that), which is refused with the
// source named.
TEST_F(ImageWriteQueueTest, ChecksSidesForPowersOfTwo)
{
    struct SCase
    {
        int m_nWidth;
        int m_nHeight;
        const char* m_pName;
        const char* m_pMessage; // null: none
        bool m_bQueued;
    };
    const SCase cases[] = {
        {1, 1, "one.tga", nullptr, true},
        {64, 1, "row.tga", nullptr, true},
        {3, 4, "odd.tga", "<warning>The image [%s] is not a power of two in size.\n", true},
        {4, 6, "odd.gxt", "<error>The image [source.png] is not a power of two in size. It cannot be saved as GXT.\n",
         false},
        {4, 6, "odd.GXT", "<warning>The image [%s] is not a power of two in size.\n", true},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pName);
        m_app.ClearRecords();
        const size_t nBefore = Queue().GetCount();
        QueueImageWrite(MakePattern(testCase.m_nWidth, testCase.m_nHeight, true), Path(testCase.m_pName), "source.png",
                        0, true);
        EXPECT_EQ(Queue().GetCount(), nBefore + (testCase.m_bQueued ? 1 : 0));
        if (testCase.m_pMessage == nullptr)
        {
            EXPECT_EQ(m_app.ConsoleText(), "");
        }
        else
        {
            std::string strExpected(testCase.m_pMessage);
            const size_t nAt = strExpected.find("%s");
            if (nAt != std::string::npos)
                strExpected.replace(nAt, 2, Path(testCase.m_pName));
            EXPECT_EQ(m_app.ConsoleText(), strExpected);
        }
    }
    // The warned 3 x 4 image is written all the same.
    FlushImageWrites(false, m_guard.GetState());
    EXPECT_EQ(ReadFile(QPath("odd.tga")).size(), 18u + 3u * 4u * 3u);
    EXPECT_EQ(Queue().GetCount(), 0u);
}

// The queue keeps its own copy: later changes of the caller's image do not
// reach the file; an image of another format is converted, colours kept.
TEST_F(ImageWriteQueueTest, QueuesAPrivateCopyInRgbaBytes)
{
    QImage image = MakeImage(2, 2, [](int, int) { return SRgba{255, 0, 0, 255}; });
    QueueImageWrite(image, Path("copy.tga"), "", 0, true);
    image.fill(Qt::blue);
    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.fill(QColor(0, 255, 0, 255));
    QueueImageWrite(argb, Path("green.tga"), "", 0, true);
    ASSERT_EQ(Queue().GetCount(), 2u);
    EXPECT_EQ(Queue().GetEntries()[1].m_image.format(), QImage::Format_RGBA8888);
    FlushImageWrites(false, m_guard.GetState());

    EXPECT_EQ(ReadFile(QPath("copy.tga")).substr(18, 3), std::string("\x00\x00\xff", 3));
    EXPECT_EQ(ReadFile(QPath("green.tga")).substr(18, 3), std::string("\x00\xff\x00", 3));
}

// Two sources of one file name would have two threads write one file: the
// second is refused with a warning naming both, the first is written.
TEST_F(ImageWriteQueueTest, RefusesADestinationQueuedTwice)
{
    QueueImageWrite(MakeImage(2, 2, [](int, int) { return SRgba{255, 0, 0, 255}; }), Path("bark.tga"),
                    "/models/a/bark.png", 0, true);
    QueueImageWrite(MakeImage(2, 2, [](int, int) { return SRgba{0, 0, 255, 255}; }), Path("bark.tga"),
                    "/models/b/bark.tga", 0, true);
    EXPECT_EQ(Queue().GetCount(), 1u);
    ASSERT_EQ(m_app.ConsoleLines().size(), 1u);
    const std::string strLine = m_app.ConsoleLines()[0];
    EXPECT_EQ(strLine.rfind("<warning>", 0), 0u) << strLine;
    EXPECT_NE(strLine.find("/models/a/bark.png"), std::string::npos) << strLine;
    EXPECT_NE(strLine.find("/models/b/bark.tga"), std::string::npos) << strLine;

    FlushImageWrites(false, m_guard.GetState());
    EXPECT_EQ(ReadFile(QPath("bark.tga")).substr(18, 3), std::string("\x00\x00\xff", 3));
    // After a flush the name is free again.
    QueueImageWrite(MakePattern(2, 2, true), Path("bark.tga"), "/models/b/bark.tga", 0, true);
    EXPECT_EQ(Queue().GetCount(), 1u);

    m_app.ClearRecords();
    QueueImageWrite(QImage(), Path("empty.tga"), "/models/c/leaf.png", 0, true);
    EXPECT_EQ(Queue().GetCount(), 1u);
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
}

// A copied texture whose output would be its own source file (an output
// folder that holds the model's textures) is not written: the source keeps
// its bytes, and a warning says so.
TEST_F(ImageWriteQueueTest, NeverWritesOverItsOwnSource)
{
    const std::string strSource = Path("bark.tga");
    {
        QFile source(QString::fromStdString(strSource));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("the model's own texture");
    }
    // Named as the copy names it, and through another spelling of the folder.
    for (const std::string& strDestination : {strSource, m_folder.path().toStdString() + "/./bark.tga"})
    {
        m_app.ClearRecords();
        QueueImageWrite(MakePattern(2, 2, true), strDestination, strSource, 0, true);
        EXPECT_EQ(Queue().GetCount(), 0u) << strDestination;
        EXPECT_EQ(m_app.CountConsole("<warning>The image [" + strDestination + "] is not written"), 1u)
            << m_app.ConsoleText();
    }
    FlushImageWrites(false, m_guard.GetState());
    EXPECT_EQ(ReadFile(QString::fromStdString(strSource)), "the model's own texture");
    // Another file of the same name elsewhere is written as before.
    QueueImageWrite(MakePattern(2, 2, true), Path("copy.tga"), strSource, 0, true);
    EXPECT_EQ(Queue().GetCount(), 1u);
    FlushImageWrites(false, m_guard.GetState());
}

// Writes that fail report the destination and why; the other entries are
// written.
TEST_F(ImageWriteQueueTest, ReportsFilesThatCannotBeWritten)
{
    const std::string strNoFolder = std::strerror(ENOENT);
    const std::pair<const char*, std::string> failures[] = {
        {"missing/a.tga", strNoFolder},
        {"missing/b.png", strNoFolder},
        {"missing/c.dds", "the compressor failed"},
        {"d.unknownformat", "no image writer for the format [unknownformat]"},
    };
    for (const char* pName : {"missing/a.tga", "missing/b.png", "missing/c.dds", "d.unknownformat", "e.tga"})
        QueueImageWrite(MakePattern(4, 4, true), Path(pName), "", 0, true);
    FlushImageWrites(false, m_guard.GetState());
    for (const auto& failure : failures)
        EXPECT_EQ(m_app.CountConsole("<error>Could not save texture [" + Path(failure.first) + "]: " + failure.second +
                                     "\n"),
                  1u)
            << failure.first << "\n" << m_app.ConsoleText();
    EXPECT_TRUE(Exists(QPath("e.tga")));
    EXPECT_EQ(m_app.CountConsole("<error>"), 4u);
}

// Other formats are written top row first through Qt, red still red, and
// without alpha when opaque.
TEST_F(ImageWriteQueueTest, WritesOtherFormatsTopDownThroughQt)
{
    // Bottom row red, top row green.
    const auto rule = [](int, int y) { return y == 0 ? SRgba{255, 0, 0, 128} : SRgba{0, 255, 0, 128}; };
    QueueImageWrite(MakeImage(4, 2, rule), Path("opaque.png"), "", 0, true);
    QueueImageWrite(MakeImage(4, 2, rule), Path("alpha.png"), "", 0, false);
    FlushImageWrites(false, m_guard.GetState());

    for (const char* pName : {"opaque.png", "alpha.png"})
    {
        SCOPED_TRACE(pName);
        const QImage read(QPath(pName));
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read.pixelColor(0, 0).green(), 255);
        EXPECT_EQ(read.pixelColor(0, 1).red(), 255);
        EXPECT_EQ(read.pixelColor(0, 1).blue(), 0);
        const bool bOpaque = std::string(pName) == "opaque.png";
        EXPECT_EQ(read.hasAlphaChannel(), !bOpaque);
        if (!bOpaque)
        {
            EXPECT_EQ(read.pixelColor(0, 1).alpha(), 128);
        }
    }
}

TEST(DdsSettingsTest, FormatAndAlphaModeFollowTheExtension)
{
    struct SCase
    {
        const char* m_pExtension;
        bool m_bOpaque;
        nvtt::Format m_eFormat;
        nvtt::AlphaMode m_eAlphaMode;
        nvtt::Quality m_eQuality;
    };
    const nvtt::Quality eFastest = nvtt::Quality_Fastest;
    const nvtt::Quality eNormal = nvtt::Quality_Normal;
    const SCase cases[] = {
        {"DDS", true, nvtt::Format_DXT1, nvtt::AlphaMode_None, eFastest},
        {"DDS", false, nvtt::Format_DXT5, nvtt::AlphaMode_Transparency, eFastest},
        {"GTF", false, nvtt::Format_DXT5, nvtt::AlphaMode_Transparency, eFastest},
        {"GNF", true, nvtt::Format_DXT1, nvtt::AlphaMode_None, eFastest},
        {"DDSA", false, nvtt::Format_RGBA, nvtt::AlphaMode_Transparency, eNormal},
        {"DDSA", true, nvtt::Format_RGBA, nvtt::AlphaMode_None, eNormal},
        {"DDS3", false, nvtt::Format_BC5, nvtt::AlphaMode_None, eNormal},
        {"DDSN", false, nvtt::Format_DXT5n, nvtt::AlphaMode_None, eNormal},
        {"DDSN", true, nvtt::Format_DXT5n, nvtt::AlphaMode_None, eNormal},
    };
    for (const SCase& testCase : cases)
    {
        const SDdsSettings settings = DdsSettingsFor(testCase.m_pExtension, testCase.m_bOpaque);
        EXPECT_EQ(settings.m_eFormat, testCase.m_eFormat) << testCase.m_pExtension << " " << testCase.m_bOpaque;
        EXPECT_EQ(settings.m_eAlphaMode, testCase.m_eAlphaMode) << testCase.m_pExtension << " " << testCase.m_bOpaque;
        EXPECT_EQ(settings.m_eQuality, testCase.m_eQuality) << testCase.m_pExtension << " " << testCase.m_bOpaque;
    }
}

// The DDS file sits beside the destination under the same base name; the
// format shows in its FourCC and, for DXT5n, in the blocks: the normal's x
// moves into alpha, the colour block holds red 1, green y and blue 0.
TEST_F(ImageWriteQueueTest, WritesDdsFilesInTheFormatOfTheExtension)
{
    const auto uniform = [](int, int) { return SRgba{40, 200, 90, 255}; };
    QueueImageWrite(MakeImage(16, 16, uniform), Path("opaque.dds"), "", 0, true);
    QueueImageWrite(MakePattern(16, 16, false), Path("alpha.DDS"), "", 0, false);
    QueueImageWrite(MakeImage(16, 16, uniform), Path("plain.dds5"), "", 1, false);
    QueueImageWrite(MakeImage(16, 16, uniform), Path("normal.ddsn"), "", 1, false);
    FlushImageWrites(false, m_guard.GetState());
    EXPECT_EQ(FourCc(QPath("opaque.dds")), "DXT1");
    EXPECT_EQ(FourCc(QPath("alpha.dds")), "DXT5");
    EXPECT_EQ(FourCc(QPath("normal.dds")), "DXT5");
    EXPECT_FALSE(Exists(QPath("plain.dds")));

    // The first block: 8 bytes of alpha (two end points first), then two
    // 5:6:5 colour end points.
    const std::string strNormal = ReadFile(QPath("normal.dds"));
    ASSERT_GE(strNormal.size(), 128u + 16u);
    const unsigned char* pBlock = reinterpret_cast<const unsigned char*>(strNormal.data()) + 128;
    EXPECT_NEAR(pBlock[0], 40, 2);
    const unsigned int uiColour = pBlock[8] | (pBlock[9] << 8);
    EXPECT_EQ(uiColour >> 11, 31u);
    EXPECT_NEAR(static_cast<int>((uiColour >> 5) & 63u), 200 >> 2, 1);
    EXPECT_EQ(uiColour & 31u, 0u);
    EXPECT_EQ(m_app.CountConsole("<error>Could not save texture"), 1u);
}

// The mip chain the compressor gets: layer 0 with the boost on has its alpha
// raised by 1.275 below 64 pixels; other layers, or the boost off, not.
TEST_F(ImageWriteQueueTest, BoostsMipmapAlphaOfDiffuseLayersOnly)
{
    struct SCase
    {
        const char* m_pName;
        int m_nLayer;
        bool m_bBoost;
        int m_nAlphaAt32;
    };
    const SCase cases[] = {
        {"diffuse_boost.ddsa", 0, true, 127},
        {"diffuse.ddsa", 0, false, 100},
        {"specular_boost.ddsa", 2, true, 100},
        {"detail_boost.ddsa", 3, true, 100},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pName);
        QueueImageWrite(MakeImage(128, 128, [](int, int) { return SRgba{90, 60, 30, 100}; }), Path(testCase.m_pName),
                        "", testCase.m_nLayer, false);
        FlushImageWrites(testCase.m_bBoost, m_guard.GetState());

        const QString strDds = QPath(testCase.m_pName).replace(".ddsa", ".dds");
        const std::string strFile = ReadFile(strDds);
        ZelDdsFile dds;
        std::string strError;
        ASSERT_TRUE(dds.Parse(reinterpret_cast<const unsigned char*>(strFile.data()), strFile.size(), &strError))
            << strError;
        ASSERT_EQ(dds.GetFormat(), ZelDdsFile::FORMAT_BGRA);
        ASSERT_GE(dds.GetLevels().size(), 3u);
        // Level 1 is 64 pixels wide (not boosted), level 2 is 32.
        const unsigned char* pLevel1 = reinterpret_cast<const unsigned char*>(strFile.data()) + dds.GetLevels()[1].nOffset;
        const unsigned char* pLevel2 = reinterpret_cast<const unsigned char*>(strFile.data()) + dds.GetLevels()[2].nOffset;
        EXPECT_EQ(pLevel1[3], 100);
        EXPECT_EQ(pLevel2[3], testCase.m_nAlphaAt32);
        EXPECT_EQ(pLevel2[0], 30); // blue first
        EXPECT_EQ(pLevel2[2], 90);
    }
}

// A cancelled compile writes nothing, and the flush still empties the queue.
TEST_F(ImageWriteQueueTest, ACancelledCompileWritesNothing)
{
    for (const char* pName : {"a.tga", "b.dds", "c.png"})
        QueueImageWrite(MakePattern(8, 8, true), Path(pName), "", 0, true);
    m_guard.GetState().SetCancelled(true);
    FlushImageWrites(false, m_guard.GetState());
    EXPECT_EQ(Queue().GetCount(), 0u);
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(m_app.Reports().empty());
}

// The DDS path reports "Compressing textures" at the current step; a cancel
// answer stops that write and every later one.
TEST_F(ImageWriteQueueTest, ACancelAnswerWhileCompressingStopsTheWrites)
{
    omp_set_num_threads(1);
    m_app.m_bGoOn = false;
    for (const char* pName : {"a.dds", "b.tga"})
        QueueImageWrite(MakePattern(8, 8, true), Path(pName), "", 0, true);
    FlushImageWrites(false, m_guard.GetState());
    omp_set_num_threads(omp_get_num_procs());

    ASSERT_EQ(m_app.Reports().size(), 1u);
    EXPECT_EQ(m_app.Reports()[0], std::make_pair(0, std::string("Compressing textures")));
    EXPECT_TRUE(m_guard.GetState().IsCancelled());
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(m_app.ConsoleText(), "");
}

// One thread and eight write the same bytes.
TEST_F(ImageWriteQueueTest, OneAndEightThreadsWriteIdenticalFiles)
{
    const char* const apNames[] = {"t0.tga", "t1.tga", "d0.dds", "d1.dds", "n0.ddsn", "p0.png", "a0.ddsa", "t2.tga",
                                   "d2.dds"};
    std::vector<std::string> vFirst;
    for (const int nThreads : {1, 8})
    {
        omp_set_num_threads(nThreads);
        for (size_t i = 0; i < sizeof(apNames) / sizeof(apNames[0]); ++i)
            QueueImageWrite(MakePattern(64, 32, i % 2 == 0), Path(apNames[i]), "", static_cast<int>(i % 5),
                            i % 2 == 0);
        FlushImageWrites(true, m_guard.GetState());
        std::vector<std::string> vFiles;
        for (const QString& strName : QDir(m_folder.path()).entryList(QDir::Files, QDir::Name))
        {
            vFiles.push_back(strName.toStdString() + ":" + ReadFile(m_folder.filePath(strName)));
            QFile::remove(m_folder.filePath(strName));
        }
        EXPECT_EQ(vFiles.size(), 9u);
        if (vFirst.empty())
            vFirst = vFiles;
        else
        {
            ASSERT_EQ(vFiles.size(), vFirst.size());
            for (size_t i = 0; i < vFiles.size(); ++i)
                EXPECT_TRUE(vFiles[i] == vFirst[i]) << vFiles[i].substr(0, vFiles[i].find(':'));
        }
    }
    omp_set_num_threads(omp_get_num_procs());
    EXPECT_EQ(m_app.ConsoleText(), "");
}
