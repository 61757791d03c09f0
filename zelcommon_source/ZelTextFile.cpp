#include "ZelTextFile.h"

#include "ZelHugePages.h"
#include "ZelIdleThreads.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

void ZelResizeForFill(std::string& text, size_t size)
{
    if (size > text.capacity())
    {
        const size_t used = text.size();
        text.reserve(size);
        ZelZeroFreshBlock(text.data() + used, text.capacity() - used);
    }
    text.resize(size);
}

namespace
{
const size_t kInputChunk = size_t(1) << 18;
// A file's bytes are taken at most a chunk at a time, a small file's in a
// buffer of its own size: a fresh chunk for a few hundred bytes cost more
// in page faults than the whole read.
const size_t kLeastInputChunk = 64;
// Model files inflate to about 10 to 25 times their compressed size. A
// damaged trailer can claim far more, and reserving that costs more than the
// read itself; a text beyond this ratio grows the string as it arrives, to
// the trailer's claim when the stream has come near it.
const size_t kReservedInflateRatio = 32;
const size_t kMaxClaimGrowth = 4;
// Check sum slices: a member shorter than two is summed by one thread.
const size_t kCrcSlice = size_t(1) << 19;

const char kCutShort[] = "unexpected end of file";

// The file's bytes, a chunk at a time.
class FileInput
{
public:
    // nFileBytes: the file's size, 0 when unknown.
    FileInput(int fd, size_t nFileBytes)
        : m_fd(fd)
        , m_nCapacity(nFileBytes > 0 ? std::clamp(nFileBytes, kLeastInputChunk, kInputChunk) : kInputChunk)
        , m_pBuffer(new unsigned char[m_nCapacity]) // never read before it is written: not zeroed
    {
    }

    const unsigned char* Data() const { return m_pBuffer.get() + m_nPos; }
    size_t Size() const { return m_nEnd - m_nPos; }
    void Consume(size_t n) { m_nPos += n; }
    // errno of a failed read; 0 when every read succeeded.
    int Error() const { return m_nError; }

    // At least n bytes (at most a chunk) at hand, the rest kept at the front;
    // false at the end of the file or on a read error.
    bool FillTo(size_t n)
    {
        if (Size() >= n)
            return true;
        std::memmove(m_pBuffer.get(), Data(), Size());
        m_nEnd = Size();
        m_nPos = 0;
        while (m_nEnd < n)
        {
            const ssize_t nRead = ::read(m_fd, m_pBuffer.get() + m_nEnd, m_nCapacity - m_nEnd);
            if (nRead < 0 && errno == EINTR)
                continue;
            if (nRead <= 0)
            {
                m_nError = nRead < 0 ? errno : 0;
                return false;
            }
            m_nEnd += static_cast<size_t>(nRead);
        }
        return true;
    }

