// Run-time tree records: the frozen file layout, defaults, the LOD profile,
// vertex accessors and rescaling.

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Core.h"
#include "Core/ErrorHandler.h"
#include "Core/HalfFloat.h"
#include "Core/RenderState.h"
#include "Core/VertexAccess.h"
#include "Core/VertexDecl.h"
#include "Core/Wind.h"
#include "CoreTestUtil.h"
#include "TestDataFiles.h"
#include "VrtTestTrees.h"
#include "VrtTestWriter.h"

using namespace Verdaxion;

namespace
{

// Builds a buffer of uiSize zero bytes and lays each run over it, an offset paired with a hex
// string, two digits per byte: "bf800000" at offset 20 sets bytes 20 to 23 to bf, 80, 00 and 00. A
// run that passes the end makes at() throw, which fails the test, and an odd last digit is
// ignored.
std::vector<uint8_t> FromRuns(size_t uiSize, const std::vector<std::pair<size_t, const char*>>& vRuns)
{
    std::vector<uint8_t> vBytes(uiSize, 0);
    for (const auto& sRun : vRuns)
    {
        const std::string strHex = sRun.second;
        for (size_t i = 0; i + 1 < strHex.size( ); i += 2)
            vBytes.at(sRun.first + i / 2) = static_cast<uint8_t>(std::stoul(strHex.substr(i, 2), nullptr, 16));
    }
    return vBytes;
}

// The smallest tree, little-endian, as committed in tests/data (the exporter's
// tests check their writer against the same bytes). Landmarks: header at 0,
// extents at 20, LOD section at 44, string table at 1440 (two entries "" and
// "sh"), render-state section at 1600 (its state's alpha 1.4 at +212,
// declaration at +229, vertex size 12 at +700), geometry at 3056, vertices at
// 3124, 16-bit indices at 3160 and two bytes of padding.
std::vector<uint8_t> GoldenSmallTree(void)
{
    std::string strError;
    const std::vector<uint8_t> vBytes = ReadTestDataFile("vrt/small_tree.vrt", strError);
    // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and do not
    // compile in a function that returns one. The caller compares sizes with a fatal check before
    // it indexes the bytes.
    EXPECT_EQ("", strError);
    return vBytes;
}

// Collects the first nComponents of a property for each vertex into one flat list, vertex after
// vertex, so that whole streams compare in one check: three vertices with three components give
// nine floats.
std::vector<float> Property(const SDrawCallRecord& sDrawCall, int nProperty, int nComponents)
{
    std::vector<float> vValues;
    for (int v = 0; v < sDrawCall.m_nNumVertices; ++v)
    {
        // GetVertexProperty needs room for four floats even when the property is narrower, so the
        // size must not shrink to nComponents.
        float afValues[4];
        EXPECT_TRUE(GetVertexProperty(sDrawCall, nProperty, v, afValues)) << nProperty;
        vValues.insert(vValues.end( ), afValues, afValues + nComponents);
    }
    return vValues;
}

// Works on its own copy, so the caller's list keeps its values. A factor of 1 turns the comparison
// into a check that nothing changed.
std::vector<float> Times(std::vector<float> vValues, float fFactor)
{
    for (float& fValue : vValues)
        fValue *= fFactor;
    return vValues;
}

// Reads a float by byte offset instead of by member name, so a moved or resized field shows up as
// a failure. memcpy avoids reading through a pointer of an unrelated type. There is no range
// check: uiOffset + 4 must lie within the record.
float FloatAt(const void* pRecord, size_t uiOffset)
{
    float fValue;
    std::memcpy(&fValue, static_cast<const unsigned char*>(pRecord) + uiOffset, 4);
    return fValue;
}

// Flattens a profile into floats, with the flag as 1 or 0, so that one vector comparison covers it
// and prints the values on failure. A field added to SLodProfile has to be added here too, or the
// comparisons will miss it.
std::vector<float> ProfileValues(const SLodProfile& sProfile)
{
    return { sProfile.m_fNear, sProfile.m_f3dRange, sProfile.m_fBillboardStart, sProfile.m_fBillboardRange,
             sProfile.m_fFar, sProfile.m_fBillboardEnd, sProfile.m_bLodIsEnabled ? 1.0f : 0.0f };
}

} // namespace

///////////////////////////////////////////////////////////////////////
//  Frozen layout

TEST(TreeRecordsLayout, SmallTreeMatchesGoldenBytes)
{
    const std::vector<uint8_t> vGolden = GoldenSmallTree( );
    const std::vector<uint8_t> vWritten = VrtTest::Write(VrtTest::SmallTree( ), false).m_vBytes;
    // Must be fatal: the loop below indexes both buffers by the golden size.
    ASSERT_EQ(vGolden.size( ), vWritten.size( ));
    // Stops at the first differing byte, since one shifted field would make much of the rest
    // differ as well. The int casts make gtest print numbers instead of characters.
    for (size_t i = 0; i < vGolden.size( ); ++i)
        ASSERT_EQ(int(vGolden[i]), int(vWritten[i])) << "byte " << i;

    // Matching bytes alone would not show that the parser agrees with the writer, so the committed
    // file is parsed as well. Vertex 2 is (0, 0, 2), which gives the 2.0 in component 2.
    auto pParsed = VrtTest::Parse(vGolden);
    ASSERT_TRUE(pParsed->m_bOk);
    const SDrawCallRecord& sDrawCall = pParsed->m_sGeometry.m_pLods[0].GetDrawCalls( )[0];
    float afValues[4];
    ASSERT_TRUE(GetVertexProperty(sDrawCall, VERTEX_PROPERTY_POSITION, 2, afValues));
    EXPECT_EQ(2.0f, afValues[2]);
    EXPECT_EQ(2u, sDrawCall.GetIndex(2));
    EXPECT_STREQ("sh", pParsed->m_sGeometry.m_pRenderStateText);
    EXPECT_EQ(1.4f, pParsed->m_sGeometry.m_pRenderStates[0].m_fAlphaScalar);
}

