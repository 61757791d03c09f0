// The .vrt writer: the committed golden bytes, the fixed layout, value
// encodings, and round trips through the core library's reader in both byte
// orders, including every truncation of a written file.

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../core/CoreTestUtil.h"
#include "Core/Core.h"
#include "Core/Geometry.h"
#include "Core/HalfFloat.h"
#include "Core/Parser.h"
#include "Core/VertexAccess.h"
#include "ExporterTestTrees.h"
#include "TestDataFiles.h"
#include "convert/TreeData70.h"
#include "vrt/VrtFileWriter.h"

using namespace Verdaxion;

namespace
{

// The sections ahead of the string table all have fixed sizes, so it starts at the same byte in
// each file. The layout test reads the last float before it at 1436, and 1436 + 4 = 1440. If an
// earlier section changes size, this offset and the literal ones in that test move with it.
const size_t c_uiStringTable = 1440;

// Builds the word from single bytes, so the result does not depend on the host's own byte order.
// An offset past the end makes at( ) throw, which fails the test instead of reading stray memory.
uint32_t WordAt(const std::vector<uint8_t>& vBytes, size_t uiOffset, bool bBigEndian = false)
{
    uint32_t uiValue = 0;
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t uiByte = vBytes.at(uiOffset + size_t(i));
        // In little-endian order byte i lands at bit 8 * i; in big-endian order the first byte is
        // shifted by 24 and the last by 0. The bytes 01 00 00 00 thus read as 1 or as 0x01000000.
        uiValue |= uiByte << (8 * (bBigEndian ? 3 - i : i));
    }
    return uiValue;
}

// The byte order is settled on the integer bits, and memcpy then reinterprets them, so no float
// with swapped bytes ever exists.
float FloatAt(const std::vector<uint8_t>& vBytes, size_t uiOffset, bool bBigEndian = false)
{
    const uint32_t uiBits = WordAt(vBytes, uiOffset, bBigEndian);
    float fValue;
    std::memcpy(&fValue, &uiBits, 4);
    return fValue;
}

// The texts of the file's string table in index order.
std::vector<std::string> StringTable(const std::vector<uint8_t>& vBytes)
{
    // Works on little-endian files only, as WordAt is called with its default order. The table is
    // a count, then one 8-byte entry for each string, then the texts back to back.
    const uint32_t uiCount = WordAt(vBytes, c_uiStringTable);
    // With 7 strings the texts begin at 1440 + 4 + 56 = 1500.
    size_t uiData = c_uiStringTable + 4 + 8 * size_t(uiCount);
    std::vector<std::string> vStrings;
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        // The first word of an entry is 0 in the file; the second, read below, is the text's
        // length.
        EXPECT_EQ(0u, WordAt(vBytes, c_uiStringTable + 4 + 8 * i));
        // Construction from a char pointer stops at the terminator, so padding after a text does
        // not get into the result.
        vStrings.push_back(reinterpret_cast<const char*>(vBytes.data( ) + uiData));
        // The stored length is the whole step to the next text, so it has to count the terminator
        // and any padding too.
        uiData += WordAt(vBytes, c_uiStringTable + 8 + 8 * i);
    }
    return vStrings;
}

// Returns the writer's result: the file size in bytes, or -1 on failure. A new writer for each
// call keeps strings collected for one file out of the next.
int Write(const STreeData70& sTree, const std::string& strPath, bool bBigEndian)
{
    CVrtFileWriter cWriter;
    return cWriter.WriteVrtFile(strPath.c_str( ), &sTree, bBigEndian);
}

// Calls that share a directory and keep the default name overwrite one file, which is fine because
// the bytes are returned as a copy. Tests that need two files at once pass their own names.
std::vector<uint8_t> WriteAndRead(const STreeData70& sTree, const CoreTest::CTempDir& cDir, bool bBigEndian,
                                  const char* pName = "tree.vrt")
{
    const std::string strPath = cDir.File(pName);
    const int nSize = Write(sTree, strPath, bBigEndian);
    const std::vector<uint8_t> vBytes = ExporterTest::ReadFile(strPath);
    // A failed write returns -1, which matches no file size, so it is reported here. The check
    // does not stop the test, so callers that index the bytes directly check the size first.
    EXPECT_EQ(nSize, static_cast<int>(vBytes.size( )));
    return vBytes;
}

// EXPECT_STREQ treats a null pointer and "" as different. Mapping null to "" lets an unset slot
// match one that was loaded as an empty text.
const char* Text(const char* pText)
{
    return pText ? pText : "";
}

// Compares a state in two ways: plain fields byte by byte, and texts by content, since the
// pointers of the written and the loaded state differ even when the texts agree. ASSERT leaves
// only this helper, so the caller goes on to the next state.
void ExpectStateEqual(const SRenderState& sWritten, const SRenderState& sLoaded, const std::string& strWhat)
{
    SCOPED_TRACE(strWhat);
    // Everything between the texture slots and the two text slots, bytes as they are.
    const unsigned char* pWritten = reinterpret_cast<const unsigned char*>(&sWritten);
    const unsigned char* pLoaded = reinterpret_cast<const unsigned char*>(&sLoaded);
    // The limits 64 and 704 follow the memory layout of SRenderState and must change with it.
    // ASSERT stops at the first differing byte, so one bad state does not report up to 640
    // failures.
    for (size_t i = 64; i < 704; ++i)
        ASSERT_EQ(int(pWritten[i]), int(pLoaded[i])) << "render-state byte " << i;
    for (int i = 0; i < RENDER_STATE_TEXTURE_COUNT; ++i)
        EXPECT_STREQ(Text(sWritten.GetTexture(i)), Text(sLoaded.GetTexture(i))) << "texture " << i;
    EXPECT_STREQ(Text(sWritten.GetName( )), Text(sLoaded.GetName( )));
    EXPECT_STREQ(Text(sWritten.GetUserData( )), Text(sLoaded.GetUserData( )));
}

