// Files and compressed buffers of the XML interface: gzip and plain loading,
// the run-time model cut, damaged input and saves that must not lose the old file.

#include "ZelMasterXMLInterface.h"
#include "ZelXMLInterfaceDef.h"

#include "ZelTestScratchDir.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
// A small model document, as the writer formats it.
const std::string kGoldenText = "<?xml version=\"1.0\"?>\n<Model>\n\t<Version>7</Version>\n\t<Name>Oak</Name>\n</Model>\n";

// kGoldenText gzip-compressed (level 6, no name, time 0).
const unsigned char kGoldenGzip[] = {
    0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0xb3, 0xb1, 0xaf, 0xc8, 0xcd, 0x51, 0x28, 0x4b, 0x2d,
    0x2a, 0xce, 0xcc, 0xcf, 0xb3, 0x55, 0x32, 0xd4, 0x33, 0x50, 0xb2, 0xb7, 0xe3, 0xb2, 0xf1, 0xcd, 0x4f, 0x49, 0xcd,
    0xb1, 0xe3, 0xe2, 0xb4, 0x09, 0x83, 0xc8, 0xd8, 0x99, 0xdb, 0xe8, 0xc3, 0x98, 0x40, 0x51, 0xbf, 0xc4, 0xdc, 0x54,
    0x3b, 0xff, 0xc4, 0x6c, 0x1b, 0x7d, 0x30, 0x8b, 0xcb, 0x46, 0x1f, 0xaa, 0x01, 0x00, 0xbf, 0x4a, 0xcd, 0xbf, 0x4f,
    0x00, 0x00, 0x00};

// kGoldenText as a compressed buffer: big-endian length 79, then a zlib stream.
const unsigned char kGoldenBuffer[] = {
    0x00, 0x00, 0x00, 0x4f, 0x78, 0x9c, 0xb3, 0xb1, 0xaf, 0xc8, 0xcd, 0x51, 0x28, 0x4b, 0x2d, 0x2a, 0xce, 0xcc,
    0xcf, 0xb3, 0x55, 0x32, 0xd4, 0x33, 0x50, 0xb2, 0xb7, 0xe3, 0xb2, 0xf1, 0xcd, 0x4f, 0x49, 0xcd, 0xb1, 0xe3,
    0xe2, 0xb4, 0x09, 0x83, 0xc8, 0xd8, 0x99, 0xdb, 0xe8, 0xc3, 0x98, 0x40, 0x51, 0xbf, 0xc4, 0xdc, 0x54, 0x3b,
    0xff, 0xc4, 0x6c, 0x1b, 0x7d, 0x30, 0x8b, 0xcb, 0x46, 0x1f, 0xaa, 0x01, 0x00, 0xd3, 0xd3, 0x18, 0x2f};

