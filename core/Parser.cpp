/*
 * Loads a run-time tree from one memory block, reading its sections in file order and pointing the
 * tree and geometry records into the block instead of copying the large arrays. The section
 * parsers share a read position and a swap flag; they test the remaining size with Fits before
 * they read. Once the sections are accepted, ConvertByteOrder swaps the data that was left in file
 * order, and FixUpStrings turns string indices into pointers. If a step fails, ForgetBuffer
 * removes the pointers into the block, which stays owned by the caller.
 */
#include "Core/Parser.h"

#include <cstring>

#include "Core/CoordSys.h"
#include "Core/Core.h"
#include "Core/ErrorHandler.h"
#include "Core/Geometry.h"
#include "Core/RenderState.h"
#include "Core/VertexDecl.h"

namespace Verdaxion
{

namespace
{

const char* const   c_szHeader = "VRT 07.0.0";
const uint32_t      c_uiHeaderSize = 16;
const uint32_t      c_uiWindParamsSize = 1332;
// Start of the two half floats in the wind block; ConvertByteOrder swaps the words before and
// after them separately.
const uint32_t      c_uiWindHalvesOffset = 1284;
const uint32_t      c_uiRenderStateSize = 720;
const uint32_t      c_uiCollisionObjectSize = 36;
const uint32_t      c_uiLodSize = 24;
const uint32_t      c_uiDrawCallSize = 40;
const uint32_t      c_uiBoneSize = 48;
// A 48-byte bone has 12 words. The first 11 are swapped and the last four bytes stay as stored.
const uint32_t      c_uiBoneSwappedWords = 11;
const uint32_t      c_uiHorizontalBillboardSize = 84;

// Goes through memcpy because reading a uint32_t through a cast byte pointer would break the
// aliasing rules and depend on alignment.
uint32_t LoadWord(const unsigned char* pBytes)
{
    uint32_t uiValue;
    std::memcpy(&uiValue, pBytes, 4);
    return uiValue;
}

void StoreWord(unsigned char* pBytes, uint32_t uiValue)
{
    std::memcpy(pBytes, &uiValue, 4);
}

void SwapWord(unsigned char* pBytes)
{
    unsigned char uiTemp = pBytes[0];
    pBytes[0] = pBytes[3];
    pBytes[3] = uiTemp;
    uiTemp = pBytes[1];
    pBytes[1] = pBytes[2];
    pBytes[2] = uiTemp;
}

void SwapShort(unsigned char* pBytes)
{
    const unsigned char uiTemp = pBytes[0];
    pBytes[0] = pBytes[1];
    pBytes[1] = uiTemp;
}

} // namespace

CParser::CParser(void)
    : m_pData(nullptr), m_uiSize(0), m_uiPosition(0), m_pTree(nullptr), m_pGeometry(nullptr), m_bSwap(false),
      m_nStringCount(0), m_pStrings(nullptr), m_pStringTable(nullptr)
{
}

// The block is modified in place: string table entries are rewritten, slots become pointers and
// words may be swapped. It must therefore be writable, and it has to outlive the tree and geometry
// after a successful parse. The argument checks return before a member or the tree is touched, so
// they need no cleanup.
bool CParser::Parse(unsigned char* pData, uint32_t uiSize, CCore& cTree, STreeGeometry* pGeometry)
{
    if (!pData)
    {
        ReportCoreError("CParser::Parse, pMemBlock parameter was NULL");
        return false;
    }
    if (uiSize == 0)
    {
        ReportCoreError("CParser::Parse, buffer passed in is too short (%d bytes)", static_cast<int>(uiSize));
        return false;
    }
    if (!pGeometry)
    {
        ReportCoreError("CParser::Parse, pGeometry pointer was NULL");
        return false;
    }
    // Records are reached in place as 4-byte aligned structures.
    if (reinterpret_cast<uintptr_t>(pData) % 4 != 0)
    {
        ReportCoreError("CParser::Parse, buffer is not aligned to 4 bytes");
        return false;
    }

    // Resets the whole state, so that one parser object can load several trees one after the
    // other.
    m_pData = pData;
    m_uiSize = uiSize;
    m_uiPosition = 0;
    m_pTree = &cTree;
    m_pGeometry = pGeometry;
    m_bSwap = false;
    m_nStringCount = 0;
    m_pStrings = nullptr;
    m_pStringTable = nullptr;

    // The order is that of the file, and later steps also need earlier results: ParsePlatform sets
    // m_bSwap before the first multi-byte value is read, the string table must exist before custom
    // data and render states resolve strings, and draw calls need the render states. The && chain
    // stops at the first failure, so a step can rely on its predecessors.
    bool bSuccess = ParseHeader( ) &&
                    ParsePlatform( ) &&
                    ParseExtents( ) &&
                    ParseLOD( ) &&
                    ParseWind( ) &&
                    ParseStringTable( ) &&
                    ParseCollisionObjects( ) &&
                    ParseBillboards( ) &&
                    ParseCustomData( ) &&
                    ParseRenderStates( ) &&
                    Parse3dGeometry( ) &&
                    ParseVertexAndIndexData( );
    if (bSuccess)
    {
        if (m_bSwap)
        {
            // Has to run before FixUpStrings: the slots still hold indices in file order here, and
            // a swap after the fix-up would damage the pointers stored in them.
            ConvertByteOrder( );
            ReportCoreError("Performance warning: VRT file was wrong endian format, added brief conversion time");
        }
        bSuccess = FixUpStrings( );
    }

    // Also covers a failure in FixUpStrings, when some slots are already pointers and others still
    // indices.
    if (!bSuccess)
        ForgetBuffer( );
    return bSuccess;
}

///////////////////////////////////////////////////////////////////////
//  Reading primitives

bool CParser::Fits(uint64_t uiBytes) const
{
    // The first test is needed because PadToFour can move the position past the end: with 10 bytes
    // and position 9 it becomes 12, and the unsigned subtraction would wrap to a huge remainder.
    // Sizes are passed as 64-bit values so that a 32-bit count times a record size can't overflow
    // before it is compared.
    return m_uiPosition <= m_uiSize && uiBytes <= m_uiSize - m_uiPosition;
}

// Reverses the four bytes when the file has the other byte order: 0x11223344 becomes 0x44332211.
uint32_t CParser::ToNative(uint32_t uiValue) const
{
    if (!m_bSwap)
        return uiValue;
    return (uiValue >> 24) | ((uiValue >> 8) & 0x0000FF00u) | ((uiValue << 8) & 0x00FF0000u) | (uiValue << 24);
}

// Does no bounds check; the caller must have covered these 4 bytes with Fits.
uint32_t CParser::ReadUInt(void)
{
    const uint32_t uiValue = ToNative(LoadWord(m_pData + m_uiPosition));
    m_uiPosition += 4;
    return uiValue;
}

// Swaps the bits as an integer before they become a float, because a float with its bytes in the
// wrong order may be a NaN pattern that doesn't survive being copied as a float.
float CParser::ReadFloat(void)
{
    const uint32_t uiBits = ReadUInt( );
    float fValue;
    std::memcpy(&fValue, &uiBits, 4);
    return fValue;
}

// Rounds the position up to a multiple of 4: 49 becomes 52 and 52 stays. It measures from the
// start of the block, which Parse requires to be 4-byte aligned, so the resulting address is
// aligned as well.
void CParser::PadToFour(void)
{
    m_uiPosition = (m_uiPosition + 3) & ~uint64_t(3);
}

// Swaps in place and does nothing for a file in native order. Swapping twice restores the old
// bytes, so a range must be passed exactly once, either by the section parser or by
// ConvertByteOrder.
void CParser::ConvertWords(unsigned char* pBytes, uint64_t uiCount) const
{
    if (m_bSwap)
        for (uint64_t i = 0; i < uiCount; ++i)
            SwapWord(pBytes + 4 * i);
}

void CParser::ConvertShorts(unsigned char* pBytes, uint64_t uiCount) const
{
    if (m_bSwap)
        for (uint64_t i = 0; i < uiCount; ++i)
            SwapShort(pBytes + 2 * i);
}

// Only the words at the listed offsets are swapped, since the record also has single-byte fields,
// such as the vertex declaration, that must keep their order.
void CParser::ConvertRenderState(SRenderState& sState) const
{
    unsigned char* pBytes = reinterpret_cast<unsigned char*>(&sState);
    for (uint16_t uiOffset : c_auiRenderStateWordOffsets)
        ConvertWords(pBytes + uiOffset, 1);
}

///////////////////////////////////////////////////////////////////////
//  Sections

bool CParser::ParseHeader(void)
{
    if (!Fits(c_uiHeaderSize))
    {
        ReportCoreError("CParser::ParseHeader, premature end-of-file\n");
        return false;
    }

    // One byte longer than the header and zeroed, so strcmp finds an end even if all 16 bytes are
    // used. The expected text has 10 characters, so the byte after it must be 0, while the 5 bytes
    // behind that are not compared.
    char szHeader[c_uiHeaderSize + 1] = { };
    std::memcpy(szHeader, m_pData + m_uiPosition, c_uiHeaderSize);
    m_uiPosition += c_uiHeaderSize;
    if (std::strcmp(szHeader, c_szHeader) != 0)
    {
        ReportCoreError("CParser::ParseHeader, expected header [%s] but got [%s]\n", c_szHeader, szHeader);
        return false;
    }
    return true;
}

bool CParser::ParsePlatform(void)
{
    if (!Fits(8))
    {
        ReportCoreError("CParser::ParsePlatform, premature end-of-file\n");
        return false;
    }

    // These flags are read as single bytes, so they can be evaluated before the byte order is
    // known.
    const unsigned char* pBytes = m_pData + m_uiPosition;
    // From here on ReadUInt, ReadFloat and the Convert methods follow this flag.
    m_bSwap = (pBytes[0] != 0);
    const int nFileCoordSys = pBytes[1];
    const int nCoordSys = GetCoordSysType( );
    // A different coordinate system is only reported; loading goes on and the data is not
    // converted.
    if (nFileCoordSys != nCoordSys)
        ReportCoreError("Warning: VRT compiled with [%s] coord system, but SDK is set to use [%s]",
                        GetCoordSysName(nFileCoordSys), GetCoordSysName(nCoordSys));
    m_pTree->m_bPlatformFlag = (pBytes[2] == 1);
    m_uiPosition += 4;
    return true;
}

bool CParser::ParseExtents(void)
{
    if (!Fits(24))
    {
        ReportCoreError("CParser::ParseExtents, premature end-of-file\n");
        return false;
    }

    SExtents& sExtents = m_pTree->m_sExtents;
    for (float& fMin : sExtents.m_afMin)
        fMin = ReadFloat( );
    for (float& fMax : sExtents.m_afMax)
        fMax = ReadFloat( );
    // Puts the smaller value into the minimum on each axis: a stored pair of 5 and -5 becomes -5
    // and 5.
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        if (sExtents.m_afMin[nAxis] > sExtents.m_afMax[nAxis])
        {
            const float fTemp = sExtents.m_afMin[nAxis];
            sExtents.m_afMin[nAxis] = sExtents.m_afMax[nAxis];
            sExtents.m_afMax[nAxis] = fTemp;
        }
    }
    return true;
}