// Checks the counts first, since the loops below index both sides by them. Vertex values are then
// compared property by property through the reader's accessor, not as raw bytes, and the expected
// value first goes through StoredValue, because the smaller formats lose precision.
void ExpectDrawCallEqual(const STreeData70& sTree, const SDrawCall& sWritten, const SDrawCallRecord& sLoaded)
{
    ASSERT_EQ(sWritten.m_nRenderStateIndex, sLoaded.m_nRenderStateIndex);
    ASSERT_EQ(sWritten.NumVertices( ), sLoaded.m_nNumVertices);
    ASSERT_EQ(static_cast<int>(sWritten.m_vIndices.size( )), sLoaded.m_nNumIndices);
    EXPECT_EQ(sWritten.m_b32BitIndices ? 1 : 0, sLoaded.m_b32BitIndices);
    for (size_t i = 0; i < sWritten.m_vIndices.size( ); ++i)
        ASSERT_EQ(sWritten.m_vIndices[i], sLoaded.GetIndex(static_cast<int32_t>(i))) << "index " << i;

    // The declaration comes from the written tree. The index was just found equal on both sides,
    // so it also names the state the loaded draw call uses.
    const SVertexDecl& sDecl = sTree.m_v3dRenderStates[size_t(sWritten.m_nRenderStateIndex)].m_sVertexDecl;
    int nPresent = 0;
    for (int nProperty = 0; nProperty < VERTEX_PROPERTY_COUNT; ++nProperty)
    {
        const SVertexPropertyDesc& sProperty = sDecl.m_asProperties[nProperty];
        // A property missing from the declaration has no place in the vertex, so there is nothing
        // in the file to compare.
        if (!sProperty.IsPresent( ))
            continue;
        ++nPresent;
        const int nComponents = sProperty.NumComponents( );
        for (int v = 0; v < sWritten.NumVertices( ); ++v)
        {
            // Only the first nComponents values are compared; the rest of the buffer is not
            // initialised here.
            float afValues[4];
            ASSERT_TRUE(GetVertexProperty(sLoaded, nProperty, v, afValues));
            for (int c = 0; c < nComponents; ++c)
            {
                // Streams hold the components of one vertex side by side: component 1 of vertex 2
                // in a three-component property is value 2 * 3 + 1 = 7.
                const size_t uiValue = size_t(v) * size_t(nComponents) + size_t(c);
                // Bone ids are kept as integers in a vector of their own, while the reader returns
                // every property as floats, hence the cast.
                const float fWritten = nProperty == VERTEX_PROPERTY_BONE_ID ? static_cast<float>(sWritten.m_vBoneIDs[uiValue])
                                                                           : (*sWritten.FloatStream(nProperty))[uiValue];
                ASSERT_FLOAT_EQ(ExporterTest::StoredValue(fWritten, sProperty.m_uiFormat), afValues[c])
                    << GetVertexPropertyInfo(nProperty).m_pName << " vertex " << v << " component " << c;
            }
        }
    }
    // With no property present the loop would compare nothing and still pass.
    EXPECT_GT(nPresent, 0);
}