TEST(TreeRecordsLayout, BigEndianFieldsAreSwappedAtTheirOwnWidth)
{
    VrtTest::Tree sTree = VrtTest::SmallTree( );
    // Replaces the wind block with 1332 zero bytes, then puts two 16-bit values at 1284. On a
    // little-endian host, swapping them one by one writes 12 34 56 78; swapping the four bytes as
    // one 32-bit word would give 56 78 12 34.
    sTree.m_vWind.assign(1332, 0);
    const uint16_t auiHalves[2] = { 0x1234, 0x5678 };
    std::memcpy(&sTree.m_vWind[1284], auiHalves, 4);
    const std::vector<uint8_t> vBytes = VrtTest::Write(sTree, true).m_vBytes;
    struct Landmark
    {
        size_t      m_uiOffset;
        const char* m_pHex;
    };
    // Offsets into the big-endian file. Where a sum is given, it is the start of a block plus the
    // offset within it: wind starts at 64, the render state at 1616 and the vertices at 3124. With
    // 12 bytes per vertex, 3124 + 12 is x of the second vertex, 1.0 or 3f800000.
    const Landmark c_asLandmarks[] =
    {
        { 0, "5652542030372e302e30000000000000" },   // text is never reordered
        { 16, "01000000" },                         // byte-order flag
        { 20, "bf800000" },                         // minimum x = -1
        { 64 + 1284, "12345678" },                  // two half floats, each swapped
        { 1440, "00000002" },                       // string count
        { 1444, "0000000000000004" },               // entry: 0, padded length
        { 1612, "00000001" },                       // shader path reference
        { 1616 + 212, "3fb33333" },                 // alpha scalar
        { 1616 + 704, "0000000000000000" },         // name slot: index 0, then four zeros
        { 3124 + 12, "3f800000" },                  // a vertex component
        { 3160, "000000010002" },                   // 16-bit indices
    };
    for (const Landmark& sLandmark : c_asLandmarks)
    {
        // A single run at offset 0 in a buffer of exactly its own size, so FromRuns serves here as
        // a plain hex decoder.
        const std::vector<uint8_t> vExpected = FromRuns(std::strlen(sLandmark.m_pHex) / 2, { { 0, sLandmark.m_pHex } });
        EXPECT_EQ(vExpected, std::vector<uint8_t>(vBytes.begin( ) + sLandmark.m_uiOffset,
                                                  vBytes.begin( ) + sLandmark.m_uiOffset + vExpected.size( )))
            << "offset " << sLandmark.m_uiOffset;
    }
}

///////////////////////////////////////////////////////////////////////
//  Defaults

TEST(TreeRecordsDefaults, RenderStateByOffset)
{
    // The defaults are checked at their byte offsets, so the test pins both the values a new state
    // holds and the places where they sit.
    const SRenderState sState;
    struct FloatCase
    {
        size_t  m_uiOffset;
        float   m_fValue;
    };
    const FloatCase c_asFloats[] =
    {
        { 68, 1.0f }, { 72, 1.0f }, { 76, 1.0f }, { 92, 1.0f }, { 96, 1.0f }, { 100, 1.0f }, { 104, 1.0f },
        { 120, 30.0f }, { 124, 1.0f }, { 128, 1.0f }, { 132, 1.0f }, { 140, 1.0f }, { 144, 1.0f }, { 148, 0.0f },
        { 152, 0.2f }, { 156, 0.5f }, { 164, 1.0f }, { 212, 1.4f }, { 84, 0.0f },
    };
    for (const FloatCase& sCase : c_asFloats)
        EXPECT_EQ(sCase.m_fValue, FloatAt(&sState, sCase.m_uiOffset)) << "offset " << sCase.m_uiOffset;

    const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(&sState);
    // Compared one byte at a time, since several of these offsets are direct neighbours, such as
    // 208 to 211, and a wider read would mix them.
    for (size_t uiOffset : { 88, 108, 109, 173, 174, 180, 188, 208, 209, 210, 211, 224, 228 })
        EXPECT_EQ(0, pBytes[uiOffset]) << "offset " << uiOffset;
    EXPECT_EQ(1, pBytes[172]);
    for (int t = 0; t < RENDER_STATE_TEXTURE_COUNT; ++t)
        EXPECT_EQ(nullptr, sState.GetTexture(t));
    EXPECT_EQ(nullptr, sState.GetName( ));
    EXPECT_EQ(0, sState.GetVertexSize( ));
    // An empty declaration is told by its unassigned format and absent properties, not by zero
    // bytes: in the test trees, format 0 stands for full floats.
    EXPECT_EQ(VERTEX_FORMAT_UNASSIGNED, sState.m_sVertexDecl.m_asAttribs[0].m_uiFormat);
    EXPECT_FALSE(sState.m_sVertexDecl.m_asProperties[VERTEX_PROPERTY_POSITION].IsPresent( ));
}

