// Whole-file text reading: gzip streams of several members, optional header
// fields, bytes after the stream, and check sums of members long enough to
// be summed in slices, against what zlib's own file reader makes of them.
#include "ZelTextFile.h"
#include "ZelTestScratchDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace
{
// Lowest byte first, as gzip stores its numbers: 0x01020304 becomes 04 03 02 01. Bits above the
// 32nd are dropped where uLong is wider.
std::string Le32(uLong u)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

// One gzip member of text; the header takes the flag bits' fields (extra
// field, name, comment, header check) and the trailer the given check sum.
std::string Member(const std::string& text, unsigned char flags = 0, uLong crcDelta = 0)
{
    // The ten fixed bytes: two of signature, method 8 (deflate), flags, four of time, extra flags
    // and system. The optional fields must follow in the order of the steps below, as a reader has
    // only the flags to tell them apart.
    std::string header = {'\x1f', '\x8b', '\x08', static_cast<char>(flags), 0, 0, 0, 0, 0, '\x03'};
    // The literal is split because "a" to "d" would otherwise be read as further hex digits of the
    // escape. Its explicit size keeps the embedded zero: two length bytes saying 4, then four of
    // data.
    if (flags & 0x04)
        header += std::string("\x04\x00" "abcd", 6);
    // The size 9 counts the zero that ends the name; without it a reader would run on into the
    // next field.
    if (flags & 0x08)
        header += std::string("name.xml\0", 9);
    if (flags & 0x10)
        header += std::string("a comment\0", 10);
    if (flags & 0x02)
    {
        // Covers every header byte so far, so it has to come last. Only the low 16 bits are
        // stored, hence the first two bytes.
        const uLong headerCrc = crc32(0, reinterpret_cast<const Bytef*>(header.data()), static_cast<uInt>(header.size()));
        header += Le32(headerCrc).substr(0, 2);
    }
    z_stream zs{};
    // Negative window bits give raw deflate data without zlib's own wrapper, since header and
    // trailer are built by hand here.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string body(deflateBound(&zs, static_cast<uLong>(text.size())) + 16, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(body.data());
    zs.avail_out = static_cast<uInt>(body.size());
    deflate(&zs, Z_FINISH);
    body.resize(zs.total_out);
    deflateEnd(&zs);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    // A non-zero delta stores a wrong check sum over intact data, which only a reader that
    // verifies the sum can notice.
    return header + body + Le32(crc + crcDelta) + Le32(static_cast<uLong>(text.size()));
}

std::string Flipped(std::string bytes, size_t at)
{
    // Inverting all eight bits changes the byte whatever its value was.
    bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
    return bytes;
}

// What zlib's reader makes of a file; false when it reports damage.
bool ZlibRead(const std::string& path, std::string& text)
{
    text.clear();
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char buffer[65536];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof(buffer))) > 0)
        text.append(buffer, static_cast<size_t>(n));
    int error = Z_OK;
    // Has to be asked before closing, which frees the state. A stream cut short may show up only
    // here and not as a negative count.
    gzerror(file, &error);
    gzclose(file);
    return error == Z_OK && n == 0;
}

// Text that compresses little, several check sum slices long.
std::string LongText(size_t size)
{
    // The fixed seed gives the same text in every run.
    std::mt19937 rng(7);
    std::string text(size, '\0');
    for (char& c : text)
        c = static_cast<char>('A' + rng() % 26);
    return text;
}
} // namespace