// Every record of the loaded tree equals what was written.
void ExpectLoadedEqual(const STreeData70& sTree, const CCore& cCore, const char* pShaderPath)
{
    // The flag the reader exposes as its platform flag is the one the writer takes from the
    // texture V setting.
    EXPECT_EQ(sTree.m_bTextureVKept, cCore.GetPlatformFlag( ));
    // memcmp asks for identical bits, which is stricter than float equality: 0 and -0 would
    // differ.
    EXPECT_EQ(0, std::memcmp(&sTree.m_sExtents, &cCore.GetExtents( ), sizeof(SExtents)));
    const SLodProfile& sProfile = cCore.GetLodProfile( );
    EXPECT_EQ(sTree.m_sLodProfile.m_bLodIsEnabled, sProfile.m_bLodIsEnabled);
    EXPECT_EQ(sTree.m_sLodProfile.m_fNear, sProfile.m_fNear);
    EXPECT_EQ(sTree.m_sLodProfile.m_fFar, sProfile.m_fFar);
    EXPECT_EQ(sTree.m_sLodProfile.m_fBillboardStart, sProfile.m_fBillboardStart);
    EXPECT_EQ(sTree.m_sLodProfile.m_fBillboardEnd, sProfile.m_fBillboardEnd);

    const SWind& sWind = cCore.GetWind( );
    EXPECT_EQ(0, std::memcmp(&sTree.m_sWind.m_sParams, &sWind.m_sParams, sizeof(SWindParams)));
    // These two 16-bit values are also checked against literals, because swapping them as one
    // 32-bit word would exchange them. The helper therefore fits only trees that hold these
    // values.
    EXPECT_EQ(0x1234, sWind.m_sParams.m_uiBranchRipple);
    EXPECT_EQ(0x5678, sWind.m_sParams.m_uiBranchFieldMin);
    EXPECT_EQ(0, std::memcmp(sTree.m_sWind.m_abOptions, sWind.m_abOptions, WIND_OPTION_COUNT));
    EXPECT_EQ(0, std::memcmp(sTree.m_sWind.m_afAnchor, sWind.m_afAnchor, sizeof(sWind.m_afAnchor)));
    EXPECT_EQ(sTree.m_sWind.m_fAnchorDistance, sWind.m_fAnchorDistance);

    ASSERT_EQ(static_cast<int>(sTree.m_vCollisionObjects.size( )), cCore.GetNumCollisionObjects( ));
    for (size_t i = 0; i < sTree.m_vCollisionObjects.size( ); ++i)
    {
        const SCollisionObject& sObject = sTree.m_vCollisionObjects[i];
        const SCollisionObjectRecord& sRecord = cCore.GetCollisionObjects( )[i];
        EXPECT_STREQ(sObject.m_strUserData.c_str( ), sRecord.GetName( ));
        EXPECT_EQ(0, std::memcmp(sObject.m_afPosition, sRecord.m_afPosition, sizeof(sRecord.m_afPosition)));
        EXPECT_EQ(0, std::memcmp(sObject.m_afPosition2, sRecord.m_afPosition2, sizeof(sRecord.m_afPosition2)));
        EXPECT_EQ(sObject.m_fRadius, sRecord.m_fRadius);
    }

    const STreeGeometry& sGeometry = cCore.GetGeometry( );
    const SBillboardSet& sBillboards = sTree.m_sBillboards;
    EXPECT_EQ(sBillboards.m_fWidth, sGeometry.m_afBillboardSize[0]);
    EXPECT_EQ(sBillboards.m_fTop, sGeometry.m_afBillboardSize[1]);
    EXPECT_EQ(sBillboards.m_fBottom, sGeometry.m_afBillboardSize[2]);
    // Loaded arrays are bare pointers without a length, so the counts are asserted before the
    // loops, which run over the sizes of the written vectors.
    ASSERT_EQ(sBillboards.m_nNumBillboards, sGeometry.m_nNumBillboards);
    for (size_t i = 0; i < sBillboards.m_vTexCoords.size( ); ++i)
        EXPECT_EQ(sBillboards.m_vTexCoords[i], sGeometry.m_pBillboardTexCoords[i]);
    for (size_t i = 0; i < sBillboards.m_vRotated.size( ); ++i)
        EXPECT_EQ(sBillboards.m_vRotated[i], sGeometry.m_pBillboardRotated[i]);
    ASSERT_EQ(sBillboards.NumCutoutVertices( ), sGeometry.m_nNumCutoutVertices);
    ASSERT_EQ(sBillboards.NumCutoutIndices( ), sGeometry.m_nNumCutoutIndices);
    for (size_t i = 0; i < sBillboards.m_vCutoutVertices.size( ); ++i)
        EXPECT_EQ(sBillboards.m_vCutoutVertices[i], sGeometry.m_pCutoutVertices[i]);
    for (size_t i = 0; i < sBillboards.m_vCutoutIndices.size( ); ++i)
        EXPECT_EQ(sBillboards.m_vCutoutIndices[i], sGeometry.m_pCutoutIndices[i]);
    EXPECT_EQ(sBillboards.m_bHorizontalBillboard, sGeometry.m_bHorizontalBillboard);
    EXPECT_EQ(0, std::memcmp(sBillboards.m_aafHorizontalCorners, sGeometry.m_afHorizontalCorners, sizeof(sGeometry.m_afHorizontalCorners)));
    EXPECT_EQ(0, std::memcmp(sBillboards.m_aafHorizontalTexCoords, sGeometry.m_afHorizontalTexCoords, sizeof(sGeometry.m_afHorizontalTexCoords)));

    for (int i = 0; i < STreeData70::c_nUserDataCount; ++i)
        EXPECT_STREQ(sTree.m_astrUserData[i].c_str( ), cCore.GetUserData(i)) << "user data " << i;

    // The expected path is a parameter because the writer stores it relative to the output folder,
    // so it need not equal the tree's own m_strShaderPath.
    EXPECT_STREQ(pShaderPath, sGeometry.m_pRenderStateText);
    ASSERT_EQ(static_cast<int>(sTree.m_v3dRenderStates.size( )), sGeometry.m_nNumRenderStates);
    // Both flags must agree before the loop, since they decide whether the depth and shadow arrays
    // are touched at all. Those sets run parallel to the 3D states and share their index.
    ASSERT_EQ(sTree.m_bDepthPrepass, sGeometry.m_bDepthPrepass);
    ASSERT_EQ(sTree.m_bShadowCasting, sGeometry.m_bShadowCasting);
    for (size_t i = 0; i < sTree.m_v3dRenderStates.size( ); ++i)
    {
        ExpectStateEqual(sTree.m_v3dRenderStates[i], sGeometry.m_pRenderStates[i], "3D state " + std::to_string(i));
        if (sTree.m_bDepthPrepass)
            ExpectStateEqual(sTree.m_vDepthRenderStates[i], sGeometry.m_pDepthRenderStates[i], "depth state " + std::to_string(i));
        if (sTree.m_bShadowCasting)
            ExpectStateEqual(sTree.m_vShadowRenderStates[i], sGeometry.m_pShadowRenderStates[i], "shadow state " + std::to_string(i));
    }
    // The billboard states have fixed slots: 0 for the plain state, 1 for depth, 2 for shadow. The
    // last two are compared only when their variant is switched on.
    ExpectStateEqual(sTree.m_sBillboardRenderState, sGeometry.m_asBillboardRenderStates[0], "billboard state");
    if (sTree.m_bDepthPrepass)
        ExpectStateEqual(sTree.m_sBillboardDepthRenderState, sGeometry.m_asBillboardRenderStates[1], "billboard depth state");
    if (sTree.m_bShadowCasting)
        ExpectStateEqual(sTree.m_sBillboardShadowRenderState, sGeometry.m_asBillboardRenderStates[2], "billboard shadow state");

    // Each level asserts its count before it is walked, and the nested traces put the LOD and draw
    // call number into any failure inside ExpectDrawCallEqual.
    ASSERT_EQ(static_cast<int>(sTree.m_vLods.size( )), sGeometry.m_nNumLods);
    for (size_t uiLod = 0; uiLod < sTree.m_vLods.size( ); ++uiLod)
    {
        SCOPED_TRACE("LOD " + std::to_string(uiLod));
        const SLod& sLod = sTree.m_vLods[uiLod];
        const SLodRecord& sRecord = sGeometry.m_pLods[uiLod];
        ASSERT_EQ(static_cast<int>(sLod.m_vDrawCalls.size( )), sRecord.m_nNumDrawCalls);
        for (size_t i = 0; i < sLod.m_vDrawCalls.size( ); ++i)
        {
            SCOPED_TRACE("draw call " + std::to_string(i));
            ExpectDrawCallEqual(sTree, sLod.m_vDrawCalls[i], sRecord.GetDrawCalls( )[i]);
        }
        ASSERT_EQ(static_cast<int>(sLod.m_vBones.size( )), sRecord.m_nNumBones);
        for (size_t i = 0; i < sLod.m_vBones.size( ); ++i)
        {
            const SBone& sBone = sLod.m_vBones[i];
            const SBoneRecord& sLoaded = sRecord.GetBones( )[i];
            EXPECT_EQ(sBone.m_nId, sLoaded.m_nId);
            EXPECT_EQ(sBone.m_nParentId, sLoaded.m_nParentId);
            EXPECT_EQ(0, std::memcmp(sBone.m_afStart, sLoaded.m_afStart, sizeof(sLoaded.m_afStart)));
            EXPECT_EQ(0, std::memcmp(sBone.m_afEnd, sLoaded.m_afEnd, sizeof(sLoaded.m_afEnd)));
            EXPECT_EQ(sBone.m_fRadius, sLoaded.m_fRadius);
            EXPECT_EQ(sBone.m_fMass, sLoaded.m_fMass);
            EXPECT_EQ(sBone.m_fMassWithChildren, sLoaded.m_fMassWithChildren);
            // The loaded record holds this flag as a number, so the bool is turned into exactly 1
            // or 0 before the comparison.
            EXPECT_EQ(sBone.m_bBreakable ? 1 : 0, sLoaded.m_bBreakable);
        }
    }
}

} // namespace

