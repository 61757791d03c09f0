#pragma once

#include <cstdint>

namespace Verdaxion
{

class CCore;
struct SRecordSlot;
struct SRenderState;
struct STreeGeometry;

// Reads the bytes of a run-time (.vrt) file, in either byte order, into the
// records of a tree. Large parts stay in the buffer: records point into it, and
// the parser writes into it (byte-order conversion, offsets of the strings,
// addresses in record slots). Every count, index and length read from the file
// is checked against the buffer before use; a failure queues a message and
// leaves the tree partly filled.
class CParser
{
public:
                        CParser(void);

    // pData must be 4-byte aligned (as heap blocks are) and stay alive as long
    // as the tree uses it.
    bool                Parse(unsigned char* pData, uint32_t uiSize, CCore& cTree, STreeGeometry* pGeometry);

private:
                        CParser(const CParser&) = delete;
    CParser&            operator=(const CParser&) = delete;

    bool                ParseHeader(void);
    bool                ParsePlatform(void);
    bool                ParseExtents(void);
    bool                ParseLOD(void);
    bool                ParseWind(void);
    bool                ParseStringTable(void);
    bool                ParseCollisionObjects(void);
    bool                ParseBillboards(void);
    bool                ParseCustomData(void);
    bool                ParseRenderStates(void);
    bool                Parse3dGeometry(void);
    bool                ParseVertexAndIndexData(void);
    void                ConvertByteOrder(void);
    bool                FixUpStrings(void);
    void                ForgetBuffer(void);

    // Reading primitives; callers check the room first.
    bool                Fits(uint64_t uiBytes) const;
    uint32_t            ReadUInt(void);
    float               ReadFloat(void);
    void                PadToFour(void);
    uint32_t            ToNative(uint32_t uiValue) const;
    void                ConvertWords(unsigned char* pBytes, uint64_t uiCount) const;
    void                ConvertShorts(unsigned char* pBytes, uint64_t uiCount) const;
    void                ConvertRenderState(SRenderState& sState) const;

    // Text of string-table entry uiIndex; null with a message when the index is
    // out of range or the string is not terminated inside its entry.
    const char*         ResolveString(uint32_t uiIndex) const;
    bool                ResolveSlot(SRecordSlot& sSlot) const;
    bool                ResolveRenderState(SRenderState& sState) const;
    bool                CheckVertexDecl(const SRenderState& sState, int nLod, int nDrawCall) const;

    unsigned char*      m_pData;
    uint32_t            m_uiSize;
    uint64_t            m_uiPosition;
    CCore*              m_pTree;
    STreeGeometry*      m_pGeometry;
    bool                m_bSwap;
    int32_t             m_nStringCount;
    unsigned char*      m_pStrings;
    unsigned char*      m_pStringTable;
};

} // namespace Verdaxion
