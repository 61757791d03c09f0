/*
 * Turns one in-memory tree into a binary file whose sections follow each other in a fixed order.
 * WriteVrtFile first has CheckTree and CheckDrawCall compare counts, streams and vertex
 * declarations, and the section writers then index and copy on the strength of that. All sections
 * go through the shared m_cVrtFile, which also gathers the texts: records carry the index that
 * AddString returns. The string table is inserted once the render states are written, and the
 * geometry, which has no texts, follows. The member tables describe the records' layout to
 * PutStruct.
 */
#include "vrt/VrtFileWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <QDir>
#include <QString>

#include "Core/CollisionObject.h"
#include "Core/CoreAssert.h"
#include "Core/ErrorHandler.h"
#include "Core/Geometry.h"
#include "Core/HalfFloat.h"
#include "Core/RenderState.h"
#include "Core/VertexDecl.h"
#include "convert/TreeData70.h"

namespace Verdaxion
{

namespace
{

const char* const   c_szHeader = "VRT 07.0.0";
// The header text has 10 characters but takes a field of 16, which counts towards the fixed string
// table offset.
const int           c_nHeaderLength = 16;
// Everything before the string table has a fixed size.
const uint32_t      c_uiStringTableOffset = 1440;

// Each entry is a member's byte offset and a kind; the next offset shows where the member ends,
// and -1 closes the list after the end offset. The ten curves run from 16 to 416, so each takes 40
// bytes. A table has to change together with the struct it describes, since PutStruct is given
// only an address and the table.
const SMemberInfo c_asWindMembers[] =
{
    { 0, 0 }, { 4, 0 }, { 8, 0 }, { 12, 0 },
    { 16, 2 },                                  // the ten oscillation curves
    { 416, 0 }, { 420, 0 },
    { 424, 2 }, { 464, 2 },                     // global distance and direction adherence
    { 504, 2 },                                 // both branch levels
    { 768, 2 },                                 // both leaf groups
    { 1216, 2 },                                // frond ripple distance
    { 1256, 0 }, { 1260, 0 }, { 1264, 0 }, { 1268, 0 }, { 1272, 0 }, { 1276, 0 }, { 1280, 0 },
    { 1284, 0 }, { 1286, 0 },                   // two half floats
    { 1288, 0 }, { 1292, 0 }, { 1296, 0 }, { 1300, 0 }, { 1304, 0 }, { 1308, 0 },
    { 1312, 0 }, { 1316, 0 }, { 1320, 0 }, { 1324, 0 }, { 1328, 0 },
    { 1332, 0 }, { -1, 0 }
};

// The end offset 36 is made up of 8 bytes for the name index, 24 for the two positions and 4 for
// the radius.
const SMemberInfo c_asCollisionObjectMembers[] =
{
    { 0, 0 }, { 8, 0 }, { 12, 0 }, { 16, 0 }, { 20, 0 }, { 24, 0 }, { 28, 0 }, { 32, 0 }, { 36, 0 }, { -1, 0 }
};

// One table serves the 3D, depth, shadow and billboard states alike, so a change to the layout of
// SRenderState affects every state in the file.
const SMemberInfo c_asRenderStateMembers[] =
{
    { 0, 0 }, { 8, 0 }, { 16, 0 }, { 24, 0 }, { 32, 0 }, { 40, 0 }, { 48, 0 }, { 56, 0 },
    { 64, 0 }, { 68, 0 }, { 72, 0 }, { 76, 0 }, { 80, 0 }, { 84, 0 },
    { 88, 1 },
    { 92, 0 }, { 96, 0 }, { 100, 0 }, { 104, 0 },
    { 108, 1 }, { 109, 1 },
    { 112, 0 }, { 116, 0 }, { 120, 0 }, { 124, 0 }, { 128, 0 }, { 132, 0 }, { 136, 0 }, { 140, 0 }, { 144, 0 },
    { 148, 0 }, { 152, 0 }, { 156, 0 }, { 160, 0 }, { 164, 0 }, { 168, 0 },
    { 172, 1 }, { 173, 1 }, { 174, 1 },
    { 176, 0 },
    { 180, 1 },
    { 184, 0 },
    { 188, 1 },
    { 192, 0 }, { 196, 0 }, { 200, 0 }, { 204, 0 },
    { 208, 1 }, { 209, 1 }, { 210, 1 }, { 211, 1 },
    { 212, 0 }, { 216, 0 }, { 220, 0 },
    { 224, 1 }, { 225, 1 }, { 226, 1 }, { 227, 1 }, { 228, 1 },
    { 229, 0 },                                 // declaration and reserved bytes: 475 bytes, never reordered
    { 704, 0 }, { 712, 0 },
    { 720, 0 }, { -1, 0 }
};

const SMemberInfo c_asDrawCallMembers[] =
{
    { 0, 0 }, { 8, 0 }, { 12, 0 }, { 16, 0 }, { 24, 0 }, { 28, 1 }, { 32, 0 }, { 40, 0 }, { -1, 0 }
};

const SMemberInfo c_asBoneMembers[] =
{
    { 0, 0 }, { 4, 0 }, { 8, 0 }, { 12, 0 }, { 16, 0 }, { 20, 0 }, { 24, 0 }, { 28, 0 }, { 32, 0 }, { 36, 0 },
    { 40, 0 }, { 44, 1 }, { 48, 0 }, { -1, 0 }
};

// Where one vertex component's value comes from.
struct SComponentSource
{
    int             m_nFormat;
    const float*    m_pFloats;      // null with m_pInts null: padding
    const int32_t*  m_pInts;        // bone ids
    int             m_nStride;      // values per vertex
    // Index of the wanted value among the m_nStride values of one vertex, counted from 0.
    int             m_nComponent;
};

// For example 0.000005 is stored as 0, while 0.00001 itself is converted. A NaN fails both
// comparisons and reaches FloatToHalf unchanged.
uint16_t HalfOf(float fValue)
{
    // Tiny magnitudes become an exact zero rather than a subnormal.
    if (fValue > -0.00001f && fValue < 0.00001f)
        fValue = 0.0f;
    return FloatToHalf(fValue);
}

uint8_t ByteOf(float fValue)
{
    // Clamped to -1..1 (a NaN counts as -1), then mapped onto 0..255.
    if (!(fValue > -1.0f))
        fValue = -1.0f;
    if (fValue > 1.0f)
        fValue = 1.0f;
    // The added 0.5 rounds to nearest, because the cast cuts off the fraction: -1 gives 0, 0 gives
    // 128 and 1 gives 255.
    return static_cast<uint8_t>((fValue * 0.5f + 0.5f) * 255.0f + 0.5f);
}

// The output path's folder, separator included; empty for none.
QString FolderOf(const char* pPath)
{
    const std::string strPath(pPath);
    // Both separators are accepted on every platform: "out/tree.vrt" gives "out/", and "tree.vrt"
    // gives the empty string.
    const size_t uiSeparator = strPath.find_last_of("/\\");
    return uiSeparator == std::string::npos ? QString( ) : QString::fromStdString(strPath.substr(0, uiSeparator + 1));
}

} // namespace

// The tree pointer stays null until WriteVrtFile sets it, and the private methods dereference it
// without a test, so they may run only from there.
CVrtFileWriter::CVrtFileWriter(void)
    : m_pTreeData(nullptr), m_nPlatform(c_nNoPlatform)
{
}

int CVrtFileWriter::WriteVrtFile(const char* pVrtFilename, const STreeData70* pTreeData, bool bBigEndian, int nPlatform)
{
    if (!CORE_ASSERT(pVrtFilename, "pVrtFilename") || !CORE_ASSERT(pTreeData, "pTreeData"))
        return -1;
    // Set before CheckTree, which reads the tree through this member. The tree is not copied, so
    // it must stay alive and unchanged during the call.
    m_pTreeData = pTreeData;
    m_nPlatform = nPlatform;
    if (pVrtFilename[0] == '\0')
        return -1;
    // Runs before the file is opened, so a tree that is refused never gets as far as the output
    // path.
    if (!CheckTree( ))
        return -1;

    // The byte order has to be settled before the first value is put.
    m_cVrtFile.SetSwap(bBigEndian);
    if (!m_cVrtFile.Open(pVrtFilename))
    {
        if (const char* pMessage = GetCoreError( ))
            std::fprintf(stderr, "%s\n", pMessage);
        return -1;
    }

    m_cVrtFile.PutFixedString(c_szHeader, c_nHeaderLength);
    WritePlatformToWind(bBigEndian);
    // Ties the constant to what was really written: 16 bytes of header, 4 single bytes, 24 of
    // extents, 20 of LOD profile and 1332 of wind parameters make 1396. The remaining 44 are the
    // wind options with their padding, then the anchor and its distance. A change to any of these
    // needs a new offset.
    CORE_ASSERT(m_cVrtFile.BufferSize( ) == c_uiStringTableOffset, "string table offset");
    WriteCollisionObjects( );
    WriteBillboards( );
    WriteCustomData( );
    WriteRenderStates(pVrtFilename);
    // The geometry adds no text: the table is complete here, and the large
    // rest of the file can go out as it is made.
    m_cVrtFile.InsertStringTable(c_uiStringTableOffset);
    // Has to come after the insertion, because the table lands at byte 1440, in front of sections
    // that are already in the buffer.
    m_cVrtFile.StreamFromHere();
    WriteGeometry();

    // Read while the file is still open, but returned only if Close succeeds.
    const int nSize = static_cast<int>(m_cVrtFile.FileSize());
    if (!m_cVrtFile.Close( ))
        return -1;
    return nSize;
}

///////////////////////////////////////////////////////////////////////
//  Consistency of the records

bool CVrtFileWriter::CheckTree(void) const
{
    const STreeData70& sTree = *m_pTreeData;
    const size_t uiStates = sTree.m_v3dRenderStates.size( );
    bool bOk = true;
    // The assertion stands to the left of bOk here and below, so it is evaluated even after an
    // earlier failure and one run reports every mismatch. The depth and shadow lists must match
    // the 3D list in length because WriteRenderStates stores a single count for all three.
    if (sTree.m_bDepthPrepass)
        bOk = CORE_ASSERT(sTree.m_vDepthRenderStates.size( ) == uiStates, "m_vDepthRenderStates.size( ) == m_v3dRenderStates.size( )") && bOk;
    if (sTree.m_bShadowCasting)
        bOk = CORE_ASSERT(sTree.m_vShadowRenderStates.size( ) == uiStates, "m_vShadowRenderStates.size( ) == m_v3dRenderStates.size( )") && bOk;

    const SBillboardSet& sBillboards = sTree.m_sBillboards;
    // A negative count is taken as 0, since converting it to size_t would give a huge number; the
    // next assertion still rejects it.
    const size_t uiImages = static_cast<size_t>(sBillboards.m_nNumBillboards < 0 ? 0 : sBillboards.m_nNumBillboards);
    // Three billboards need 12 texture coordinate values and 3 flags. WriteBillboards stores only
    // m_nNumBillboards, so a reader has no other way to tell the length of either array.
    bOk = CORE_ASSERT(sBillboards.m_nNumBillboards >= 0 && sBillboards.m_vTexCoords.size( ) == 4 * uiImages &&
                      sBillboards.m_vRotated.size( ) == uiImages, "billboard texture coordinates and flags match m_nNumBillboards") && bOk;
    bOk = CORE_ASSERT(sBillboards.m_vCutoutVertices.size( ) % 2 == 0, "cutout vertices are x, y pairs") && bOk;

    for (const SLod& sLod : sTree.m_vLods)
        for (const SDrawCall& sDrawCall : sLod.m_vDrawCalls)
            bOk = CheckDrawCall(sDrawCall) && bOk;
    return bOk;
}

bool CVrtFileWriter::CheckDrawCall(const SDrawCall& sDrawCall) const
{
    const STreeData70& sTree = *m_pTreeData;
    // Returns at once instead of collecting further faults, because the index is used on the next
    // step to fetch the vertex declaration.
    if (!CORE_ASSERT(sDrawCall.m_nRenderStateIndex >= 0 &&
                     size_t(sDrawCall.m_nRenderStateIndex) < sTree.m_v3dRenderStates.size( ),
                     "m_nRenderStateIndex < m_v3dRenderStates.size( )"))
        return false;

    const SVertexDecl& sDecl = sTree.m_v3dRenderStates[size_t(sDrawCall.m_nRenderStateIndex)].m_sVertexDecl;
    const size_t uiVertices = static_cast<size_t>(sDrawCall.NumVertices( ));
    bool bOk = CORE_ASSERT(sDrawCall.m_vPositions.size( ) % 3 == 0, "m_vPositions holds x, y, z per vertex");
    bOk = CORE_ASSERT(sDecl.m_uiVertexSize > 0, "sVertexDecl.m_uiVertexSize > 0") && bOk;

    // A stream is complete, or empty with its property absent.
    for (int nProperty = 0; nProperty < VERTEX_PROPERTY_COUNT; ++nProperty)
    {
        const size_t uiSize = sDrawCall.StreamSize(nProperty);
        // For instance, 10 vertices of a three-component property need 30 values. With no vertices
        // the full size is 0, so an empty stream passes even when its property is present.
        const size_t uiFull = uiVertices * static_cast<size_t>(GetVertexPropertyInfo(nProperty).m_nComponents);
        bOk = CORE_ASSERT(uiSize == uiFull || (uiSize == 0 && !sDecl.m_asProperties[nProperty].IsPresent( )),
                          "a vertex stream holds every vertex, or is empty and its property absent") && bOk;
    }

    // Components are packed in attribute order and name a component of a
    // property whose stream is there.
    int nOffset = 0;
    for (const SVertexAttribDesc& sAttrib : sDecl.m_asAttribs)
    {
        // Only a slot with neither format nor components is skipped. One that has a format but no
        // components goes on and fails the next assertion.
        if (sAttrib.m_uiFormat == VERTEX_FORMAT_UNASSIGNED && !sAttrib.IsUsed( ))
            continue;
        bOk = CORE_ASSERT(sAttrib.IsUsed( ) && GetVertexFormatSize(sAttrib.m_uiFormat) > 0,
                          "a used attribute has a format and at least one component") && bOk;
        for (int c = 0; c < sAttrib.NumComponents( ); ++c)
        {
            const int nProperty = sAttrib.m_auiProperties[c];
            bOk = CORE_ASSERT(nProperty <= VERTEX_PROPERTY_PAD, "vertex property 0 to 19") && bOk;
            // Padding has no stream behind it, so the component and stream checks do not apply,
            // but it still takes up space in the offsets below.
            if (nProperty < VERTEX_PROPERTY_COUNT)
            {
                bOk = CORE_ASSERT(sAttrib.m_auiComponents[c] < GetVertexPropertyInfo(nProperty).m_nComponents,
                                  "property component within the property's component count") && bOk;
                bOk = CORE_ASSERT(uiVertices == 0 || sDrawCall.StreamSize(nProperty) > 0,
                                  "a declared property has its stream") && bOk;
            }
            // WriteVertices never looks at m_auiOffsets; it simply writes the components one after
            // another. The declared offsets are therefore true only if they are the running sum:
            // three full floats and two half floats must sit at 0, 4, 8, 12 and 14.
            bOk = CORE_ASSERT(sAttrib.m_auiOffsets[c] == nOffset, "components are packed in attribute order") && bOk;
            nOffset += GetVertexFormatSize(sAttrib.m_uiFormat);
        }
    }
    // In that example the size must be 16. WriteGeometry reserves memory by this size, and a gap
    // at the end would have to be declared as padding components.
    bOk = CORE_ASSERT(nOffset == sDecl.m_uiVertexSize, "the attributes fill the vertex size") && bOk;

    // Index 65535 passes and 65536 does not. The loop stops at the first one that is too large, so
    // a bad draw call yields one message for this rule and not one per index.
    if (!sDrawCall.m_b32BitIndices)
        for (uint32_t uiIndex : sDrawCall.m_vIndices)
            if (!CORE_ASSERT(uiIndex <= 0xFFFF, "16-bit indices stay below 65536"))
                return false;
    return bOk;
}

///////////////////////////////////////////////////////////////////////
//  Sections

void CVrtFileWriter::WritePlatformToWind(bool bBigEndian)
{
    const STreeData70& sTree = *m_pTreeData;

    // Single bytes read the same in either byte order, so the flag can be read before the order of
    // the rest is known.
    m_cVrtFile.PutByte(bBigEndian ? 1 : 0);
    m_cVrtFile.PutByte(static_cast<uint32_t>(sTree.m_nCoordinateSystem));
    m_cVrtFile.PutByte(sTree.m_bTextureVKept ? 1 : 0);
    m_cVrtFile.PutByte(0);

    const SExtents& sExtents = sTree.m_sExtents;
    m_cVrtFile.PutVec3(sExtents.m_afMin[0], sExtents.m_afMin[1], sExtents.m_afMin[2]);
    m_cVrtFile.PutVec3(sExtents.m_afMax[0], sExtents.m_afMax[1], sExtents.m_afMax[2]);

    const SLodProfile& sProfile = sTree.m_sLodProfile;
    m_cVrtFile.PutInt(sProfile.m_bLodIsEnabled ? 1u : 0u);
    m_cVrtFile.PutFloat(sProfile.m_fNear);
    m_cVrtFile.PutFloat(sProfile.m_fFar);
    m_cVrtFile.PutFloat(sProfile.m_fBillboardStart);
    m_cVrtFile.PutFloat(sProfile.m_fBillboardEnd);

    const SWind& sWind = sTree.m_sWind;
    m_cVrtFile.PutStruct(&sWind.m_sParams, c_asWindMembers);
    // The options are single bytes, and the padding brings the anchor's floats back to a multiple
    // of four.
    m_cVrtFile.PutBytes(sWind.m_abOptions, sizeof(sWind.m_abOptions));
    m_cVrtFile.PadToFour( );
    m_cVrtFile.PutVec3(sWind.m_afAnchor[0], sWind.m_afAnchor[1], sWind.m_afAnchor[2]);
    m_cVrtFile.PutFloat(sWind.m_fAnchorDistance);
}

void CVrtFileWriter::WriteCollisionObjects(void)
{
    const std::vector<SCollisionObject>& vObjects = m_pTreeData->m_vCollisionObjects;
    // The count comes first, so a tree without collision objects still writes these four bytes.
    m_cVrtFile.PutInt(static_cast<uint32_t>(vObjects.size( )));
    for (const SCollisionObject& sObject : vObjects)
    {
        SCollisionObjectRecord sRecord;
        // The record is a separate copy, so the index goes into it and the tree keeps its text.
        sRecord.m_sName.SetIndex(m_cVrtFile.AddString(sObject.m_strUserData.c_str( )));
        std::memcpy(sRecord.m_afPosition, sObject.m_afPosition, sizeof(sRecord.m_afPosition));
        std::memcpy(sRecord.m_afPosition2, sObject.m_afPosition2, sizeof(sRecord.m_afPosition2));
        sRecord.m_fRadius = sObject.m_fRadius;
        m_cVrtFile.PutStruct(&sRecord, c_asCollisionObjectMembers);
    }
}

void CVrtFileWriter::WriteBillboards(void)
{
    const SBillboardSet& sBillboards = m_pTreeData->m_sBillboards;
    m_cVrtFile.PutFloat(sBillboards.m_fWidth);
    m_cVrtFile.PutFloat(sBillboards.m_fTop);
    m_cVrtFile.PutFloat(sBillboards.m_fBottom);
    m_cVrtFile.PutInt(static_cast<uint32_t>(sBillboards.m_nNumBillboards));
    for (float fValue : sBillboards.m_vTexCoords)
        m_cVrtFile.PutFloat(fValue);
    // One byte per billboard: 3 flags are followed by one byte of padding.
    m_cVrtFile.PutBytes(sBillboards.m_vRotated.data( ), sBillboards.m_vRotated.size( ));
    m_cVrtFile.PadToFour( );

    m_cVrtFile.PutInt(static_cast<uint32_t>(sBillboards.NumCutoutVertices( )));
    m_cVrtFile.PutInt(static_cast<uint32_t>(sBillboards.NumCutoutIndices( )));
    for (float fValue : sBillboards.m_vCutoutVertices)
        m_cVrtFile.PutFloat(fValue);
    // Two bytes each, so an odd number of indices, say 5 in 10 bytes, needs 2 bytes of padding.
    for (uint16_t uiIndex : sBillboards.m_vCutoutIndices)
        m_cVrtFile.PutShort(uiIndex);
    m_cVrtFile.PadToFour( );

    // The coordinates and corners below are written even when this flag is 0, so the layout of the
    // section does not depend on it.
    m_cVrtFile.PutInt(sBillboards.m_bHorizontalBillboard ? 1u : 0u);
    for (const float (&afCoord)[2] : sBillboards.m_aafHorizontalTexCoords)
    {
        m_cVrtFile.PutFloat(afCoord[0]);
        m_cVrtFile.PutFloat(afCoord[1]);
    }
    for (const float (&afCorner)[3] : sBillboards.m_aafHorizontalCorners)
        m_cVrtFile.PutVec3(afCorner[0], afCorner[1], afCorner[2]);
}

void CVrtFileWriter::WriteCustomData(void)
{
    // No count is written in front of these indices; a reader has to know how many there are.
    for (const std::string& strUserData : m_pTreeData->m_astrUserData)
        m_cVrtFile.PutInt(m_cVrtFile.AddString(strUserData.c_str( )));
}

void CVrtFileWriter::WriteRenderStates(const char* pVrtFilename)
{
    const STreeData70& sTree = *m_pTreeData;
    // This count holds for the 3D states and for each of the depth and shadow lists, and the two
    // flags after it tell whether those lists are there.
    m_cVrtFile.PutInt(static_cast<uint32_t>(sTree.m_v3dRenderStates.size( )));
    m_cVrtFile.PutInt(sTree.m_bDepthPrepass ? 1u : 0u);
    m_cVrtFile.PutInt(sTree.m_bShadowCasting ? 1u : 0u);

    const QString strFolder = FolderOf(pVrtFilename);
    const QDir cFolder = strFolder.isEmpty( ) ? QDir( ) : QDir(strFolder);
    // The shader path is stored relative to the folder of the output file, or to the current
    // directory if the output path names none. For a file in "/out/trees/", "/out/shaders" becomes
    // "../shaders".
    const QString strShaderPath = cFolder.relativeFilePath(QString::fromStdString(sTree.m_strShaderPath));
    m_cVrtFile.PutInt(m_cVrtFile.AddString(strShaderPath.toStdString( ).c_str( )));

    // The order is fixed: the 3D, depth and shadow lists, then the billboard's own states in the
    // same order. Two 3D states with both passes on give 2 + 2 + 2 + 3 = 9 records; with both off,
    // 3.
    for (const SRenderState& sState : sTree.m_v3dRenderStates)
        WriteRenderState(sState);
    if (sTree.m_bDepthPrepass)
        for (const SRenderState& sState : sTree.m_vDepthRenderStates)
            WriteRenderState(sState);
    if (sTree.m_bShadowCasting)
        for (const SRenderState& sState : sTree.m_vShadowRenderStates)
            WriteRenderState(sState);
    WriteRenderState(sTree.m_sBillboardRenderState);
    if (sTree.m_bDepthPrepass)
        WriteRenderState(sTree.m_sBillboardDepthRenderState);
    if (sTree.m_bShadowCasting)
        WriteRenderState(sTree.m_sBillboardShadowRenderState);
}

void CVrtFileWriter::WriteRenderState(const SRenderState& sState)
{
    // The file holds string indices where the state holds text addresses.
    SRenderState sCopy = sState;
    // The texts are fetched from sState and not from the copy, whose addresses SetIndex replaces.
    for (int i = 0; i < RENDER_STATE_TEXTURE_COUNT; ++i)
        sCopy.m_asTextures[i].SetIndex(m_cVrtFile.AddString(sState.GetTexture(i)));
    sCopy.m_sName.SetIndex(m_cVrtFile.AddString(sState.GetName( )));
    sCopy.m_sUserData.SetIndex(m_cVrtFile.AddString(sState.GetUserData( )));
    m_cVrtFile.PutStruct(&sCopy, c_asRenderStateMembers);
}

void CVrtFileWriter::WriteGeometry(void)
{
    const std::vector<SLod>& vLods = m_pTreeData->m_vLods;
    m_cVrtFile.PutInt(static_cast<uint32_t>(vLods.size( )));
    // The entries of all LODs come first, six integers or 24 bytes each, so the number of draw
    // calls and bones is known before any of their records.
    for (const SLod& sLod : vLods)
    {
        m_cVrtFile.PutInt(static_cast<uint32_t>(sLod.m_vDrawCalls.size( )));
        m_cVrtFile.PutInt(0u);
        m_cVrtFile.PutInt(0u);
        m_cVrtFile.PutInt(static_cast<uint32_t>(sLod.m_vBones.size( )));
        m_cVrtFile.PutInt(0u);
        m_cVrtFile.PutInt(0u);
    }

    for (const SLod& sLod : vLods)
    {
        for (const SDrawCall& sDrawCall : sLod.m_vDrawCalls)
        {
            SDrawCallRecord sRecord;
            // Clears the padding and the fields that are not set below, so no leftover memory gets
            // into the file. The bone record is treated the same way.
            std::memset(static_cast<void*>(&sRecord), 0, sizeof(sRecord));
            sRecord.m_nRenderStateIndex = sDrawCall.m_nRenderStateIndex;
            sRecord.m_nNumVertices = sDrawCall.NumVertices( );
            sRecord.m_nNumIndices = static_cast<int32_t>(sDrawCall.m_vIndices.size( ));
            sRecord.m_b32BitIndices = sDrawCall.m_b32BitIndices ? 1 : 0;
            m_cVrtFile.PutStruct(&sRecord, c_asDrawCallMembers);
        }
        for (const SBone& sBone : sLod.m_vBones)
        {
            SBoneRecord sRecord;
            std::memset(static_cast<void*>(&sRecord), 0, sizeof(sRecord));
            sRecord.m_nId = sBone.m_nId;
            sRecord.m_nParentId = sBone.m_nParentId;
            std::memcpy(sRecord.m_afStart, sBone.m_afStart, sizeof(sRecord.m_afStart));
            std::memcpy(sRecord.m_afEnd, sBone.m_afEnd, sizeof(sRecord.m_afEnd));
            sRecord.m_fRadius = sBone.m_fRadius;
            sRecord.m_fMass = sBone.m_fMass;
            sRecord.m_fMassWithChildren = sBone.m_fMassWithChildren;
            sRecord.m_bBreakable = sBone.m_bBreakable ? 1 : 0;
            m_cVrtFile.PutStruct(&sRecord, c_asBoneMembers);
        }
    }

    // The vertices and indices of every call in one reservation.
    size_t uiGeometryBytes = 0;
    // An upper bound, since PadToFour adds at most 3 bytes per call. With 100 vertices of 32 bytes
    // and 151 short indices it counts 3200 + 302 + 3 = 3505, while 3504 are written.
    for (const SLod& sLod : vLods)
        for (const SDrawCall& sDrawCall : sLod.m_vDrawCalls)
            uiGeometryBytes += size_t(sDrawCall.NumVertices( )) * VertexSizeOf(sDrawCall) +
                               sDrawCall.m_vIndices.size( ) * (sDrawCall.m_b32BitIndices ? 4 : 2) + 3;
    m_cVrtFile.Reserve(uiGeometryBytes);

    // Goes through LODs and draw calls in the same order as the records above, which is what links
    // each block of vertices and indices to its record.
    for (const SLod& sLod : vLods)
    {
        for (const SDrawCall& sDrawCall : sLod.m_vDrawCalls)
        {
            WriteVertices(sDrawCall);
            // The width must agree with m_b32BitIndices in the record. CheckDrawCall has made sure
            // that the values fit where the short form is chosen.
            if (sDrawCall.m_b32BitIndices)
                m_cVrtFile.PutInts(sDrawCall.m_vIndices.data( ), sDrawCall.m_vIndices.size( ));
            else
                m_cVrtFile.PutShorts(sDrawCall.m_vIndices.data( ), sDrawCall.m_vIndices.size( ));
            m_cVrtFile.PadToFour( );
        }
    }
}

// Relies on CheckDrawCall having accepted the render state index; it is not tested again here.
size_t CVrtFileWriter::VertexSizeOf(const SDrawCall& sDrawCall) const
{
    return m_pTreeData->m_v3dRenderStates[size_t(sDrawCall.m_nRenderStateIndex)].m_sVertexDecl.m_uiVertexSize;
}

void CVrtFileWriter::WriteVertices(const SDrawCall& sDrawCall)
{
    const SVertexDecl& sDecl = m_pTreeData->m_v3dRenderStates[size_t(sDrawCall.m_nRenderStateIndex)].m_sVertexDecl;

    // The sources of a vertex's components in file order, looked up once per draw call.
    SComponentSource asSources[VERTEX_ATTRIB_COUNT * 4];
    int nSources = 0;
    for (const SVertexAttribDesc& sAttrib : sDecl.m_asAttribs)
    {
        for (int c = 0; c < sAttrib.NumComponents( ); ++c)
        {
            SComponentSource& sSource = asSources[nSources++];
            const int nProperty = sAttrib.m_auiProperties[c];
            sSource.m_nFormat = sAttrib.m_uiFormat;
            sSource.m_pFloats = nullptr;
            sSource.m_pInts = nullptr;
            // The stride comes from the property and not from the attribute, because an attribute
            // may take only some of a property's components.
            sSource.m_nStride = GetVertexPropertyInfo(nProperty).m_nComponents;
            sSource.m_nComponent = sAttrib.m_auiComponents[c];
            // Bone ids are the one integer stream; the others are floats. A property without a
            // float stream leaves both pointers null and is written as padding.
            if (nProperty == VERTEX_PROPERTY_BONE_ID)
                sSource.m_pInts = sDrawCall.m_vBoneIDs.data( );
            else if (const std::vector<float>* pStream = sDrawCall.FloatStream(nProperty))
                sSource.m_pFloats = pStream->data( );
        }
    }

    // Each vertex is gathered whole and appended at once.
    unsigned char auiVertex[VERTEX_ATTRIB_COUNT * 4 * 4];
    const int nVertices = sDrawCall.NumVertices( );
    for (int nVertex = 0; nVertex < nVertices; ++nVertex)
    {
        unsigned char* pOut = auiVertex;
        for (int s = 0; s < nSources; ++s)
        {
            const SComponentSource& sSource = asSources[s];
            // Component 1 of a three-component property at vertex 5 is value 5 * 3 + 1 = 16 of its
            // stream.
            const size_t uiValue = size_t(nVertex) * size_t(sSource.m_nStride) + size_t(sSource.m_nComponent);
            float fValue = 0.0f;
            // Bone ids are turned into floats and then take the attribute's format like any other
            // value. Padding stays 0.0, which the byte format stores as 128 and not as 0.
            if (sSource.m_pFloats)
                fValue = sSource.m_pFloats[uiValue];
            else if (sSource.m_pInts)
                fValue = static_cast<float>(sSource.m_pInts[uiValue]);

            if (sSource.m_nFormat == VERTEX_FORMAT_FULL_FLOAT)
            {
                uint32_t uiBits;
                // Copies the bits unchanged, so the float can be put in file order as an integer.
                // The ordering has to happen here because the finished vertex is appended as plain
                // bytes.
                std::memcpy(&uiBits, &fValue, 4);
                m_cVrtFile.StoreOrdered(uiBits, 4, pOut);
                pOut += 4;
            }
            else if (sSource.m_nFormat == VERTEX_FORMAT_HALF_FLOAT)
            {
                m_cVrtFile.StoreOrdered(HalfOf(fValue), 2, pOut);
                pOut += 2;
            }
            else
                *pOut++ = static_cast<unsigned char>(ByteOf(fValue));
        }
        const size_t uiVertexBytes = size_t(pOut - auiVertex);
        // The bytes gathered must come to the declared size, or each following vertex would start
        // at the wrong place for a reader that steps by m_uiVertexSize.
        CORE_ASSERT(uiVertexBytes == size_t(sDecl.m_uiVertexSize), "uiVertexBytes == size_t(sDecl.m_uiVertexSize)");
        m_cVrtFile.PutBytes(auiVertex, uiVertexBytes);
    }
}

} // namespace Verdaxion