// Pins the complete output, so any change to section order, padding or string numbering shows up.
// The sizes are compared before the bytes, and the loop stops at the first difference and names
// its offset.
TEST(VrtFileWriter, SmallTreeGivesTheCommittedGoldenBytes)
{
    std::string strError;
    const std::vector<uint8_t> vGolden = ReadTestDataFile("vrt/small_tree.vrt", strError);
    ASSERT_EQ("", strError);
    // The same size is written out in the shader path and failure tests below, so a new golden
    // file means changing those too.
    ASSERT_EQ(3168u, vGolden.size( ));

    CoreTest::CTempDir cDir;
    STreeData70 sTree;
    ExporterTest::SmallTree(sTree);
    const std::vector<uint8_t> vWritten = WriteAndRead(sTree, cDir, false);
    ASSERT_EQ(vGolden.size( ), vWritten.size( ));
    for (size_t i = 0; i < vGolden.size( ); ++i)
        ASSERT_EQ(int(vGolden[i]), int(vWritten[i])) << "byte " << i;
}

// Checks literal offsets instead of going through the reader, so an error that writer and reader
// share would still be seen. In the big-endian pass words and halves are swapped while single
// bytes and text stay as they are.
TEST(VrtFileWriter, FixedSectionsLieWhereReadersLookForThem)
{
    CoreTest::CTempDir cDir;
    STreeData70 sTree;
    ExporterTest::FullTree(sTree, 40);
    for (bool bBigEndian : { false, true })
    {
        SCOPED_TRACE(bBigEndian ? "big-endian" : "little-endian");
        const std::vector<uint8_t> vBytes = WriteAndRead(sTree, cDir, bBigEndian);
        // The direct indexing below has no bounds check, so the file must reach past the fixed
        // sections first.
        ASSERT_GT(vBytes.size( ), c_uiStringTable);
        EXPECT_EQ(0u, vBytes.size( ) % 4);
        // Ten characters and six zero bytes fill the 16-byte header. The explicit length matters,
        // as a string comparison would stop at the first zero.
        EXPECT_EQ(0, std::memcmp(vBytes.data( ), "VRT 07.0.0\0\0\0\0\0\0", 16));
        // The byte order is given in a single byte, so it can be read before the order of the
        // words is known.
        EXPECT_EQ(bBigEndian ? 1 : 0, vBytes[16]);
        EXPECT_EQ(0, vBytes[17]);
        EXPECT_EQ(1, vBytes[18]);                   // texture V kept
        EXPECT_EQ(0, vBytes[19]);
        // The extents are the six floats from 20 to 43; the first and the last are sampled.
        EXPECT_EQ(-3.0f, FloatAt(vBytes, 20, bBigEndian));
        EXPECT_EQ(20.0f, FloatAt(vBytes, 40, bBigEndian));
        EXPECT_EQ(0u, WordAt(vBytes, 44, bBigEndian));         // LOD disabled
        EXPECT_EQ(10.0f, FloatAt(vBytes, 48, bBigEndian));
        EXPECT_EQ(40.125f, FloatAt(vBytes, 60, bBigEndian));
        EXPECT_EQ(0.5f, FloatAt(vBytes, 64, bBigEndian));      // first wind value
        // Value n of the test's wind data is 0.5 + 1.25 * n. Value 332 lies at 64 + 332 * 4 = 1392
        // and is 415.5; it is the last word before the options at 1396.
        EXPECT_EQ(0.5f + 1.25f * 332.0f, FloatAt(vBytes, 64 + 1328, bBigEndian));
        // Each 16-bit value is swapped on its own and keeps its place. A swap of the whole word
        // would give 56 78 12 34 instead.
        const uint8_t auiHalves[4] = { 0x34, 0x12, 0x78, 0x56 };
        const uint8_t auiSwappedHalves[4] = { 0x12, 0x34, 0x56, 0x78 };
        EXPECT_EQ(0, std::memcmp(vBytes.data( ) + 64 + 1284, bBigEndian ? auiSwappedHalves : auiHalves, 4));
        for (int i = 0; i < WIND_OPTION_COUNT; ++i)
            EXPECT_EQ(sTree.m_sWind.m_abOptions[i], vBytes[1396 + size_t(i)]) << "option " << i;
        EXPECT_EQ(1.5f, FloatAt(vBytes, 1424, bBigEndian));
        EXPECT_EQ(12.5f, FloatAt(vBytes, 1436, bBigEndian));
        EXPECT_GT(WordAt(vBytes, c_uiStringTable, bBigEndian), 0u);
    }

    // A tree whose bounds were never set writes the empty box: the largest
    // float as minimum, its negative as maximum.
    const STreeData70 sFresh;
    const std::vector<uint8_t> vFresh = WriteAndRead(sFresh, cDir, false, "fresh.vrt");
    EXPECT_EQ(FLT_MAX, FloatAt(vFresh, 20));
    EXPECT_EQ(-FLT_MAX, FloatAt(vFresh, 40));
}