    bool NextByte(unsigned char& c)
    {
        if (!FillTo(1))
            return false;
        c = m_pBuffer[m_nPos++];
        return true;
    }

private:
    int m_fd;
    size_t m_nCapacity;
    std::unique_ptr<unsigned char[]> m_pBuffer;
    size_t m_nPos = 0;
    size_t m_nEnd = 0;
    int m_nError = 0;
};

class FileCloser
{
public:
    explicit FileCloser(int fd)
        : m_fd(fd)
    {
    }
    ~FileCloser() { ::close(m_fd); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    int m_fd;
};

// The text size a file will probably read as: a gzip file's trailer gives
// its size (modulo 4 GiB; only a hint, never trusted), a plain file its size.
struct TextSizeHint
{
    size_t m_nReserve = 0; // reserved at once: the claim, capped at a likely ratio
    size_t m_nClaimed = 0; // grown to once the text outgrows the reserve and nears it
    size_t m_nFileBytes = 0; // the file's own size; 0 when unknown
};

TextSizeHint ExpectedTextSize(int fd, size_t maxBytes)
{
    TextSizeHint hint;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        return hint;
    const size_t fileSize = static_cast<size_t>(info.st_size);
    hint.m_nFileBytes = fileSize;
    unsigned char head[2] = {0, 0};
    unsigned char tail[4] = {0, 0, 0, 0};
    const bool gzip = fileSize >= 18 && ::pread(fd, head, 2, 0) == 2 && head[0] == 0x1f && head[1] == 0x8b;
    if (!gzip)
    {
        hint.m_nReserve = std::min(fileSize, maxBytes);
        return hint;
    }
    if (::pread(fd, tail, 4, static_cast<off_t>(fileSize - 4)) != 4)
        return hint;
    const size_t trailer = size_t(tail[0]) | size_t(tail[1]) << 8 | size_t(tail[2]) << 16 | size_t(tail[3]) << 24;
    hint.m_nReserve = std::min(
        {trailer, fileSize > maxBytes / kReservedInflateRatio ? maxBytes : fileSize * kReservedInflateRatio, maxBytes});
    hint.m_nClaimed = std::min(trailer, maxBytes);
    return hint;
}

std::string TooLong(size_t maxBytes)
{
    return "its text is longer than " + std::to_string(maxBytes) + " bytes";
}

// Room after the produced bytes of the text: when full, grown to the claimed
// size (and a byte) if it is larger but within kMaxClaimGrowth times the
// text so far (a damaged claim never reserves more), else doubled, up to one
// byte past the limit; false (with the reason) once that byte is filled.
bool RoomToFill(std::string& text, size_t produced, size_t maxBytes, size_t claimed, std::string& reason)
{
    if (produced < text.size())
        return true;
    if (text.size() > maxBytes)
    {
        reason = TooLong(maxBytes);
        return false;
    }
    const bool bToClaim =
        claimed < maxBytes && claimed + 1 > text.size() && claimed / kMaxClaimGrowth < text.size();
    const size_t next = bToClaim ? claimed + 1 : 2 * text.size() + 1;
    ZelResizeForFill(text, std::min(next, maxBytes + 1));
    return true;
}

// crc32 of the bytes, a slice per thread for a long run; the same value as
// one pass.
uLong ParallelCrc32(const unsigned char* pBytes, size_t nBytes)
{
    if (nBytes < 2 * kCrcSlice)
        return crc32_z(crc32_z(0, Z_NULL, 0), pBytes, nBytes);
    const long nSlices = static_cast<long>((nBytes + kCrcSlice - 1) / kCrcSlice);
    std::vector<uLong> vCrcs(static_cast<size_t>(nSlices));
    const int nThreads = ZelIdleThreads();
#pragma omp parallel for schedule(static) num_threads(nThreads) if (nThreads > 1)
    for (long i = 0; i < nSlices; ++i)
    {
        const size_t nFirst = static_cast<size_t>(i) * kCrcSlice;
        vCrcs[static_cast<size_t>(i)] =
            crc32_z(crc32_z(0, Z_NULL, 0), pBytes + nFirst, std::min(kCrcSlice, nBytes - nFirst));
    }
    uLong uiCrc = vCrcs[0];
    for (long i = 1; i < nSlices; ++i)
    {
        const size_t nFirst = static_cast<size_t>(i) * kCrcSlice;
        uiCrc = crc32_combine64(uiCrc, vCrcs[static_cast<size_t>(i)],
                                static_cast<z_off64_t>(std::min(kCrcSlice, nBytes - nFirst)));
    }
    return uiCrc;
}

// Reads one gzip member after another into text; false with a reason.
class GzipReader
{
public:
    GzipReader(FileInput& input, std::string& text, size_t maxBytes, size_t claimed, std::string& reason)
        : m_input(input)
        , m_text(text)
        , m_maxBytes(maxBytes)
        , m_claimed(claimed)
        , m_reason(reason)
    {
        std::memset(&m_zs, 0, sizeof(m_zs));
    }
    ~GzipReader()
    {
        if (m_bStarted)
            inflateEnd(&m_zs);
    }
    GzipReader(const GzipReader&) = delete;
    GzipReader& operator=(const GzipReader&) = delete;