bool CParser::ParseLOD(void)
{
    if (!Fits(20))
    {
        ReportCoreError("CParser::ParseLOD, premature end-of-file\n");
        return false;
    }

    SLodProfile sProfile;
    sProfile.m_bLodIsEnabled = (ReadUInt( ) != 0);
    sProfile.m_fNear = ReadFloat( );
    sProfile.m_fFar = ReadFloat( );
    sProfile.m_fBillboardStart = ReadFloat( );
    sProfile.m_fBillboardEnd = ReadFloat( );
    // The two ranges are not stored in the file and get fixed values here.
    sProfile.m_f3dRange = 900.0f;
    sProfile.m_fBillboardRange = 200.0f;
    // A refused profile queues its own message; the tree keeps its previous one.
    (void) m_pTree->SetLodProfile(sProfile);
    return true;
}

bool CParser::ParseWind(void)
{
    SWind& sWind = m_pTree->m_sWind;
    const uint32_t uiOptionsSize = sizeof(sWind.m_abOptions);

    // The section is checked in three stages, because the padding after the option bytes must be
    // applied before the anchor can be checked. A failure at a later stage leaves the values
    // copied so far in the tree.
    bool bFits = Fits(c_uiWindParamsSize);
    if (bFits)
    {
        // Copied in file order; ConvertByteOrder swaps the block later. The assertions in
        // Core/Wind.h make sure that the structure has exactly this size.
        std::memcpy(static_cast<void*>(&sWind.m_sParams), m_pData + m_uiPosition, c_uiWindParamsSize);
        m_uiPosition += c_uiWindParamsSize;
        bFits = Fits(uiOptionsSize);
    }
    if (bFits)
    {
        std::memcpy(sWind.m_abOptions, m_pData + m_uiPosition, uiOptionsSize);
        m_uiPosition += uiOptionsSize;
        PadToFour( );
        bFits = Fits(16);
    }
    if (!bFits)
    {
        ReportCoreError("CParser::ParseWind, premature end-of-file\n");
        return false;
    }

    // ReadFloat converts at once, so ConvertByteOrder must leave the anchor and its distance
    // alone.
    for (float& fAnchor : sWind.m_afAnchor)
        fAnchor = ReadFloat( );
    sWind.m_fAnchorDistance = ReadFloat( );
    return true;
}

