/*
 * Splits text from a file or from the caller's memory into lines and words. Bytes arrive in
 * chunks, are gathered into a growing line buffer with line ends normalised, and words are then
 * cut from that buffer at a moving position. Each word is copied into one shared buffer, so a
 * returned word lasts only until the next one is read. A source must be opened before reading; the
 * separator and quoting settings carry over from one source to the next.
 */
#include "ZelTextScanner.h"

#include "ZelSysApp.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

namespace
{
const size_t kInitialLineCapacity = 1024;

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsBlankChar(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}
} // namespace

ZelTextScanner::ZelTextScanner()
    : m_pFile(nullptr)
    , m_nChunkSize(-1)
    , m_nChunkIndex(0)
    , m_pChunk(nullptr)
    , m_pCurrentLinePos(nullptr)
    , m_bBlankLine(false)
    , m_nUnused(0)
    , m_nCharsMoved(0)
    , m_nLineNumber(-1)
    , m_nTotalBytesRead(0)
    , m_pLine(new char[kInitialLineCapacity])
    , m_nLineCapacity(kInitialLineCapacity)
    , m_bNumbersAsReals(false)
    , m_bCommaSeparates(true)
    , m_bSpaceSeparates(false)
    , m_bQuotedStrings(false)
    , m_pMemory(nullptr)
    , m_nMemorySize(0)
    , m_nMemoryPos(0)
{
    std::memset(m_aChunk, 0, sizeof(m_aChunk));
    std::memset(m_pLine, 0, m_nLineCapacity);
    m_aWord[0] = '\0';
}

ZelTextScanner::~ZelTextScanner()
{
    delete[] m_pLine;
    if (m_pFile)
        std::fclose(m_pFile);
}