// Measures only file sizes, so each difference isolates what one flag adds. The sums are exact
// only while the variant states bring no text that is not already in the string table.
TEST(VrtFileWriter, RenderStateSectionHoldsTheVariantsAsked)
{
    CoreTest::CTempDir cDir;
    STreeData70 sTree;
    ExporterTest::FullTree(sTree, 40);
    const size_t uiStates = sTree.m_v3dRenderStates.size( );
    const size_t uiWithBoth = WriteAndRead(sTree, cDir, false).size( );
    // Only the flag is cleared; the shadow states stay in the tree. The smaller file shows that
    // the flag alone decides whether they are written.
    sTree.m_bShadowCasting = false;
    const size_t uiWithDepth = WriteAndRead(sTree, cDir, false).size( );
    sTree.m_bDepthPrepass = false;
    const size_t uiWithout = WriteAndRead(sTree, cDir, false).size( );
    // R + 1 states without variants, one more set of R + 1 for each variant.
    EXPECT_EQ((uiStates + 1) * 720, uiWithDepth - uiWithout);
    // The extra 1 is the billboard state. With 3 states, one variant would add 4 * 720 = 2880
    // bytes and both would add 5760.
    EXPECT_EQ(2 * (uiStates + 1) * 720, uiWithBoth - uiWithout);
}