bool CParser::ParseStringTable(void)
{
    if (!Fits(4))
    {
        ReportCoreError("CParser::ParseStringTable, premature end-of-file\n");
        return false;
    }
    const uint32_t uiCount = ReadUInt( );
    // Since 8 bytes per entry must fit into a 32-bit size, an accepted count is below 2^29 and can
    // be stored as int32_t.
    if (!Fits(uint64_t(uiCount) * 8))
    {
        ReportCoreError("CParser::ParseStringTable, premature end-of-file\n");
        return false;
    }

    // Each entry holds 0 and the length its string occupies. The entry's first
    // word is rewritten to the string's offset in the string data, so that a
    // reference resolves without walking the table.
    m_pStringTable = m_pData + m_uiPosition;
    // Running sum of the lengths: strings of 8, 4 and 12 bytes get the offsets 0, 8 and 12, and
    // the sum ends at 24, the size of the string data.
    uint64_t uiOffset = 0;
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        unsigned char* pEntry = m_pStringTable + 8 * uint64_t(i);
        // The length is stored back in native order below, so ResolveString reads both words
        // without conversion.
        const uint32_t uiLength = ToNative(LoadWord(pEntry + 4));
        // Keeps the offset within 32 bits for the store below. Leaving the loop early is still an
        // error, because the Fits test after the loop refuses a sum larger than the block.
        if (uiOffset > m_uiSize)
            break;
        StoreWord(pEntry, static_cast<uint32_t>(uiOffset));
        StoreWord(pEntry + 4, uiLength);
        uiOffset += uiLength;
    }
    m_uiPosition += uint64_t(uiCount) * 8;
    if (!Fits(uiOffset))
    {
        ReportCoreError("CParser::ParseStringTable, premature end-of-file\n");
        return false;
    }
    // Everything behind the strings is laid out in 4-byte units.
    if (uiOffset % 4 != 0)
    {
        ReportCoreError("CParser::ParseStringTable, string data of %llu bytes is not padded to 4 bytes\n",
                        static_cast<unsigned long long>(uiOffset));
        return false;
    }

    // Set only after the checks, so that until then the count is 0 and ResolveString refuses every
    // index.
    m_nStringCount = static_cast<int32_t>(uiCount);
    m_pStrings = m_pData + m_uiPosition;
    m_uiPosition += uiOffset;
    return true;
}

const char* CParser::ResolveString(uint32_t uiIndex) const
{
    // The index must already be in native byte order. The count is never negative, so the cast
    // keeps its value.
    if (uiIndex >= static_cast<uint32_t>(m_nStringCount))
    {
        ReportCoreError("CParser::ResolveString, string reference %u is out of range (%d strings)\n", uiIndex, m_nStringCount);
        return nullptr;
    }

    const unsigned char* pEntry = m_pStringTable + 8 * uint64_t(uiIndex);
    const uint32_t uiOffset = LoadWord(pEntry);
    const uint32_t uiLength = LoadWord(pEntry + 4);
    const char* pText = reinterpret_cast<const char*>(m_pStrings + uiOffset);
    // The search is limited to the string's own length, so a text can't run on into its neighbour.
    // A string of length 0 has no terminator and is refused too; an empty text needs at least one
    // zero byte.
    if (std::memchr(pText, 0, uiLength) == nullptr)
    {
        ReportCoreError("CParser::ResolveString, string %u is not terminated within its %u bytes\n", uiIndex, uiLength);
        return nullptr;
    }
    return pText;
}