TEST(TreeRecordsDefaults, WindParametersByOffset)
{
    const SWindParams sParams;
    struct Case
    {
        size_t  m_uiOffset;
        float   m_fValue;
    };
    // Offset 1284 is left out because it holds two half floats, which are decoded separately
    // below.
    const Case c_asCases[] =
    {
        { 0, 5.0f }, { 4, 2.5f }, { 8, 0.0f }, { 12, 1.0f }, { 16, 0.0f }, { 416, 50.0f }, { 420, 2.0f },
        { 624, 0.3f }, { 628, 0.75f }, { 632, 0.3f }, { 756, 0.3f }, { 760, 0.75f }, { 764, 0.3f },
        { 968, 20.0f }, { 972, 1.0f }, { 976, 1.0f }, { 980, 0.3f }, { 984, 0.005f }, { 988, 1.0f },
        { 1192, 20.0f }, { 1208, 0.005f }, { 1212, 1.0f },
        { 1256, 10.0f }, { 1260, 1.0f }, { 1264, 0.005f }, { 1268, 9.0f }, { 1272, 32.0f }, { 1276, 0.4f }, { 1280, 0.05f },
        { 1288, 0.5f }, { 1292, -0.5f }, { 1296, 0.5f }, { 1300, 0.5f }, { 1304, 0.0f }, { 1308, 0.5f },
        { 1312, 1.0f }, { 1316, 1.0f }, { 1320, 4.0f }, { 1324, 1.0f }, { 1328, 1.0f },
    };
    for (const Case& sCase : c_asCases)
        EXPECT_EQ(sCase.m_fValue, FloatAt(&sParams, sCase.m_uiOffset)) << "offset " << sCase.m_uiOffset;
    EXPECT_EQ(0.0f, HalfToFloat(sParams.m_uiBranchRipple));
    EXPECT_EQ(0.5f, HalfToFloat(sParams.m_uiBranchFieldMin));
}

TEST(TreeRecordsDefaults, FreshTree)
{
    const CCore cTree;
    // The default distances agree with their ranges: 300 + 900 gives the far distance 1200, and
    // 1300 + 200 gives the billboard end 1500.
    EXPECT_EQ(300.0f, cTree.GetLodProfile( ).m_fNear);
    EXPECT_EQ(900.0f, cTree.GetLodProfile( ).m_f3dRange);
    EXPECT_EQ(1300.0f, cTree.GetLodProfile( ).m_fBillboardStart);
    EXPECT_EQ(200.0f, cTree.GetLodProfile( ).m_fBillboardRange);
    EXPECT_EQ(1200.0f, cTree.GetLodProfile( ).m_fFar);
    EXPECT_EQ(1500.0f, cTree.GetLodProfile( ).m_fBillboardEnd);
    // In a fresh tree the squared profile still holds the plain values; squares appear once a
    // profile has been accepted.
    EXPECT_EQ(ProfileValues(cTree.GetLodProfile( )), ProfileValues(cTree.GetLodProfileSquared( )));
    // Minimum above maximum marks an empty box: merging in a first point by min and max would
    // replace both ends.
    EXPECT_GT(cTree.GetExtents( ).m_afMin[0], cTree.GetExtents( ).m_afMax[0]);
    EXPECT_EQ(std::numeric_limits<float>::max( ), cTree.GetExtents( ).m_afMin[2]);
    EXPECT_EQ(-1.0f, cTree.GetGeometry( ).m_afBillboardSize[0]);
    EXPECT_EQ(-1.0f, cTree.GetGeometry( ).m_afHorizontalCorners[11]);
    EXPECT_EQ(0, cTree.GetGeometry( ).m_nNumLods);
    EXPECT_EQ(nullptr, cTree.GetUserData(0));
    EXPECT_EQ(0, cTree.GetNumCollisionObjects( ));
    EXPECT_FALSE(cTree.GetPlatformFlag( ));
}

TEST(TreeRecordsDefaults, VertexDeclarationSetPacksWithoutPadding)
{
    // Each row ends in pairs of property and component; property 0 is the position and 1 the
    // diffuse texture coordinates, as the checks below show. The last row has no components and
    // leaves attribute 2 unused.
    const SVertexAttribSetup c_asSetup[] =
    {
        { 0, 0, VERTEX_FORMAT_FULL_FLOAT, 4, { 0, 0, 0, 1, 0, 2, 0, 3 } },
        { 0, 1, VERTEX_FORMAT_FULL_FLOAT, 2, { 1, 0, 1, 1, 0, 0, 0, 0 } },
        { 0, 16, 0, 0, { } },
    };
    SVertexDecl sDecl;
    sDecl.Set(c_asSetup);
    // Four floats take bytes 0 to 15 and two more take 16 to 23, so the size is 24 and the second
    // texture coordinate sits at 16 + 4 = 20.
    EXPECT_EQ(24, sDecl.m_uiVertexSize);
    const SVertexPropertyDesc& sPosition = sDecl.m_asProperties[VERTEX_PROPERTY_POSITION];
    EXPECT_EQ(4, sPosition.NumComponents( ));
    EXPECT_EQ((std::vector<int>{ 0, 4, 8, 12 }),
              (std::vector<int>{ sPosition.m_auiOffsets[0], sPosition.m_auiOffsets[1], sPosition.m_auiOffsets[2], sPosition.m_auiOffsets[3] }));
    const SVertexPropertyDesc& sTexCoords = sDecl.m_asProperties[VERTEX_PROPERTY_DIFFUSE_TEXCOORDS];
    EXPECT_EQ(2, sTexCoords.NumComponents( ));
    EXPECT_EQ(1, sTexCoords.m_auiAttribs[1]);
    EXPECT_EQ(1, sTexCoords.m_auiAttribComponents[1]);
    EXPECT_EQ(20, sTexCoords.m_auiOffsets[1]);
    EXPECT_EQ(2, sDecl.m_asAttribs[1].NumComponents( ));
    EXPECT_FALSE(sDecl.m_asAttribs[2].IsUsed( ));
    EXPECT_FALSE(sDecl.m_asProperties[VERTEX_PROPERTY_NORMAL].IsPresent( ));
}