TEST(ZelTextFile, ReadsGzipFilesAsZlibsReaderDoes)
{
    const std::string a = "<a>first member</a>";
    const std::string b = "<b>second</b>";
    const std::string big = LongText(size_t(5) << 19);
    const std::string bigMember = Member(big);
    // Far beyond the ratio reserved at once: the block grows to the trailer's
    // claim, or by doubling when the claim is wrong or only the last member's.
    const std::string flat(size_t(3) << 20, 'x');
    const std::string flatMember = Member(flat);
    struct Case
    {
        const char* m_pName;
        std::string m_strFile;
        bool m_bRead;
        std::string m_strText;
    };
    // The flipped positions follow the header layout: byte 2 is the method, byte 3 the flags, and
    // byte 10 the first byte of the header check. Flags 0x1e is 0x02 + 0x04 + 0x08 + 0x10, all
    // four optional fields. The last four bytes are the length: the long member's 0x280000 with
    // its lowest byte flipped claims 255 bytes too many.
    const Case cases[] = {
        {"two members", Member(a) + Member(b), true, a + b},
        {"an empty member between", Member(a) + Member("") + Member(b), true, a + b},
        {"bytes after the stream", Member(a) + "trailing bytes", true, a},
        {"one stray byte after the stream", Member(a) + "\x1f", true, a},
        {"every optional header field", Member(a, 0x1e), true, a},
        {"a wrong header check", Flipped(Member(a, 0x02), 10), false, ""},
        {"an unknown method", Flipped(Member(a), 2), false, ""},
        {"a reserved flag", Flipped(Member(a), 3), false, ""},
        {"a second member cut short", Member(a) + Member(b).substr(0, 12), false, ""},
        {"a second header cut short", Member(a) + Member(b).substr(0, 5), false, ""},
        {"a long member", bigMember, true, big},
        {"a long member's check sum wrong", Member(big, 0, 1), false, ""},
        {"a long member's length wrong", Flipped(bigMember, bigMember.size() - 4), false, ""},
        {"a member inflating a thousandfold", flatMember, true, flat},
        {"its length claiming more", Flipped(flatMember, flatMember.size() - 2), false, ""},
        {"its length claiming less", Flipped(flatMember, flatMember.size() - 3), false, ""},
        {"a thousandfold member before a short one", flatMember + Member(a), true, flat + a},
        {"plain text", "<plain/>", true, "<plain/>"},
        {"an empty file", "", true, ""},
    };
    ZelTestScratchDir dir;
    const std::string path = dir.File("text.vpm");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        ZelTestScratchDir::Write(path, c.m_strFile);
        // Old content must be gone after the call, on failure as well, where the expected text is
        // empty.
        std::string text = "stale";
        std::string reason;
        const bool bRead = ZelReadTextFile(path.c_str(), text, size_t(1) << 30, reason);
        EXPECT_EQ(bRead, c.m_bRead) << reason;
        EXPECT_EQ(text, c.m_strText);
        if (!bRead)
        {
            // A result of 0 means the reason starts with this text; the detail after the bracket
            // is left open.
            EXPECT_EQ(reason.rfind("its compressed data is damaged or cut short (", 0), 0u) << reason;
        }
        std::string zlibText;
        // zlib's reader serves as the reference: it must accept and refuse the same files, so a
        // wrong expectation in the table fails too.
        EXPECT_EQ(ZlibRead(path, zlibText), c.m_bRead);
        if (c.m_bRead)
        {
            EXPECT_EQ(zlibText, c.m_strText);
        }
    }
}

TEST(ZelTextFile, ATextOverTheLimitIsRefusedInEveryForm)
{
    const std::string text(5000, 'x');
    ZelTestScratchDir dir;
    const std::string path = dir.File("long.vpm");
    // In the third form each member holds 2500 bytes, below the limit, so only a limit applied to
    // the joined text refuses it.
    for (const std::string& file : {text, Member(text), Member(text.substr(0, 2500)) + Member(text.substr(2500))})
    {
        ZelTestScratchDir::Write(path, file);
        std::string read;
        std::string reason;
        EXPECT_FALSE(ZelReadTextFile(path.c_str(), read, 4999, reason));
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(reason, "its text is longer than 4999 bytes");
        // One byte more allowed and the same file is read: the limit itself is still permitted.
        EXPECT_TRUE(ZelReadTextFile(path.c_str(), read, 5000, reason));
        EXPECT_EQ(read, text);
    }
}
