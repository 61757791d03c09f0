#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Core/Array.h"
#include "Core/String.h"

namespace Verdaxion
{

// One row of a member table: where a member of a fixed-layout record lies and
// how its bytes follow the file's byte order. The size of a member is the next
// row's offset minus its own; the last row before the terminating -1 holds the
// record's size.
struct SMemberInfo
{
    enum EKind
    {
        SCALAR = 0,     // one 16- or 32-bit value; of an 8-byte slot only the first word
        BYTES = 1,      // never reordered
        WORDS = 2       // an array of 32-bit values
    };

    int32_t     m_nOffset;      // -1 ends the table
    int32_t     m_nKind;
};

// Collects one .vrt file in memory, in little- or big-endian order, and writes
// it on Close. Texts are gathered in a string table (shared by index) that is
// inserted into the file at an earlier position. Once the table is in place,
// StreamFromHere lets the rest go to the file in blocks as it is appended, so
// a large file is never held whole. One instance serves one file.
class CVrtFileUtility
{
public:
    // Files of 2 GiB or more are refused: the run-time reader cannot load them.
    static constexpr size_t c_uiMaxFileSize = 0x7FFFFFFF;
    static constexpr int    c_nBufferSize = 2048;      // longest fixed string + 1

                            CVrtFileUtility(void);
                            // An unfinished file's temporary file is removed.
                            ~CVrtFileUtility(void);

    // Big-endian files store every multi-byte value most significant byte
    // first. Set before Open; it does not change while a file is built.
    void                    SetSwap(bool bSwap)             { m_bSwap = bSwap; }
    bool                    GetSwap(void) const             { return m_bSwap; }

    // Starts a file; false (with a message on stderr) when the previous file
    // was not closed or the path is empty.
    bool                    Open(const char* pPath);
    // Writes the buffer to a temporary file beside the target and renames it
    // over the target, so a failed write leaves an existing file as it was.
    // The buffer is released in every case. False on failure, with a message
    // on stderr; an empty buffer writes an empty file and is reported as false.
    bool                    Close(void);
    // Files at or above this size are refused by Close (tests lower it).
    void                    SetSizeLimit(size_t uiLimit)    { m_uiSizeLimit = uiLimit; }
    // From here on the bytes go to the temporary file in blocks of
    // c_uiStreamBlock as they are appended; the file is still only put in
    // place by Close. Call it after the string table is inserted: nothing
    // before the buffer's end can change any more. False (and the whole file
    // stays in memory) when the temporary file cannot be opened; Close then
    // reports it.
    bool                    StreamFromHere(void);
    static constexpr size_t c_uiStreamBlock = 1024 * 1024;

    // Bytes of the file so far, streamed or buffered.
    size_t                  FileSize(void) const            { return m_uiStreamedBytes + m_aBuffer.size( ); }
    // The bytes not yet streamed (all of them without streaming).
    uint32_t                BufferSize(void) const          { return static_cast<uint32_t>(m_aBuffer.size( )); }
    const unsigned char*    Buffer(void) const              { return m_aBuffer.data( ); }

    void                    PutByte(uint32_t uiValue);
    void                    PutShort(uint16_t uiValue);
    void                    PutInt(uint32_t uiValue);
    void                    PutInt(int32_t nValue)          { PutInt(static_cast<uint32_t>(nValue)); }
    void                    PutFloat(float fValue);
    void                    PutVec3(float fX, float fY, float fZ);
    void                    PutHalf(const uint16_t* pHalf);
    void                    PutBytes(const void* pBytes, size_t uiCount);
    // Each value in the file's order: all 32 bits, or the low 16 bits.
    void                    PutInts(const uint32_t* pValues, size_t uiCount);
    void                    PutShorts(const uint32_t* pValues, size_t uiCount);
    // The low nBytes (2 or 4) bytes of the value in the file's order, at
    // pOut; what Put* appends, for callers that gather a record first.
    void                    StoreOrdered(uint32_t uiValue, int nBytes, unsigned char* pOut) const;
    // Room for uiCount more bytes, so a long run of appends copies the
    // buffer at most once.
    void                    Reserve(size_t uiCount);
    // Exactly nLength bytes: the text cut to nLength, or padded with zeros.
    void                    PutFixedString(const char* pText, int nLength);
    // The record's bytes, each member in file order as its table row says.
    void                    PutStruct(const void* pStruct, const SMemberInfo* pMemberInfo);
    void                    PadToFour(void);

    // Index of the text in the string table, added when new; null is "".
    uint32_t                AddString(const char* pText);
    // Serialises the string table and inserts it at uiOffset of the buffer.
    void                    InsertStringTable(uint32_t uiOffset);

private:
                            CVrtFileUtility(const CVrtFileUtility&) = delete;
    CVrtFileUtility&        operator=(const CVrtFileUtility&) = delete;

    // Appends whole or not at all; a buffer on external memory never grows.
    void                    Append(const void* pBytes, size_t uiCount);
    void                    PutOrdered(uint32_t uiValue, int nBytes);
    void                    PutOrderedRun(const uint32_t* pValues, size_t uiCount, int nBytes);
    bool                    OpenTempFile(bool bReportFailure);
    // Writes the buffer's bytes to the temporary file and empties it; past the
    // size limit they are only counted. False once any write failed.
    bool                    WriteBuffered(void);
    bool                    FinishFile(void);
    void                    DiscardTempFile(void);

    bool                        m_bSwap;
    CBasicString                m_strPath;
    std::string                 m_strTempPath;
    std::FILE*                  m_pTempFile;
    size_t                      m_uiStreamedBytes;
    bool                        m_bWriteFailed;
    CArray<unsigned char, 1>    m_aBuffer;
    CArray<CBasicString, 0>     m_aStringTable;
    size_t                      m_uiSizeLimit;
};

} // namespace Verdaxion