///////////////////////////////////////////////////////////////////////
//  LOD profile

TEST(TreeRecordsLod, SetLodProfileAcceptsOnlyAscendingDistances)
{
    struct Case
    {
        const char* m_pName;
        float       m_afDistances[4];   // near, far, billboard start, billboard end
        // Passed in as the 3D range and the billboard range; an accepted profile does not keep
        // them.
        float       m_afRanges[2];
        bool        m_bAccepted;
    };
    // Ordered comparisons with a NaN are false, so a check written as "refuse if near > far" would
    // let one through. This case makes sure that it is refused.
    const float fNaN = std::numeric_limits<float>::quiet_NaN( );
    // Far and billboard start must differ: 20 and 20 is refused. A negative range is refused too,
    // although the ranges are worked out afresh from the distances on success.
    const Case c_asCases[] =
    {
        { "ascending", { 100, 200, 300, 400 }, { 900, 200 }, true },
        { "start equal to far", { 10, 20, 20, 30 }, { 900, 200 }, false },
        { "near beyond far", { 250, 200, 300, 400 }, { 900, 200 }, false },
        { "end before start", { 100, 200, 300, 250 }, { 900, 200 }, false },
        { "negative 3D range", { 100, 200, 300, 400 }, { -1, 200 }, false },
        { "negative billboard range", { 100, 200, 300, 400 }, { 900, -1 }, false },
        { "not a number", { 100, fNaN, 300, 400 }, { 900, 200 }, false },
    };
    for (const Case& sCase : c_asCases)
    {
        CCore cTree;
        SLodProfile sProfile;
        sProfile.m_fNear = sCase.m_afDistances[0];
        sProfile.m_fFar = sCase.m_afDistances[1];
        sProfile.m_fBillboardStart = sCase.m_afDistances[2];
        sProfile.m_fBillboardEnd = sCase.m_afDistances[3];
        sProfile.m_f3dRange = sCase.m_afRanges[0];
        sProfile.m_fBillboardRange = sCase.m_afRanges[1];
        sProfile.m_bLodIsEnabled = false;
        // Clears messages left by earlier calls, so that what is drained after SetLodProfile
        // belongs to that call alone.
        CoreTest::DrainCoreMessages( );
        EXPECT_EQ(sCase.m_bAccepted, cTree.SetLodProfile(sProfile)) << sCase.m_pName;
        const std::vector<std::string> vMessages = CoreTest::DrainCoreMessages( );
        const SLodProfile& sPlain = cTree.GetLodProfile( );
        const SLodProfile& sSquared = cTree.GetLodProfileSquared( );
        if (sCase.m_bAccepted)
        {
            EXPECT_TRUE(vMessages.empty( ));
            // The ranges are derived, not stored as given: 200 - 100 and 400 - 300 replace the 900
            // and 200 passed in.
            EXPECT_EQ((std::vector<float>{ 100, 100, 300, 100, 200, 400 }),
                      (std::vector<float>{ sPlain.m_fNear, sPlain.m_f3dRange, sPlain.m_fBillboardStart,
                                           sPlain.m_fBillboardRange, sPlain.m_fFar, sPlain.m_fBillboardEnd }));
            // Ranges here are differences of squares, not squared ranges: 40000 - 10000 = 30000
            // and 160000 - 90000 = 70000. With them, (squared distance - squared near) / range
            // runs from 0 at near to 1 at far without a square root.
            EXPECT_EQ((std::vector<float>{ 10000, 30000, 90000, 70000, 40000, 160000 }),
                      (std::vector<float>{ sSquared.m_fNear, sSquared.m_f3dRange, sSquared.m_fBillboardStart,
                                           sSquared.m_fBillboardRange, sSquared.m_fFar, sSquared.m_fBillboardEnd }));
            EXPECT_FALSE(sPlain.m_bLodIsEnabled);
            EXPECT_FALSE(sSquared.m_bLodIsEnabled);
        }
        else
        {
            // The refused rows all share this one message, the negative ranges included, so the
            // row's name is needed to tell the failures apart.
            EXPECT_EQ(std::vector<std::string>{ "CCore::SetLodProfile(), one of the near/start values exceeds its corresponding far/end value" },
                      vMessages) << sCase.m_pName;
            // A refusal must leave both profiles as they were, which for a new tree means the
            // defaults.
            const SLodProfile sDefault;
            EXPECT_EQ(ProfileValues(sDefault), ProfileValues(sPlain)) << sCase.m_pName;
            EXPECT_EQ(ProfileValues(sDefault), ProfileValues(sSquared)) << sCase.m_pName;
        }
    }
}

///////////////////////////////////////////////////////////////////////
//  Vertex accessors