// Replaces the index in the slot by a pointer to the text. On failure the slot keeps its index,
// and the caller has to give up the parse.
bool CParser::ResolveSlot(SRecordSlot& sSlot) const
{
    const char* pText = ResolveString(sSlot.GetIndex( ));
    if (!pText)
        return false;
    sSlot.SetPointer(pText);
    return true;
}

// Stops at the first bad reference, which can leave earlier slots already resolved; Parse then
// discards the record through ForgetBuffer.
bool CParser::ResolveRenderState(SRenderState& sState) const
{
    for (SRecordSlot& sTexture : sState.m_asTextures)
        if (!ResolveSlot(sTexture))
            return false;
    return ResolveSlot(sState.m_sName) && ResolveSlot(sState.m_sUserData);
}

bool CParser::ParseCollisionObjects(void)
{
    if (!Fits(4))
    {
        ReportCoreError("CParser::ParseCollisionObjects, premature end-of-file\n");
        return false;
    }
    const uint32_t uiCount = ReadUInt( );
    const uint64_t uiBytes = uint64_t(uiCount) * c_uiCollisionObjectSize;
    if (!Fits(uiBytes))
    {
        ReportCoreError("CParser::ParseCollisionObjects, premature end-of-file\n");
        return false;
    }

    CCore& cTree = *m_pTree;
    cTree.m_nNumCollisionObjects = static_cast<int32_t>(uiCount);
    // The records are used in place. Their words are still in file order until ConvertByteOrder,
    // and their names are indices until FixUpStrings.
    cTree.m_pCollisionObjects = uiCount ? reinterpret_cast<SCollisionObjectRecord*>(m_pData + m_uiPosition) : nullptr;
    m_uiPosition += uiBytes;
    return true;
}

bool CParser::ParseBillboards(void)
{
    if (!Fits(20))
    {
        ReportCoreError("CParser::ParseBillboards, premature end-of-file\n");
        return false;
    }

    STreeGeometry& sGeometry = *m_pGeometry;
    for (float& fSize : sGeometry.m_afBillboardSize)
        fSize = ReadFloat( );

    // Images: four texture coordinates each, then one rotation flag each.
    const uint32_t uiImages = ReadUInt( );
    // An image takes 16 bytes of coordinates and one flag byte. Three images need 48 + 3 = 51
    // bytes, and padding then moves the position on by one more.
    const uint64_t uiCoordBytes = uint64_t(uiImages) * 16;
    if (!Fits(uiCoordBytes + uiImages))
    {
        ReportCoreError("CParser::ParseBillboards, premature end-of-file\n");
        return false;
    }
    unsigned char* pCoords = m_pData + m_uiPosition;
    // Converted right here, so ConvertByteOrder doesn't visit the billboard arrays again. The
    // flags are single bytes and need no swap.
    ConvertWords(pCoords, uint64_t(uiImages) * 4);
    sGeometry.m_nNumBillboards = static_cast<int32_t>(uiImages);
    sGeometry.m_pBillboardTexCoords = uiImages ? reinterpret_cast<const float*>(pCoords) : nullptr;
    sGeometry.m_pBillboardRotated = uiImages ? pCoords + uiCoordBytes : nullptr;
    m_uiPosition += uiCoordBytes + uiImages;
    PadToFour( );

    // Cutout: the vertices and indices are always stored; a cutout without
    // triangles is not kept.
    if (!Fits(8))
    {
        ReportCoreError("CParser::ParseBillboards, premature end-of-file\n");
        return false;
    }
    const uint32_t uiCutoutVertices = ReadUInt( );
    const uint32_t uiCutoutIndices = ReadUInt( );
    // A vertex is two floats and an index is 16 bits wide, so 4 vertices and 6 indices take 32 +
    // 12 = 44 bytes.
    const uint64_t uiVertexBytes = uint64_t(uiCutoutVertices) * 8;
    const uint64_t uiIndexBytes = uint64_t(uiCutoutIndices) * 2;
    if (!Fits(uiVertexBytes + uiIndexBytes))
    {
        ReportCoreError("CParser::ParseBillboards, premature end-of-file\n");
        return false;
    }
    // Cleared first, so that a file without a usable cutout doesn't leave the values of an earlier
    // tree in the geometry.
    sGeometry.m_nNumCutoutVertices = 0;
    sGeometry.m_pCutoutVertices = nullptr;
    sGeometry.m_nNumCutoutIndices = 0;
    sGeometry.m_pCutoutIndices = nullptr;
    if (uiCutoutVertices > 0 && uiCutoutIndices > 0)
    {
        unsigned char* pVertices = m_pData + m_uiPosition;
        unsigned char* pIndices = pVertices + uiVertexBytes;
        ConvertWords(pVertices, uint64_t(uiCutoutVertices) * 2);
        ConvertShorts(pIndices, uiCutoutIndices);
        sGeometry.m_nNumCutoutVertices = static_cast<int32_t>(uiCutoutVertices);
        sGeometry.m_pCutoutVertices = reinterpret_cast<const float*>(pVertices);
        sGeometry.m_nNumCutoutIndices = static_cast<int32_t>(uiCutoutIndices);
        sGeometry.m_pCutoutIndices = reinterpret_cast<const uint16_t*>(pIndices);
    }
    // Moves past both arrays even if the cutout was dropped, since the next section starts behind
    // them. An odd number of indices leaves 2 bytes to pad.
    m_uiPosition += uiVertexBytes + uiIndexBytes;
    PadToFour( );

    // Horizontal billboard.
    if (!Fits(c_uiHorizontalBillboardSize))
    {
        ReportCoreError("CParser::ParseBillboards, premature end-of-file\n");
        return false;
    }
    sGeometry.m_bHorizontalBillboard = (ReadUInt( ) != 0);
    for (float& fCoord : sGeometry.m_afHorizontalTexCoords)
        fCoord = ReadFloat( );
    for (float& fCorner : sGeometry.m_afHorizontalCorners)
        fCorner = ReadFloat( );
    return true;
}