    // From the first member's header on; m_text holds produced bytes after.
    bool ReadMembers(size_t& produced)
    {
        if (inflateInit2(&m_zs, -MAX_WBITS) != Z_OK)
            return Damaged("out of memory");
        m_bStarted = true;
        do
        {
            if (!ReadHeader() || !InflateMember(produced))
                return false;
            // Bytes that start no new member are ignored, as zlib's reader does.
        } while (m_input.FillTo(2) && m_input.Data()[0] == 0x1f && m_input.Data()[1] == 0x8b);
        return m_input.Error() == 0 || ReadFailed();
    }

private:
    bool Damaged(const char* pWhy)
    {
        m_reason = std::string("its compressed data is damaged or cut short (") + pWhy + ")";
        return false;
    }
    bool ReadFailed() { return Damaged(std::strerror(m_input.Error())); }
    bool CutShort() { return m_input.Error() != 0 ? ReadFailed() : Damaged(kCutShort); }

    bool HeaderByte(unsigned char& c, uLong& uiCrc)
    {
        if (!m_input.NextByte(c))
            return false;
        uiCrc = crc32_z(uiCrc, &c, 1);
        return true;
    }

    bool SkipZeroEnded(uLong& uiCrc)
    {
        unsigned char c = 1;
        while (c != 0)
        {
            if (!HeaderByte(c, uiCrc))
                return false;
        }
        return true;
    }

    bool ReadHeader()
    {
        uLong uiCrc = crc32_z(0, Z_NULL, 0);
        unsigned char head[10];
        for (unsigned char& c : head)
        {
            if (!HeaderByte(c, uiCrc))
                return CutShort();
        }
        if (head[2] != Z_DEFLATED)
            return Damaged("unknown compression method");
        const unsigned flags = head[3];
        if ((flags & 0xe0) != 0)
            return Damaged("unknown header flags set");
        if ((flags & 0x04) != 0)
        {
            unsigned char length[2];
            if (!HeaderByte(length[0], uiCrc) || !HeaderByte(length[1], uiCrc))
                return CutShort();
            unsigned char c = 0;
            for (unsigned n = length[0] | unsigned(length[1]) << 8; n > 0; --n)
            {
                if (!HeaderByte(c, uiCrc))
                    return CutShort();
            }
        }
        if (((flags & 0x08) != 0 && !SkipZeroEnded(uiCrc)) || ((flags & 0x10) != 0 && !SkipZeroEnded(uiCrc)))
            return CutShort();
        if ((flags & 0x02) != 0)
        {
            unsigned char check[2];
            if (!m_input.NextByte(check[0]) || !m_input.NextByte(check[1]))
                return CutShort();
            if ((check[0] | unsigned(check[1]) << 8) != (uiCrc & 0xffff))
                return Damaged("header crc mismatch");
        }
        return true;
    }