class TreeRecordsVertex : public ::testing::Test
{
protected:
    // Parses afresh for each test, since SetVertexProperty writes into the parsed vertices and a
    // shared tree would carry the change into the next test.
    void SetUp(void) override
    {
        m_pParsed = VrtTest::Parse(VrtTest::Write(VrtTest::StandardTree( ), false).m_vBytes);
        ASSERT_TRUE(m_pParsed->m_bOk);
    }

    // Bark mixes float, half and byte attributes over 3 vertices, while Leaves has byte positions,
    // half corners and float anchors over 4. Between them the tests reach the three stored
    // formats.
    const SDrawCallRecord& Bark(void) const     { return m_pParsed->m_sGeometry.m_pLods[0].GetDrawCalls( )[0]; }
    const SDrawCallRecord& Leaves(void) const   { return m_pParsed->m_sGeometry.m_pLods[0].GetDrawCalls( )[1]; }

    // Holds the byte buffer together with the geometry parsed from it, so it has to outlive the
    // references returned above.
    std::unique_ptr<VrtTest::Parsed> m_pParsed;
};

TEST_F(TreeRecordsVertex, ByteComponentsMapOntoMinusOneToOne)
{
    // Leaf positions are bytes: -1, 0, 1 are stored as 0, 128, 255.
    float afValues[4];
    // The values follow (b - 128) / 127.5: byte 0 gives -128 / 127.5 = -1.0039216 and byte 255
    // gives 127 / 127.5 = 0.99607843. Zero is exact, while the two ends slightly miss -1 and 1.
    ASSERT_TRUE(GetVertexProperty(Leaves( ), VERTEX_PROPERTY_POSITION, 0, afValues));
    EXPECT_FLOAT_EQ(-1.0039216f, afValues[0]);
    EXPECT_FLOAT_EQ(0.0f, afValues[1] + 0.0f);
    EXPECT_FLOAT_EQ(0.99607843f, afValues[2]);
    // The fourth slot of this attribute is padding, so the position has three components and the
    // last value reads as 0.
    EXPECT_EQ(0.0f, afValues[3]);
}

TEST_F(TreeRecordsVertex, HalfAccessKeepsStoredHalves)
{
    uint16_t auiValues[4];
    // LOD positions are stored as halves, and vertex 1 is (-4.5, 5.5, 6.5), so the bits must match
    // a direct conversion of those numbers.
    ASSERT_TRUE(GetVertexPropertyHalf(Bark( ), VERTEX_PROPERTY_LOD_POSITION, 1, auiValues));
    EXPECT_EQ(FloatToHalf(-4.5f), auiValues[0]);
    EXPECT_EQ(FloatToHalf(6.5f), auiValues[2]);
    // Bark positions are full floats and are converted on the way out: x of vertex 0 is 1.0, which
    // is 0x3C00 as a half. The missing fourth component reads as 0.
    ASSERT_TRUE(GetVertexPropertyHalf(Bark( ), VERTEX_PROPERTY_POSITION, 0, auiValues));
    EXPECT_EQ(0x3C00, auiValues[0]);
    EXPECT_EQ(0, auiValues[3]);
}

TEST_F(TreeRecordsVertex, RefusedAccess)
{
    struct Case
    {
        const char* m_pName;
        int         m_nProperty;
        int         m_nVertex;
    };
    // Bark has 3 vertices, so index 3 is the first one past the end.
    const Case c_asCases[] =
    {
        { "absent property (format 255)", VERTEX_PROPERTY_TANGENT, 0 },
        { "padding has no entry", VERTEX_PROPERTY_PAD, 0 },
        { "unassigned", VERTEX_PROPERTY_UNASSIGNED, 0 },
        { "vertex past the end", VERTEX_PROPERTY_POSITION, 3 },
        { "negative vertex", VERTEX_PROPERTY_POSITION, -1 },
    };
    for (const Case& sCase : c_asCases)
    {
        // The 7s are markers: finding one still in afValues afterwards shows that a refused read
        // did not write to the caller's buffer.
        float afValues[4] = { 7, 7, 7, 7 };
        uint16_t auiValues[4] = { 7, 7, 7, 7 };
        EXPECT_FALSE(GetVertexProperty(Bark( ), sCase.m_nProperty, sCase.m_nVertex, afValues)) << sCase.m_pName;
        EXPECT_FALSE(GetVertexPropertyHalf(Bark( ), sCase.m_nProperty, sCase.m_nVertex, auiValues)) << sCase.m_pName;
        EXPECT_FALSE(SetVertexProperty(Bark( ), sCase.m_nProperty, sCase.m_nVertex, afValues)) << sCase.m_pName;
        EXPECT_EQ(7.0f, afValues[0]) << sCase.m_pName;
    }
    // A zero-initialised record has no vertices, so even vertex 0 is out of range.
    SDrawCallRecord sUnloaded = { };
    float afValues[4];
    EXPECT_FALSE(GetVertexProperty(sUnloaded, VERTEX_PROPERTY_POSITION, 0, afValues));
}