// The position in the table is the index that other records refer to, so the order in which the
// writer asks for texts is part of the format's output. A text met again gets its earlier index
// and adds no entry.
TEST(VrtFileWriter, StringsAreNumberedInTheOrderFirstAskedAndKeptOnce)
{
    CoreTest::CTempDir cDir;
    STreeData70 sTree;
    ExporterTest::FullTree(sTree, 40);
    const std::vector<std::string> vStrings = StringTable(WriteAndRead(sTree, cDir, false));
    // Collision objects' texts, user data, the shader path, then the render states' texts.
    ASSERT_GE(vStrings.size( ), 7u);
    const std::vector<std::string> vFirst = { "trunk", "", "Data0", "Data3", "Data4", "shaders/out", "diffuse0.png" };
    EXPECT_EQ(vFirst, std::vector<std::string>(vStrings.begin( ), vStrings.begin( ) + 7));
    for (size_t i = 0; i < vStrings.size( ); ++i)
        for (size_t j = i + 1; j < vStrings.size( ); ++j)
            EXPECT_NE(vStrings[i], vStrings[j]) << i << " and " << j;

    // Without collision objects the first text is Data0, and a tree with no
    // texts at all has one entry, "".
    sTree.m_vCollisionObjects.clear( );
    EXPECT_EQ("Data0", StringTable(WriteAndRead(sTree, cDir, false)).at(0));
    STreeData70 sSmall;
    ExporterTest::SmallTree(sSmall);
    // The shader path is the only text of the small tree that is not empty, so clearing it leaves
    // just the entry for "".
    sSmall.m_strShaderPath.clear( );
    EXPECT_EQ(std::vector<std::string>({ "" }), StringTable(WriteAndRead(sSmall, cDir, false)));
}

// Gives the small tree a declaration that mixes three formats and checks the raw vertex bytes.
// Offsets are counted back from the end of the file, so they do not depend on the size of the
// sections before the vertices.
TEST(VrtFileWriter, VertexComponentsAreEncodedByFormat)
{
    const unsigned char c_uiPad = VERTEX_PROPERTY_PAD;
    // Each row packs four or two components, with padding in the unused places. The parts take 4 *
    // 2, 4 * 1 and 2 * 4 bytes, so they start at 0, 8 and 12 in a vertex of 20 bytes. The last row
    // closes the table.
    const SVertexAttribSetup c_asDecl[] =
    {
        { 0, 0, VERTEX_FORMAT_HALF_FLOAT, 4, { VERTEX_PROPERTY_POSITION, 0, VERTEX_PROPERTY_POSITION, 1, VERTEX_PROPERTY_POSITION, 2, c_uiPad, 0 } },
        { 0, 1, VERTEX_FORMAT_BYTE, 4, { VERTEX_PROPERTY_NORMAL, 0, VERTEX_PROPERTY_NORMAL, 1, VERTEX_PROPERTY_NORMAL, 2, c_uiPad, 0 } },
        { 0, 2, VERTEX_FORMAT_FULL_FLOAT, 2, { VERTEX_PROPERTY_BONE_ID, 0, c_uiPad, 0 } },
        { 0, VERTEX_ATTRIB_COUNT, 0, 0, { } }
    };
    for (bool bBigEndian : { false, true })
    {
        SCOPED_TRACE(bBigEndian ? "big-endian" : "little-endian");
        CoreTest::CTempDir cDir;
        STreeData70 sTree;
        ExporterTest::SmallTree(sTree);
        sTree.m_v3dRenderStates[0].m_sVertexDecl.Set(c_asDecl);
        SDrawCall& sDrawCall = sTree.m_vLods[0].m_vDrawCalls[0];
        // The first vertex has values of both signs just under the cut-off of 0.00001, and the
        // second begins with one just above it.
        sDrawCall.m_vPositions = { 0.0000099f, -0.0000099f, 1.0f, 0.00002f, -2.0f, 0.5f };
        sDrawCall.m_vNormals = { -1.0f, 0.0f, 1.0f, -7.0f, 0.25f, 3.0f };
        sDrawCall.m_vBoneIDs = { 7, -2 };
        sDrawCall.m_vIndices = { 0, 1, 0, 1, 1 };     // odd count of 16-bit indices
        const std::vector<uint8_t> vBytes = WriteAndRead(sTree, cDir, bBigEndian);

        // The file ends with the two vertices of 20 bytes, ten index bytes and two pad bytes.
        ASSERT_EQ(20, sTree.m_v3dRenderStates[0].m_sVertexDecl.m_uiVertexSize);
        const size_t uiIndices = vBytes.size( ) - 12;
        const size_t uiVertices = uiIndices - 40;
        EXPECT_EQ(0, vBytes[vBytes.size( ) - 2]);
        EXPECT_EQ(0, vBytes[vBytes.size( ) - 1]);
        // The second index is 1. Its low byte comes first in little-endian order, while in
        // big-endian order this position holds the high byte, 0.
        EXPECT_EQ(bBigEndian ? 0u : 1u, vBytes[uiIndices + 2]);

        // Reads a 16-bit value in the byte order of the file under test, so the expected numbers
        // below are the same in both passes.
        auto Half = [&](size_t uiOffset) {
            return static_cast<uint16_t>(bBigEndian ? (vBytes[uiOffset] << 8) | vBytes[uiOffset + 1]
                                                    : vBytes[uiOffset] | (vBytes[uiOffset + 1] << 8));
        };
        // Halves: magnitudes below 0.00001 are stored as 0; padding is 0.
        EXPECT_EQ(0x0000, Half(uiVertices + 0));
        EXPECT_EQ(0x0000, Half(uiVertices + 2));
        EXPECT_EQ(0x3C00, Half(uiVertices + 4));
        EXPECT_EQ(0x0000, Half(uiVertices + 6));
        // The expected bits come from the library's own conversion; the check after it makes sure
        // that this is not simply 0 on both sides.
        EXPECT_EQ(FloatToHalf(0.00002f), Half(uiVertices + 20));
        EXPECT_NE(0, Half(uiVertices + 20));
        // Bytes: -1, 0, 1 as 0, 128, 255; padding is 128; values beyond 1 are clamped.
        EXPECT_EQ(std::vector<uint8_t>({ 0, 128, 255, 128 }),
                  std::vector<uint8_t>(vBytes.begin( ) + long(uiVertices + 8), vBytes.begin( ) + long(uiVertices + 12)));
        // On the scale (v + 1) / 2 * 255, 0.25 gives 159.375 and is stored as 159, while -7 and 3
        // end at 0 and 255. A 0 gives 127.5 and is stored as 128, where cutting off the fraction
        // would give 127.
        EXPECT_EQ(std::vector<uint8_t>({ 0, 159, 255, 128 }),
                  std::vector<uint8_t>(vBytes.begin( ) + long(uiVertices + 28), vBytes.begin( ) + long(uiVertices + 32)));
        // A bone id is stored as the float of the integer; float padding is 0.
        EXPECT_EQ(7.0f, FloatAt(vBytes, uiVertices + 12, bBigEndian));
        // Zero has the same bytes in either order, so no byte order is passed.
        EXPECT_EQ(0u, WordAt(vBytes, uiVertices + 16));
        EXPECT_EQ(-2.0f, FloatAt(vBytes, uiVertices + 32, bBigEndian));
        EXPECT_EQ(0u, WordAt(vBytes, uiVertices + 36));
    }
}