bool ZelTextScanner::Open(const char* path)
{
    // The line buffer never shrinks, so the initial capacity always lies within it.
    std::memset(m_pLine, 0, kInitialLineCapacity);
    if (path == nullptr || *path == '\0')
        return false;
    if (m_pFile)
    {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    // Reading and closing look at the memory pointer first, so a leftover one would hide the new
    // file.
    m_pMemory = nullptr;
    m_pCurrentLinePos = nullptr;
    m_pFile = std::fopen(path, "r");
    if (m_pFile == nullptr)
        return false;
    // A folder opens on this platform but cannot be read.
    struct stat st;
    if (fstat(fileno(m_pFile), &st) != 0 || S_ISDIR(st.st_mode))
    {
        std::fclose(m_pFile);
        m_pFile = nullptr;
        return false;
    }
    ResetReading();
    return true;
}

bool ZelTextScanner::OpenMemory(const char* pText, size_t nSize)
{
    std::memset(m_pLine, 0, kInitialLineCapacity);
    if (pText == nullptr)
        return false;
    if (m_pFile)
    {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    // The text is not copied: the caller must keep it alive and unchanged while it is being read.
    m_pMemory = pText;
    m_nMemorySize = nSize;
    m_nMemoryPos = 0;
    ResetReading();
    return true;
}

// Puts the position before the first line of a new source. A null chunk makes the next NextByte
// fetch data; the total of bytes read is left alone and so runs on across sources.
void ZelTextScanner::ResetReading()
{
    m_pCurrentLinePos = nullptr;
    m_nLineNumber = 0;
    m_nUnused = 0;
    m_nCharsMoved = 0;
    m_nChunkSize = -1;
    m_nChunkIndex = 0;
    m_pChunk = nullptr;
}

// Closing a memory text always succeeds; for a file the result is that of fclose, and with nothing
// open it is false.
bool ZelTextScanner::Close()
{
    m_pCurrentLinePos = nullptr;
    m_pChunk = nullptr;
    m_nChunkSize = -1;
    m_nChunkIndex = 0;
    if (m_pMemory != nullptr)
    {
        m_pMemory = nullptr;
        return true;
    }
    if (m_pFile == nullptr)
        return false;
    const int result = std::fclose(m_pFile);
    m_pFile = nullptr;
    return result == 0;
}

// Hands out one byte, loading a chunk when none is current. At the end of the source the chunk
// stays null, so further calls return false again.
bool ZelTextScanner::NextByte(char& c)
{
    if (m_pChunk == nullptr)
    {
        size_t n = 0;
        if (m_pMemory != nullptr)
        {
            // The text itself serves as the chunks, in pieces of the buffer's size.
            n = std::min(sizeof(m_aChunk), m_nMemorySize - m_nMemoryPos);
            if (n == 0)
                return false;
            m_pChunk = m_pMemory + m_nMemoryPos;
            m_nMemoryPos += n;
        }
        else
        {
            n = std::fread(m_aChunk, 1, sizeof(m_aChunk), m_pFile);
            if (n == 0)
                return false;
            m_pChunk = m_aChunk;
        }
        m_nTotalBytesRead += static_cast<long long>(n);
        m_nChunkSize = static_cast<int>(n);
        m_nChunkIndex = 0;
    }
    c = m_pChunk[m_nChunkIndex++];
    // Dropped as soon as its last byte is taken: a chunk that is not null has an unread byte,
    // which PeekByteIsLineFeed relies on.
    if (m_nChunkIndex >= m_nChunkSize)
        m_pChunk = nullptr;
    return true;
}

bool ZelTextScanner::PeekByteIsLineFeed()
{
    if (m_pChunk != nullptr)
        return m_pChunk[m_nChunkIndex] == '\n';
    if (m_pMemory != nullptr)
        return m_nMemoryPos < m_nMemorySize && m_pMemory[m_nMemoryPos] == '\n';
    // The chunk is used up, so the next byte is still in the stream; pushed back, it becomes the
    // first byte of the next fread.
    const int c = std::getc(m_pFile);
    if (c == EOF)
        return false;
    std::ungetc(c, m_pFile);
    return c == '\n';
}

void ZelTextScanner::AppendToLine(size_t& length, char c)
{
    // Room for the byte and the terminating zero.
    if (length + 2 > m_nLineCapacity)
    {
        char* grown = new char[m_nLineCapacity * 2];
        std::memcpy(grown, m_pLine, length);
        delete[] m_pLine;
        m_pLine = grown;
        m_nLineCapacity *= 2;
    }
    m_pLine[length++] = c;
}

// Returns the next line with its line feed, or null at the end; a last line without a line feed
// still counts. A zero byte also ends a line. For example "a\r\nb\rc" reads as "a\n" and then "b
// c".
const char* ZelTextScanner::ReadLine()
{
    if (m_pFile == nullptr && m_pMemory == nullptr)
        return nullptr;
    m_bBlankLine = true;
    size_t length = 0;
    bool copied = false;
    char c;
    while (NextByte(c))
    {
        if (c == '\r')
        {
            // A carriage return before a line feed is part of the line end, as
            // text-mode reading has it; any other one reads as a space.
            if (PeekByteIsLineFeed())
                continue;
            c = ' ';
        }
        AppendToLine(length, c);
        copied = true;
        if (!IsBlankChar(c))
            m_bBlankLine = false;
        if (c == '\0' || c == '\n')
            break;
    }
    if (!copied)
        return nullptr;
    m_pLine[length] = '\0';
    ++m_nLineNumber;
    m_pCurrentLinePos = m_pLine;
    return m_pLine;
}

bool ZelTextScanner::IsSeparator(char c) const
{
    return c == '\t' || c == '\n' || c == '\r' || (c == ' ' && m_bSpaceSeparates) || (c == ',' && m_bCommaSeparates);
}

bool ZelTextScanner::IsBlankSeparator(char c) const
{
    return c == '\t' || c == '\n' || c == '\r' || (c == ' ' && m_bSpaceSeparates);
}

const char* ZelTextScanner::NextWord(bool advanceLines)
{
    int kind = 0;
    return NextToken(kind, advanceLines, false);
}

// Cuts the next word from the current line, moving to a new line only when the current one is used
// up and advanceLines allows it. Null means there is no more text, while an empty word is an empty
// field or a blank line.
const char* ZelTextScanner::NextToken(int& kind, bool advanceLines, bool classify)
{
    kind = 6;
    m_aWord[0] = '\0';
    char* pos = m_pCurrentLinePos;
    if (pos == nullptr || *pos == '\0')
    {
        if (!advanceLines || ReadLine() == nullptr)
            return nullptr;
        classify = true;
        pos = m_pCurrentLinePos;
    }
    char* const start = pos;

    // A comma opening the line is an empty first field.
    if (pos == m_pLine && *pos == ',' && m_bCommaSeparates)
    {
        m_pCurrentLinePos = pos + 1;
        ++m_nCharsMoved;
        return m_aWord;
    }

    // One comma at most is skipped per call, so "1,,5" gives "1", an empty word and "5".
    bool commaSkipped = false;
    for (;;)
    {
        if (IsBlankSeparator(*pos))
            ++pos;
        else if (*pos == ',' && m_bCommaSeparates && !commaSkipped)
        {
            commaSkipped = true;
            ++pos;
        }
        else
            break;
    }

    // Nothing after the separators: an empty field (a trailing comma gives one).
    if (*pos == '\0')
    {
        m_nCharsMoved += pos - start;
        m_pCurrentLinePos = pos;
        return m_aWord;
    }

    int length = 0;
    if (m_bQuotedStrings && *pos == '"')
    {
        ++pos;
        // Separators inside quotes belong to the word, but a line feed ends it, so a string cannot
        // span lines. Quoted words keep kind 6 whatever they hold.
        while (*pos != '"' && *pos != '\0' && *pos != '\n' && length < kMaxWord)
            m_aWord[length++] = *pos++;
        m_aWord[length] = '\0';
        if (length == kMaxWord && *pos != '"' && *pos != '\0' && *pos != '\n')
            ZelPrintf(ZelSysApp::Instance(), "<warning> Max word size of %d reached\n", kMaxWord);
        if (*pos == '\0' || *pos == '\n')
            ZelPrintf(ZelSysApp::Instance(), "<warning> string \"%s\" on line %d missing closing double quotes\n", m_aWord, m_nLineNumber);
        else
            ++pos;
    }
    else
    {
        // The rest of a word longer than kMaxWord stays in the line and comes out as the next
        // word.
        while (*pos != '\0' && !IsSeparator(*pos) && length < kMaxWord)
            m_aWord[length++] = *pos++;
        m_aWord[length] = '\0';
        if (length == kMaxWord && *pos != '\0' && !IsSeparator(*pos))
            ZelPrintf(ZelSysApp::Instance(), "<warning> Max word size of %d reached\n", kMaxWord);
        if (classify)
        {
            // The order matters, as the last case takes whatever is left: "#ff0000" gives 9, "abc"
            // 6, "12" 3 (4 with m_bNumbersAsReals) and "1.5" 4.
            if (IsHexColor(m_aWord, length))
                kind = 9;
            else if (length == 0 || IsAsciiLetter(m_aWord[0]))
                kind = 6;
            else if (m_bNumbersAsReals)
                kind = 4;
            else if (IsInteger(m_aWord, length))
                kind = 3;
            else
                kind = 4;
        }
    }

    // Skipping the line feed here leaves the position on the terminating zero, so the next call
    // goes to a new line instead of giving an empty word. A comma is left in place, because it may
    // announce an empty last field.
    while (IsBlankSeparator(*pos))
        ++pos;
    m_nCharsMoved += pos - start;
    m_pCurrentLinePos = pos;
    return m_aWord;
}

bool ZelTextScanner::IsHexColor(const char* text, int length)
{
    // A '#' with six or eight hex digits after it.
    if (text == nullptr || (length != 7 && length != 9) || text[0] != '#')
        return false;
    for (int i = 1; i < length; ++i)
    {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

bool ZelTextScanner::IsInteger(const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return false;
    // Only a minus sign is accepted, so "+5" is no integer, and neither is "-" alone. The value's
    // range is not checked.
    int i = text[0] == '-' ? 1 : 0;
    if (i == length)
        return false;
    for (; i < length; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}