TEST_F(TreeRecordsVertex, SetWritesOnlyFullFloats)
{
    const float afNew[4] = { 9.0f, 8.0f, 7.0f, 6.0f };
    // A position has three components, so the 6.0 is dropped and the fourth value reads back as 0.
    // The record is const, yet the write reaches the vertex data.
    ASSERT_TRUE(SetVertexProperty(Bark( ), VERTEX_PROPERTY_POSITION, 1, afNew));
    float afValues[4];
    ASSERT_TRUE(GetVertexProperty(Bark( ), VERTEX_PROPERTY_POSITION, 1, afValues));
    EXPECT_EQ((std::vector<float>{ 9.0f, 8.0f, 7.0f, 0.0f }), std::vector<float>(afValues, afValues + 4));
    // Its neighbour in the same attribute is untouched.
    ASSERT_TRUE(GetVertexProperty(Bark( ), VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET, 1, afValues));
    // The self-shadow offset is the fourth float, right after x, y and z; writing all four input
    // values would have turned 0.25 into 6.0.
    EXPECT_EQ(0.25f, afValues[0]);
    // Reading converts from halves and bytes, but writing does not convert to them: it is refused.
    EXPECT_FALSE(SetVertexProperty(Bark( ), VERTEX_PROPERTY_LOD_POSITION, 1, afNew));     // half
    EXPECT_FALSE(SetVertexProperty(Leaves( ), VERTEX_PROPERTY_POSITION, 1, afNew));       // byte
}

///////////////////////////////////////////////////////////////////////
//  Rescaling

class TreeRecordsScale : public ::testing::Test
{
protected:
    // Loads the same bytes twice, at scale 1 and scale 2, so that each test can compare a scaled
    // value with its plain counterpart.
    void SetUp(void) override
    {
        const std::vector<uint8_t> vBytes = VrtTest::Write(VrtTest::StandardTree( ), false).m_vBytes;
        std::vector<std::string> vMessages;
        ASSERT_TRUE(VrtTest::LoadThroughFile(vBytes, m_cDir.File("plain.vrt"), m_cPlain, 1.0f, vMessages));
        ASSERT_TRUE(VrtTest::LoadThroughFile(vBytes, m_cDir.File("scaled.vrt"), m_cScaled, 2.0f, vMessages));
        EXPECT_TRUE(vMessages.empty( ));
    }

    const SDrawCallRecord& DrawCall(const CCore& cTree, int nLod, int nDrawCall) const
    {
        return cTree.GetGeometry( ).m_pLods[nLod].GetDrawCalls( )[nDrawCall];
    }

    // Declared before the trees, so it is destroyed after them and the directory outlives both.
    CoreTest::CTempDir  m_cDir;
    CCore               m_cPlain;
    CCore               m_cScaled;
};

TEST_F(TreeRecordsScale, VertexPropertiesByFormat)
{
    struct Case
    {
        const char* m_pName;
        int         m_nLod;
        int         m_nDrawCall;
        int         m_nProperty;
        int         m_nComponents;
        float       m_fFactor;
    };
    // Factor 1 marks values that must not change. Normals and texture coordinates are not lengths,
    // and a byte component reaches only from about -1 to 1, so even byte positions stay as stored.
    // Half positions do scale: -4.5 becomes -9.
    const Case c_asCases[] =
    {
        { "float positions", 0, 0, VERTEX_PROPERTY_POSITION, 3, 2.0f },
        { "half LOD positions", 0, 0, VERTEX_PROPERTY_LOD_POSITION, 3, 2.0f },
        { "float self-shadow offset", 0, 0, VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET, 1, 2.0f },
        { "byte normals", 0, 0, VERTEX_PROPERTY_NORMAL, 3, 1.0f },
        { "half texture coordinates", 0, 0, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 2, 1.0f },
        { "byte positions", 0, 1, VERTEX_PROPERTY_POSITION, 3, 1.0f },
        { "half leaf-card corners", 0, 1, VERTEX_PROPERTY_LEAF_CARD_CORNER, 3, 2.0f },
        { "float anchors", 0, 1, VERTEX_PROPERTY_LEAF_ANCHOR_POINT, 3, 2.0f },
        { "float texture coordinates", 0, 1, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 2, 1.0f },
        { "byte positions of a 3-byte vertex", 1, 0, VERTEX_PROPERTY_POSITION, 3, 1.0f },
        { "float positions of the second LOD", 1, 1, VERTEX_PROPERTY_POSITION, 3, 2.0f },
    };
    for (const Case& sCase : c_asCases)
    {
        const std::vector<float> vPlain = Property(DrawCall(m_cPlain, sCase.m_nLod, sCase.m_nDrawCall), sCase.m_nProperty, sCase.m_nComponents);
        const std::vector<float> vScaled = Property(DrawCall(m_cScaled, sCase.m_nLod, sCase.m_nDrawCall), sCase.m_nProperty, sCase.m_nComponents);
        // Exact comparison works because doubling these floats and halves only raises the exponent
        // and rounds nothing.
        EXPECT_EQ(Times(vPlain, sCase.m_fFactor), vScaled) << sCase.m_pName;
    }
}