bool CParser::ParseCustomData(void)
{
    if (!Fits(4 * CCore::c_nUserDataCount))
    {
        ReportCoreError("CParser::ParseCustomData, premature end-of-file\n");
        return false;
    }

    // Resolved immediately, because these references are plain words that ReadUInt has already
    // converted. They are not kept in slots, so FixUpStrings has nothing to do for them.
    for (const char*& pUserData : m_pTree->m_apUserData)
    {
        pUserData = ResolveString(ReadUInt( ));
        if (!pUserData)
            return false;
    }
    return true;
}

bool CParser::ParseRenderStates(void)
{
    if (!Fits(16))
    {
        ReportCoreError("CParser::ParseRenderStates, premature end-of-file\n");
        return false;
    }

    STreeGeometry& sGeometry = *m_pGeometry;
    // The words must be read in this order: state count, depth flag, shadow flag, text reference.
    const uint32_t uiCount = ReadUInt( );
    const bool bDepth = (ReadUInt( ) == 1);
    const bool bShadow = (ReadUInt( ) == 1);
    const char* pText = ResolveString(ReadUInt( ));
    if (!pText)
        return false;
    sGeometry.m_pRenderStateText = pText;
    sGeometry.m_bDepthPrepass = bDepth;
    sGeometry.m_bShadowCasting = bShadow;
    // Sets that are absent from the file keep a null pointer.
    sGeometry.m_pRenderStates = nullptr;
    sGeometry.m_pDepthRenderStates = nullptr;
    sGeometry.m_pShadowRenderStates = nullptr;

    // The sets stay in place.
    const uint64_t uiSetBytes = uint64_t(uiCount) * c_uiRenderStateSize;
    // The main set is always stored; the depth and shadow sets follow only if their flag is 1. All
    // present sets have the same count, so one index addresses matching states in them.
    SRenderState** apSets[3] = { &sGeometry.m_pRenderStates, &sGeometry.m_pDepthRenderStates, &sGeometry.m_pShadowRenderStates };
    const bool abPresent[3] = { true, bDepth, bShadow };
    for (int nSet = 0; nSet < 3; ++nSet)
    {
        if (!abPresent[nSet])
            continue;
        if (!Fits(uiSetBytes))
        {
            ReportCoreError("CParser::ParseRenderStateBlock, premature end-of-file\n");
            return false;
        }
        *apSets[nSet] = uiCount ? reinterpret_cast<SRenderState*>(m_pData + m_uiPosition) : nullptr;
        m_uiPosition += uiSetBytes;
    }
    // Parse3dGeometry checks the state index of the draw calls against this count.
    sGeometry.m_nNumRenderStates = static_cast<int32_t>(uiCount);

    // The billboard states are copied; absent ones go back to the defaults.
    for (int nSet = 0; nSet < 3; ++nSet)
    {
        SRenderState& sBillboardState = sGeometry.m_asBillboardRenderStates[nSet];
        sBillboardState = SRenderState( );
        if (!abPresent[nSet])
            continue;
        if (!Fits(c_uiRenderStateSize))
        {
            ReportCoreError("CParser::ParseAndCopyRenderState, premature end-of-file\n");
            return false;
        }
        // Still in file order and with unresolved strings. As these copies lie outside the block,
        // ConvertByteOrder, FixUpStrings and ForgetBuffer each have to handle them separately from
        // the sets.
        std::memcpy(static_cast<void*>(&sBillboardState), m_pData + m_uiPosition, c_uiRenderStateSize);
        m_uiPosition += c_uiRenderStateSize;
    }
    return true;
}

