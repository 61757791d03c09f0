// The run-time (.vrt) reader: sections, byte orders, string references and
// damaged input.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/CoordSys.h"
#include "Core/Core.h"
#include "Core/ErrorHandler.h"
#include "Core/Geometry.h"
#include "Core/HalfFloat.h"
#include "Core/Parser.h"
#include "Core/VertexAccess.h"
#include "VrtTestTrees.h"
#include "VrtTestWriter.h"

using namespace Verdaxion;
using VrtTest::Parse;

namespace
{

// The brackets keep messages apart in the failure output. No messages give an empty string.
std::string Joined(const std::vector<std::string>& vMessages)
{
    std::string strAll;
    for (const std::string& strMessage : vMessages)
        strAll += "[" + strMessage + "] ";
    return strAll;
}

// Copies the word in the host's byte order; memcpy allows any alignment. The caller has to keep
// uiOffset + 4 within the vector.
void PutWord(std::vector<uint8_t>& vBytes, size_t uiOffset, uint32_t uiValue)
{
    std::memcpy(&vBytes[uiOffset], &uiValue, 4);
}

// Counterpart of PutWord, also in host order, so a word from a file of the other byte order has to
// be swapped by the caller.
uint32_t GetWord(const std::vector<uint8_t>& vBytes, size_t uiOffset)
{
    uint32_t uiValue;
    std::memcpy(&uiValue, &vBytes[uiOffset], 4);
    return uiValue;
}

// Finds a field by the exact name the writer recorded for it. The pointer leads into sFile and is
// good only as long as sFile lives; an unknown name gives null, which the callers assert against.
const VrtTest::Field* FindField(const VrtTest::File& sFile, const std::string& strWhat)
{
    for (const VrtTest::Field& sField : sFile.m_vFields)
        if (sField.m_strWhat == strWhat)
            return &sField;
    return nullptr;
}

// Reads one property of all vertices into a flat list, vertex after vertex. The scratch array has
// room for four values and only the first nComponents are kept, so nComponents must not exceed 4.
// Three vertices with 3 components give nine values.
std::vector<float> Property(const SDrawCallRecord& sDrawCall, int nProperty, int nComponents)
{
    std::vector<float> vValues;
    for (int v = 0; v < sDrawCall.m_nNumVertices; ++v)
    {
        float afValues[4];
        EXPECT_TRUE(GetVertexProperty(sDrawCall, nProperty, v, afValues));
        vValues.insert(vValues.end( ), afValues, afValues + nComponents);
    }
    return vValues;
}

// Flattens a profile so that two of them can be compared with one ==, the flag counting as 1 or 0.
std::vector<float> ProfileValues(const SLodProfile& sProfile)
{
    return { sProfile.m_fNear, sProfile.m_f3dRange, sProfile.m_fBillboardStart, sProfile.m_fBillboardRange,
             sProfile.m_fFar, sProfile.m_fBillboardEnd, sProfile.m_bLodIsEnabled ? 1.0f : 0.0f };
}

} // namespace

///////////////////////////////////////////////////////////////////////
//  A complete file