TEST_F(TreeRecordsScale, BonesBillboardsCollisionExtentsAndProfile)
{
    // Bone 1 rather than the root: the loop reads the integer fields as floats too, and the root's
    // parent of -1 has the bits of a NaN, which does not equal itself.
    const SBoneRecord& sPlainBone = m_cPlain.GetGeometry( ).m_pLods[0].GetBones( )[1];
    const SBoneRecord& sBone = m_cScaled.GetGeometry( ).m_pLods[0].GetBones( )[1];
    for (int i = 0; i < 12; ++i)
    {
        // Values 2 to 8 are the seven spatial ones after the id and the parent. The two masses and
        // the breakable flag behind them keep their values.
        const float fFactor = (i >= 2 && i <= 8) ? 2.0f : 1.0f;
        EXPECT_EQ(FloatAt(&sPlainBone, 4 * i) * fFactor, FloatAt(&sBone, 4 * i)) << "bone value " << i;
    }

    const STreeGeometry& sPlain = m_cPlain.GetGeometry( );
    const STreeGeometry& sScaled = m_cScaled.GetGeometry( );
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(2.0f * sPlain.m_afBillboardSize[i], sScaled.m_afBillboardSize[i]);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(2.0f * sPlain.m_afHorizontalCorners[i], sScaled.m_afHorizontalCorners[i]);
    // Texture coordinates, here and in the next check, do not depend on the size of the tree.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(sPlain.m_afHorizontalTexCoords[i], sScaled.m_afHorizontalTexCoords[i]);
    EXPECT_EQ(sPlain.m_pBillboardTexCoords[2], sScaled.m_pBillboardTexCoords[2]);

    // The seven floats of a collision object start at byte 8 of its record, and all of them are
    // lengths or positions that follow the scale.
    for (int o = 0; o < m_cPlain.GetNumCollisionObjects( ); ++o)
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(2.0f * FloatAt(&m_cPlain.GetCollisionObjects( )[o], 8 + 4 * i),
                      FloatAt(&m_cScaled.GetCollisionObjects( )[o], 8 + 4 * i));

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(2.0f * m_cPlain.GetExtents( ).m_afMin[i], m_cScaled.GetExtents( ).m_afMin[i]);
        EXPECT_EQ(2.0f * m_cPlain.GetExtents( ).m_afMax[i], m_cScaled.GetExtents( ).m_afMax[i]);
    }

    const SLodProfile& sProfile = m_cScaled.GetLodProfile( );
    EXPECT_EQ((std::vector<float>{ 200, 200, 600, 200, 400, 800 }),
              (std::vector<float>{ sProfile.m_fNear, sProfile.m_f3dRange, sProfile.m_fBillboardStart,
                                   sProfile.m_fBillboardRange, sProfile.m_fFar, sProfile.m_fBillboardEnd }));
    const SLodProfile& sSquared = m_cScaled.GetLodProfileSquared( );
    // The squares are taken from the scaled distances, so they grow by 4, not 2: near is 200 * 200
    // = 40000, and the 3D range is 160000 - 40000 = 120000.
    EXPECT_EQ((std::vector<float>{ 40000, 120000, 360000, 280000, 160000, 640000 }),
              (std::vector<float>{ sSquared.m_fNear, sSquared.m_f3dRange, sSquared.m_fBillboardStart,
                                   sSquared.m_fBillboardRange, sSquared.m_fFar, sSquared.m_fBillboardEnd }));
}

TEST_F(TreeRecordsScale, WindDistancesAndTheirInverses)
{
    // Offsets of values multiplied by the scale; 984, 1208 and 1288 are divided.
    auto Factor = [](size_t uiOffset) -> float
    {
        // Half-open byte ranges: { 416, 420 } is a single float and { 424, 464 } is ten of them.
        // StandardTree fills word n with n + 1, so offset 416, which is word 104, goes from 105 to
        // 210.
        const size_t c_aauiScaled[][2] = { { 416, 420 }, { 424, 464 }, { 504, 544 }, { 636, 676 }, { 768, 808 },
                                           { 992, 1032 }, { 1216, 1256 } };
        for (const auto& auiRange : c_aauiScaled)
            if (uiOffset >= auiRange[0] && uiOffset < auiRange[1])
                return 2.0f;
        // These shrink as the tree grows: offset 984, which is word 246, goes from 247 to 123.5.
        if (uiOffset == 984 || uiOffset == 1208 || uiOffset == 1288)
            return 0.5f;
        return 1.0f;
    };
    const SWind& sPlain = m_cPlain.GetWind( );
    const SWind& sScaled = m_cScaled.GetWind( );
    for (size_t uiOffset = 0; uiOffset < 1332; uiOffset += 4)
    {
        // Two half floats share this word, so it cannot be read as one float; both are compared by
        // name after the loop and must not change.
        if (uiOffset == 1284)
            continue;
        EXPECT_EQ(FloatAt(&sPlain.m_sParams, uiOffset) * Factor(uiOffset), FloatAt(&sScaled.m_sParams, uiOffset)) << "offset " << uiOffset;
    }
    EXPECT_EQ(sPlain.m_sParams.m_uiBranchRipple, sScaled.m_sParams.m_uiBranchRipple);
    EXPECT_EQ(sPlain.m_sParams.m_uiBranchFieldMin, sScaled.m_sParams.m_uiBranchFieldMin);
    // The anchor scales like any other position, and its distance of 40 in the file becomes 80.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(2.0f * sPlain.m_afAnchor[i], sScaled.m_afAnchor[i]);
    EXPECT_EQ(80.0f, sScaled.m_fAnchorDistance);
}