bool CParser::Parse3dGeometry(void)
{
    STreeGeometry& sGeometry = *m_pGeometry;
    // Stays empty until the whole section has been accepted, so a failure halfway exposes no
    // partly read LOD.
    sGeometry.m_nNumLods = 0;
    sGeometry.m_pLods = nullptr;
    if (!Fits(4))
    {
        ReportCoreError("CParser::Parse3dGeometry, premature end-of-file\n");
        return false;
    }
    const uint32_t uiLods = ReadUInt( );
    if (uiLods == 0)
    {
        ReportCoreError("CParser::Parse3dGeometry, the file holds no LOD\n");
        return false;
    }
    if (!Fits(uint64_t(uiLods) * c_uiLodSize))
    {
        ReportCoreError("CParser::Parse3dGeometry, premature end-of-file\n");
        return false;
    }

    // The LOD records come first as one array; behind it follow, for each LOD in turn, its draw
    // calls and then its bones.
    SLodRecord* pLods = reinterpret_cast<SLodRecord*>(m_pData + m_uiPosition);
    m_uiPosition += uint64_t(uiLods) * c_uiLodSize;
    for (uint32_t uiLod = 0; uiLod < uiLods; ++uiLod)
    {
        SLodRecord& sLod = pLods[uiLod];
        // The counts are needed right away to find the following records, so they are swapped here
        // and not in ConvertByteOrder.
        ConvertWords(reinterpret_cast<unsigned char*>(&sLod.m_nNumDrawCalls), 1);
        ConvertWords(reinterpret_cast<unsigned char*>(&sLod.m_nNumBones), 1);
        // Whatever the file has in the slots is dropped, so a LOD without draw calls or bones ends
        // up with empty ones.
        sLod.m_sDrawCalls.Clear( );
        sLod.m_sBones.Clear( );

        // A negative count turns into a value of at least 2^31 here, which times 40 is more than a
        // 32-bit block can hold, so Fits refuses it.
        const uint32_t uiDrawCalls = static_cast<uint32_t>(sLod.m_nNumDrawCalls);
        if (!Fits(uint64_t(uiDrawCalls) * c_uiDrawCallSize))
        {
            ReportCoreError("CParser::Parse3dGeometry, premature end-of-file\n");
            return false;
        }
        SDrawCallRecord* pDrawCalls = reinterpret_cast<SDrawCallRecord*>(m_pData + m_uiPosition);
        m_uiPosition += uint64_t(uiDrawCalls) * c_uiDrawCallSize;
        for (uint32_t uiDrawCall = 0; uiDrawCall < uiDrawCalls; ++uiDrawCall)
        {
            SDrawCallRecord& sDrawCall = pDrawCalls[uiDrawCall];
            ConvertWords(reinterpret_cast<unsigned char*>(&sDrawCall.m_nRenderStateIndex), 1);
            ConvertWords(reinterpret_cast<unsigned char*>(&sDrawCall.m_nNumVertices), 1);
            ConvertWords(reinterpret_cast<unsigned char*>(&sDrawCall.m_nNumIndices), 1);
            // Vertex and index slots stay empty until ParseVertexAndIndexData, which sets them
            // only for counts above 0.
            sDrawCall.m_sRenderState.Clear( );
            sDrawCall.m_sVertexData.Clear( );
            sDrawCall.m_sIndexData.Clear( );
            // Checked before the pointer is formed: with 3 states the valid indices are 0 to 2,
            // and with no states every draw call is refused.
            if (sDrawCall.m_nRenderStateIndex < 0 || sDrawCall.m_nRenderStateIndex >= sGeometry.m_nNumRenderStates)
            {
                ReportCoreError("CParser::Parse3dGeometry, draw call %u of LOD %u uses render state %d of %d\n",
                                uiDrawCall, uiLod, sDrawCall.m_nRenderStateIndex, sGeometry.m_nNumRenderStates);
                return false;
            }
            // Points into the main set, not into the depth or shadow set. The states keep their
            // place, so the later swap and string fix-up are seen through this pointer too.
            sDrawCall.m_sRenderState.SetPointer(sGeometry.m_pRenderStates + sDrawCall.m_nRenderStateIndex);
        }
        if (uiDrawCalls)
            sLod.m_sDrawCalls.SetPointer(pDrawCalls);

        const uint32_t uiBones = static_cast<uint32_t>(sLod.m_nNumBones);
        if (!Fits(uint64_t(uiBones) * c_uiBoneSize))
        {
            ReportCoreError("CParser::Parse3dGeometry, premature end-of-file\n");
            return false;
        }
        unsigned char* pBones = m_pData + m_uiPosition;
        for (uint32_t uiBone = 0; uiBone < uiBones; ++uiBone)
            ConvertWords(pBones + uint64_t(uiBone) * c_uiBoneSize, c_uiBoneSwappedWords);
        if (uiBones)
            sLod.m_sBones.SetPointer(pBones);
        m_uiPosition += uint64_t(uiBones) * c_uiBoneSize;
    }

    sGeometry.m_nNumLods = static_cast<int32_t>(uiLods);
    sGeometry.m_pLods = pLods;
    return true;
}

// Tests both views of the declaration, by attribute and by property, because they come from the
// file and need not agree. ConvertByteOrder relies on the attribute offsets when it swaps vertices
// in place.
bool CParser::CheckVertexDecl(const SRenderState& sState, int nLod, int nDrawCall) const
{
    const SVertexDecl& sDecl = sState.m_sVertexDecl;
    const int nVertexSize = sDecl.m_uiVertexSize;
    bool bInside = true;
    for (const SVertexAttribDesc& sAttrib : sDecl.m_asAttribs)
    {
        const int nWidth = GetVertexFormatSize(sAttrib.m_uiFormat);
        // A component may end exactly at the vertex end: a 2-byte half float at offset 10 fits a
        // 12-byte vertex, at offset 11 it doesn't. Formats of width 0 are skipped.
        for (int c = 0; nWidth > 0 && c < sAttrib.NumComponents( ); ++c)
            bInside = bInside && (sAttrib.m_auiOffsets[c] + nWidth <= nVertexSize);
    }
    for (const SVertexPropertyDesc& sProperty : sDecl.m_asProperties)
    {
        const int nWidth = GetVertexFormatSize(sProperty.m_uiFormat);
        for (int c = 0; nWidth > 0 && c < sProperty.NumComponents( ); ++c)
            bInside = bInside && (sProperty.m_auiOffsets[c] + nWidth <= nVertexSize);
    }
    if (!bInside)
        ReportCoreError("CParser::ParseVertexAndIndexData, the vertex declaration of draw call %d of LOD %d reaches beyond its %d-byte vertex\n",
                        nDrawCall, nLod, nVertexSize);
    return bInside;
}