TEST(ParserRead, StandardTreeFillsEveryRecord)
{
    const VrtTest::File sFile = VrtTest::Write(VrtTest::StandardTree( ), false);
    auto pParsed = Parse(sFile.m_vBytes);
    // An ASSERT, because after a failed load the records read below would not be there. The
    // messages are printed as the reason.
    ASSERT_TRUE(pParsed->m_bOk) << Joined(pParsed->m_vMessages);
    EXPECT_TRUE(pParsed->m_vMessages.empty( )) << Joined(pParsed->m_vMessages);
    const CCore& cTree = pParsed->m_cTree;
    const STreeGeometry& sGeometry = pParsed->m_sGeometry;

    // Extents, LOD profile, wind.
    EXPECT_EQ(-1.0f, cTree.GetExtents( ).m_afMin[0]);
    EXPECT_EQ(10.0f, cTree.GetExtents( ).m_afMax[2]);
    EXPECT_EQ(100.0f, cTree.GetLodProfile( ).m_fNear);
    EXPECT_EQ(400.0f, cTree.GetLodProfile( ).m_fBillboardEnd);
    EXPECT_EQ(100.0f, cTree.GetLodProfile( ).m_f3dRange);
    const SWind& sWind = cTree.GetWind( );
    EXPECT_EQ(1.0f, sWind.m_sParams.m_fStrengthResponse);
    // The wind floats are numbered from 1 in file order, so the one 1288 bytes in has the value 1
    // + 322 = 323. A single float skipped or read twice before it would shift this number.
    EXPECT_EQ(1.0f + 1288 / 4, sWind.m_sParams.m_fBranchLightingAdjust);
    // These two are half floats kept as raw 16-bit patterns, so they are compared as integers.
    EXPECT_EQ(0x3400, sWind.m_sParams.m_uiBranchRipple);
    EXPECT_EQ(0x3A00, sWind.m_sParams.m_uiBranchFieldMin);
    EXPECT_EQ(1, sWind.m_abOptions[0]);
    EXPECT_EQ(0, sWind.m_abOptions[1]);
    EXPECT_EQ(-2.0f, sWind.m_afAnchor[1]);
    EXPECT_EQ(40.0f, sWind.m_fAnchorDistance);

    // Collision objects and user data, resolved through the string table.
    ASSERT_EQ(2, cTree.GetNumCollisionObjects( ));
    EXPECT_STREQ("trunk", cTree.GetCollisionObjects( )[0].GetName( ));
    EXPECT_STREQ("", cTree.GetCollisionObjects( )[1].GetName( ));
    EXPECT_EQ(0.5f, cTree.GetCollisionObjects( )[0].m_fRadius);
    EXPECT_EQ(-3.0f, cTree.GetCollisionObjects( )[1].m_afPosition[2]);
    // Slot 2 is empty and slot 4 repeats slot 0: an empty text resolves to "" and not to null, and
    // two slots may name the same text.
    const char* const apUserData[5] = { "Data0", "Data1", "", "Data3", "Data0" };
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(apUserData[i], cTree.GetUserData(i));

    // Billboards.
    EXPECT_EQ(3.0f, sGeometry.m_afBillboardSize[1]);
    ASSERT_EQ(2, sGeometry.m_nNumBillboards);
    // Each billboard has four texture coordinates, so element 7 is the last one of the second
    // billboard. Reading the last element shows that the array starts in the right place and has
    // its full length.
    EXPECT_EQ(0.25f, sGeometry.m_pBillboardTexCoords[7]);
    EXPECT_EQ(1, sGeometry.m_pBillboardRotated[0]);
    EXPECT_EQ(0, sGeometry.m_pBillboardRotated[1]);
    ASSERT_EQ(4, sGeometry.m_nNumCutoutVertices);
    ASSERT_EQ(6, sGeometry.m_nNumCutoutIndices);
    // Cutout vertices are pairs, so element 5 is the second coordinate of vertex 2.
    EXPECT_EQ(1.0f, sGeometry.m_pCutoutVertices[5]);
    EXPECT_EQ(3, sGeometry.m_pCutoutIndices[5]);
    EXPECT_TRUE(sGeometry.m_bHorizontalBillboard);
    // Again the last elements: 4 corners with 2 texture coordinates each end at 7, and 4 corners
    // with 3 positions each end at 11.
    EXPECT_EQ(0.875f, sGeometry.m_afHorizontalTexCoords[7]);
    EXPECT_EQ(5.5f, sGeometry.m_afHorizontalCorners[11]);

    // Render states: main and depth sets in place, billboard copies.
    EXPECT_STREQ("shaders/", sGeometry.m_pRenderStateText);
    ASSERT_EQ(3, sGeometry.m_nNumRenderStates);
    EXPECT_TRUE(sGeometry.m_bDepthPrepass);
    // Without shadow casting there is no shadow set, so its pointer stays null while the depth set
    // exists.
    EXPECT_FALSE(sGeometry.m_bShadowCasting);
    EXPECT_EQ(nullptr, sGeometry.m_pShadowRenderStates);
    const SRenderState& sBark = sGeometry.m_pRenderStates[0];
    EXPECT_STREQ("bark.png", sBark.GetTexture(0));
    EXPECT_STREQ("bark_n.png", sBark.GetTexture(1));
    // An unused texture slot of a loaded state reads as an empty text, not as null.
    EXPECT_STREQ("", sBark.GetTexture(7));
    EXPECT_STREQ("Bark", sBark.GetName( ));
    EXPECT_STREQ("bark user", sBark.GetUserData( ));
    EXPECT_EQ(1, sBark.m_nLightingModel);
    EXPECT_EQ(0.25f, sBark.m_afAmbientColor[1]);
    EXPECT_EQ(2, sBark.m_nAmbientImageLightingMode);
    EXPECT_EQ(1, sBark.m_nHueVariationMode);
    EXPECT_EQ(1.5f, sBark.m_fAlphaScalar);
    EXPECT_EQ(3, sBark.m_nWindLodMode);
    EXPECT_EQ(1, sBark.m_bAmbientOcclusion);
    EXPECT_EQ(1, sBark.m_bBranchesPresent);
    EXPECT_EQ(32, sBark.GetVertexSize( ));
    EXPECT_STREQ("leaf_spec.png", sGeometry.m_pRenderStates[1].GetTexture(4));
    EXPECT_EQ(3, sGeometry.m_pRenderStates[2].GetVertexSize( ));
    // Depth states run parallel to the main ones: index 1 is the leaf state in both. They carry
    // their own texture slots, so slot 4 is empty here although the main state has leaf_spec.png
    // in it.
    EXPECT_EQ(RENDER_PASS_DEPTH_PREPASS, sGeometry.m_pDepthRenderStates[1].m_nRenderPass);
    EXPECT_STREQ("leaf.png", sGeometry.m_pDepthRenderStates[1].GetTexture(0));
    EXPECT_STREQ("", sGeometry.m_pDepthRenderStates[1].GetTexture(4));
    // The copies are ordered main, depth, shadow, and each has its own render pass.
    EXPECT_STREQ("billboard_n.png", sGeometry.m_asBillboardRenderStates[0].GetTexture(1));
    EXPECT_EQ(1, sGeometry.m_asBillboardRenderStates[0].m_bBillboardRenderState);
    EXPECT_EQ(24, sGeometry.m_asBillboardRenderStates[0].GetVertexSize( ));
    EXPECT_EQ(RENDER_PASS_DEPTH_PREPASS, sGeometry.m_asBillboardRenderStates[1].m_nRenderPass);
    EXPECT_STREQ("Billboards", sGeometry.m_asBillboardRenderStates[1].GetName( ));
    // No shadow variants: the third copy keeps the defaults.
    EXPECT_EQ(nullptr, sGeometry.m_asBillboardRenderStates[2].GetTexture(0));
    // A null texture marks a state that was never filled, unlike the empty text of a loaded one.
    EXPECT_EQ(1.4f, sGeometry.m_asBillboardRenderStates[2].m_fAlphaScalar);

    // Geometry.
    ASSERT_EQ(2, sGeometry.m_nNumLods);
    const SLodRecord& sLod0 = sGeometry.m_pLods[0];
    ASSERT_EQ(2, sLod0.m_nNumDrawCalls);
    ASSERT_EQ(2, sLod0.m_nNumBones);
    const SDrawCallRecord& sBarkCall = sLod0.GetDrawCalls( )[0];
    // The file stores a render-state index; after loading, the draw call has to lead to that very
    // element of the main set, so addresses are compared.
    EXPECT_EQ(&sGeometry.m_pRenderStates[0], sBarkCall.GetRenderState( ));
    EXPECT_EQ((std::vector<float>{ 1.0f, 2.0f, 3.0f, -4.0f, 5.5f, 6.0f, 7.0f, -8.0f, 9.25f }),
              Property(sBarkCall, VERTEX_PROPERTY_POSITION, 3));
    EXPECT_EQ((std::vector<float>{ 1.5f, 2.5f, 3.5f, -4.5f, 5.5f, 6.5f, 7.5f, 8.5f, -9.5f }),
              Property(sBarkCall, VERTEX_PROPERTY_LOD_POSITION, 3));
    EXPECT_EQ((std::vector<float>{ 0.25f, 0.5f, 0.75f, 1.0f, 0.125f, 0.375f }),
              Property(sBarkCall, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 2));
    EXPECT_EQ(3, sBarkCall.m_nNumIndices);
    EXPECT_EQ(2u, sBarkCall.GetIndex(2));
    const SDrawCallRecord& sLeafCall = sLod0.GetDrawCalls( )[1];
    // Four vertices with 3 components give 12 values, so those from 9 on belong to the last
    // vertex.
    const std::vector<float> vAnchors = Property(sLeafCall, VERTEX_PROPERTY_LEAF_ANCHOR_POINT, 3);
    EXPECT_EQ((std::vector<float>{ 10.0f, 11.0f, 12.0f }), std::vector<float>(vAnchors.begin( ) + 9, vAnchors.end( )));
    EXPECT_EQ(3u, sLeafCall.GetIndex(5));
    const SBoneRecord& sBranch = sLod0.GetBones( )[1];
    EXPECT_EQ(1, sBranch.m_nId);
    EXPECT_EQ(0, sBranch.m_nParentId);
    EXPECT_EQ(4.0f, sBranch.m_afEnd[2]);
    EXPECT_EQ(1, sBranch.m_bBreakable);
    const SDrawCallRecord& sTinyCall = sGeometry.m_pLods[1].GetDrawCalls( )[0];
    EXPECT_EQ(5, sTinyCall.m_nNumVertices);
    EXPECT_EQ((std::vector<uint32_t>{ 0, 1, 2, 2, 3, 4 }),
              (std::vector<uint32_t>{ sTinyCall.GetIndex(0), sTinyCall.GetIndex(1), sTinyCall.GetIndex(2),
                                      sTinyCall.GetIndex(3), sTinyCall.GetIndex(4), sTinyCall.GetIndex(5) }));
    // Index 6 is one past the last of the six; GetIndex answers 0 for it.
    EXPECT_EQ(0u, sTinyCall.GetIndex(6));
}