TEST_F(TreeRecordsScale, RefusesScalesThatAreNotPositiveAndFinite)
{
    const float c_afRefused[] = { 0.0f, -0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN( ), std::numeric_limits<float>::infinity( ) };
    // Copies taken before the attempts, not references: a reference would follow a change and then
    // compare equal to itself.
    const std::vector<float> vBefore = Property(DrawCall(m_cPlain, 0, 0), VERTEX_PROPERTY_POSITION, 3);
    const SExtents sExtents = m_cPlain.GetExtents( );
    const SWind sWind = m_cPlain.GetWind( );
    for (float fScale : c_afRefused)
    {
        CoreTest::DrainCoreMessages( );
        EXPECT_FALSE(m_cPlain.ApplyScale(fScale)) << fScale;
        const std::vector<std::string> vMessages = CoreTest::DrainCoreMessages( );
        ASSERT_EQ(1u, vMessages.size( )) << fScale;
        // Position 0 means that the message begins with this text; the wording after it is left
        // open.
        EXPECT_EQ(0u, vMessages[0].find("CCore::ApplyScale, refused scale ")) << vMessages[0];
    }
    EXPECT_EQ(vBefore, Property(DrawCall(m_cPlain, 0, 0), VERTEX_PROPERTY_POSITION, 3));
    EXPECT_EQ(0, std::memcmp(&sExtents, &m_cPlain.GetExtents( ), sizeof(SExtents)));
    EXPECT_EQ(0, std::memcmp(&sWind, &m_cPlain.GetWind( ), sizeof(SWind)));
    EXPECT_EQ(100.0f, m_cPlain.GetLodProfile( ).m_fNear);
    // A scale of 1 is accepted and leaves the positions as they were, so the test tells a refusal
    // from a call that merely has no effect.
    EXPECT_TRUE(m_cPlain.ApplyScale(1.0f));
    EXPECT_EQ(vBefore, Property(DrawCall(m_cPlain, 0, 0), VERTEX_PROPERTY_POSITION, 3));
}

///////////////////////////////////////////////////////////////////////
//  Loading through CCore

TEST(TreeRecordsLoad, CoordinateWarningDoesNotStopTheLoad)
{
    CoreTest::CTempDir cDir;
    VrtTest::Tree sTree = VrtTest::StandardTree( );
    // System 3 is reported as left-handed with Y up. Writing the file big-endian as well brings
    // the second warning, so the test also fixes the order of the two.
    sTree.m_uiCoordSys = 3;
    CCore cTree;
    std::vector<std::string> vMessages;
    ASSERT_TRUE(VrtTest::LoadThroughFile(VrtTest::Write(sTree, true).m_vBytes, cDir.File("tree.vrt"), cTree, 1.0f, vMessages));
    EXPECT_EQ((std::vector<std::string>
              {
                  "Warning: VRT compiled with [left-handed, Y up] coord system, but SDK is set to use [right-handed, Z up]",
                  "Performance warning: VRT file was wrong endian format, added brief conversion time"
              }), vMessages);
    // Shows that the load went on to resolve names after both warnings.
    EXPECT_STREQ("trunk", cTree.GetCollisionObjects( )[0].GetName( ));
    EXPECT_NE(nullptr, cTree.GetFileBlock( ));
}

TEST(TreeRecordsLoad, FailedParseReleasesTheBlockAndForgetsIt)
{
    CoreTest::CTempDir cDir;
    CCore cTree;
    std::vector<std::string> vMessages;
    std::vector<uint8_t> vBytes = VrtTest::Write(VrtTest::StandardTree( ), false).m_vBytes;
    // A good load comes first, so that the failing one has a block and pointers into it to give
    // up.
    ASSERT_TRUE(VrtTest::LoadThroughFile(vBytes, cDir.File("good.vrt"), cTree, 1.0f, vMessages));
    // Cutting 4 bytes off the end leaves the earlier sections complete, so parsing gets as far as
    // the vertex and index data before it fails.
    vBytes.resize(vBytes.size( ) - 4);
    EXPECT_FALSE(VrtTest::LoadThroughFile(vBytes, cDir.File("cut.vrt"), cTree, 1.0f, vMessages));
    EXPECT_EQ(std::vector<std::string>{ "CParser::ParseVertexAndIndexData, premature end-of-file\n" }, vMessages);
    // Once the block is released, a pointer kept from the first load would dangle, so each
    // accessor has to return null.
    EXPECT_EQ(nullptr, cTree.GetFileBlock( ));
    EXPECT_EQ(nullptr, cTree.GetCollisionObjects( ));
    EXPECT_EQ(nullptr, cTree.GetUserData(0));
    EXPECT_EQ(nullptr, cTree.GetGeometry( ).m_pLods);
    EXPECT_EQ(nullptr, cTree.GetGeometry( ).m_asBillboardRenderStates[0].GetTexture(0));
}

// A load that asks for a scale the tree cannot take fails instead of handing
// back an unscaled tree as a success.
TEST(TreeRecordsLoad, UnusableScaleFailsTheLoad)
{
    CoreTest::CTempDir cDir;
    const std::vector<uint8_t> vBytes = VrtTest::Write(VrtTest::SmallTree( ), false).m_vBytes;
    for (float fScale : { 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN( ), std::numeric_limits<float>::infinity( ) })
    {
        CCore cTree;
        std::vector<std::string> vMessages;
        EXPECT_FALSE(VrtTest::LoadThroughFile(vBytes, cDir.File("tree.vrt"), cTree, fScale, vMessages)) << fScale;
        ASSERT_EQ(1u, vMessages.size( )) << fScale;
        // rfind limited to position 0 tests for the prefix without searching further. The single
        // message names LoadTree, not ApplyScale.
        EXPECT_EQ(0u, vMessages[0].rfind("CCore::LoadTree, refused scale ", 0)) << vMessages[0];
        EXPECT_EQ(nullptr, cTree.GetFileBlock( ));
    }
}
