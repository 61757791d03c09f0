/*
 * Turns a Tree description into the byte image of a file. Write sends the sections in file order
 * through an Out buffer, which puts values in the chosen byte order and notes where counts,
 * indices and lengths lie. Texts go into a StringTable as they are met, and the sections store
 * their indices. The table sits near the front of the file but is complete only once the last
 * section is written, so it is serialised into a second buffer and spliced in at a fixed position.
 * The noted field offsets are then rebased to the joined image.
 */
#include "VrtTestWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VrtTest
{

namespace
{

// Size of the part in front of the table: 20 bytes of header and platform, 24 of extents, 20 of
// LOD values, 1332 of wind, 28 of wind options and 16 of anchor. A change to any of these must
// change this sum too.
const size_t c_uiStringTablePos = 1440;

// Bytes per component. An unknown format counts as 0, which agrees with WriteVertex writing
// nothing for it, so offsets and data stay in step.
int FormatSize(int nFormat)
{
    return nFormat == 0 ? 4 : (nFormat == 1 ? 2 : (nFormat == 2 ? 1 : 0));
}

uint32_t FloatBits(float fValue)
{
    // Copying the bytes reads the bit pattern without breaking the aliasing rules, as a pointer
    // cast would.
    uint32_t uiBits;
    std::memcpy(&uiBits, &fValue, 4);
    return uiBits;
}

// The output buffer: every multi-byte value in the file's byte order.
class Out
{
public:
    explicit Out(bool bSwap) : m_bSwap(bSwap) { }

    // Keeps the low 8 bits, which lets Short and Int pass shifted values without masking them.
    void Byte(uint32_t uiValue)     { m_vBytes.push_back(static_cast<uint8_t>(uiValue)); }
    void Short(uint16_t uiValue)
    {
        if (m_bSwap)
        {
            Byte(uiValue >> 8);
            Byte(uiValue);
        }
        else
        {
            Byte(uiValue);
            Byte(uiValue >> 8);
        }
    }
    // Works by shifting the value, so the result does not depend on the host's byte order:
    // 0x01020304 gives 01 02 03 04 when swapping and 04 03 02 01 otherwise.
    void Int(uint32_t uiValue)
    {
        for (int i = 0; i < 4; ++i)
            Byte(m_bSwap ? uiValue >> (24 - 8 * i) : uiValue >> (8 * i));
    }
    void Float(float fValue)        { Int(FloatBits(fValue)); }
    void Bytes(const uint8_t* pBytes, size_t uiCount) { m_vBytes.insert(m_vBytes.end( ), pBytes, pBytes + uiCount); }
    // Eight bytes, with the value in the first four in both byte orders.
    void Slot(uint32_t uiValue)     { Int(uiValue); Int(0); }
    // Aligns relative to this buffer. That still holds in the final file because the table
    // inserted later is a multiple of 4 bytes long.
    void Pad(void)                  { while (m_vBytes.size( ) % 4) Byte(0); }
    // A counted or indexing field; its offset is remembered for fuzzing.
    void Field(uint32_t uiValue, const std::string& strWhat)
    {
        m_vFields.push_back({ static_cast<uint32_t>(m_vBytes.size( )), strWhat });
        Int(uiValue);
    }
    void SlotField(uint32_t uiValue, const std::string& strWhat)
    {
        Field(uiValue, strWhat);
        Int(0);
    }

    size_t Size(void) const         { return m_vBytes.size( ); }

    // True writes the most significant byte first.
    bool                    m_bSwap;
    std::vector<uint8_t>    m_vBytes;
    // Offsets count from the start of this buffer, not of the file; Write rebases them at the end.
    std::vector<VrtTest::Field> m_vFields;
};

// Strings without duplicates, in order of first use. Entries are only appended, so an index handed
// out by Add stays valid while the table grows.
class StringTable
{
public:
    uint32_t Add(const std::string& strText)
    {
        auto it = std::find(m_vStrings.begin( ), m_vStrings.end( ), strText);
        if (it != m_vStrings.end( ))
            return static_cast<uint32_t>(it - m_vStrings.begin( ));
        m_vStrings.push_back(strText);
        return static_cast<uint32_t>(m_vStrings.size( ) - 1);
    }

    // Layout is the count, then 8 bytes per string (a zero word and the padded length), then the
    // texts. Call it after the last Add, or indices already written could point past the table.
    void Serialise(Out& cOut) const
    {
        cOut.Field(static_cast<uint32_t>(m_vStrings.size( )), "string count");
        for (size_t i = 0; i < m_vStrings.size( ); ++i)
        {
            cOut.Int(0);
            cOut.Field(PaddedLength(m_vStrings[i]), "string length " + std::to_string(i));
        }
        for (const std::string& strText : m_vStrings)
        {
            cOut.Bytes(reinterpret_cast<const uint8_t*>(strText.c_str( )), strText.size( ) + 1);
            for (uint32_t i = static_cast<uint32_t>(strText.size( )) + 1; i < PaddedLength(strText); ++i)
                cOut.Byte(0);
        }
    }

private:
    static uint32_t PaddedLength(const std::string& strText)
    {
        // Length with the terminator, rounded up to a multiple of 4: "abc" takes 4 bytes, "bark"
        // takes 8 and an empty string 4.
        return (static_cast<uint32_t>(strText.size( )) + 1 + 3) & ~3u;
    }

    std::vector<std::string> m_vStrings;
};

// Declaration image (472 bytes) packed from the attributes.
std::vector<uint8_t> DeclarationImage(const std::vector<Attrib>& vAttribs)
{
    // 16 attribute records of 14 bytes (224), 19 property records of 13 bytes (247) and a final
    // byte for the vertex size.
    std::vector<uint8_t> vImage(472, 0);
    for (int a = 0; a < 16; ++a)
    {
        uint8_t* pAttrib = &vImage[a * 14];
        // 0xFF marks an unused format, property or component. The offsets at the end of the record
        // stay zero.
        pAttrib[1] = 0xFF;
        std::memset(pAttrib + 2, 0xFF, 8);
    }
    for (int p = 0; p < 19; ++p)
        std::memset(&vImage[224 + p * 13], 0xFF, 9);

    // Running offset over all attributes. Four half components get offsets 0, 2, 4 and 6, and the
    // vertex size becomes 8. Offsets and size are stored in single bytes, so a vertex must not
    // exceed 255 bytes.
    int nOffset = 0;
    for (const Attrib& sAttrib : vAttribs)
    {
        uint8_t* pAttrib = &vImage[sAttrib.m_nAttrib * 14];
        pAttrib[1] = static_cast<uint8_t>(sAttrib.m_nFormat);
        // The record has room for four components; a fifth would spill into the next group of
        // bytes.
        for (size_t c = 0; c < sAttrib.m_vComponents.size( ); ++c)
        {
            const int nProperty = sAttrib.m_vComponents[c].first;
            const int nPropComp = sAttrib.m_vComponents[c].second;
            pAttrib[2 + c] = static_cast<uint8_t>(nProperty);
            pAttrib[6 + c] = static_cast<uint8_t>(nPropComp);
            pAttrib[10 + c] = static_cast<uint8_t>(nOffset);
            // Padding has no property record, but its component still takes up space in the
            // vertex, so the offset advances below either way.
            if (nProperty < 19)
            {
                uint8_t* pProperty = &vImage[224 + nProperty * 13];
                pProperty[0] = static_cast<uint8_t>(sAttrib.m_nFormat);
                pProperty[1 + nPropComp] = static_cast<uint8_t>(sAttrib.m_nAttrib);
                pProperty[5 + nPropComp] = static_cast<uint8_t>(c);
                pProperty[9 + nPropComp] = static_cast<uint8_t>(nOffset);
            }
            nOffset += FormatSize(sAttrib.m_nFormat);
        }
    }
    vImage[471] = static_cast<uint8_t>(nOffset);
    return vImage;
}

// Writes 720 bytes: 64 of texture slots, 165 of scalars, 472 of declaration, 3 zeros that bring
// 701 up to 704, and two 8-byte slots.
void WriteRenderState(Out& cOut, StringTable& cStrings, const RenderState& sState, const std::string& strWhat)
{
    for (int i = 0; i < 8; ++i)
        cOut.SlotField(cStrings.Add(sState.m_asTextures[i]), strWhat + " texture " + std::to_string(i));
    // 64..228: 32-bit words where set, single bytes elsewhere.
    for (int nOffset = 64; nOffset < 229;)
    {
        // A word wins over a byte at the same offset, and byte entries inside its four bytes are
        // skipped. A word must start at 225 or earlier, or it would run past 228 and shift all
        // that follows.
        auto itWord = sState.m_mWords.find(nOffset);
        if (itWord != sState.m_mWords.end( ))
        {
            cOut.Int(itWord->second);
            nOffset += 4;
            continue;
        }
        auto itByte = sState.m_mBytes.find(nOffset);
        cOut.Byte(itByte != sState.m_mBytes.end( ) ? itByte->second : 0);
        ++nOffset;
    }
    const std::vector<uint8_t> vDecl = DeclarationImage(sState.m_vAttribs);
    cOut.Bytes(vDecl.data( ), vDecl.size( ));
    cOut.Byte(0);
    cOut.Byte(0);
    cOut.Byte(0);
    cOut.SlotField(cStrings.Add(sState.m_strName), strWhat + " name");
    cOut.SlotField(cStrings.Add(sState.m_strUserData), strWhat + " user data");
}

// Writes components in the order DeclarationImage assigned their offsets, with no gaps, so the
// data matches the declaration.
void WriteVertex(Out& cOut, const DrawCall& sDrawCall, const std::vector<Attrib>& vAttribs, uint32_t uiVertex)
{
    for (const Attrib& sAttrib : vAttribs)
    {
        for (const std::pair<int, int>& sComponent : sAttrib.m_vComponents)
        {
            float fValue = 0.0f;
            auto it = sDrawCall.m_mStreams.find(sComponent.first);
            if (it != sDrawCall.m_mStreams.end( ))
            {
                // Components of the property per vertex: count it in the declaration.
                int nComponents = 0;
                for (const Attrib& sOther : vAttribs)
                    for (const std::pair<int, int>& sOtherComp : sOther.m_vComponents)
                        if (sOtherComp.first == sComponent.first)
                            ++nComponents;
                // With three components per vertex, component 1 of vertex 2 is value 2 * 3 + 1 =
                // 7. A stream that is too short leaves the value at zero.
                const size_t uiIndex = static_cast<size_t>(uiVertex) * nComponents + sComponent.second;
                if (uiIndex < it->second.size( ))
                    fValue = it->second[uiIndex];
            }
            switch (sAttrib.m_nFormat)
            {
            case 0:
                cOut.Float(fValue);
                break;
            case 1:
                // Tiny values are flushed to plain zero first; ToHalf alone would turn 0.000005
                // into a small denormal and keep the sign of a negative one.
                cOut.Short(ToHalf(fValue > -0.00001f && fValue < 0.00001f ? 0.0f : fValue));
                break;
            case 2:
                // A zero value, including one from a missing stream, is stored as byte 128 here,
                // not 0.
                cOut.Byte(ToByte(fValue));
                break;
            default:
                break;
            }
        }
    }
}

} // namespace

void RenderState::SetFloat(int nOffset, float fValue)
{
    m_mWords[nOffset] = FloatBits(fValue);
}

uint16_t ToHalf(float fValue)
{
    const uint32_t uiBits = FloatBits(fValue);
    const uint16_t uiSign = static_cast<uint16_t>((uiBits >> 16) & 0x8000);
    const float fMagnitude = std::fabs(fValue);
    // Tested first because comparisons with NaN are false, so it would fall through to the normal
    // case.
    if (std::isnan(fValue))
        return uiSign | 0x7FFF;
    if (fMagnitude >= 65536.0f)
        return uiSign | 0x7C00;
    if (fMagnitude < 5.9604645e-8f)
        return uiSign;
    // Below the smallest normal half the result is a denormal: a count of steps of 2^-24 with a
    // zero exponent.
    if (fMagnitude < 6.1035156e-5f)
        return uiSign | static_cast<uint16_t>(fMagnitude / 5.9604645e-8f);
    // Rebases the exponent from bias 127 to 15. For 1.0 it is 127 - 112 = 15, giving 0x3C00. The
    // tests above keep it within 1 to 30.
    const uint32_t uiExponent = ((uiBits >> 23) & 0xFF) - 112;
    const uint32_t uiMantissa = (uiBits >> 13) & 0x3FF;
    return uiSign | static_cast<uint16_t>((uiExponent << 10) | uiMantissa);
}

uint8_t ToByte(float fValue)
{
    // The argument order makes NaN come out as -1, which is stored as 0.
    const float fClamped = std::min(1.0f, std::max(-1.0f, fValue));
    // Adding 0.5 rounds to nearest: -1 gives 0, 0 gives 128 and 1 gives 255.
    return static_cast<uint8_t>((fClamped * 0.5f + 0.5f) * 255.0f + 0.5f);
}

// Counts padding components as well, so it equals the size byte of the declaration image.
int VertexSize(const std::vector<Attrib>& vAttribs)
{
    int nSize = 0;
    for (const Attrib& sAttrib : vAttribs)
        nSize += FormatSize(sAttrib.m_nFormat) * static_cast<int>(sAttrib.m_vComponents.size( ));
    return nSize;
}

File Write(const Tree& sTree, bool bBigEndian)
{
    Out cOut(bBigEndian);
    StringTable cStrings;
    // Added before any section asks for an index, so these take the first places in the table.
    for (const std::string& strText : sTree.m_vLeadingStrings)
        cStrings.Add(strText);

    // Header and platform.
    uint8_t auiHeader[16] = { };
    // A longer header is cut at 16 bytes; a shorter one is followed by zeros.
    std::memcpy(auiHeader, sTree.m_strHeader.data( ), std::min<size_t>(16, sTree.m_strHeader.size( )));
    cOut.Bytes(auiHeader, 16);
    cOut.Byte(bBigEndian ? 1 : 0);
    cOut.Byte(sTree.m_uiCoordSys);
    cOut.Byte(sTree.m_uiPlatformFlag);
    cOut.Byte(0);

    for (float fValue : sTree.m_afExtents)
        cOut.Float(fValue);
    cOut.Int(sTree.m_uiLodEnabled);
    for (float fValue : sTree.m_afLod)
        cOut.Float(fValue);

    // Wind: 32-bit words except the two half floats at 1284 and 1286.
    std::vector<uint8_t> vWind = sTree.m_vWind;
    vWind.resize(1332, 0);
    for (size_t uiOffset = 0; uiOffset < 1332; uiOffset += 4)
    {
        // The two halves must be swapped separately. Swapped as one word, they would change places
        // in a big-endian file.
        if (uiOffset == 1284)
        {
            uint16_t auiHalves[2];
            std::memcpy(auiHalves, &vWind[uiOffset], 4);
            cOut.Short(auiHalves[0]);
            cOut.Short(auiHalves[1]);
            continue;
        }
        uint32_t uiWord;
        // Reads the little-endian image as a host value, so the host must be little-endian too.
        std::memcpy(&uiWord, &vWind[uiOffset], 4);
        cOut.Int(uiWord);
    }
    cOut.Bytes(sTree.m_auiWindOptions.data( ), 28);
    cOut.Pad( );
    for (float fValue : sTree.m_afWindAnchor)
        cOut.Float(fValue);

    // Collision objects.
    cOut.Field(static_cast<uint32_t>(sTree.m_vCollisionObjects.size( )), "collision count");
    for (size_t i = 0; i < sTree.m_vCollisionObjects.size( ); ++i)
    {
        cOut.SlotField(cStrings.Add(sTree.m_vCollisionObjects[i].m_strName), "collision name " + std::to_string(i));
        for (float fValue : sTree.m_vCollisionObjects[i].m_afValues)
            cOut.Float(fValue);
    }

    // Billboards.
    for (float fValue : sTree.m_afBillboardSize)
        cOut.Float(fValue);
    cOut.Field(static_cast<uint32_t>(sTree.m_vBillboards.size( )), "billboard count");
    for (const Billboard& sBillboard : sTree.m_vBillboards)
        for (float fValue : sBillboard.m_afTexCoords)
            cOut.Float(fValue);
    for (const Billboard& sBillboard : sTree.m_vBillboards)
        cOut.Byte(sBillboard.m_uiRotated);
    cOut.Pad( );
    // Two floats make one vertex, so the list needs an even length; an odd last float would be
    // written without being counted.
    cOut.Field(static_cast<uint32_t>(sTree.m_vCutoutVertices.size( ) / 2), "cutout vertex count");
    cOut.Field(static_cast<uint32_t>(sTree.m_vCutoutIndices.size( )), "cutout index count");
    for (float fValue : sTree.m_vCutoutVertices)
        cOut.Float(fValue);
    for (uint16_t uiIndex : sTree.m_vCutoutIndices)
        cOut.Short(uiIndex);
    // An odd number of 16-bit indices leaves the position 2 bytes short of alignment.
    cOut.Pad( );
    cOut.Int(sTree.m_uiHorizontal);
    for (float fValue : sTree.m_afHorizontalTexCoords)
        cOut.Float(fValue);
    for (float fValue : sTree.m_afHorizontalCorners)
        cOut.Float(fValue);

    // Custom data.
    for (size_t i = 0; i < 5; ++i)
        cOut.Field(cStrings.Add(sTree.m_asUserData[i]), "user data " + std::to_string(i));

    // Render states.
    const bool bDepth = !sTree.m_vDepthStates.empty( );
    const bool bShadow = !sTree.m_vShadowStates.empty( );
    cOut.Field(static_cast<uint32_t>(sTree.m_vRenderStates.size( )), "render-state count");
    cOut.Int(bDepth ? 1 : 0);
    cOut.Int(bShadow ? 1 : 0);
    cOut.Field(cStrings.Add(sTree.m_strShaderPath), "shader path");
    for (size_t i = 0; i < sTree.m_vRenderStates.size( ); ++i)
        WriteRenderState(cOut, cStrings, sTree.m_vRenderStates[i], "state " + std::to_string(i));
    for (size_t i = 0; bDepth && i < sTree.m_vDepthStates.size( ); ++i)
        WriteRenderState(cOut, cStrings, sTree.m_vDepthStates[i], "depth state " + std::to_string(i));
    for (size_t i = 0; bShadow && i < sTree.m_vShadowStates.size( ); ++i)
        WriteRenderState(cOut, cStrings, sTree.m_vShadowStates[i], "shadow state " + std::to_string(i));
    WriteRenderState(cOut, cStrings, sTree.m_sBillboardState, "billboard state");
    if (bDepth)
        WriteRenderState(cOut, cStrings, sTree.m_sBillboardDepthState, "billboard depth state");
    if (bShadow)
        WriteRenderState(cOut, cStrings, sTree.m_sBillboardShadowState, "billboard shadow state");

    // Geometry headers.
    cOut.Field(static_cast<uint32_t>(sTree.m_vLods.size( )), "LOD count");
    for (size_t l = 0; l < sTree.m_vLods.size( ); ++l)
    {
        cOut.Field(static_cast<uint32_t>(sTree.m_vLods[l].m_vDrawCalls.size( )), "draw-call count " + std::to_string(l));
        cOut.Slot(0);
        cOut.Field(static_cast<uint32_t>(sTree.m_vLods[l].m_vBones.size( )), "bone count " + std::to_string(l));
        cOut.Slot(0);
    }
    for (size_t l = 0; l < sTree.m_vLods.size( ); ++l)
    {
        const Lod& sLod = sTree.m_vLods[l];
        for (size_t d = 0; d < sLod.m_vDrawCalls.size( ); ++d)
        {
            const DrawCall& sDrawCall = sLod.m_vDrawCalls[d];
            const std::string strWhat = " " + std::to_string(l) + "/" + std::to_string(d);
            cOut.Slot(0);
            // Written unchecked, so a tree may carry an index that is negative or out of range; -1
            // becomes 0xFFFFFFFF.
            cOut.Field(static_cast<uint32_t>(sDrawCall.m_nRenderState), "render-state index" + strWhat);
            cOut.Field(sDrawCall.m_uiNumVertices, "vertex count" + strWhat);
            cOut.Slot(0);
            cOut.Field(static_cast<uint32_t>(sDrawCall.m_vIndices.size( )), "index count" + strWhat);
            cOut.Byte(sDrawCall.m_b32BitIndices ? 1 : 0);
            cOut.Byte(0);
            cOut.Byte(0);
            cOut.Byte(0);
            cOut.Slot(0);
        }
        for (const Bone& sBone : sLod.m_vBones)
        {
            cOut.Int(static_cast<uint32_t>(sBone.m_nId));
            cOut.Int(static_cast<uint32_t>(sBone.m_nParent));
            for (float fValue : sBone.m_afSpatial)
                cOut.Float(fValue);
            for (float fValue : sBone.m_afMass)
                cOut.Float(fValue);
            cOut.Byte(sBone.m_uiBreakable);
            cOut.Byte(0);
            cOut.Byte(0);
            cOut.Byte(0);
        }
    }

    // Vertex and index data.
    for (const Lod& sLod : sTree.m_vLods)
    {
        for (const DrawCall& sDrawCall : sLod.m_vDrawCalls)
        {
            static const std::vector<Attrib> c_vNone;
            // A draw call with an unknown state has no declaration, so it writes no vertex bytes
            // although its header still gives the vertex count.
            const bool bKnownState = sDrawCall.m_nRenderState >= 0 && size_t(sDrawCall.m_nRenderState) < sTree.m_vRenderStates.size( );
            const std::vector<Attrib>& vAttribs = bKnownState ? sTree.m_vRenderStates[sDrawCall.m_nRenderState].m_vAttribs : c_vNone;
            for (uint32_t v = 0; v < sDrawCall.m_uiNumVertices; ++v)
                WriteVertex(cOut, sDrawCall, vAttribs, v);
            // Indices follow the vertices without padding: three vertices of 3 bytes put them 9
            // bytes into the block. In 16-bit form the upper half of an index is dropped.
            for (uint32_t uiIndex : sDrawCall.m_vIndices)
            {
                if (sDrawCall.m_b32BitIndices)
                    cOut.Int(uiIndex);
                else
                    cOut.Short(static_cast<uint16_t>(uiIndex));
            }
            cOut.Pad( );
        }
    }

    // The string table goes in at 1440, in front of the collision objects.
    Out cTable(bBigEndian);
    // All sections have been written by now, so every string is in the table.
    cStrings.Serialise(cTable);
    File sFile;
    // One allocation of the final size, filled in order.
    sFile.m_vBytes.resize(cOut.m_vBytes.size( ) + cTable.m_vBytes.size( ));
    auto itTo = std::copy(cOut.m_vBytes.begin( ), cOut.m_vBytes.begin( ) + c_uiStringTablePos, sFile.m_vBytes.begin( ));
    itTo = std::copy(cTable.m_vBytes.begin( ), cTable.m_vBytes.end( ), itTo);
    std::copy(cOut.m_vBytes.begin( ) + c_uiStringTablePos, cOut.m_vBytes.end( ), itTo);
    for (const VrtTest::Field& sField : cTable.m_vFields)
        sFile.m_vFields.push_back({ static_cast<uint32_t>(sField.m_uiOffset + c_uiStringTablePos), sField.m_strWhat });
    // Fields of the main buffer all lie at 1440 or later, so each moves by the full table size. A
    // table holding just "bark" takes 4 + 8 + 8 = 20 bytes and moves the collision count to 1460.
    for (const VrtTest::Field& sField : cOut.m_vFields)
        sFile.m_vFields.push_back({ static_cast<uint32_t>(sField.m_uiOffset + cTable.Size( )), sField.m_strWhat });
    return sFile;
}

} // namespace VrtTest