TEST(ParserRead, BigEndianTwinGivesIdenticalRecordsAndOneWarning)
{
    // Both files come from one tree description, so any difference between the loaded records is
    // due to the byte order.
    const VrtTest::Tree sTree = VrtTest::StandardTree( );
    auto pLittle = Parse(VrtTest::Write(sTree, false).m_vBytes);
    auto pBig = Parse(VrtTest::Write(sTree, true).m_vBytes);
    ASSERT_TRUE(pLittle->m_bOk) << Joined(pLittle->m_vMessages);
    ASSERT_TRUE(pBig->m_bOk) << Joined(pBig->m_vMessages);
    EXPECT_TRUE(pLittle->m_vMessages.empty( ));
    // Comparing the whole list also proves that the warning comes once, not once per section.
    EXPECT_EQ(std::vector<std::string>{ "Performance warning: VRT file was wrong endian format, added brief conversion time" },
              pBig->m_vMessages);

    const CCore& cLittle = pLittle->m_cTree;
    const CCore& cBig = pBig->m_cTree;
    EXPECT_EQ(0, std::memcmp(&cLittle.GetExtents( ), &cBig.GetExtents( ), sizeof(SExtents)));
    EXPECT_EQ(ProfileValues(cLittle.GetLodProfile( )), ProfileValues(cBig.GetLodProfile( )));
    EXPECT_EQ(ProfileValues(cLittle.GetLodProfileSquared( )), ProfileValues(cBig.GetLodProfileSquared( )));
    // The two half floats are swapped each on its own.
    EXPECT_EQ(0, std::memcmp(&cLittle.GetWind( ), &cBig.GetWind( ), sizeof(SWind)));
    // The comparison above would also pass if both loads were wrong in the same way; the fixed
    // value rules that out.
    EXPECT_EQ(0x3400, cBig.GetWind( ).m_sParams.m_uiBranchRipple);

    ASSERT_EQ(cLittle.GetNumCollisionObjects( ), cBig.GetNumCollisionObjects( ));
    for (int i = 0; i < cLittle.GetNumCollisionObjects( ); ++i)
    {
        const SCollisionObjectRecord& sA = cLittle.GetCollisionObjects( )[i];
        const SCollisionObjectRecord& sB = cBig.GetCollisionObjects( )[i];
        EXPECT_STREQ(sA.GetName( ), sB.GetName( ));
        // The 28 bytes are seven floats from m_afPosition on. The name is compared as text
        // instead, since the two loads keep their strings in different buffers.
        EXPECT_EQ(0, std::memcmp(sA.m_afPosition, sB.m_afPosition, 28));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(cLittle.GetUserData(i), cBig.GetUserData(i));

    const STreeGeometry& sA = pLittle->m_sGeometry;
    const STreeGeometry& sB = pBig->m_sGeometry;
    EXPECT_STREQ(sA.m_pRenderStateText, sB.m_pRenderStateText);
    EXPECT_EQ(0, std::memcmp(sA.m_afBillboardSize, sB.m_afBillboardSize, sizeof(sA.m_afBillboardSize)));
    ASSERT_EQ(sA.m_nNumBillboards, sB.m_nNumBillboards);
    // 16 bytes are the four floats of one billboard. The rotation flags are single bytes and need
    // no swapping.
    EXPECT_EQ(0, std::memcmp(sA.m_pBillboardTexCoords, sB.m_pBillboardTexCoords, 16 * sA.m_nNumBillboards));
    EXPECT_EQ(0, std::memcmp(sA.m_pBillboardRotated, sB.m_pBillboardRotated, sA.m_nNumBillboards));
    ASSERT_EQ(sA.m_nNumCutoutVertices, sB.m_nNumCutoutVertices);
    ASSERT_EQ(sA.m_nNumCutoutIndices, sB.m_nNumCutoutIndices);
    // 8 bytes are the two floats of a cutout vertex, and the 2 below is the size of a 16-bit
    // index.
    EXPECT_EQ(0, std::memcmp(sA.m_pCutoutVertices, sB.m_pCutoutVertices, 8 * sA.m_nNumCutoutVertices));
    EXPECT_EQ(0, std::memcmp(sA.m_pCutoutIndices, sB.m_pCutoutIndices, 2 * sA.m_nNumCutoutIndices));
    EXPECT_EQ(sA.m_bHorizontalBillboard, sB.m_bHorizontalBillboard);
    EXPECT_EQ(0, std::memcmp(sA.m_afHorizontalCorners, sB.m_afHorizontalCorners, sizeof(sA.m_afHorizontalCorners)));
    EXPECT_EQ(0, std::memcmp(sA.m_afHorizontalTexCoords, sB.m_afHorizontalTexCoords, sizeof(sA.m_afHorizontalTexCoords)));

    // Render states: every byte outside the text slots, and the texts.
    auto ExpectSameState = [](const SRenderState& sStateA, const SRenderState& sStateB)
    {
        const unsigned char* pA = reinterpret_cast<const unsigned char*>(&sStateA);
        const unsigned char* pB = reinterpret_cast<const unsigned char*>(&sStateB);
        // The first 64 bytes of the 704-byte record are left out, because they depend on where
        // each load keeps its texts. The other 640 have to be equal.
        EXPECT_EQ(0, std::memcmp(pA + 64, pB + 64, 704 - 64));
        for (int t = 0; t < RENDER_STATE_TEXTURE_COUNT; ++t)
            EXPECT_STREQ(sStateA.GetTexture(t), sStateB.GetTexture(t));
        EXPECT_STREQ(sStateA.GetName( ), sStateB.GetName( ));
        EXPECT_STREQ(sStateA.GetUserData( ), sStateB.GetUserData( ));
    };
    ASSERT_EQ(sA.m_nNumRenderStates, sB.m_nNumRenderStates);
    // The main count serves the depth set too, as both sets have one state per index.
    for (int i = 0; i < sA.m_nNumRenderStates; ++i)
    {
        ExpectSameState(sA.m_pRenderStates[i], sB.m_pRenderStates[i]);
        ExpectSameState(sA.m_pDepthRenderStates[i], sB.m_pDepthRenderStates[i]);
    }
    // The third copy was never filled, so its first texture is null on both sides; EXPECT_STREQ
    // takes two null pointers as equal.
    for (int i = 0; i < 3; ++i)
        ExpectSameState(sA.m_asBillboardRenderStates[i], sB.m_asBillboardRenderStates[i]);

    // LODs, draw calls, vertices, indices and bones, byte for byte.
    ASSERT_EQ(sA.m_nNumLods, sB.m_nNumLods);
    for (int l = 0; l < sA.m_nNumLods; ++l)
    {
        const SLodRecord& sLodA = sA.m_pLods[l];
        const SLodRecord& sLodB = sB.m_pLods[l];
        // The counts are asserted, not just expected: the loops and byte lengths below use the
        // counts of one side to read both.
        ASSERT_EQ(sLodA.m_nNumDrawCalls, sLodB.m_nNumDrawCalls);
        ASSERT_EQ(sLodA.m_nNumBones, sLodB.m_nNumBones);
        for (int d = 0; d < sLodA.m_nNumDrawCalls; ++d)
        {
            const SDrawCallRecord& sCallA = sLodA.GetDrawCalls( )[d];
            const SDrawCallRecord& sCallB = sLodB.GetDrawCalls( )[d];
            ASSERT_EQ(sCallA.m_nRenderStateIndex, sCallB.m_nRenderStateIndex);
            ASSERT_EQ(sCallA.m_nNumVertices, sCallB.m_nNumVertices);
            ASSERT_EQ(sCallA.m_nNumIndices, sCallB.m_nNumIndices);
            ASSERT_EQ(sCallA.m_b32BitIndices, sCallB.m_b32BitIndices);
            // The vertex size comes from the render state of the draw call. Widening to size_t
            // first keeps the product from overflowing an int.
            const size_t uiVertexBytes = size_t(sCallA.m_nNumVertices) * sCallA.GetRenderState( )->GetVertexSize( );
            EXPECT_EQ(0, std::memcmp(sCallA.GetVertexData( ), sCallB.GetVertexData( ), uiVertexBytes)) << "LOD " << l << " draw call " << d;
            EXPECT_EQ(0, std::memcmp(sCallA.GetIndexData( ), sCallB.GetIndexData( ), size_t(sCallA.m_nNumIndices) * sCallA.GetIndexSize( )));
        }
        // 48 bytes are one bone record, so this compares the whole array at once.
        EXPECT_EQ(0, std::memcmp(sLodA.GetBones( ), sLodB.GetBones( ), 48 * size_t(sLodA.m_nNumBones)));
    }
}

TEST(ParserRead, StringsBeyondTheThousandthResolve)
{
    VrtTest::Tree sTree = VrtTest::StandardTree( );
    // The filler strings come first in the table and push the tree's own texts behind them, to
    // index 1200 and up.
    for (int i = 0; i < 1200; ++i)
        sTree.m_vLeadingStrings.push_back("filler " + std::to_string(i));
    for (bool bBigEndian : { false, true })
    {
        const VrtTest::File sFile = VrtTest::Write(sTree, bBigEndian);
        const VrtTest::Field* pName = FindField(sFile, "collision name 0");
        ASSERT_NE(nullptr, pName);
        const uint32_t uiIndex = GetWord(sFile.m_vBytes, pName->m_uiOffset);
        // The raw file word has to be swapped for the big-endian file before it can be compared.
        // This checks the premise of the test, namely that the name really lies at index 1200.
        EXPECT_EQ(1200u, bBigEndian ? __builtin_bswap32(uiIndex) : uiIndex);

        // The texts that follow come from different sections, so each way of resolving a reference
        // is tried with a large index.
        auto pParsed = Parse(sFile.m_vBytes);
        ASSERT_TRUE(pParsed->m_bOk) << Joined(pParsed->m_vMessages);
        EXPECT_STREQ("trunk", pParsed->m_cTree.GetCollisionObjects( )[0].GetName( ));
        EXPECT_STREQ("Data3", pParsed->m_cTree.GetUserData(3));
        EXPECT_STREQ("shaders/", pParsed->m_sGeometry.m_pRenderStateText);
        EXPECT_STREQ("leaf_spec.png", pParsed->m_sGeometry.m_pRenderStates[1].GetTexture(4));
        EXPECT_STREQ("bark user", pParsed->m_sGeometry.m_pRenderStates[0].GetUserData( ));
        EXPECT_STREQ("billboard.png", pParsed->m_sGeometry.m_asBillboardRenderStates[0].GetTexture(0));
    }
}

TEST(ParserRead, CutoutWithoutIndicesIsSkippedWhole)
{
    VrtTest::Tree sTree = VrtTest::StandardTree( );
    // Ten floats are five vertices, one more than the standard tree has.
    sTree.m_vCutoutVertices = { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f };
    sTree.m_vCutoutIndices.clear( );
    auto pParsed = Parse(VrtTest::Write(sTree, false).m_vBytes);
    ASSERT_TRUE(pParsed->m_bOk) << Joined(pParsed->m_vMessages);
    // Vertices are of no use without indices, so neither their count nor their pointer may remain.
    EXPECT_EQ(0, pParsed->m_sGeometry.m_nNumCutoutVertices);
    EXPECT_EQ(nullptr, pParsed->m_sGeometry.m_pCutoutVertices);
    EXPECT_EQ(0, pParsed->m_sGeometry.m_nNumCutoutIndices);
    // The sections behind it are read from the right place.
    EXPECT_TRUE(pParsed->m_sGeometry.m_bHorizontalBillboard);
    EXPECT_STREQ("Data1", pParsed->m_cTree.GetUserData(1));
}

TEST(ParserRead, ExtentsAreOrderedPerAxis)
{
    VrtTest::Tree sTree = VrtTest::SmallTree( );
    // The y pair is reversed, 5 to 0, and the other axes are in order. Only y may be exchanged,
    // giving 0 to 5; swapping the two corners as a whole would spoil x and z.
    const float afExtents[6] = { 1.0f, 5.0f, 1.0f, 2.0f, 0.0f, 2.0f };
    std::copy(afExtents, afExtents + 6, sTree.m_afExtents);
    // Written big-endian, so the ordering has to work on the converted floats and not on the raw
    // bytes.
    auto pParsed = Parse(VrtTest::Write(sTree, true).m_vBytes);
    ASSERT_TRUE(pParsed->m_bOk);
    const SExtents& sExtents = pParsed->m_cTree.GetExtents( );
    EXPECT_EQ((std::vector<float>{ 1.0f, 0.0f, 1.0f, 2.0f, 5.0f, 2.0f }),
              (std::vector<float>{ sExtents.m_afMin[0], sExtents.m_afMin[1], sExtents.m_afMin[2],
                                   sExtents.m_afMax[0], sExtents.m_afMax[1], sExtents.m_afMax[2] }));
}

TEST(ParserRead, PlatformFlagComesFromItsByte)
{
    // Only the value 1 sets the flag. The 2 is there to catch a test for nonzero.
    for (uint8_t uiFlag : { 0, 1, 2 })
    {
        VrtTest::Tree sTree = VrtTest::SmallTree( );
        sTree.m_uiPlatformFlag = uiFlag;
        auto pParsed = Parse(VrtTest::Write(sTree, false).m_vBytes);
        ASSERT_TRUE(pParsed->m_bOk);
        EXPECT_EQ(uiFlag == 1, pParsed->m_cTree.GetPlatformFlag( )) << int(uiFlag);
    }
}

///////////////////////////////////////////////////////////////////////
//  Messages of the early sections

TEST(ParserMessages, LoadsThatQueueAWarning)
{
    struct Case
    {
        const char* m_pName;
        uint8_t     m_uiCoordSys;
        float       m_afLod[4];
        const char* m_pMessage;
    };
    // All three loads succeed and merely leave a message. Type 3 has a name, 9 has none and is
    // reported as unknown, and in the last case 250 lies above 200 while type 0 keeps the
    // coordinate warning away.
    const Case c_asCases[] =
    {
        { "coordinate system 3", 3, { 100, 200, 300, 400 },
          "Warning: VRT compiled with [left-handed, Y up] coord system, but SDK is set to use [right-handed, Z up]" },
        { "coordinate system without a name", 9, { 100, 200, 300, 400 },
          "Warning: VRT compiled with [unknown] coord system, but SDK is set to use [right-handed, Z up]" },
        { "near beyond far", 0, { 250, 200, 300, 400 },
          "CCore::SetLodProfile(), one of the near/start values exceeds its corresponding far/end value" },
    };
    // The expected texts name the SDK's setting, which is global state. If another test left a
    // different type behind, this stops here instead of failing on wording.
    ASSERT_EQ(0, GetCoordSysType( ));
    for (const Case& sCase : c_asCases)
    {
        VrtTest::Tree sTree = VrtTest::SmallTree( );
        sTree.m_uiCoordSys = sCase.m_uiCoordSys;
        std::copy(sCase.m_afLod, sCase.m_afLod + 4, sTree.m_afLod);
        auto pParsed = Parse(VrtTest::Write(sTree, false).m_vBytes);
        EXPECT_TRUE(pParsed->m_bOk) << sCase.m_pName;
        EXPECT_EQ(std::vector<std::string>{ sCase.m_pMessage }, pParsed->m_vMessages) << sCase.m_pName;
    }
}

TEST(ParserMessages, RefusedLodProfileKeepsTheDefaults)
{
    VrtTest::Tree sTree = VrtTest::SmallTree( );
    const float afLod[4] = { 10.0f, 20.0f, 20.0f, 30.0f };
    std::copy(afLod, afLod + 4, sTree.m_afLod);
    sTree.m_uiLodEnabled = 0;
    auto pParsed = Parse(VrtTest::Write(sTree, false).m_vBytes);
    ASSERT_TRUE(pParsed->m_bOk);
    const SLodProfile& sProfile = pParsed->m_cTree.GetLodProfile( );
    // The values are the defaults and none of the four from the file, so a refused profile is
    // dropped whole.
    EXPECT_EQ(300.0f, sProfile.m_fNear);
    EXPECT_EQ(1200.0f, sProfile.m_fFar);
    EXPECT_EQ(1500.0f, sProfile.m_fBillboardEnd);
    // The file switches LOD off, yet the default stays on: the flag is refused together with the
    // distances.
    EXPECT_TRUE(sProfile.m_bLodIsEnabled);
}

TEST(ParserMessages, FailuresBeforeAnyRecord)
{
    struct Case
    {
        const char*             m_pName;
        std::vector<uint8_t>    m_vBytes;
        const char*             m_pMessage;
    };
    const std::vector<uint8_t> vFile = VrtTest::Write(VrtTest::SmallTree( ), false).m_vBytes;
    std::vector<uint8_t> vOldHeader = vFile;
    // Ten characters are written without a terminator, so what follows the version in the file
    // stays as it was.
    std::memcpy(vOldHeader.data( ), "VRT 06.0.0", 10);
    std::vector<uint8_t> vLongHeader = vFile;
    // These 16 characters fill the header field to its end. The expected message stops right after
    // them, so the reader must not look for a terminator beyond the field.
    std::memcpy(vLongHeader.data( ), "VRT 07.0.0 extra", 16);
    // Empty input is turned away by Parse itself, while 10 bytes get as far as ParseHeader and
    // fail there. Each case has to yield exactly one message.
    const Case c_asCases[] =
    {
        { "10 bytes", std::vector<uint8_t>(vFile.begin( ), vFile.begin( ) + 10),
          "CParser::ParseHeader, premature end-of-file\n" },
        { "old version", vOldHeader, "CParser::ParseHeader, expected header [VRT 07.0.0] but got [VRT 06.0.0]\n" },
        { "header without terminator", vLongHeader, "CParser::ParseHeader, expected header [VRT 07.0.0] but got [VRT 07.0.0 extra]\n" },
        { "empty", { }, "CParser::Parse, buffer passed in is too short (0 bytes)" },
    };
    for (const Case& sCase : c_asCases)
    {
        auto pParsed = Parse(sCase.m_vBytes);
        EXPECT_FALSE(pParsed->m_bOk) << sCase.m_pName;
        EXPECT_EQ(std::vector<std::string>{ sCase.m_pMessage }, pParsed->m_vMessages) << sCase.m_pName;
    }
}

TEST(ParserMessages, RefusesMissingArguments)
{
    unsigned char auiBytes[16] = { };
    CCore cTree;
    STreeGeometry sGeometry;
    CParser cParser;
    // The same tree and geometry serve all three calls, since each is refused for its arguments
    // before any record matters.
    EXPECT_FALSE(cParser.Parse(nullptr, 16, cTree, &sGeometry));
    EXPECT_STREQ("CParser::Parse, pMemBlock parameter was NULL", GetCoreError( ));
    EXPECT_FALSE(cParser.Parse(auiBytes, 16, cTree, nullptr));
    EXPECT_STREQ("CParser::Parse, pGeometry pointer was NULL", GetCoreError( ));
    EXPECT_FALSE(cParser.Parse(auiBytes + 1, 15, cTree, &sGeometry));
    EXPECT_STREQ("CParser::Parse, buffer is not aligned to 4 bytes", GetCoreError( ));
    // Reading an error also removes it: three refusals and three reads leave nothing.
    EXPECT_EQ(nullptr, GetCoreError( ));
}

///////////////////////////////////////////////////////////////////////
//  Damaged files

TEST(ParserDamage, FailuresInsideTheFile)
{
    struct Case
    {
        const char* m_pName;
        const char* m_pField;       // the 32-bit field to overwrite
        uint32_t    m_uiValue;      // little-endian value written there
        const char* m_pMessage;
    };
    // The first bad values sit right on the limits: 17 strings end at index 16 and three render
    // states at index 2. 0xFFFFFFFF is read as a signed -1. The large counts would overflow a
    // 32-bit size computation: 0x20000000 string entries of 8 bytes are exactly 2^32, which would
    // wrap to 0 and look as if it fitted.
    const Case c_asCases[] =
    {
        { "string reference past the table", "user data 2", 5000,
          "CParser::ResolveString, string reference 5000 is out of range (17 strings)\n" },
        { "texture reference past the table", "state 1 texture 3", 17,
          "CParser::ResolveString, string reference 17 is out of range (17 strings)\n" },
        { "string length not a multiple of 4", "string length 3", 9,
          "CParser::ParseStringTable, string data of 181 bytes is not padded to 4 bytes\n" },
        { "render-state index past the set", "render-state index 1/0", 3,
          "CParser::Parse3dGeometry, draw call 0 of LOD 1 uses render state 3 of 3\n" },
        { "negative render-state index", "render-state index 0/1", 0xFFFFFFFF,
          "CParser::Parse3dGeometry, draw call 1 of LOD 0 uses render state -1 of 3\n" },
        { "no LOD", "LOD count", 0, "CParser::Parse3dGeometry, the file holds no LOD\n" },
        { "too many LODs", "LOD count", 0x10000000, "CParser::Parse3dGeometry, premature end-of-file\n" },
        { "too many collision objects", "collision count", 0xFFFFFFFF, "CParser::ParseCollisionObjects, premature end-of-file\n" },
        { "too many strings", "string count", 0x20000000, "CParser::ParseStringTable, premature end-of-file\n" },
        { "too many vertices", "vertex count 1/1", 0x7FFFFFFF, "CParser::ParseVertexAndIndexData, premature end-of-file\n" },
        { "too many billboards", "billboard count", 0x0FFFFFFF, "CParser::ParseBillboards, premature end-of-file\n" },
        { "too many render states", "render-state count", 0x00FFFFFF, "CParser::ParseRenderStateBlock, premature end-of-file\n" },
    };
    const VrtTest::File sFile = VrtTest::Write(VrtTest::StandardTree( ), false);
    for (const Case& sCase : c_asCases)
    {
        const VrtTest::Field* pField = FindField(sFile, sCase.m_pField);
        ASSERT_NE(nullptr, pField) << sCase.m_pField;
        // Each case damages a fresh copy, so only one field is wrong at a time and the message can
        // be tied to it.
        std::vector<uint8_t> vBytes = sFile.m_vBytes;
        PutWord(vBytes, pField->m_uiOffset, sCase.m_uiValue);
        auto pParsed = Parse(vBytes);
        EXPECT_FALSE(pParsed->m_bOk) << sCase.m_pName;
        // One damage, one message: a failure must not be reported again by the callers further up.
        EXPECT_EQ(std::vector<std::string>{ sCase.m_pMessage }, pParsed->m_vMessages) << sCase.m_pName;
        // Nothing of the released buffer stays reachable.
        EXPECT_EQ(nullptr, pParsed->m_cTree.GetCollisionObjects( )) << sCase.m_pName;
        // Some cases fail late, after earlier sections have filled their records, so a failed load
        // has to take back pointers that were already set.
        EXPECT_EQ(nullptr, pParsed->m_sGeometry.m_pLods) << sCase.m_pName;
        EXPECT_EQ(nullptr, pParsed->m_sGeometry.m_pRenderStates) << sCase.m_pName;
        EXPECT_EQ(nullptr, pParsed->m_sGeometry.m_asBillboardRenderStates[0].GetTexture(0)) << sCase.m_pName;
    }
}

TEST(ParserDamage, UnterminatedStringFails)
{
    VrtTest::Tree sTree = VrtTest::SmallTree( );
    // A string that fills its padded size leaves no spare zero byte behind the terminator that
    // could still end it.
    sTree.m_asUserData[0] = "abc";      // exactly 4 bytes with its terminator
    VrtTest::File sFile = VrtTest::Write(sTree, false);
    const VrtTest::Field* pCount = FindField(sFile, "string count");
    ASSERT_NE(nullptr, pCount);
    // Without collision objects the first text asked for is user data 0: string 0.
    const uint32_t uiCount = GetWord(sFile.m_vBytes, pCount->m_uiOffset);
    // The count is followed by 8 bytes per string and then by the text itself. With 2 strings the
    // text would start 4 + 16 = 20 bytes after the count field.
    const size_t uiData = pCount->m_uiOffset + 4 + 8 * uiCount;
    // Confirms the computed position, terminator included, before a byte there is changed.
    ASSERT_EQ(0, std::memcmp(&sFile.m_vBytes[uiData], "abc", 4));
    // The text now runs on to the end of its 4 bytes, and the search for a terminator has to stop
    // there instead of running into whatever follows.
    sFile.m_vBytes[uiData + 3] = 'd';
    auto pParsed = Parse(sFile.m_vBytes);
    EXPECT_FALSE(pParsed->m_bOk);
    EXPECT_EQ(std::vector<std::string>{ "CParser::ResolveString, string 0 is not terminated within its 4 bytes\n" }, pParsed->m_vMessages);
}

TEST(ParserDamage, VertexDeclarationBeyondItsVertexFails)
{
    VrtTest::File sFile = VrtTest::Write(VrtTest::SmallTree( ), false);
    const VrtTest::Field* pCount = FindField(sFile, "render-state count");
    ASSERT_NE(nullptr, pCount);
    // The first state follows the 16-byte head; its vertex size byte is at 700.
    const size_t uiVertexSize = pCount->m_uiOffset + 16 + 700;
    // Makes sure the computed offset really hits the size byte; should the record layout change,
    // the test stops here and does not damage some other byte.
    ASSERT_EQ(12, sFile.m_vBytes[uiVertexSize]);
    // One byte less than before is enough: the declaration itself is unchanged and now reaches
    // past the end of the vertex.
    sFile.m_vBytes[uiVertexSize] = 11;
    auto pParsed = Parse(sFile.m_vBytes);
    EXPECT_FALSE(pParsed->m_bOk);
    EXPECT_EQ(std::vector<std::string>{ "CParser::ParseVertexAndIndexData, the vertex declaration of draw call 0 of LOD 0 reaches beyond its 11-byte vertex\n" },
              pParsed->m_vMessages);
}

TEST(ParserDamage, EveryTruncationFailsWithAMessage)
{
    for (bool bBigEndian : { false, true })
    {
        const std::vector<uint8_t> vBytes = VrtTest::Write(VrtTest::StandardTree( ), bBigEndian).m_vBytes;
        // The uncut file has to load, otherwise the failures below would prove nothing about the
        // cutting.
        ASSERT_TRUE(Parse(vBytes)->m_bOk);
        // Runs from 0 to one byte short of the full length, so even the very last byte of the file
        // must be missed when it is absent.
        for (size_t uiLength = 0; uiLength < vBytes.size( ); ++uiLength)
        {
            auto pParsed = Parse(vBytes, uiLength);
            // ASSERT ends the test at the first bad length; with EXPECT one mistake could be
            // repeated for thousands of lengths.
            ASSERT_FALSE(pParsed->m_bOk) << "length " << uiLength << (bBigEndian ? " big-endian" : "");
            ASSERT_FALSE(pParsed->m_vMessages.empty( )) << "length " << uiLength;
        }
    }
}

TEST(ParserDamage, FlippedCountAndIndexBytesFailCleanly)
{
    // Every byte of every count, index and length field, inverted one at a
    // time; then each whole field set to extreme values.
    const VrtTest::File sFile = VrtTest::Write(VrtTest::StandardTree( ), false);
    // With an empty or short field list the loops below would pass without testing much.
    ASSERT_GT(sFile.m_vFields.size( ), 50u);
    size_t uiRuns = 0;
    for (const VrtTest::Field& sField : sFile.m_vFields)
    {
        for (int nByte = 0; nByte < 4; ++nByte)
        {
            std::vector<uint8_t> vBytes = sFile.m_vBytes;
            // The inversion changes the byte whatever it held, so the field is certain to be
            // wrong. A count of 2 becomes 253 in its lowest byte or 65282 in the next one, and
            // each such file has to be refused.
            vBytes[sField.m_uiOffset + nByte] ^= 0xFF;
            auto pParsed = Parse(vBytes);
            ++uiRuns;
            EXPECT_FALSE(pParsed->m_bOk) << sField.m_strWhat << " byte " << nByte;
            EXPECT_FALSE(pParsed->m_vMessages.empty( )) << sField.m_strWhat << " byte " << nByte;
        }
        // Here a load may succeed, and only a failure without a message counts as an error. The
        // values lie around the signed and unsigned limits, plus one just beyond 16 bits.
        for (uint32_t uiValue : { 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x00010000u })
        {
            std::vector<uint8_t> vBytes = sFile.m_vBytes;
            PutWord(vBytes, sField.m_uiOffset, uiValue);
            auto pParsed = Parse(vBytes);
            ++uiRuns;
            if (!pParsed->m_bOk)
            {
                EXPECT_FALSE(pParsed->m_vMessages.empty( )) << sField.m_strWhat << " = " << uiValue;
            }
        }
    }
    // Four inverted bytes and four values make eight runs per field, so no field was passed over.
    EXPECT_EQ(8 * sFile.m_vFields.size( ), uiRuns);
}