// Hands out the rest of the block: for each draw call its vertices, directly followed by its
// indices, then padding to 4 bytes. The walk must use the same LOD and draw call order as
// Parse3dGeometry, because the data carries no offsets of its own.
bool CParser::ParseVertexAndIndexData(void)
{
    const STreeGeometry& sGeometry = *m_pGeometry;
    int nDrawCallsSeen = 0;
    for (int nLod = 0; nLod < sGeometry.m_nNumLods; ++nLod)
    {
        const SLodRecord& sLod = sGeometry.m_pLods[nLod];
        SDrawCallRecord* pDrawCalls = sLod.GetDrawCalls( );
        for (int nDrawCall = 0; nDrawCall < sLod.m_nNumDrawCalls; ++nDrawCall, ++nDrawCallsSeen)
        {
            SDrawCallRecord& sDrawCall = pDrawCalls[nDrawCall];
            const SRenderState& sState = *sDrawCall.GetRenderState( );
            const uint32_t uiVertices = static_cast<uint32_t>(sDrawCall.m_nNumVertices);
            const uint32_t uiIndices = static_cast<uint32_t>(sDrawCall.m_nNumIndices);
            // The vertex size is a sum of bytes in the declaration and needs no swap, so it can be
            // used before ConvertByteOrder. For example, 100 vertices of 24 bytes with 300 16-bit
            // indices take 2400 + 600 = 3000 bytes.
            const uint64_t uiVertexBytes = uint64_t(uiVertices) * sState.m_sVertexDecl.m_uiVertexSize;
            const uint64_t uiIndexBytes = uint64_t(uiIndices) * (sDrawCall.m_b32BitIndices ? 4 : 2);
            if (!Fits(uiVertexBytes + uiIndexBytes))
            {
                ReportCoreError("CParser::ParseVertexAndIndexData, premature end-of-file\n");
                return false;
            }
            if (uiVertices > 0)
            {
                // A size of 0 would make the vertex bytes 0 as well, and an arbitrary vertex count
                // would pass the Fits test above.
                if (sState.m_sVertexDecl.m_uiVertexSize == 0)
                {
                    ReportCoreError("CParser::ParseVertexAndIndexData, draw call %d of LOD %d has vertices of 0 bytes\n", nDrawCall, nLod);
                    return false;
                }
                // Runs only for draw calls with vertices; without them the offsets are not used.
                if (!CheckVertexDecl(sState, nLod, nDrawCall))
                    return false;
                sDrawCall.m_sVertexData.SetPointer(m_pData + m_uiPosition);
            }
            if (uiIndices > 0)
                sDrawCall.m_sIndexData.SetPointer(m_pData + m_uiPosition + uiVertexBytes);
            m_uiPosition += uiVertexBytes + uiIndexBytes;
            // Padding may move the position past the end after the last draw call. That does no
            // harm, as nothing is read after it; a further draw call would be refused by Fits.
            PadToFour( );
        }
    }
    // LODs without draw calls are accepted as long as at least one draw call exists in the file.
    if (nDrawCallsSeen == 0)
    {
        ReportCoreError("CParser::ParseVertexAndIndexData, the file holds no draw call\n");
        return false;
    }
    return true;
}

///////////////////////////////////////////////////////////////////////
//  After reading

void CParser::ConvertByteOrder(void)
{
    // Handles just the data that the section parsers left in file order. Values read through
    // ReadUInt or ReadFloat, the billboard arrays, the LOD and draw call counts and the bones are
    // native already, and another swap would turn them back.
    CCore& cTree = *m_pTree;
    STreeGeometry& sGeometry = *m_pGeometry;

    // Wind: 32-bit words, except the two half floats sharing one word.
    unsigned char* pWind = reinterpret_cast<unsigned char*>(&cTree.m_sWind.m_sParams);
    // 1284 / 4 = 321 words come before the half floats and (1332 - 1284 - 4) / 4 = 11 words after
    // them; with the shared word that makes 333 words, or 1332 bytes.
    ConvertWords(pWind, c_uiWindHalvesOffset / 4);
    ConvertShorts(pWind + c_uiWindHalvesOffset, 2);
    ConvertWords(pWind + c_uiWindHalvesOffset + 4, (c_uiWindParamsSize - c_uiWindHalvesOffset - 4) / 4);

    // Collision objects: the name reference and seven floats.
    for (int i = 0; i < cTree.m_nNumCollisionObjects; ++i)
    {
        unsigned char* pObject = reinterpret_cast<unsigned char*>(cTree.m_pCollisionObjects + i);
        // Bytes 4 to 7 of the 36-byte record are left out: 4 + 4 + 7 * 4 = 36. FixUpStrings later
        // reads the name index converted here.
        ConvertWords(pObject, 1);
        ConvertWords(pObject + 8, 7);
    }

    // Render states of every present set, and the copied billboard states.
    SRenderState* apSets[3] = { sGeometry.m_pRenderStates, sGeometry.m_pDepthRenderStates, sGeometry.m_pShadowRenderStates };
    // An absent set has no data from the file, and its billboard state holds native defaults that
    // must not be swapped.
    const bool abPresent[3] = { true, sGeometry.m_bDepthPrepass, sGeometry.m_bShadowCasting };
    for (int nSet = 0; nSet < 3; ++nSet)
    {
        if (!abPresent[nSet])
            continue;
        for (int i = 0; apSets[nSet] && i < sGeometry.m_nNumRenderStates; ++i)
            ConvertRenderState(apSets[nSet][i]);
        // Converted even if the sets are empty, because the billboard state is stored
        // independently of the state count.
        ConvertRenderState(sGeometry.m_asBillboardRenderStates[nSet]);
    }

    // Vertices component by component as the declaration lays them out, then indices.
    for (int nLod = 0; nLod < sGeometry.m_nNumLods; ++nLod)
    {
        const SLodRecord& sLod = sGeometry.m_pLods[nLod];
        const SDrawCallRecord* pDrawCalls = sLod.GetDrawCalls( );
        for (int nDrawCall = 0; nDrawCall < sLod.m_nNumDrawCalls; ++nDrawCall)
        {
            const SDrawCallRecord& sDrawCall = pDrawCalls[nDrawCall];
            const SVertexDecl& sDecl = sDrawCall.GetRenderState( )->m_sVertexDecl;
            // Empty if the draw call has no vertices, in which case the loop below doesn't run.
            unsigned char* pVertex = sDrawCall.GetVertexData( );
            for (int nVertex = 0; nVertex < sDrawCall.m_nNumVertices; ++nVertex, pVertex += sDecl.m_uiVertexSize)
            {
                // Only the attribute view is followed. The property view describes the same
                // components, so going through both would swap them twice. CheckVertexDecl has
                // already confirmed that the offsets lie inside the vertex.
                for (const SVertexAttribDesc& sAttrib : sDecl.m_asAttribs)
                {
                    const int nComponents = sAttrib.NumComponents( );
                    for (int c = 0; c < nComponents; ++c)
                    {
                        // Byte components have no order to change and are passed over.
                        if (sAttrib.m_uiFormat == VERTEX_FORMAT_FULL_FLOAT)
                            ConvertWords(pVertex + sAttrib.m_auiOffsets[c], 1);
                        else if (sAttrib.m_uiFormat == VERTEX_FORMAT_HALF_FLOAT)
                            ConvertShorts(pVertex + sAttrib.m_auiOffsets[c], 1);
                    }
                }
            }
            unsigned char* pIndices = const_cast<unsigned char*>(sDrawCall.GetIndexData( ));
            // The slot was set only for draw calls with indices, so an empty pointer means there
            // is nothing to swap.
            if (pIndices && sDrawCall.m_b32BitIndices)
                ConvertWords(pIndices, static_cast<uint32_t>(sDrawCall.m_nNumIndices));
            else if (pIndices)
                ConvertShorts(pIndices, static_cast<uint32_t>(sDrawCall.m_nNumIndices));
        }
    }
}