// Takes an explicit size because the byte arrays contain zeros, which would end a C string early.
std::string Bytes(const unsigned char* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Compresses in a single call, to build test files independently of the writer under test.
std::string Gzip(const std::string& text)
{
    z_stream zs{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound covers the worst case for the whole input, and with that much room one deflate
    // call with Z_FINISH can complete the stream.
    std::string out(deflateBound(&zs, static_cast<uLong>(text.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    // The buffer was sized for the worst case; total_out is what was really written, and the
    // unused zeros after it must not reach the file.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Gives an empty string if the file can't be opened. gzread passes uncompressed files through
// unchanged, so a caller that wants proof of compression must look at the leading bytes as well.
std::string Gunzip(const std::string& path)
{
    std::string text;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return text;
    char buf[4096];
    int n;
    // Ends at 0 for the end of the file and at -1 for an error; in both cases the text read so far
    // is returned.
    while ((n = gzread(file, buf, sizeof(buf))) > 0)
        text.append(buf, static_cast<size_t>(n));
    gzclose(file);
    return text;
}

// The plain text a save writes.
std::string SavedText(ZelMasterXMLInterface& xml, const ZelTestScratchDir& dir)
{
    // A fixed name, overwritten by each call, so this file also appears in the scratch folder's
    // listing.
    const std::string path = dir.File("saved_text.xml");
    // A failed save returns words that match no expected document, so the caller's comparison
    // fails with a readable message.
    if (!xml.SaveFile(path.c_str(), false))
        return "save failed";
    return ZelTestScratchDir::Read(path);
}

// The standard fixes the output of mt19937, so a given seed produces the same bytes in each run.
// Such noise hardly compresses, which keeps files large even when they are packed.
std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

class XmlFiles : public ::testing::Test
{
protected:
    ZelTestScratchDir m_dir;
};
} // namespace

// ---- loading -------------------------------------------------------------------------

TEST_F(XmlFiles, PlainAndGzipFilesLoadToTheSameDocument)
{
    // Both names have the same extension, so the loader has to tell gzip from plain text by
    // content.
    const std::string plain = m_dir.File("plain.vpm");
    const std::string packed = m_dir.File("packed.vpm");
    ZelTestScratchDir::Write(plain, kGoldenText);
    ZelTestScratchDir::Write(packed, Bytes(kGoldenGzip, sizeof(kGoldenGzip)));

    for (const std::string& path : {plain, packed})
    {
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(xml.LoadFile(path.c_str())) << path;
        EXPECT_EQ(xml.GetTopName(), "Model");
        EXPECT_EQ(xml.GetCurrentName(), "Model");
        EXPECT_EQ(xml.ReadInt("Version", 0), 7);
        EXPECT_EQ(xml.ReadString("Name", ""), "Oak");
        // Byte for byte equal to the source text, so tabs, line breaks and the XML declaration
        // have to match too.
        EXPECT_EQ(SavedText(xml, m_dir), kGoldenText) << path;
    }
}

// The list's items, through ListItems when the load parsed them apart, else
// as the container's children; each read back by its value.
std::vector<std::string> ListValues(ZelMasterXMLInterface& xml)
{
    // Both routes first collect places and then visit them through ToPlace, so a split and a plain
    // document are read by the same code and their results can be compared directly.
    std::vector<std::string> values;
    std::vector<const void*> places;
    // ListItems is null when the load did not split the list; the items are then found by walking
    // the children of "Nodes".
    if (const std::vector<const void*>* pItems = xml.ListItems())
        places = *pItems;
    else if (xml.ToChild("Nodes"))
    {
        for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
            places.push_back(xml.GetPlace());
    }
    for (const void* place : places)
    {
        EXPECT_TRUE(xml.ToPlace(place));
        EXPECT_EQ(xml.GetCurrentName(), "Node");
        values.push_back(xml.ReadString("GUID", "") + "/" + xml.ReadAttributeString("Type", ""));
    }
    // Returns the cursor to the root, so the caller can go on reading top-level values.
    xml.ToTop();
    return values;
}

// A long list (a model file's nodes) loaded for splitting reads as a
// plain load does, whether the machine's idle threads let it split or not.
TEST_F(XmlFiles, ALongListReadsAsAPlainLoadDoes)
{
    // With a 100-character name in each item, the names alone make 2,000,000 characters.
    const int kItems = 20000;
    ZelMasterXMLInterface written;
    written.New("Model");
    written.WriteInt("Version", 7);
    written.AddChild("Nodes");
    for (int i = 0; i < kItems; ++i)
    {
        written.AddChild("Node");
        written.WriteAttributeString("Type", i % 3 == 0 ? "Leaf" : "Spine");
        // The number makes each item unique, so a lost, doubled or misplaced item changes the list
        // of values.
        written.WriteString("GUID", "id" + std::to_string(i));
        written.WriteString("Name", std::string(100, static_cast<char>('a' + i % 26)));
        written.ToParent();
    }
    // Back to the root first, or "Tail" would be written inside "Nodes". Standing after the list,
    // it shows that the part behind a split list is read as well.
    written.ToTop();
    written.WriteString("Tail", "end");
    const std::string path = m_dir.File("long_list.vpm");
    ASSERT_TRUE(written.SaveFile(path.c_str(), true));

    ZelMasterXMLInterface plain;
    ASSERT_TRUE(plain.LoadFile(path.c_str()));
    // Without the names of a container and an item the load never splits, which makes this
    // document the reference.
    EXPECT_EQ(plain.ListItems(), nullptr);
    const std::vector<std::string> expected = ListValues(plain);
    ASSERT_EQ(expected.size(), static_cast<size_t>(kItems));

    ZelMasterXMLInterface listed;
    ASSERT_TRUE(listed.LoadFile(path.c_str(), "Nodes", "Node"));
    // Must hold in both cases, because whether the load split the list depends on the machine. The
    // checks that need a split stand under a condition further down.
    EXPECT_EQ(ListValues(listed), expected);
    EXPECT_EQ(listed.ReadInt("Version", 0), 7);
    EXPECT_EQ(listed.ReadString("Tail", ""), "end");
    EXPECT_TRUE(listed.ToChild("Nodes"));
    listed.ToTop();
    // A read view of the document offers no item list of its own, even when the document it looks
    // at was split.
    const ZelMasterXMLInterface view(listed, ZelMasterXMLInterface::kReadView);
    EXPECT_EQ(view.ListItems(), nullptr);
    // Split apart, the document has no whole tree to save.
    if (listed.ListItems() != nullptr)
    {
        EXPECT_FALSE(listed.SaveFile(m_dir.File("again.vpm").c_str(), false));
        int nCount = 0;
        // Saving to a buffer is refused in the same way as saving to a file, here by a null
        // result.
        EXPECT_EQ(listed.SaveToBuffer(nCount), nullptr);
    }

    // A short file never splits, nor does a later load keep the list.
    const std::string shortPath = m_dir.File("short.vpm");
    ZelTestScratchDir::Write(shortPath, kGoldenText);
    ASSERT_TRUE(listed.LoadFile(shortPath.c_str(), "Nodes", "Node"));
    EXPECT_EQ(listed.ListItems(), nullptr);
    EXPECT_EQ(listed.ReadString("Name", ""), "Oak");
}

TEST_F(XmlFiles, CompressedSaveIsGzipOfThePlainText)
{
    ZelMasterXMLInterface xml;
    xml.New("Model");
    xml.WriteInt("Version", 7);
    xml.WriteString("Name", "Oak");
    const std::string packed = m_dir.File("packed.vpm");
    ASSERT_TRUE(xml.SaveFile(packed.c_str(), true));
    const std::string bytes = ZelTestScratchDir::Read(packed);
    ASSERT_GE(bytes.size(), 2u);
    // 0x1f 0x8b are the two bytes that open each gzip file. They are checked here because Gunzip
    // would accept plain text as well.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x8b);
    EXPECT_EQ(Gunzip(packed), kGoldenText);
    EXPECT_EQ(SavedText(xml, m_dir), kGoldenText);

    ZelMasterXMLInterface back;
    ASSERT_TRUE(back.LoadFile(packed.c_str()));
    EXPECT_EQ(back.ReadString("Name", ""), "Oak");
}

TEST_F(XmlFiles, FilesAroundTheReadChunkSizeLoadWhole)
{
    // The reader takes a file in chunks of up to 262,144 bytes, a small file
    // in one chunk of its own size (at least 64 bytes); the last element must
    // survive at every size near a chunk's, compressed or not.
    const std::string head = "<Model><Pad>";
    const std::string tail = "</Pad><End>1</End></Model>";
    // Head and tail take 12 + 26 = 38 bytes, so 39 is the smallest size with any padding. The
    // others lie just below, at and just above 64, 131,072 and 262,144 bytes, and 300,001 needs
    // more than one full chunk.
    for (size_t size : {39u, 63u, 64u, 65u, 131071u, 131072u, 131073u, 262143u, 262144u, 262145u, 300001u})
    {
        // The sizes are unsigned, so a total under 38 would wrap around to a huge padding length.
        const std::string pad(size - head.size() - tail.size(), 'x');
        const std::string text = head + pad + tail;
        ASSERT_EQ(text.size(), size);
        const std::string plain = m_dir.File("plain.xml");
        const std::string packed = m_dir.File("packed.xml");
        ZelTestScratchDir::Write(plain, text);
        ZelTestScratchDir::Write(packed, Gzip(text));
        for (const std::string& path : {plain, packed})
        {
            ZelMasterXMLInterface xml;
            ASSERT_TRUE(xml.LoadFile(path.c_str())) << size << " " << path;
            // "End" is the last element, so it is the first to go missing if the final bytes of a
            // chunk are dropped.
            EXPECT_EQ(xml.ReadInt("End", 0), 1) << size;
            EXPECT_EQ(xml.ReadString("Pad", "").size(), pad.size()) << size;
        }
    }
}

TEST_F(XmlFiles, RunTimeModelAfterTheXmlIsCutOff)
{
    const std::string marker = "VRT 06.0.0";
    // The length is given because of the zero bytes inside: 3 control bytes, 5 for "<bin>", 2
    // bytes, a space and 7 for "<broken" make 18. The unclosed markup would spoil the parse if it
    // were not cut off.
    const std::string model = marker + std::string("\x00\x01\x02<bin>\xff\x00 <broken", 18);
    // Ends right at the closing tag without a line break, so each case decides what separates the
    // document from the model.
    auto doc = [](const std::string& name) {
        return "<?xml version=\"1.0\"?>\n<Model>\n\t<Name>" + name + "</Name>\n</Model>";
    };
    struct Case
    {
        const char* what;
        std::string data;
        bool loads;
        std::string name;
    };
    // The cut has to follow the end of the root element and not the first header text, since that
    // text may also stand inside a name. A file that begins with the header has no document in
    // front of it and must be refused.
    const std::vector<Case> cases = {
        {"model after a separator", doc("Oak") + "\n" + model, true, "Oak"},
        {"model with its header twice", doc("Oak") + "\n" + model + marker + "<x", true, "Oak"},
        {"header text inside the xml, no model", doc("see " + marker + " here") + "\n", true, "see " + marker + " here"},
        {"header text inside the xml and a model", doc("see " + marker) + "\n" + model, true, "see " + marker},
        {"model right after the closing tag", doc("Oak") + model, true, "Oak"},
        {"model after a zero byte", doc("Oak") + std::string(1, '\0') + model, true, "Oak"},
        {"file that begins with the header", model + doc("Oak"), false, ""},
        {"header alone", marker, false, ""},
    };
    for (const Case& c : cases)
    {
        for (bool compressed : {false, true})
        {
            const std::string path = m_dir.File("model.vpm");
            ZelTestScratchDir::Write(path, compressed ? Gzip(c.data) : c.data);
            ZelMasterXMLInterface xml;
            // An open document beforehand shows that a failed load closes it and does not leave
            // the old content readable.
            xml.New("Previous");
            EXPECT_EQ(xml.LoadFile(path.c_str()), c.loads) << c.what << (compressed ? " (gzip)" : "");
            EXPECT_EQ(xml.IsOpen(), c.loads) << c.what;
            // For a refused file the expected name is empty: with nothing open, the read returns
            // its default.
            EXPECT_EQ(xml.ReadString("Name", ""), c.name) << c.what;
        }
    }
}

TEST(ZelXMLInterfaceDef, RootEndIsFoundPastMarkupThatLooksLikeTags)
{
    struct Case
    {
        std::string text;
        // Offset just past the root element, or npos if the root never closes. In <a t='>'
        // u="/>"><![CDATA[</a>]]></a>! the start tag takes 16 characters, the CDATA section 16 and
        // the closing tag 4, which gives 36. The brackets in the attributes and the closing tag
        // inside the CDATA section must not count.
        size_t end;
    };
    const std::string npos = "";
    const std::vector<Case> cases = {
        {"<a/>rest", 4},
        {"<a />rest", 5},
        {"<?xml version=\"1.0\"?>\n<a>x</a>tail", 30},
        {"<!-- <b> --><a></a>", 19},
        {"<!DOCTYPE a [ <!ELEMENT a ANY> ]><a/>", 37},
        {"<a t='>' u=\"/>\"><![CDATA[</a>]]></a>!", 36},
        {"<a><b><c/></b></a>", 18},
        {"<a><b></a>", std::string::npos},
        {"<a>", std::string::npos},
        {std::string("<a>\0</a>", 8), std::string::npos},
        {"no markup", std::string::npos},
        {"<!-- unclosed <a/>", std::string::npos},
        {"</a>", std::string::npos},
        {"", std::string::npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZelXMLInterfaceDef::FindRootEnd(c.text.data(), c.text.size()), c.end) << c.text;
}

// ---- damaged and hostile input -------------------------------------------------------------

TEST_F(XmlFiles, EveryTruncationOfAGzipFileFailsAndLeavesTheDocumentClosed)
{
    const std::string full = Bytes(kGoldenGzip, sizeof(kGoldenGzip));
    const std::string path = m_dir.File("cut.vpm");
    // Runs from an empty file to one byte short. The gzip trailer is 8 bytes, so the longest cuts
    // still hold all the compressed text and must fail only because the trailer is incomplete.
    for (size_t length = 0; length < full.size(); ++length)
    {
        ZelTestScratchDir::Write(path, full.substr(0, length));
        ZelMasterXMLInterface xml;
        xml.New("Previous");
        EXPECT_FALSE(xml.LoadFile(path.c_str())) << length;
        EXPECT_FALSE(xml.IsOpen()) << length;
        EXPECT_EQ(xml.GetTopName(), "") << length;
    }
    // The same path with the full data loads, so the failures above come from the cuts and not
    // from the setup.
    ZelTestScratchDir::Write(path, full);
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(xml.LoadFile(path.c_str()));
    EXPECT_EQ(xml.ReadString("Name", ""), "Oak");
}

TEST_F(XmlFiles, CorruptGzipDataFails)
{
    // Damage starts after the first ten bytes, the fixed gzip header, which holds fields such as
    // the time that do not affect the text.
    const std::string full = Bytes(kGoldenGzip, sizeof(kGoldenGzip));
    const std::string path = m_dir.File("corrupt.vpm");
    // Every byte of the compressed data and of the trailer (check sum, length).
    for (size_t at = 10; at < full.size(); ++at)
    {
        std::string damaged = full;
        // XOR with 0xFF flips all eight bits, so the byte is certain to differ from the original.
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        ZelTestScratchDir::Write(path, damaged);
        ZelMasterXMLInterface xml;
        EXPECT_FALSE(xml.LoadFile(path.c_str())) << at;
        EXPECT_FALSE(xml.IsOpen()) << at;
    }
}

TEST_F(XmlFiles, UnreadableOrUnparsablePathsFail)
{
    ZelTestScratchDir::Write(m_dir.File("empty.xml"), "");
    ZelTestScratchDir::Write(m_dir.File("text.xml"), "no xml here");
    ZelTestScratchDir::Write(m_dir.File("broken.xml"), "<a><b></a>");
    // Covers an empty name, a missing file, a folder, an empty file, text without markup and
    // wrongly nested tags. The folder matters because Linux can open one for reading and fail only
    // at the read.
    const std::string paths[] = {"", m_dir.File("missing.xml"), m_dir.Path(), m_dir.File("empty.xml"),
                                 m_dir.File("text.xml"), m_dir.File("broken.xml")};
    for (const std::string& path : paths)
    {
        ZelMasterXMLInterface xml;
        xml.New("Previous");
        EXPECT_FALSE(xml.LoadFile(path.c_str())) << path;
        EXPECT_FALSE(xml.IsOpen()) << path;
    }
    ZelMasterXMLInterface xml;
    EXPECT_FALSE(xml.LoadFile(nullptr));
}

TEST_F(XmlFiles, DecompressionStopsAtTheSizeLimit)
{
    // Highly compressible: a small file that inflates far beyond the limit.
    const std::string text = "<Model><Pad>" + std::string(4 << 20, 'x') + "</Pad></Model>";
    const std::string path = m_dir.File("bomb.vpm");
    ZelTestScratchDir::Write(path, Gzip(text));
    // Old content in the output string shows that a failed read empties it.
    std::string data = "stale";
    // The padding alone is 4 MiB, so a limit of 1 MiB must stop the read and the 8 MiB limit below
    // must let it through.
    EXPECT_FALSE(ZelXMLInterfaceDef::ReadFileData(path.c_str(), data, 1 << 20));
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(ZelXMLInterfaceDef::ReadFileData(path.c_str(), data, 8 << 20));
    EXPECT_EQ(data, text);
}

TEST_F(XmlFiles, ADamagedSizeTrailerDoesNotReserveWhatItClaims)
{
    // A gzip file ends with its text's size; a damaged file can claim any
    // size, and the read reserved what the compressed bytes could hold, many
    // times the text they do hold.
    const std::string text = "<Model><Pad>" + std::string(20000, 'x') + "</Pad></Model>";
    // The last four bytes of a gzip file hold the text's size. Filled with 0x7f they claim
    // 2,139,062,143 bytes, while the text has 20,026.
    std::string bytes = Gzip(text);
    for (size_t i = bytes.size() - 4; i < bytes.size(); ++i)
        bytes[i] = '\x7f';
    const std::string path = m_dir.File("damaged.vpm");
    ZelTestScratchDir::Write(path, bytes);
    std::string data;
    EXPECT_FALSE(ZelXMLInterfaceDef::ReadFileData(path.c_str(), data, size_t(1) << 30));
    EXPECT_TRUE(data.empty());
    // The string is empty by now, so only its capacity can show how much was reserved; the limit
    // here is 4 * 20,026 = 80,104 bytes.
    EXPECT_LT(data.capacity(), 4 * text.size());
}

// ---- saving -----------------------------------------------------------------------------

namespace
{
// Lowers the largest file this process may write, as a full disk would.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // Ignored before the limit is lowered, because the default action of SIGXFSZ ends the
        // process. When it is ignored, the write fails with an error that the save can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Lowers only the soft limit; a process may raise that again up to the hard limit without
        // special rights, which the destructor depends on.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes up before the signal gets its old handler
    // back, so no moment is left in which a write could end the process.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved;
    void (*m_oldHandler)(int);
};
} // namespace

TEST_F(XmlFiles, FailedWriteIsReportedAndKeepsThePreviousFile)
{
    ZelMasterXMLInterface xml;
    xml.New("Model");
    // 512 KiB of noise stays far above the 64 KiB limit used below, compressed or not, so both
    // kinds of save run into it.
    const std::string noise = RandomBytes(512 * 1024, 5);
    xml.WriteBinary("Geometry", noise.data(), static_cast<int>(noise.size()));
    const std::string target = m_dir.File("tree.vpm");
    for (bool compress : {true, false})
    {
        ZelTestScratchDir::Write(target, "previous content");
        bool saved;
        {
            // Lives only for the save: the limit applies to the whole process and would also hit
            // the files that the test itself writes.
            FileSizeLimit limit(64 * 1024);
            saved = xml.SaveFile(target.c_str(), compress);
        }
        EXPECT_FALSE(saved) << "compress " << compress;
        EXPECT_EQ(ZelTestScratchDir::Read(target), "previous content") << "compress " << compress;
        // Only the target is left, so the failed save also removed whatever it had written beside
        // it.
        EXPECT_EQ(m_dir.Listing(), "tree.vpm;") << "compress " << compress;
    }
    // With room again the same save succeeds and replaces the file.
    ASSERT_TRUE(xml.SaveFile(target.c_str(), true));
    ZelMasterXMLInterface back;
    ASSERT_TRUE(back.LoadFile(target.c_str()));
    // ReadBinary fills a buffer owned by the caller, so the string needs its full size beforehand.
    std::string geometry(noise.size(), '\0');
    ASSERT_TRUE(back.ReadBinary("Geometry", geometry.data(), static_cast<int>(geometry.size())));
    EXPECT_EQ(geometry, noise);
    EXPECT_EQ(m_dir.Listing(), "tree.vpm;");
}

TEST_F(XmlFiles, SaveToAnUnusablePathFailsWithoutLeftovers)
{
    ZelMasterXMLInterface xml;
    xml.New("Model");
    const std::string folder = m_dir.File("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // Content in the folder shows that a save aimed at the folder neither replaces nor empties it.
    ZelTestScratchDir::Write(folder + "/inside.txt", "kept");
    for (bool compress : {true, false})
    {
        EXPECT_FALSE(xml.SaveFile(folder.c_str(), compress));
        EXPECT_EQ(ZelTestScratchDir::Read(folder + "/inside.txt"), "kept");
        EXPECT_FALSE(xml.SaveFile(m_dir.File("missing/tree.vpm").c_str(), compress));
        EXPECT_FALSE(xml.SaveFile("", compress));
        EXPECT_FALSE(xml.SaveFile(nullptr, compress));
    }
    // The missing folder was not created and no partly written file stayed behind in the scratch
    // folder.
    EXPECT_EQ(m_dir.Listing(), "folder;");
}

TEST_F(XmlFiles, SaveReplacesAnExistingFileAndKeepsItsPermissions)
{
    const std::string target = m_dir.File("settings.xml");
    ZelTestScratchDir::Write(target, "old");
    // With the common umask of 022 a newly created file would get 0644, so finding 0640 after the
    // save shows that the old mode was carried over.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ZelMasterXMLInterface xml;
    xml.New("Settings");
    xml.WriteInt("VersionMajor", 7);
    ASSERT_TRUE(xml.SaveFile(target.c_str(), false));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ZelTestScratchDir::Read(target), "<?xml version=\"1.0\"?>\n<Settings>\n\t<VersionMajor>7</VersionMajor>\n</Settings>\n");
    EXPECT_EQ(m_dir.Listing(), "settings.xml;");
}

TEST_F(XmlFiles, SaveRemovesTemporaryFilesOnlyOfDeadProcesses)
{
    // A process that has ended: its pid names no running process any more.
    const pid_t dead = fork();
    ASSERT_GE(dead, 0);
    // The child leaves through _exit, which skips exit handlers and does not write out the
    // buffered output it inherited from the test program.
    if (dead == 0)
        _exit(0);
    // Until it is waited for, an ended child remains as a zombie and its pid still counts as
    // existing; only after this call is the pid free.
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);

    const std::string target = m_dir.File("tree.vpm");
    // The form that a save recognises as its own: target name, ".tmp", process id, underscore,
    // number.
    const std::string deadTemp = "tree.vpm.tmp" + std::to_string(dead) + "_3";
    // Left alone: a save in progress in a running process (init), this
    // process's own, another file's and names not of the temporary form.
    const char* const kept[] = {"tree.vpm.tmp1_0", "other.vpm.tmp999999_0", "tree.vpm.tmpx_1", "tree.vpm.tmp12_"};
    ZelTestScratchDir::Write(m_dir.File(deadTemp), "half a save");
    for (const char* name : kept)
        ZelTestScratchDir::Write(m_dir.File(name), "kept");
    const std::string ownTemp = "tree.vpm.tmp" + std::to_string(getpid()) + "_999999";
    ZelTestScratchDir::Write(m_dir.File(ownTemp), "kept");

    ZelMasterXMLInterface xml;
    xml.New("Model");
    ASSERT_TRUE(xml.SaveFile(target.c_str(), true));
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.push_back(ownTemp);
    expected.push_back("tree.vpm");
    // The listing is compared as one string, so the names must be in its order. That order depends
    // on this process's pid and can't be written down in advance.
    std::sort(expected.begin(), expected.end());
    std::string listing;
    for (const std::string& name : expected)
        listing += name + ";";
    EXPECT_EQ(m_dir.Listing(), listing);
}

// ---- compressed buffers ---------------------------------------------------------------------

TEST(ZelMasterXMLInterfaceBuffer, GoldenBufferLoadsAndWritingGivesTheSameText)
{
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(xml.LoadFromBuffer(kGoldenBuffer, sizeof(kGoldenBuffer)));
    EXPECT_EQ(xml.ReadInt("Version", 0), 7);
    EXPECT_EQ(xml.ReadString("Name", ""), "Oak");

    int count = 0;
    // The caller owns the returned array, and the array form of unique_ptr releases it with
    // delete[].
    std::unique_ptr<unsigned char[]> bytes(xml.SaveToBuffer(count));
    ASSERT_TRUE(bytes);
    ASSERT_GT(count, 4);
    // Header: the text length, big-endian.
    EXPECT_EQ(std::vector<unsigned char>(bytes.get(), bytes.get() + 4), (std::vector<unsigned char>{0, 0, 0, 0x4f}));
    // The same format as qCompress: Qt reads it and we read Qt's.
    const QByteArray text = qUncompress(reinterpret_cast<const uchar*>(bytes.get()), count);
    EXPECT_EQ(text.toStdString(), kGoldenText);
    const QByteArray packed = qCompress(QByteArray::fromStdString(kGoldenText));
    ZelMasterXMLInterface fromQt;
    ASSERT_TRUE(fromQt.LoadFromBuffer(packed.constData(), static_cast<int>(packed.size())));
    EXPECT_EQ(fromQt.ReadString("Name", ""), "Oak");
}

TEST(ZelMasterXMLInterfaceBuffer, EveryTruncationAndDamageFailsAndLeavesTheDocumentClosed)
{
    const std::string full = Bytes(kGoldenBuffer, sizeof(kGoldenBuffer));
    std::vector<std::string> bad;
    // Includes the cuts inside the four-byte length header, down to an empty buffer.
    for (size_t length = 0; length < full.size(); ++length)
        bad.push_back(full.substr(0, length));
    // The zlib stream (header, data, check sum); the length header is tested below.
    for (size_t at = 4; at < full.size(); ++at)
    {
        std::string damaged = full;
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        bad.push_back(damaged);
    }
    // Length headers that disagree with the stream, or that no document may have.
    for (uint32_t length : {0u, 1u, 78u, 80u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        // 78 and 80 lie one to each side of the true length of 79, so an approximate check would
        // not be enough. 0xFFFFFFFF becomes -1 if it is read as a signed 32-bit number.
        std::string lying = full;
        lying[0] = static_cast<char>(length >> 24);
        lying[1] = static_cast<char>(length >> 16);
        lying[2] = static_cast<char>(length >> 8);
        lying[3] = static_cast<char>(length);
        bad.push_back(lying);
    }
    // The index printed on failure gives the position in the list: first the truncations, then the
    // damaged bytes, then the six false lengths.
    for (size_t i = 0; i < bad.size(); ++i)
    {
        ZelMasterXMLInterface xml;
        xml.New("Previous");
        EXPECT_FALSE(xml.LoadFromBuffer(bad[i].data(), static_cast<int>(bad[i].size()))) << i;
        EXPECT_FALSE(xml.IsOpen()) << i;
    }
    ZelMasterXMLInterface xml;
    // A null pointer must be refused whatever the count says, and a negative count even with valid
    // data.
    EXPECT_FALSE(xml.LoadFromBuffer(nullptr, 10));
    EXPECT_FALSE(xml.LoadFromBuffer(full.data(), -1));
}

TEST(ZelMasterXMLInterfaceBuffer, LargeDocumentRoundTrips)
{
    ZelMasterXMLInterface xml;
    xml.New("Model");
    const std::string noise = RandomBytes(300000, 9);
    for (int i = 0; i < 50; ++i)
    {
        xml.AddChild("Node");
        xml.WriteInt("Index", i);
        // Halves of small integers, 24.5 at most, are exact both in binary and as decimal text, so
        // the values read back can be compared without a tolerance.
        xml.WriteFloat("Scale", 0.5f * static_cast<float>(i));
        xml.ToParent();
    }
    // Written after the nodes, so the walk below meets a sibling with another name at the end of
    // the list.
    xml.WriteBinary("Noise", noise.data(), static_cast<int>(noise.size()));
    int count = 0;
    std::unique_ptr<unsigned char[]> bytes(xml.SaveToBuffer(count));
    ASSERT_TRUE(bytes);

    ZelMasterXMLInterface back;
    ASSERT_TRUE(back.LoadFromBuffer(bytes.get(), count));
    std::string noiseBack(noise.size(), '\0');
    ASSERT_TRUE(back.ReadBinary("Noise", noiseBack.data(), static_cast<int>(noiseBack.size())));
    EXPECT_EQ(noiseBack, noise);
    ASSERT_TRUE(back.ToChild("Node"));
    int n = 0;
    // ToChild already stands on the first node, so the body runs before the first step. From the
    // last node the cursor moves on to "Noise", and the name check ends the loop there.
    do
    {
        // The default of -1 never equals n, so a missing index fails as surely as a wrong one.
        EXPECT_EQ(back.ReadInt("Index", -1), n);
        EXPECT_EQ(back.ReadFloat("Scale", -1.0f), 0.5f * static_cast<float>(n));
        ++n;
    } while (back.ToNextSibling() && back.GetCurrentName() == "Node");
    EXPECT_EQ(n, 50);
}