    bool InflateMember(size_t& produced)
    {
        inflateReset(&m_zs);
        const size_t first = produced;
        for (;;)
        {
            if (!RoomToFill(m_text, produced, m_maxBytes, m_claimed, m_reason))
                return false;
            const bool bInput = m_input.FillTo(1);
            if (!bInput && m_input.Error() != 0)
                return ReadFailed();
            const uInt inPart = static_cast<uInt>(std::min<size_t>(m_input.Size(), 1u << 30));
            const uInt outPart = static_cast<uInt>(std::min<size_t>(m_text.size() - produced, 1u << 30));
            m_zs.next_in = const_cast<Bytef*>(m_input.Data());
            m_zs.avail_in = inPart;
            m_zs.next_out = reinterpret_cast<Bytef*>(&m_text[produced]);
            m_zs.avail_out = outPart;
            const int ret = inflate(&m_zs, Z_NO_FLUSH);
            m_input.Consume(inPart - m_zs.avail_in);
            produced += outPart - m_zs.avail_out;
            if (ret == Z_STREAM_END)
                break;
            if (ret == Z_BUF_ERROR && !bInput)
                return Damaged(kCutShort);
            if (ret != Z_OK && ret != Z_BUF_ERROR)
                return Damaged(m_zs.msg != nullptr ? m_zs.msg : "out of memory");
        }
        unsigned char trailer[8];
        for (unsigned char& c : trailer)
        {
            if (!m_input.NextByte(c))
                return CutShort();
        }
        const uLong uiCrc = uLong(trailer[0]) | uLong(trailer[1]) << 8 | uLong(trailer[2]) << 16 | uLong(trailer[3]) << 24;
        const size_t nSize = size_t(trailer[4]) | size_t(trailer[5]) << 8 | size_t(trailer[6]) << 16 |
                             size_t(trailer[7]) << 24;
        const size_t nProduced = produced - first;
        if (ParallelCrc32(reinterpret_cast<const unsigned char*>(m_text.data()) + first, nProduced) != uiCrc)
            return Damaged("incorrect data check");
        if ((nProduced & 0xffffffffu) != nSize)
            return Damaged("incorrect length check");
        return true;
    }

    FileInput& m_input;
    std::string& m_text;
    size_t m_maxBytes;
    size_t m_claimed; // the size the file's trailer claims
    std::string& m_reason;
    z_stream m_zs;
    bool m_bStarted = false;
};

// The rest of a plain file after the bytes at hand; produced counts the text.
bool ReadPlain(int fd, FileInput& input, std::string& text, size_t maxBytes, size_t& produced, std::string& reason)
{
    for (;;)
    {
        if (!RoomToFill(text, produced, maxBytes, 0, reason))
            return false;
        size_t nRead = 0;
        if (input.Size() > 0)
        {
            nRead = std::min(input.Size(), text.size() - produced);
            std::memcpy(&text[produced], input.Data(), nRead);
            input.Consume(nRead);
        }
        else
        {
            const ssize_t n = ::read(fd, &text[produced], text.size() - produced);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
            {
                reason = std::string("it could not be read (") + std::strerror(errno) + ")";
                return false;
            }
            if (n == 0)
                return true;
            nRead = static_cast<size_t>(n);
        }
        produced += nRead;
    }
}
} // namespace

bool ZelReadTextFile(const char* path, std::string& text, size_t maxBytes, std::string& reason)
{
    text.clear();
    if (path == nullptr || *path == '\0')
    {
        reason = "no file name";
        return false;
    }
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        reason = std::strerror(errno);
        return false;
    }
    FileCloser closer(fd);
    // One block for the whole text, filled in place: only the bytes reserved
    // are zero-filled, and a longer text grows the block (to the trailer's
    // claim, then doubling). The byte beyond the expected size makes a text
    // of exactly that size end with room left.
    const TextSizeHint hint = ExpectedTextSize(fd, maxBytes);
    ZelResizeForFill(text, hint.m_nReserve + 1);
    FileInput input(fd, hint.m_nFileBytes);
    size_t produced = 0;
    bool ok = false;
    if (input.FillTo(2) && input.Data()[0] == 0x1f && input.Data()[1] == 0x8b)
    {
        GzipReader reader(input, text, maxBytes, hint.m_nClaimed, reason);
        ok = reader.ReadMembers(produced);
    }
    else if (input.Error() != 0)
        reason = std::string("it could not be read (") + std::strerror(input.Error()) + ")";
    else
        ok = ReadPlain(fd, input, text, maxBytes, produced, reason);
    if (ok && produced > maxBytes)
    {
        reason = TooLong(maxBytes);
        ok = false;
    }
    if (!ok)
    {
        text.clear();
        return false;
    }
    text.resize(produced);
    return true;
}
