/*
 * Assembles a binary file in a memory buffer and puts it in place through a temporary file. The
 * Put methods arrange bytes in the file's order and end in Append, which also flushes full blocks
 * once streaming has begun. The expected order is SetSwap, Open, the records and AddString,
 * InsertStringTable, optionally StreamFromHere, then Close. A failed block write is remembered in
 * m_bWriteFailed and makes Close fail. Close does not empty the string table, so a second file
 * from the same instance would start with the old texts.
 */
#include "vrt/VrtFileUtility.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Core/CoreAssert.h"
#include "Core/ErrorHandler.h"
#include "run/ExporterConsole.h"

// PutStruct copies record memory as it stands and reverses members only for big-endian files, so
// it depends on this. StoreOrdered works by shifts and does not.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are appended in the machine's order, taken as little-endian");

namespace Verdaxion
{

namespace
{

// Swaps from both ends inwards: 0A 0B 0C 0D becomes 0D 0C 0B 0A.
void ReverseBytes(unsigned char* pBytes, size_t uiCount)
{
    for (size_t i = 0; i < uiCount / 2; ++i)
    {
        const unsigned char uiTemp = pBytes[i];
        pBytes[i] = pBytes[uiCount - 1 - i];
        pBytes[uiCount - 1 - i] = uiTemp;
    }
}

size_t PaddedLength(size_t uiLength)
{
    // Counts the terminating zero, then rounds up to a multiple of 4: length 3 gives 4, length 4
    // gives 8, and an empty text still takes 4.
    return (uiLength + 1 + 3) & ~size_t(3);
}

} // namespace

// The limit starts one above c_uiMaxFileSize because Close refuses sizes at or above it:
// 0x7FFFFFFF bytes pass, 0x80000000 do not.
CVrtFileUtility::CVrtFileUtility(void)
    : m_bSwap(false)
    , m_pTempFile(nullptr)
    , m_uiStreamedBytes(0)
    , m_bWriteFailed(false)
    , m_uiSizeLimit(c_uiMaxFileSize + 1)
{
    m_aBuffer.SetAllocationName("CVrtFileUtility buffer");
    m_aStringTable.SetAllocationName("CVrtFileUtility strings");
}

CVrtFileUtility::~CVrtFileUtility(void)
{
    DiscardTempFile();
}

///////////////////////////////////////////////////////////////////////
//  Open and Close

bool CVrtFileUtility::Open(const char* pPath)
{
    // Cleared before the checks, so after a refused Open the next Close reports that no file was
    // started and discards whatever was left of the previous one.
    m_strPath = "";
    if (!m_aBuffer.empty() || m_pTempFile || !pPath || pPath[0] == '\0')
    {
        PrintConsoleLine("<error> Could not start the VRT file [%s]: %s\n", pPath != nullptr ? pPath : "",
                         pPath == nullptr || pPath[0] == '\0' ? "it has no name" : "the previous one was not finished");
        return false;
    }
    m_strPath = pPath;
    return true;
}

bool CVrtFileUtility::StreamFromHere(void)
{
    if (m_strPath.empty() || m_aBuffer.IsExternalMemory())
        return false;
    // Close retries the open and reports a failure.
    if (!OpenTempFile(false))
        return false;
    // One block of room lets Append fill the buffer up to its flush point without growing it.
    m_aBuffer.reserve(c_uiStreamBlock);
    return WriteBuffered();
}

bool CVrtFileUtility::Close(void)
{
    bool bSuccess = false;
    if (m_strPath.empty( ))
        PrintConsoleLine("<error> Could not write a VRT file: none was started\n");
    else if (FileSize() >= m_uiSizeLimit)
        PrintConsoleLine("<error> Could not write the VRT file [%s]: its %zu bytes reach the limit of %zu bytes of a "
                         "VRT file\n",
                         m_strPath.c_str(), FileSize(), m_uiSizeLimit);
    else
        bSuccess = FinishFile();
    // After FinishFile the handle is already null and this does nothing; it matters when Close
    // refused a file that was being streamed.
    DiscardTempFile();

    if (!m_aBuffer.IsExternalMemory( ))
        m_aBuffer.clear( );
    m_aBuffer.resize(0);
    m_uiStreamedBytes = 0;
    m_bWriteFailed = false;
    return bSuccess;
}

bool CVrtFileUtility::OpenTempFile(bool bReportFailure)
{
    if (m_pTempFile)
        return true;
    // Kept apart from the target path, which a refused Open clears.
    m_strTempPath = std::string(m_strPath.c_str()) + ".tmp";
    m_pTempFile = std::fopen(m_strTempPath.c_str(), "wb");
    if (m_pTempFile || !bReportFailure)
        return m_pTempFile != nullptr;
    char szError[c_uiSystemErrorTextSize];
    // errno is read straight after the failed call, before another library call can change it.
    GetSystemErrorText(errno, szError, sizeof(szError));
    PrintConsoleLine("<error> Could not write the VRT file [%s]: %s\n", m_strPath.c_str(), szError);
    return false;
}

bool CVrtFileUtility::WriteBuffered(void)
{
    const size_t uiBytes = m_aBuffer.size();
    // Once the size limit is reached or a write has failed, nothing more goes to disk, but the
    // bytes are still counted, so Close can report the full size. The block is written as a single
    // item, so a result other than 1 means it was not written whole.
    if (uiBytes > 0 && !m_bWriteFailed && m_uiStreamedBytes + uiBytes < m_uiSizeLimit &&
        std::fwrite(m_aBuffer.data(), uiBytes, 1, m_pTempFile) != 1)
    {
        char szError[c_uiSystemErrorTextSize];
        GetSystemErrorText(errno, szError, sizeof(szError));
        PrintConsoleLine("<error> Could not write the VRT file [%s]: a %d-byte block was not written whole (%s)\n",
                         m_strPath.c_str(), static_cast<int>(uiBytes), szError);
        m_bWriteFailed = true;
    }
    m_uiStreamedBytes += uiBytes;
    m_aBuffer.resize(0);
    return !m_bWriteFailed;
}

// Writes what is left, closes the temporary file and renames it over the target.
bool CVrtFileUtility::FinishFile(void)
{
    if (!OpenTempFile(true))
        return false;
    const bool bEmpty = FileSize() == 0;
    if (bEmpty)
        PrintConsoleLine("<error> The VRT file [%s] was written empty\n", m_strPath.c_str());
    // Also false when an earlier streamed block failed, even if this last write has nothing to do.
    bool bWritten = WriteBuffered();
    // Buffered bytes reach the disk only here: a failed close is a failed write.
    const int nClosed = std::fclose(m_pTempFile);
    // Cleared at once, whatever fclose returned, so that DiscardTempFile does not close the handle
    // a second time.
    m_pTempFile = nullptr;
    if (nClosed != 0)
    {
        char szError[c_uiSystemErrorTextSize];
        GetSystemErrorText(errno, szError, sizeof(szError));
        PrintConsoleLine("<error> Could not write the VRT file [%s]: %s\n", m_strPath.c_str(), szError);
        bWritten = false;
    }

    // Renaming comes last, after a good write and a good close; until then the existing target is
    // untouched.
    if (bWritten && std::rename(m_strTempPath.c_str(), m_strPath.c_str()) != 0)
    {
        char szError[c_uiSystemErrorTextSize];
        GetSystemErrorText(errno, szError, sizeof(szError));
        PrintConsoleLine("<error> Could not write the VRT file [%s]: the file there could not be replaced (%s)\n",
                         m_strPath.c_str(), szError);
        bWritten = false;
    }
    // Removed here because DiscardTempFile goes by the handle, which is already null.
    if (!bWritten)
        std::remove(m_strTempPath.c_str());
    // An empty file is written, but reported as a failure.
    return bWritten && !bEmpty;
}

void CVrtFileUtility::DiscardTempFile(void)
{
    if (!m_pTempFile)
        return;
    std::fclose(m_pTempFile);
    m_pTempFile = nullptr;
    std::remove(m_strTempPath.c_str());
}

///////////////////////////////////////////////////////////////////////
//  Appending

void CVrtFileUtility::Append(const void* pBytes, size_t uiCount)
{
    if (uiCount == 0)
        return;
    // Flushing before the copy keeps the buffer within a block: with 1,048,000 bytes held, 1,000
    // more would pass 1,048,576, so the old bytes go out first. A single piece larger than a block
    // is still buffered whole.
    if (m_pTempFile && m_aBuffer.size() + uiCount > c_uiStreamBlock)
        WriteBuffered();
    const size_t uiSize = m_aBuffer.size( );
    const size_t uiNeeded = uiSize + uiCount;
    if (uiNeeded > m_aBuffer.capacity( ))
    {
        if (m_aBuffer.IsExternalMemory( ))
            return;
        // Grows as appending element by element would: twice the capacity plus one.
        const size_t uiBase = m_aBuffer.capacity( ) < 8 ? 8 : m_aBuffer.capacity( );
        // From an empty buffer the base is 8 and the first capacity 17; if 100 bytes are needed it
        // goes on to 35, 71 and 143.
        size_t uiCapacity = 2 * uiBase + 1;
        while (uiCapacity < uiNeeded)
            uiCapacity = 2 * uiCapacity + 1;
        if (!m_aBuffer.reserve(uiCapacity))
            return;
    }
    m_aBuffer.resize(uiNeeded);
    std::memcpy(m_aBuffer.data( ) + uiSize, pBytes, uiCount);
}

void CVrtFileUtility::Reserve(size_t uiCount)
{
    // Some room beyond: the padding and the string table that follow the
    // geometry must not copy the whole buffer once more.
    const size_t c_uiSlack = 64 * 1024;
    const size_t uiNeeded = m_aBuffer.size( ) + uiCount;
    // A streamed file's buffer keeps to its block.
    if (uiNeeded <= m_aBuffer.capacity() || m_aBuffer.IsExternalMemory() || m_pTempFile)
        return;
    // At least doubling keeps many small Reserve calls from copying the buffer each time.
    m_aBuffer.reserve(std::max(uiNeeded + c_uiSlack, 2 * m_aBuffer.capacity( ) + 1));
}

void CVrtFileUtility::StoreOrdered(uint32_t uiValue, int nBytes, unsigned char* pOut) const
{
    for (int i = 0; i < nBytes; ++i)
    {
        // 0x11223344 in 4 bytes is stored as 44 33 22 11, or 11 22 33 44 when swapped. In 2 bytes
        // only the low half remains: 44 33, or 33 44 swapped.
        const int nShift = 8 * (m_bSwap ? nBytes - 1 - i : i);
        pOut[i] = static_cast<unsigned char>(uiValue >> nShift);
    }
}

void CVrtFileUtility::PutOrdered(uint32_t uiValue, int nBytes)
{
    unsigned char auiBytes[4];
    StoreOrdered(uiValue, nBytes, auiBytes);
    Append(auiBytes, static_cast<size_t>(nBytes));
}

// In chunks of values, one append each.
void CVrtFileUtility::PutOrderedRun(const uint32_t* pValues, size_t uiCount, int nBytes)
{
    // 2,500 values go out as chunks of 1,024, 1,024 and 452. The local array is sized for 4-byte
    // values, so 2-byte ones fill at most half of it.
    const size_t c_uiChunk = 1024;
    unsigned char auiBytes[c_uiChunk * 4];
    Reserve(uiCount * size_t(nBytes));
    for (size_t uiFirst = 0; uiFirst < uiCount; uiFirst += c_uiChunk)
    {
        const size_t uiValues = uiCount - uiFirst < c_uiChunk ? uiCount - uiFirst : c_uiChunk;
        for (size_t i = 0; i < uiValues; ++i)
            StoreOrdered(pValues[uiFirst + i], nBytes, auiBytes + i * size_t(nBytes));
        Append(auiBytes, uiValues * size_t(nBytes));
    }
}

void CVrtFileUtility::PutInts(const uint32_t* pValues, size_t uiCount)
{
    PutOrderedRun(pValues, uiCount, 4);
}

void CVrtFileUtility::PutShorts(const uint32_t* pValues, size_t uiCount)
{
    PutOrderedRun(pValues, uiCount, 2);
}

void CVrtFileUtility::PutByte(uint32_t uiValue)
{
    const unsigned char uiByte = static_cast<unsigned char>(uiValue);
    Append(&uiByte, 1);
}

void CVrtFileUtility::PutShort(uint16_t uiValue)
{
    PutOrdered(uiValue, 2);
}

void CVrtFileUtility::PutInt(uint32_t uiValue)
{
    PutOrdered(uiValue, 4);
}

void CVrtFileUtility::PutFloat(float fValue)
{
    uint32_t uiBits;
    // Copies the bit pattern instead of converting the number, so the float then follows the
    // file's byte order like any integer.
    std::memcpy(&uiBits, &fValue, 4);
    PutInt(uiBits);
}

void CVrtFileUtility::PutVec3(float fX, float fY, float fZ)
{
    PutFloat(fX);
    PutFloat(fY);
    PutFloat(fZ);
}

void CVrtFileUtility::PutHalf(const uint16_t* pHalf)
{
    PutShort(*pHalf);
}

void CVrtFileUtility::PutBytes(const void* pBytes, size_t uiCount)
{
    Append(pBytes, uiCount);
}

void CVrtFileUtility::PutFixedString(const char* pText, int nLength)
{
    if (!CORE_ASSERT(nLength >= 0 && nLength < c_nBufferSize, "nMaxLength < c_nBufferSize"))
        return;
    // Zero-filled so that the bytes behind a short text are zeros. "Oak" with length 8 gives three
    // letters and five zeros; with length 2 it gives "Oa" and no terminator.
    char szBuffer[c_nBufferSize] = { };
    std::snprintf(szBuffer, sizeof(szBuffer), "%s", pText ? pText : "");
    Append(szBuffer, static_cast<size_t>(nLength));
}

void CVrtFileUtility::PutStruct(const void* pStruct, const SMemberInfo* pMemberInfo)
{
    if (!CORE_ASSERT(pStruct, "pStruct") || !CORE_ASSERT(pMemberInfo, "pMemberInfo"))
        return;

    // Finds the terminating row; the row before it holds the record size, not a member.
    int nRows = 0;
    while (pMemberInfo[nRows].m_nOffset != -1)
        ++nRows;
    if (nRows == 0)
        return;
    const size_t uiSize = static_cast<size_t>(pMemberInfo[nRows - 1].m_nOffset);
    if (!m_bSwap)
    {
        Append(pStruct, uiSize);
        return;
    }

    // Every record the writer stores is a few hundred bytes; the wind, the
    // largest, is 1332.
    unsigned char auiCopy[c_nBufferSize];
    if (!CORE_ASSERT(uiSize <= sizeof(auiCopy), "PutStruct record size"))
        return;
    // Members are reversed in a copy, so the caller's record keeps the machine's order.
    std::memcpy(auiCopy, pStruct, uiSize);
    // Stops one row early, because a member's size needs the next row's offset. Rows at 0, 4 and
    // 12 describe a 4-byte and an 8-byte member in a record of 12 bytes.
    for (int nRow = 0; nRow + 1 < nRows; ++nRow)
    {
        unsigned char* pMember = auiCopy + pMemberInfo[nRow].m_nOffset;
        const int nMemberSize = pMemberInfo[nRow + 1].m_nOffset - pMemberInfo[nRow].m_nOffset;
        if (pMemberInfo[nRow].m_nKind == SMemberInfo::SCALAR)
        {
            // A scalar of another size, such as a single byte, is left as it is.
            if (nMemberSize == 4 || nMemberSize == 8)
                ReverseBytes(pMember, 4);
            else if (nMemberSize == 2)
                ReverseBytes(pMember, 2);
        }
        else if (pMemberInfo[nRow].m_nKind == SMemberInfo::WORDS)
        {
            for (int nWord = 0; nWord < nMemberSize / 4; ++nWord)
                ReverseBytes(pMember + 4 * nWord, 4);
        }
    }
    Append(auiCopy, uiSize);
}

void CVrtFileUtility::PadToFour(void)
{
    static const unsigned char c_auiZeros[3] = { };
    // The outer remainder turns 4 into 0 for a size that is already aligned: size 6 gets 2 zeros,
    // size 8 none.
    Append(c_auiZeros, (4 - m_aBuffer.size( ) % 4) % 4);
}

///////////////////////////////////////////////////////////////////////
//  String table

uint32_t CVrtFileUtility::AddString(const char* pText)
{
    const CBasicString strText(pText ? pText : "");
    // A linear search by content, so equal texts share one index. Entries are only added at the
    // end, which keeps indexes already written into records valid.
    for (size_t i = 0; i < m_aStringTable.size( ); ++i)
        if (m_aStringTable[i] == strText)
            return static_cast<uint32_t>(i);
    m_aStringTable.push_back(strText);
    return static_cast<uint32_t>(m_aStringTable.size( ) - 1);
}

void CVrtFileUtility::InsertStringTable(uint32_t uiOffset)
{
    // The offset must lie within the buffer, and no byte may have been streamed yet, since the
    // records behind it still have to move.
    if (!CORE_ASSERT(uiOffset <= m_aBuffer.size(), "CArray index out of range") ||
        !CORE_ASSERT(!m_pTempFile, "string table inserted before streaming"))
        return;

    // The table is serialised behind the records, then moved to uiOffset: the
    // records shift once, in place.
    const size_t uiRecordsEnd = m_aBuffer.size( );
    // The layout is the count, then a zero and a padded length for each text, then the texts
    // themselves. A table holding just "Oak" takes 4 + 8 + 4 = 16 bytes.
    PutInt(static_cast<uint32_t>(m_aStringTable.size( )));
    for (size_t i = 0; i < m_aStringTable.size( ); ++i)
    {
        PutInt(0u);
        PutInt(static_cast<uint32_t>(PaddedLength(m_aStringTable[i].length( ))));
    }
    static const unsigned char c_auiZeros[4] = { };
    for (size_t i = 0; i < m_aStringTable.size( ); ++i)
    {
        const size_t uiLength = m_aStringTable[i].length( );
        Append(m_aStringTable[i].c_str( ), uiLength);
        Append(c_auiZeros, PaddedLength(uiLength) - uiLength);
    }

    const size_t uiTableSize = m_aBuffer.size( ) - uiRecordsEnd;
    if (uiTableSize == 0)
        return;
    // Fetched only after the appends, which may have moved the buffer to new storage.
    unsigned char* pBytes = m_aBuffer.data( );
    // The table is copied out first because shifting the records overwrites the place where it was
    // built.
    const std::vector<unsigned char> vTable(pBytes + uiRecordsEnd, pBytes + uiRecordsEnd + uiTableSize);
    // The ranges may overlap, hence memmove. With offset 20, records ending at 100 and a 16-byte
    // table, bytes 20 to 99 move to 36 to 115 and the table fills 20 to 35. A position at or
    // behind uiOffset that was noted earlier is thus off by the table size.
    std::memmove(pBytes + uiOffset + uiTableSize, pBytes + uiOffset, uiRecordsEnd - uiOffset);
    std::memcpy(pBytes + uiOffset, vTable.data( ), uiTableSize);
}

} // namespace Verdaxion
