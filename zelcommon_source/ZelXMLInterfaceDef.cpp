#include "ZelXMLInterfaceDef.h"

#include "ZelXmlLoadError.h"
#include "ZelXmlSaveError.h"

#include "GzipXmlWriter.h"
#include "ZelTextFile.h"
#include "ZelIdleThreads.h"
#include "ZelXmlPages.h"
#include "StringXmlWriter.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

const char ZelXMLInterfaceDef::kRunTimeMarker[] = "VRT 06.0.0";

namespace
{
// Before main, while one thread runs: the parser's pages come from slabs.
[[maybe_unused]] const bool s_bXmlPagesInstalled = (ZelXmlPages::Install(), true);

// The last occurrence of the marker, as std::string::rfind finds it, but
// jumping between occurrences of one of its characters with memrchr: rfind
// compares at every position of a text of many megabytes. The character is
// a blank when the marker has one: the base64 blocks that make up most of a
// model file hold none, while its letters occur every few dozen bytes there.
size_t FindLast(const std::string& data, std::string_view marker)
{
    if (marker.empty() || marker.size() > data.size())
        return data.rfind(marker);
    const size_t blank = marker.find(' ');
    const size_t anchor = blank == std::string_view::npos ? 0 : blank;
    // Candidate starts lie below end; their anchor characters below end + anchor.
    size_t end = data.size() - marker.size() + 1;
    while (end > 0)
    {
        const void* hit = memrchr(data.data() + anchor, marker[anchor], end);
        if (hit == nullptr)
            return std::string::npos;
        const size_t p = static_cast<size_t>(static_cast<const char*>(hit) - data.data()) - anchor;
        if (std::memcmp(data.data() + p, marker.data(), marker.size()) == 0)
            return p;
        end = p;
    }
    return std::string::npos;
}


bool IsElement(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element;
}

// ---- saving beside the target, then replacing it --------------------------

// The folder part of a path, "." for a bare file name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Removes the temporary files an earlier save of the target left behind when
// its process died before the rename: "<target>.tmp<pid>_<n>" of a process
// that no longer runs. Files of running processes (another save in progress)
// and anything else in the folder are left alone.
void RemoveStaleTemps(const std::string& target)
{
    const size_t slash = target.find_last_of('/');
    const std::string folder = FolderOf(target);
    const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const long self = static_cast<long>(getpid());
    while (const dirent* entry = readdir(dir))
    {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const char* p = name + prefix.size();
        long pid = 0;
        const char* digits = p;
        while (*p >= '0' && *p <= '9' && pid < 100000000L)
            pid = pid * 10 + (*p++ - '0');
        if (p == digits || *p != '_' || pid <= 0 || pid == self)
            continue;
        const char* counter = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (p == counter || *p != '\0')
            continue;
        if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
}

// Creates a new file beside the target for the save to write into.
int CreateTempBeside(const std::string& target, std::string& tempPath)
{
    static std::atomic<unsigned> s_counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        tempPath = target + ".tmp" + std::to_string(static_cast<long>(getpid())) + "_" +
                   std::to_string(s_counter.fetch_add(1));
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Flushes and closes the finished temporary file and moves it over the target.
// On any failure the temporary file is removed and the target left as it was.
// error keeps the first failure's errno (a failed write's on entry).
bool CommitTemp(int fd, bool written, const std::string& tempPath, const std::string& target, int& error)
{
    bool ok = written;
    if (ok && fsync(fd) != 0)
    {
        error = errno;
        ok = false;
    }
    if (close(fd) != 0 && ok)
    {
        error = errno;
        ok = false;
    }
    if (ok && std::rename(tempPath.c_str(), target.c_str()) != 0)
    {
        error = errno;
        ok = false;
    }
    if (!ok)
    {
        unlink(tempPath.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int dirfd = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0)
    {
        fsync(dirfd);
        close(dirfd);
    }
    return true;
}

// The calling thread's reason for its last failed save.
std::string& LastSaveError()
{
    thread_local std::string t_reason;
    return t_reason;
}

// The calling thread's reason for its last failed load.
std::string& LastLoadError()
{
    thread_local std::string t_reason;
    return t_reason;
}

// The system's text for an errno value; safe on any thread.
std::string SystemErrorText(int error)
{
    char buffer[256];
    // The GNU form answers the text, which need not be in the buffer.
    return strerror_r(error, buffer, sizeof(buffer));
}

// Keeps the permissions of a file being replaced.
void CopyMode(int fd, const std::string& target)
{
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        fchmod(fd, st.st_mode & 07777);
}

// ---- compressed buffers: 4-byte big-endian length, then a zlib stream -------

bool Compress(const std::string& text, std::string& out)
{
    if (text.size() > 0xFFFFFFFFu || text.size() > static_cast<size_t>(INT32_MAX))
        return false;
    uLongf bound = compressBound(static_cast<uLong>(text.size()));
    out.assign(4 + static_cast<size_t>(bound), '\0');
    const uint32_t n = static_cast<uint32_t>(text.size());
    out[0] = static_cast<char>(n >> 24);
    out[1] = static_cast<char>(n >> 16);
    out[2] = static_cast<char>(n >> 8);
    out[3] = static_cast<char>(n);
    if (compress2(reinterpret_cast<Bytef*>(&out[4]), &bound, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    out.resize(4 + static_cast<size_t>(bound));
    return true;
}

// Inflates no more than the declared length (itself bounded), growing the
// output only as data actually arrives; false for any mismatch or damage.
bool Uncompress(const unsigned char* in, size_t size, std::string& out)
{
    out.clear();
    if (in == nullptr || size < 4)
        return false;
    const size_t expected = (size_t(in[0]) << 24) | (size_t(in[1]) << 16) | (size_t(in[2]) << 8) | size_t(in[3]);
    if (expected == 0 || expected > ZelXMLInterfaceDef::kMaxDocumentBytes)
        return false;

    z_stream zs;
    std::memset(&zs, 0, sizeof(zs));
    if (inflateInit(&zs) != Z_OK)
        return false;
    // One byte of room beyond the declared length shows a stream that is longer.
    const size_t capacity = expected + 1;
    size_t produced = 0;
    const unsigned char* next = in + 4;
    size_t remaining = size - 4;
    ZelResizeForFill(out, std::min(capacity, size_t(65536) + 4 * remaining));
    bool ok = false;
    for (;;)
    {
        if (produced == out.size())
        {
            if (out.size() == capacity)
                break;
            ZelResizeForFill(out, std::min(capacity, out.size() * 2));
        }
        const uInt inPart = static_cast<uInt>(std::min<size_t>(remaining, 1u << 30));
        const uInt outPart = static_cast<uInt>(std::min<size_t>(out.size() - produced, 1u << 30));
        zs.next_in = const_cast<Bytef*>(next);
        zs.avail_in = inPart;
        zs.next_out = reinterpret_cast<Bytef*>(&out[produced]);
        zs.avail_out = outPart;
        const int ret = inflate(&zs, Z_NO_FLUSH);
        next += inPart - zs.avail_in;
        remaining -= inPart - zs.avail_in;
        produced += outPart - zs.avail_out;
        if (ret == Z_STREAM_END)
        {
            ok = produced == expected;
            break;
        }
        if (ret == Z_BUF_ERROR && remaining == 0)
            break; // stream cut short
        if (ret != Z_OK && ret != Z_BUF_ERROR)
            break;
    }
    inflateEnd(&zs);
    if (!ok)
    {
        out.clear();
        return false;
    }
    out.resize(produced);
    return true;
}

// ---- locating the end of the root element --------------------------------

// Position just past the terminator found from 'from', or npos.
size_t SkipPast(std::string_view text, size_t from, std::string_view terminator)
{
    const size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? at : at + terminator.size();
}

// Position just past the '>' closing a tag or declaration that starts at 'from';
// quoted values may hold '>'; brackets nest for a document type's internal subset.
size_t SkipTag(std::string_view text, size_t from)
{
    char quote = 0;
    int brackets = 0;
    for (size_t i = from; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quote)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '[')
            ++brackets;
        else if (c == ']' && brackets > 0)
            --brackets;
        else if (c == '>' && brackets == 0)
            return i + 1;
    }
    return std::string_view::npos;
}
} // namespace

ZelXMLInterfaceDef::ZelXMLInterfaceDef(ZelMasterXMLInterface* owner)
    : m_pOwner(owner)
{
}

ZelXMLInterfaceDef::~ZelXMLInterfaceDef()
{
    Clear();
}

void ZelXMLInterfaceDef::Clear()
{
    ResetLookups();
    m_xDocument.reset();
    m_split.Clear();
    m_strText = std::string();
    m_xRoot = pugi::xml_node();
    m_xCursor = pugi::xml_node();
    m_xBookmark = pugi::xml_node();
    m_bView = false;
}

void ZelXMLInterfaceDef::ViewOf(const ZelXMLInterfaceDef& source)
{
    Clear();
    m_xRoot = source.m_xRoot;
    m_xCursor = source.m_xCursor;
    m_bView = true;
}

const void* ZelXMLInterfaceDef::GetPlace() const
{
    return IsOpen() ? m_xCursor.internal_object() : nullptr;
}

bool ZelXMLInterfaceDef::ToPlace(const void* place)
{
    if (!IsOpen() || place == nullptr)
        return false;
    // Places are only ever handed out by GetPlace, which takes them from nodes.
    m_xCursor = pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(place)));
    m_xBookmark = pugi::xml_node();
    return true;
}

void ZelXMLInterfaceDef::New(const char* rootName, const char* comment)
{
    Clear();
    // An element without a name would make the saved file unreadable.
    if (rootName == nullptr || *rootName == '\0')
        return;
    if (comment != nullptr && *comment != '\0')
        m_xDocument.append_child(pugi::node_comment).set_value(comment);
    m_xRoot = m_xDocument.append_child(rootName);
    m_xCursor = m_xRoot;
}

// ---- loading ----------------------------------------------------------------

bool ZelXMLInterfaceDef::ReadFileData(const char* path, std::string& data, size_t maxBytes)
{
    return ZelReadTextFile(path, data, maxBytes, LastLoadError());
}

size_t ZelXMLInterfaceDef::FindRootEnd(const char* data, size_t size)
{
    const void* nul = std::memchr(data, 0, size);
    std::string_view text(data, nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : size);
    const size_t npos = std::string_view::npos;
    int depth = 0;
    size_t i = 0;
    while (i < text.size())
    {
        i = text.find('<', i);
        if (i == npos)
            return npos;
        const std::string_view rest = text.substr(i);
        size_t next;
        if (rest.substr(0, 4) == "<!--")
            next = SkipPast(text, i + 4, "-->");
        else if (rest.substr(0, 9) == "<![CDATA[")
            next = SkipPast(text, i + 9, "]]>");
        else if (rest.substr(0, 2) == "<?")
            next = SkipPast(text, i + 2, "?>");
        else if (rest.substr(0, 2) == "<!")
            next = SkipTag(text, i + 2);
        else if (rest.substr(0, 2) == "</")
        {
            next = SkipTag(text, i + 2);
            if (next == npos || --depth < 0)
                return npos;
            if (depth == 0)
                return next;
        }
        else
        {
            next = SkipTag(text, i + 1);
            if (next == npos)
                return npos;
            const bool empty = next >= i + 3 && text[next - 2] == '/';
            if (!empty)
                ++depth;
            else if (depth == 0)
                return next;
        }
        if (next == npos)
            return npos;
        i = next;
    }
    return npos;
}

void ZelXMLInterfaceDef::CutRunTimeModel(std::string& data)
{
    const std::string_view marker(kRunTimeMarker);
    const size_t p = FindLast(data, marker);
    if (p == std::string::npos)
        return;
    if (p == 0)
    {
        data.clear();
        return;
    }
    // Header text inside the XML itself (a string value, say) is no model.
    const size_t rootEnd = FindRootEnd(data.data(), data.size());
    if (rootEnd == std::string::npos || p < rootEnd)
        return;
    // The byte before the header is a separator; never cut into the XML.
    data.resize(std::max(p - 1, rootEnd));
}

bool ZelXMLInterfaceDef::Parse(std::string&& text, const ZelXmlListSplit::List* pList)
{
    // The text ends at the first zero byte.
    const void* nul = std::memchr(text.data(), 0, text.size());
    if (nul)
        text.resize(static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
    if (text.empty())
    {
        LastLoadError() = "it holds no text";
        Clear();
        return false;
    }
    ResetLookups();
    m_xDocument.reset();
    m_split.Clear();
    if (pList != nullptr &&
        m_split.Parse(text, *pList, kParseOptions, ZelXmlListSplit::kLeastListBytes, ZelIdleThreads()))
    {
        // The pieces hold copies of their text.
        m_strText = std::string();
        m_xRoot = m_split.Main().document_element();
        m_xCursor = m_xRoot;
        m_xBookmark = pugi::xml_node();
        return true;
    }
    // Parsed where it lies: the document keeps pointing into the text,
    // which it holds until the next load or Clear().
    m_strText = std::move(text);
    const pugi::xml_parse_result result =
        m_xDocument.load_buffer_inplace(m_strText.data(), m_strText.size(), kParseOptions, pugi::encoding_utf8);
    m_xRoot = result ? m_xDocument.document_element() : pugi::xml_node();
    if (m_xRoot.empty())
    {
        LastLoadError() = result || result.status == pugi::status_no_document_element
                              ? std::string("it holds no XML element")
                              : "its XML is not well formed at byte " + std::to_string(result.offset) + " (" +
                                    result.description() + ")";
        Clear();
        return false;
    }
    m_xCursor = m_xRoot;
    m_xBookmark = pugi::xml_node();
    return true;
}

bool ZelXMLInterfaceDef::LoadFile(const char* path, const ZelXmlListSplit::List* pList)
{
    Clear();
    std::string data;
    if (!ReadFileData(path, data, kMaxDocumentBytes))
        return false;
    CutRunTimeModel(data);
    return Parse(std::move(data), pList);
}

const std::vector<const void*>* ZelXMLInterfaceDef::ListItems() const
{
    return IsSplit() ? &m_split.Items() : nullptr;
}

bool ZelXMLInterfaceDef::LoadFromBuffer(const void* bytes, int count)
{
    Clear();
    if (count < 0)
        return false;
    std::string text;
    if (!Uncompress(static_cast<const unsigned char*>(bytes), static_cast<size_t>(count), text))
        return false;
    return Parse(std::move(text));
}

// ---- saving -----------------------------------------------------------------

void ZelXMLInterfaceDef::Serialise(pugi::xml_writer& writer) const
{
    // Declaration (version 1.0, no encoding), one tab per level, line feeds only, no BOM.
    m_xDocument.save(writer, "\t", pugi::format_indent, pugi::encoding_utf8);
}

bool ZelXMLInterfaceDef::SaveFile(const char* path, bool compress) const
{
    std::string& reason = LastSaveError();
    if (!IsOpen() || m_bView || IsSplit() || path == nullptr || *path == '\0')
    {
        reason = !IsOpen()   ? "no document"
                 : m_bView   ? "a view of another document"
                 : IsSplit() ? "a document read with its list apart"
                             : "no file name";
        return false;
    }
    const std::string target(path);
    RemoveStaleTemps(target);
    std::string tempPath;
    const int fd = CreateTempBeside(target, tempPath);
    if (fd < 0)
    {
        reason = SystemErrorText(errno);
        return false;
    }
    CopyMode(fd, target);

    bool written = false;
    int error = 0;
    if (compress)
    {
        // gzclose closes the descriptor it was given; keep our own for the flush.
        const int gzfd = dup(fd);
        gzFile file = gzfd >= 0 ? gzdopen(gzfd, "wb") : nullptr;
        if (file == nullptr)
        {
            error = errno;
            if (gzfd >= 0)
                close(gzfd);
        }
        else
        {
            GzipXmlWriter writer(file);
            Serialise(writer);
            const int writeError = writer.Failed() ? errno : 0;
            errno = 0;
            const bool closed = gzclose_w(file) == Z_OK;
            written = !writer.Failed() && closed;
            error = writeError != 0 ? writeError : errno;
        }
    }
    else
    {
        StringXmlWriter writer;
        Serialise(writer);
        written = WriteAll(fd, writer.m_strText.data(), writer.m_strText.size());
        error = errno;
    }
    if (CommitTemp(fd, written, tempPath, target, error))
        return true;
    reason = error != 0 ? SystemErrorText(error) : std::string("the write did not complete");
    return false;
}

unsigned char* ZelXMLInterfaceDef::SaveToBuffer(int& count) const
{
    count = 0;
    // A document read with its list apart has no whole tree to write.
    if (m_bView || IsSplit())
        return nullptr;
    StringXmlWriter writer;
    Serialise(writer);
    std::string packed;
    if (!Compress(writer.m_strText, packed) || packed.empty() || packed.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    unsigned char* bytes = new unsigned char[packed.size()];
    std::memcpy(bytes, packed.data(), packed.size());
    count = static_cast<int>(packed.size());
    return bytes;
}

// ---- cursor -----------------------------------------------------------------

bool ZelXMLInterfaceDef::ToChild(const char* name)
{
    if (!IsOpen() || name == nullptr)
        return false;
    const pugi::xml_node child = LookupFor(m_xCursor).Find(m_xCursor, name);
    if (!child)
        return false;
    m_xCursor = child;
    return true;
}

bool ZelXMLInterfaceDef::AddChild(const char* name)
{
    // Only an element takes children; anything else is refused and the cursor stays.
    if (!IsOpen() || m_bView || name == nullptr || *name == '\0' || !IsElement(m_xCursor))
        return false;
    ResetLookups();
    const pugi::xml_node child = m_xCursor.append_child(name);
    if (!child)
        return false;
    m_xCursor = child;
    return true;
}

bool ZelXMLInterfaceDef::ToFirstChild()
{
    if (!IsOpen())
        return false;
    const pugi::xml_node child = m_xCursor.first_child();
    if (!child)
        return false;
    m_xCursor = child;
    return true;
}

bool ZelXMLInterfaceDef::ToNextSibling()
{
    if (!IsOpen())
        return false;
    const pugi::xml_node sibling = m_xCursor.next_sibling();
    if (!sibling)
        return false;
    m_xCursor = sibling;
    return true;
}

bool ZelXMLInterfaceDef::ToParent()
{
    if (!IsOpen() || !m_xCursor)
        return false;
    const pugi::xml_node top = m_xBookmark ? m_xBookmark : m_xRoot;
    // Never above the root either, even when the cursor left the bookmarked sub-tree.
    if (m_xCursor == top || m_xCursor == m_xRoot)
        return false;
    const pugi::xml_node parent = m_xCursor.parent();
    if (!IsElement(parent))
        return false;
    m_xCursor = parent;
    return true;
}

bool ZelXMLInterfaceDef::ToTop()
{
    if (!IsOpen())
        return false;
    m_xCursor = m_xBookmark ? m_xBookmark : m_xRoot;
    return true;
}

bool ZelXMLInterfaceDef::SetBookmark()
{
    if (!IsOpen() || m_xBookmark)
        return false;
    m_xBookmark = m_xCursor;
    return !m_xBookmark.empty();
}

bool ZelXMLInterfaceDef::ReturnToBookmark()
{
    if (!IsOpen() || !m_xBookmark)
        return false;
    m_xCursor = m_xBookmark;
    m_xBookmark = pugi::xml_node();
    return true;
}

std::string ZelXMLInterfaceDef::GetTopName() const
{
    if (!IsOpen())
        return std::string();
    return (m_xBookmark ? m_xBookmark : m_xRoot).name();
}

std::string ZelXMLInterfaceDef::GetCurrentName() const
{
    if (!IsOpen() || !IsElement(m_xCursor))
        return std::string();
    return m_xCursor.name();
}

bool ZelXMLInterfaceDef::IsCurrentName(const char* name) const
{
    return IsOpen() && name != nullptr && IsElement(m_xCursor) && std::strcmp(m_xCursor.name(), name) == 0;
}

std::string ZelXMLInterfaceDef::GetCurrentText() const
{
    if (!IsOpen() || !m_xCursor)
        return std::string();
    const pugi::xml_node_type type = m_xCursor.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata)
        return m_xCursor.value();
    return m_xCursor.child_value();
}

// ---- values and attributes ----------------------------------------------------

bool ZelXMLInterfaceDef::WriteValue(const char* name, const char* text)
{
    if (!IsOpen() || m_bView || name == nullptr || *name == '\0' || !IsElement(m_xCursor))
        return false;
    ResetLookups();
    pugi::xml_node child = m_xCursor.append_child(name);
    if (!child)
        return false;
    // An empty text leaves the element empty (<Name />), which reads back as "".
    if (*text != '\0' && !child.append_child(pugi::node_pcdata).set_value(text))
        return false;
    return true;
}

ZelXMLChildLookup& ZelXMLInterfaceDef::LookupFor(const pugi::xml_node& parent) const
{
    // The other one is started afresh by its next Find when not kept for it.
    if (!m_aLookups[m_nLastLookup].IsFor(parent))
        m_nLastLookup = 1 - m_nLastLookup;
    return m_aLookups[m_nLastLookup];
}

void ZelXMLInterfaceDef::ResetLookups()
{
    for (ZelXMLChildLookup& lookup : m_aLookups)
        lookup.Reset();
}

pugi::xml_node ZelXMLInterfaceDef::FindValue(const char* name) const
{
    if (!IsOpen() || name == nullptr)
        return pugi::xml_node();
    return LookupFor(m_xCursor).Find(m_xCursor, name);
}

void ZelXMLInterfaceDef::FindValues(const char* const* names, int count, std::string_view* values) const
{
    if (!IsOpen() || names == nullptr || count <= 0 || !IsElement(m_xCursor))
        return;
    int missing = count;
    int expected = 0; // the name the writer's order puts next
    for (pugi::xml_node child = m_xCursor.first_child(); child && missing > 0; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        const char* childName = child.name();
        int match = -1;
        if (expected < count && values[expected].data() == nullptr && names[expected] != nullptr &&
            std::strcmp(names[expected], childName) == 0)
        {
            match = expected;
        }
        else
        {
            for (int i = 0; i < count && match < 0; ++i)
            {
                if (values[i].data() == nullptr && names[i] != nullptr && names[i][0] == childName[0] &&
                    std::strcmp(names[i], childName) == 0)
                    match = i;
            }
        }
        if (match < 0)
            continue;
        values[match] = std::string_view(child.child_value());
        --missing;
        expected = match + 1;
    }
}

bool ZelXMLInterfaceDef::WriteAttribute(const char* name, const char* text)
{
    if (!IsOpen() || m_bView || name == nullptr || *name == '\0' || !IsElement(m_xCursor))
        return false;
    pugi::xml_attribute attr = m_xCursor.append_attribute(name);
    return attr && attr.set_value(text);
}

pugi::xml_attribute ZelXMLInterfaceDef::FindAttribute(const char* name) const
{
    if (!IsOpen() || name == nullptr || !IsElement(m_xCursor))
        return pugi::xml_attribute();
    return m_xCursor.attribute(name);
}

const std::string& ZelLastXmlSaveError()
{
    return LastSaveError();
}

const std::string& ZelLastXmlLoadError()
{
    return LastLoadError();
}