bool CParser::FixUpStrings(void)
{
    // One explicit pass over every slot that holds a string reference; each is
    // resolved exactly once.
    CCore& cTree = *m_pTree;
    // Collision objects need no byte swap here: their name indices are native after
    // ConvertByteOrder, or were so from the start.
    for (int i = 0; i < cTree.m_nNumCollisionObjects; ++i)
        if (!ResolveSlot(cTree.m_pCollisionObjects[i].m_sName))
            return false;

    STreeGeometry& sGeometry = *m_pGeometry;
    SRenderState* apSets[3] = { sGeometry.m_pRenderStates, sGeometry.m_pDepthRenderStates, sGeometry.m_pShadowRenderStates };
    // Selects the same sets as ConvertByteOrder. An absent set is skipped along with its billboard
    // state, whose default slots are not file references.
    const bool abPresent[3] = { true, sGeometry.m_bDepthPrepass, sGeometry.m_bShadowCasting };
    for (int nSet = 0; nSet < 3; ++nSet)
    {
        if (!abPresent[nSet])
            continue;
        for (int i = 0; apSets[nSet] && i < sGeometry.m_nNumRenderStates; ++i)
            if (!ResolveRenderState(apSets[nSet][i]))
                return false;
        // The billboard state is a copy with slots of its own, so resolving the sets doesn't cover
        // it.
        if (!ResolveRenderState(sGeometry.m_asBillboardRenderStates[nSet]))
            return false;
    }
    return true;
}

void CParser::ForgetBuffer(void)
{
    // The caller releases the buffer after a failed parse: no record may keep
    // pointing into it.
    CCore& cTree = *m_pTree;
    // Counts are reset together with their pointers, so that a loop over the count doesn't run on
    // a null array. Plain values already taken over, such as the extents and the wind, are left as
    // they are.
    cTree.m_nNumCollisionObjects = 0;
    cTree.m_pCollisionObjects = nullptr;
    for (const char*& pUserData : cTree.m_apUserData)
        pUserData = nullptr;

    STreeGeometry& sGeometry = *m_pGeometry;
    sGeometry.m_nNumRenderStates = 0;
    sGeometry.m_pRenderStateText = nullptr;
    sGeometry.m_pRenderStates = nullptr;
    sGeometry.m_pDepthRenderStates = nullptr;
    sGeometry.m_pShadowRenderStates = nullptr;
    // These states live in the geometry and not in the block, so their string slots must be
    // cleared one by one. For the sets inside the block it is enough to drop the pointers to them.
    for (SRenderState& sState : sGeometry.m_asBillboardRenderStates)
    {
        for (SRecordSlot& sTexture : sState.m_asTextures)
            sTexture.Clear( );
        sState.m_sName.Clear( );
        sState.m_sUserData.Clear( );
    }
    // Dropping the LOD array also drops the only way to the draw calls, bones, vertices and
    // indices, which are reached through its records.
    sGeometry.m_nNumLods = 0;
    sGeometry.m_pLods = nullptr;
    sGeometry.m_nNumBillboards = 0;
    sGeometry.m_pBillboardTexCoords = nullptr;
    sGeometry.m_pBillboardRotated = nullptr;
    sGeometry.m_nNumCutoutVertices = 0;
    sGeometry.m_pCutoutVertices = nullptr;
    sGeometry.m_nNumCutoutIndices = 0;
    sGeometry.m_pCutoutIndices = nullptr;
}

} // namespace Verdaxion