// Uses a draw call of 65536 vertices, whose highest index, 65535, is the largest that 16 bits can
// hold. Both files must load to the same records, which ExpectLoadedEqual checks against the tree
// in memory.
TEST(VrtFileWriter, RoundTripsThroughTheCoreReaderInBothByteOrders)
{
    CoreTest::CTempDir cDir;
    STreeData70 sTree;
    ExporterTest::FullTree(sTree, 65536);
    const std::vector<uint8_t> vLittle = WriteAndRead(sTree, cDir, false, "little.vrt");
    const std::vector<uint8_t> vBig = WriteAndRead(sTree, cDir, true, "big.vrt");
    ASSERT_EQ(vLittle.size( ), vBig.size( ));
    // A floor of 1441792 bytes shows that the large draw call really is in the file.
    ASSERT_GT(vLittle.size( ), 65536u * 22u);

    for (const char* pName : { "little.vrt", "big.vrt" })
    {
        SCOPED_TRACE(pName);
        // Messages outlast the object that caused them, so older ones are drained first or the
        // count below would be wrong.
        CoreTest::DrainCoreMessages( );
        CCore cCore;
        ASSERT_TRUE(cCore.LoadTree(cDir.File(pName).c_str( )));
        const std::vector<std::string> vMessages = CoreTest::DrainCoreMessages( );
        const bool bBig = std::string(pName) == "big.vrt";
        // The counts assume a little-endian host, where only the big-endian file needs conversion
        // and so gives the one warning.
        EXPECT_EQ(bBig ? 1u : 0u, vMessages.size( ));
        if (bBig && !vMessages.empty( ))
        {
            EXPECT_EQ("Performance warning: VRT file was wrong endian format, added brief conversion time", vMessages[0]);
        }
        ExpectLoadedEqual(sTree, cCore, "shaders/out");
        EXPECT_EQ(65536, cCore.GetGeometry( ).m_pLods[1].GetDrawCalls( )[1].m_nNumVertices);
    }
}

// Feeds the parser every prefix of a file, from 0 bytes to the full length, and only the full one
// may be accepted. Each step copies and parses up to the whole file, so the cost grows with the
// square of its size, which is why this tree is small.
TEST(VrtFileWriter, EveryTruncationIsRefusedByTheReader)
{
    CoreTest::CTempDir cDir;
    STreeData70 sTree;
    ExporterTest::FullTree(sTree, 40);
    for (bool bBigEndian : { false, true })
    {
        SCOPED_TRACE(bBigEndian ? "big-endian" : "little-endian");
        const std::vector<uint8_t> vBytes = WriteAndRead(sTree, cDir, bBigEndian);
        ASSERT_FALSE(vBytes.empty( ));
        for (size_t uiLength = 0; uiLength <= vBytes.size( ); ++uiLength)
        {
            // An exactly sized copy: any read past its end meets the address sanitizer.
            std::unique_ptr<unsigned char[]> pCopy(new unsigned char[uiLength ? uiLength : 1]);
            std::memcpy(pCopy.get( ), vBytes.data( ), uiLength);
            // Fresh objects for each length keep one attempt from affecting the next. They are
            // declared after the buffer and so destroyed before it, and the buffer is there for
            // their whole lifetime.
            CCore cCore;
            STreeGeometry sGeometry;
            CParser cParser;
            CoreTest::DrainCoreMessages( );
            const bool bOk = cParser.Parse(pCopy.get( ), static_cast<uint32_t>(uiLength), cCore, &sGeometry);
            const std::vector<std::string> vMessages = CoreTest::DrainCoreMessages( );
            if (uiLength == vBytes.size( ))
            {
                ASSERT_TRUE(bOk);
            }
            else
            {
                ASSERT_FALSE(bOk) << "length " << uiLength;
                // A refusal must also be explained: returning false without a message fails the
                // test.
                ASSERT_FALSE(vMessages.empty( )) << "length " << uiLength;
            }
        }
    }
}

// The shader folder and the output folder are siblings, so the path from the file's own folder is
// "../shaders". The test checks both the file size and the text the reader returns.
TEST(VrtFileWriter, ShaderPathIsStoredRelativeToTheOutputFolder)
{
    CoreTest::CTempDir cDir;
    // The writer does not create folders; a missing one makes it return -1, as the next test
    // shows.
    std::filesystem::create_directory(cDir.Path( ) / "out");
    STreeData70 sTree;
    ExporterTest::SmallTree(sTree);
    sTree.m_strShaderPath = cDir.File("shaders");
    const std::string strPath = cDir.File("out/tree.vrt");
    // The 10 characters and the terminator make 11 bytes, rounded up to the next multiple of 4.
    ASSERT_EQ(3168 + 8, Write(sTree, strPath, false));     // "../shaders" takes 12 bytes instead of 4

    CCore cCore;
    ASSERT_TRUE(cCore.LoadTree(strPath.c_str( )));
    EXPECT_STREQ("../shaders", cCore.GetGeometry( ).m_pRenderStateText);
}

// Covers an empty path, a folder that does not exist and a tree that cannot be written, and checks
// that the last leaves an earlier file alone.
TEST(VrtFileWriter, FailuresReturnMinusOneAndKeepTheOldFile)
{
    CoreTest::CTempDir cDir;
    STreeData70 sTree;
    ExporterTest::SmallTree(sTree);
    EXPECT_EQ(-1, Write(sTree, "", false));

    // Capturing has to start before the write; GetCapturedStdout ends it and returns the text.
    testing::internal::CaptureStdout( );
    EXPECT_EQ(-1, Write(sTree, cDir.File("missing/tree.vrt"), false));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout( ).find("<error> Could not write the VRT file ["));

    // An existing file stays as it was when the new one cannot be written.
    const std::string strPath = cDir.File("tree.vrt");
    ASSERT_EQ(3168, Write(sTree, strPath, false));
    STreeData70 sBroken;
    ExporterTest::SmallTree(sBroken);
    sBroken.m_vLods[0].m_vDrawCalls[0].m_vNormals = { 1.0f };     // neither empty nor one normal per vertex
    {
        CoreTest::CAssertRecorder cAsserts;
        // The failing write asks for big-endian while the existing file is little-endian, so the
        // byte order mark at 16 tells the two apart even if their sizes were equal.
        EXPECT_EQ(-1, Write(sBroken, strPath, true));
        EXPECT_FALSE(CoreTest::CAssertRecorder::Messages( ).empty( ));
    }
    EXPECT_EQ(3168u, std::filesystem::file_size(strPath));
    EXPECT_EQ(0, ExporterTest::ReadFile(strPath)[16]);
}

// Each case breaks a fresh small tree in one way. The writer must then return -1, record an assert
// and leave no file behind.
TEST(VrtFileWriter, InconsistentRecordsAreInternalErrors)
{
    struct Case
    {
        const char* m_pWhat;
        // A plain function pointer accepts only lambdas without captures, so a case can change
        // nothing but the tree it is given.
        void        (*m_pBreak)(STreeData70& sTree);
    };
    // The small tree has a single 3D state, so index 1 is the first out of range, and 70000 does
    // not fit in 16 bits. Switching on the depth prepass without filling its states leaves two
    // sets of different size.
    const Case c_asCases[] =
    {
        { "render-state index out of range", [](STreeData70& sTree) { sTree.m_vLods[0].m_vDrawCalls[0].m_nRenderStateIndex = 1; } },
        { "declared property without stream", [](STreeData70& sTree) { sTree.m_vLods[0].m_vDrawCalls[0].m_vPositions.clear( ); sTree.m_vLods[0].m_vDrawCalls[0].m_vNormals = { 0.0f }; } },
        { "16-bit index above 65535", [](STreeData70& sTree) { sTree.m_vLods[0].m_vDrawCalls[0].m_vIndices[0] = 70000; } },
        { "depth set of another size", [](STreeData70& sTree) { sTree.m_bDepthPrepass = true; } },
        { "billboard count without coordinates", [](STreeData70& sTree) { sTree.m_sBillboards.m_nNumBillboards = 1; } },
        { "empty declaration", [](STreeData70& sTree) { sTree.m_v3dRenderStates[0].m_sVertexDecl.Clear( ); } },
    };
    CoreTest::CTempDir cDir;
    for (const Case& sCase : c_asCases)
    {
        STreeData70 sTree;
        ExporterTest::SmallTree(sTree);
        sCase.m_pBreak(sTree);
        CoreTest::CAssertRecorder cAsserts;
        EXPECT_EQ(-1, Write(sTree, cDir.File("broken.vrt"), false)) << sCase.m_pWhat;
        EXPECT_FALSE(CoreTest::CAssertRecorder::Messages( ).empty( )) << sCase.m_pWhat;
        // All cases use the same file name, so a file left by one of them would make the following
        // ones fail here as well.
        EXPECT_FALSE(std::filesystem::exists(cDir.File("broken.vrt"))) << sCase.m_pWhat;
    }
}
