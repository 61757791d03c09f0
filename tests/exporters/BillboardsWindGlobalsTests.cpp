// The conversion's tree-wide steps: billboards (atlas rectangles, cutout,
// horizontal corners per coordinate system), wind and the tree globals.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convert/Billboards.h"
#include "Core/CoordSys.h"
#include "Core/HalfFloat.h"
#include "convert/TreeGlobals.h"
#include "convert/TreeWind.h"
#include "convert/WindOption.h"

using namespace Verdaxion;

namespace
{

// Makes a coordinate system current for one test and restores the previous.
class CCoordSysScope
{
public:
    // The initialiser reads the current type before the body changes it. Swapping the two steps
    // would save the new type and restore nothing.
    explicit CCoordSysScope(int nType) : m_nPrevious(GetCoordSysType()) { SetCoordSys(nType); }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so one
    // test's coordinate system cannot leak into the next.
    ~CCoordSysScope() { SetCoordSys(m_nPrevious); }

private:
    int m_nPrevious;
};

SVrt70ExporterConfig FlipConfig(bool bFlipTexCoords)
{
    SVrt70ExporterConfig sConfig;
    sConfig.m_bFlipTexCoords = bFlipTexCoords;
    return sConfig;
}

// Describes a rectangle by two opposite corners, 0 and 2. Corners 1 and 3 each get a stray 0.9 in
// one component, which would show up in the results if a conversion read them.
SRawBillboard Billboard(float fU0, float fV0, float fU2, float fV2, bool bRotated)
{
    SRawBillboard sBillboard;
    sBillboard.m_bRotated = bRotated;
    sBillboard.m_afTexcoords[0][0] = fU0;
    sBillboard.m_afTexcoords[0][1] = fV0;
    sBillboard.m_afTexcoords[1][0] = 0.9f;      // corners 1 and 3 are not used
    sBillboard.m_afTexcoords[3][1] = 0.9f;
    sBillboard.m_afTexcoords[2][0] = fU2;
    sBillboard.m_afTexcoords[2][1] = fV2;
    return sBillboard;
}

} // namespace

TEST(Billboards, VerticalRectanglesSizesAndTextures)
{
    SRawTree sRawTree;
    sRawTree.m_sBillboards.m_fWidth = 8.0f;
    sRawTree.m_sBillboards.m_fHeight = 10.0f;
    sRawTree.m_sBillboards.m_fBase = -1.5f;
    sRawTree.m_sBillboards.m_vVertical = { Billboard(0.25f, 0.5f, 0.5f, 0.75f, false),
                                           Billboard(0.0f, 0.0f, 0.125f, 1.0f, true) };
    SRawMaterial sMaterial;
    sMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE] = "bb.png";
    sMaterial.m_astrTextures[RAW_TEXTURE_NORMAL] = "bb_n.png";

    struct SCase { bool m_bFlip; std::vector<float> m_vTexCoords; };
    // Each billboard gives four floats: u, v, width and height. Without the flip v becomes 1 - v,
    // so the first one, with v from 0.5 to 0.75, starts at 0.5 and has height 0.25 - 0.5 = -0.25.
    // The second starts at 1 with height -1. With the flip the raw v stays, giving heights 0.25
    // and 1.
    const SCase c_asCases[] =
    {
        { false, { 0.25f, 0.5f, 0.25f, -0.25f, 0.0f, 1.0f, 0.125f, -1.0f } },
        { true, { 0.25f, 0.5f, 0.25f, 0.25f, 0.0f, 0.0f, 0.125f, 1.0f } },
    };
    for (const SCase& sCase : c_asCases)
    {
        STreeData70 sTree;
        EXPECT_TRUE(BuildBillboards(sTree, sRawTree, sMaterial, FlipConfig(sCase.m_bFlip)));
        const SBillboardSet& sSet = sTree.m_sBillboards;
        EXPECT_EQ(2, sSet.m_nNumBillboards);
        // Exact comparison works because these coordinates are sums of powers of two, which floats
        // hold without rounding.
        EXPECT_EQ(sCase.m_vTexCoords, sSet.m_vTexCoords) << "flip " << sCase.m_bFlip;
        EXPECT_EQ((std::vector<uint8_t>{ 0, 1 }), sSet.m_vRotated);
        EXPECT_EQ("bb.png", sSet.m_strDiffuseTexture);
        EXPECT_EQ("bb_n.png", sSet.m_strNormalTexture);
        EXPECT_EQ(8.0f, sSet.m_fWidth);
        // The top is the base plus the height: -1.5 + 10 = 8.5.
        EXPECT_EQ(8.5f, sSet.m_fTop);
        EXPECT_EQ(-1.5f, sSet.m_fBottom);
    }
}

TEST(Billboards, CutoutIsCopiedAndAMissingOrDamagedOneBecomesTheUnitSquare)
{
    // The fallback outline: four corners as x, y pairs, and two triangles that share the diagonal
    // from corner 0 to corner 2.
    const std::vector<float> c_vSquare = { 0, 0, 1, 0, 1, 1, 0, 1 };
    const std::vector<uint16_t> c_vSquareIndices = { 0, 1, 2, 0, 2, 3 };
    struct SCase
    {
        const char*             m_pName;
        int                     m_nVertices;
        std::vector<int32_t>    m_vIndices;
        bool                    m_bSquare;
        bool                    m_bWarning;
    };
    // Having no cutout is normal and gives the square silently; a bad index gives the square and a
    // warning. Four vertices allow indices 0 to 3, so 4 is outside. With 70000 vertices 65536 is
    // within the vertex count but does not fit 16 bits, where it would wrap to 0, so it needs a
    // check of its own before narrowing. 65535 still fits.
    const SCase c_asCases[] =
    {
        { "none", 0, { }, true, false },
        { "copied", 4, { 0, 1, 3, 1, 2, 3 }, false, false },
        { "index outside", 4, { 0, 1, 4 }, true, true },
        { "negative index", 4, { 0, -1, 2 }, true, true },
        { "index above 16 bits", 70000, { 0, 1, 65536 }, true, true },
        { "largest 16-bit index", 70000, { 0, 1, 65535 }, false, false },
    };
    for (const SCase& sCase : c_asCases)
    {
        SRawTree sRawTree;
        for (int i = 0; i < sCase.m_nVertices; ++i)
            sRawTree.m_sBillboards.m_vCutoutVertices.push_back({ float(i), 0.5f });
        sRawTree.m_sBillboards.m_vCutoutIndices = sCase.m_vIndices;
        STreeData70 sTree;
        sTree.m_strTreeName = "oak";

        // The warning is printed to standard output, so only the build runs between starting and
        // ending the capture. Each capture must be ended before another can start.
        testing::internal::CaptureStdout();
        BuildBillboards(sTree, sRawTree, SRawMaterial(), SVrt70ExporterConfig());
        const std::string strConsole = testing::internal::GetCapturedStdout();

        const SBillboardSet& sSet = sTree.m_sBillboards;
        if (sCase.m_bSquare)
        {
            EXPECT_EQ(c_vSquare, sSet.m_vCutoutVertices) << sCase.m_pName;
            EXPECT_EQ(c_vSquareIndices, sSet.m_vCutoutIndices) << sCase.m_pName;
            EXPECT_EQ(4, sSet.NumCutoutVertices());
            EXPECT_EQ(6, sSet.NumCutoutIndices());
        }
        else
        {
            // This has to stop the test on failure, since the next two lines read elements 6 and
            // 7, which exist only with four or more vertices.
            ASSERT_EQ(sCase.m_nVertices, sSet.NumCutoutVertices()) << sCase.m_pName;
            // With two floats per vertex, elements 6 and 7 are vertex 3, which was made as (3,
            // 0.5).
            EXPECT_EQ(3.0f, sSet.m_vCutoutVertices[6]);
            EXPECT_EQ(0.5f, sSet.m_vCutoutVertices[7]);
            EXPECT_EQ(std::vector<uint16_t>(sCase.m_vIndices.begin(), sCase.m_vIndices.end()), sSet.m_vCutoutIndices)
                << sCase.m_pName;
        }
        // Position 0 means that the output begins with the warning mark. Without a warning find
        // gives npos, which is not 0 either, so one comparison serves both outcomes.
        EXPECT_EQ(sCase.m_bWarning, strConsole.find("<warning>") == 0) << sCase.m_pName << ": " << strConsole;
        if (sCase.m_bWarning)
        {
            EXPECT_NE(std::string::npos, strConsole.find("[oak]")) << strConsole;
        }
    }
}

TEST(Billboards, HorizontalCornersLieFlatInTheCurrentCoordinateSystem)
{
    struct SCase { int m_nCoordSys; float m_aafCorners[4][3]; };
    // A width of 10 puts the corners 5 away from the origin, at height 3. System 0 keeps (x, y,
    // z); system 1 gives (x, z, -y), system 2 (x, -y, z) and system 3 (x, z, y). The first corner
    // (-5, -5, 3) thus becomes (-5, 3, 5) in system 1 and (-5, 5, 3) in system 2.
    const SCase c_asCases[] =
    {
        { 0, { { -5, -5, 3 }, { 5, -5, 3 }, { 5, 5, 3 }, { -5, 5, 3 } } },
        { 1, { { -5, 3, 5 }, { 5, 3, 5 }, { 5, 3, -5 }, { -5, 3, -5 } } },
        { 2, { { -5, 5, 3 }, { 5, 5, 3 }, { 5, -5, 3 }, { -5, -5, 3 } } },
        { 3, { { -5, 3, -5 }, { 5, 3, -5 }, { 5, 3, 5 }, { -5, 3, 5 } } },
    };
    SRawTree sRawTree;
    sRawTree.m_sBillboards.m_bHorizontal = true;
    sRawTree.m_sBillboards.m_fHorizontalWidth = 10.0f;
    sRawTree.m_sBillboards.m_fHorizontalZ = 3.0f;
    for (int k = 0; k < 4; ++k)
    {
        sRawTree.m_sBillboards.m_afHorizontalTexcoords[k][0] = 0.125f * float(k);
        sRawTree.m_sBillboards.m_afHorizontalTexcoords[k][1] = 0.25f * float(k);
    }
    for (const SCase& sCase : c_asCases)
    {
        // The scope ends with each pass of the loop, so every case starts from the previous system
        // and the build after the loop is not affected by the last case.
        CCoordSysScope cScope(sCase.m_nCoordSys);
        STreeData70 sTree;
        BuildBillboards(sTree, sRawTree, SRawMaterial(), SVrt70ExporterConfig());
        const SBillboardSet& sSet = sTree.m_sBillboards;
        EXPECT_TRUE(sSet.m_bHorizontalBillboard);
        for (int k = 0; k < 4; ++k)
        {
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(sCase.m_aafCorners[k][c], sSet.m_aafHorizontalCorners[k][c])
                    << "system " << sCase.m_nCoordSys << " corner " << k;
            EXPECT_EQ(0.125f * float(k), sSet.m_aafHorizontalTexCoords[k][0]);
            // The v coordinate is turned over while u passes unchanged: corner 1 goes in with v
            // 0.25 and must come out with 0.75.
            EXPECT_EQ(1.0f - 0.25f * float(k), sSet.m_aafHorizontalTexCoords[k][1]);
        }
    }

    // Without a horizontal billboard the corners are still made: all zero here.
    STreeData70 sTree;
    BuildBillboards(sTree, SRawTree(), SRawMaterial(), SVrt70ExporterConfig());
    EXPECT_FALSE(sTree.m_sBillboards.m_bHorizontalBillboard);
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(0.0f, sTree.m_sBillboards.m_aafHorizontalCorners[k][c]);
}

namespace
{

// The raw wind's floats in record order (they follow the 32 option bytes).
float* RawWindFloats(SRawWind& sWind)
{
    // Relies on the floats following the option bytes without a gap. The result points into sWind,
    // must not outlive it, and may be indexed from 0 to RAW_WIND_FLOAT_COUNT - 1.
    return reinterpret_cast<float*>(reinterpret_cast<unsigned char*>(&sWind) + RAW_WIND_OPTION_COUNT);
}

// Raw float positions whose values have no run-time parameter (the branch
// rolling values, the level-1 length, the anchor and the Modeler's values);
// every other raw float maps, in order, onto the run-time record.
bool HasNoParameter(int nRawFloat)
{
    // The sum is 192, so raw floats 192 to 199 are passed over, and with them the last four of the
    // record. Inserting a value into the raw record before this point shifts the range and
    // requires a change here.
    const int c_nBranchExtras = 4 + 100 + 22 + 2 * 33;     // RollingMaxScale ... WindAnchorZ
    return (nRawFloat >= c_nBranchExtras && nRawFloat < c_nBranchExtras + 8) || nRawFloat >= RAW_WIND_FLOAT_COUNT - 4;
}

} // namespace

// Walks the raw floats and the bytes of the run-time record side by side. One field out of order
// makes its own comparison fail, and one of the wrong size moves all that follow.
TEST(TreeWind, EveryParameterComesFromItsRawValueAndTheRollingRippleAndFieldMinAreHalves)
{
    SRawTree sRawTree;
    float* pRaw = RawWindFloats(sRawTree.m_sWind);
    // Rising values 1.0, 1.5, 2.0 and so on differ from each other and from zero, so both swapped
    // and unset parameters are noticed.
    for (int i = 0; i < RAW_WIND_FLOAT_COUNT; ++i)
        pRaw[i] = 1.0f + float(i) * 0.5f;

    STreeData70 sTree;
    EXPECT_TRUE(BuildWind(sTree, sRawTree, SVrt70ExporterConfig()));
    const SWindParams& sParams = sTree.m_sWind.m_sParams;
    const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(&sParams);
    // The two half floats lie next to each other, at this offset and two bytes on; everything else
    // in the record is read as a four-byte float.
    const size_t c_uiHalves = offsetof(SWindParams, m_uiBranchRipple);

    size_t uiOffset = 0;
    int nHalves = 0;
    for (int i = 0; i < RAW_WIND_FLOAT_COUNT; ++i)
    {
        if (HasNoParameter(i))
            continue;
        if (uiOffset == c_uiHalves || uiOffset == c_uiHalves + 2)
        {
            uint16_t uiHalf = 0;
            // The value is copied out of the bytes because reading it through a cast pointer could
            // break the aliasing rules.
            std::memcpy(&uiHalf, pBytes + uiOffset, sizeof(uiHalf));
            EXPECT_EQ(FloatToHalf(pRaw[i]), uiHalf) << "raw float " << i;
            ++nHalves;
            // A half moves the walk by two bytes instead of four. The pair together takes the room
            // of one float, so the fields behind it are again four-byte aligned.
            uiOffset += 2;
            continue;
        }
        float fValue = 0.0f;
        std::memcpy(&fValue, pBytes + uiOffset, sizeof(fValue));
        EXPECT_EQ(pRaw[i], fValue) << "raw float " << i << " at byte " << uiOffset;
        uiOffset += 4;
    }
    // Ending exactly at the size of the record proves that no parameter is left without a raw
    // value and that no padding follows the last one.
    EXPECT_EQ(sizeof(SWindParams), uiOffset);
    EXPECT_EQ(2, nHalves);

    const SRawWind& sRaw = sRawTree.m_sWind;
    // The anchor and the level-1 length were skipped in the walk above. They are kept beside the
    // parameters, so they are checked separately.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(sRaw.m_afBranchWindAnchor[c], sTree.m_sWind.m_afAnchor[c]);
    EXPECT_EQ(sRaw.m_fBranchMaxLevel1Length, sTree.m_sWind.m_fAnchorDistance);
}

TEST(TreeWind, OptionsComeOnlyWithWindAndTheRawRollOptionsHaveNone)
{
    // The run-time option each raw option switches on; -1: none.
    const int c_anRunTimeOption[RAW_WIND_OPTION_COUNT] =
    {
        GLOBAL_WIND, GLOBAL_PRESERVE_SHAPE,
        BRANCH_SIMPLE_1, BRANCH_DIRECTIONAL_1, BRANCH_DIRECTIONAL_FROND_1, BRANCH_TURBULENCE_1, BRANCH_WHIP_1, -1,
        BRANCH_OSC_COMPLEX_1,
        BRANCH_SIMPLE_2, BRANCH_DIRECTIONAL_2, BRANCH_DIRECTIONAL_FROND_2, BRANCH_TURBULENCE_2, BRANCH_WHIP_2, -1,
        BRANCH_OSC_COMPLEX_2,
        LEAF_RIPPLE_VERTEX_NORMAL_1, LEAF_RIPPLE_COMPUTED_1, LEAF_TUMBLE_1, LEAF_TWITCH_1, -1, LEAF_OCCLUSION_1,
        LEAF_RIPPLE_VERTEX_NORMAL_2, LEAF_RIPPLE_COMPUTED_2, LEAF_TUMBLE_2, LEAF_TWITCH_2, -1, LEAF_OCCLUSION_2,
        FROND_RIPPLE_ONE_SIDED, FROND_RIPPLE_TWO_SIDED, FROND_RIPPLE_ADJUST_LIGHTING, ROLLING
    };
    SVrt70ExporterConfig sWindConfig;
    sWindConfig.m_bWind = true;
    // Sets one raw option at a time and looks at all run-time options, which catches a missing
    // option as well as an extra one. For an entry of -1 no run-time option ever matches, so all
    // of them have to stay off.
    for (int nRaw = 0; nRaw < RAW_WIND_OPTION_COUNT; ++nRaw)
    {
        SRawTree sRawTree;
        sRawTree.m_sWind.m_abOptions[nRaw] = true;
        sRawTree.m_sWind.m_fGlobalHeight = 7.0f;
        for (const bool bWind : { false, true })
        {
            STreeData70 sTree;
            // The run without wind uses the default configuration, so this also checks that wind
            // is off unless asked for.
            BuildWind(sTree, sRawTree, bWind ? sWindConfig : SVrt70ExporterConfig());
            for (int nOption = 0; nOption < NUM_WIND_OPTIONS; ++nOption)
                EXPECT_EQ(bWind && nOption == c_anRunTimeOption[nRaw], bool(sTree.m_sWind.m_abOptions[nOption]))
                    << RawWindOptionName(nRaw) << " -> " << GetWindOptionName(nOption) << (bWind ? " with -wind" : "");
            // The parameters are copied either way.
            EXPECT_EQ(7.0f, sTree.m_sWind.m_sParams.m_fGlobalHeight);
        }
    }
}

TEST(TreeGlobals, CollisionObjectsExtentsLodProfileAndUserData)
{
    SRawTree sRawTree;
    sRawTree.m_bLodEnabled = true;
    sRawTree.m_fNear = 10.0f;
    sRawTree.m_fFar = 50.0f;
    sRawTree.m_fBillboardStart = 150.0f;
    sRawTree.m_fBillboardEnd = 175.0f;
    const float c_afMin[3] = { -1, -2, 0 }, c_afMax[3] = { 1, 2, 5 };
    std::memcpy(sRawTree.m_afBoundsMin, c_afMin, sizeof(c_afMin));
    std::memcpy(sRawTree.m_afBoundsMax, c_afMax, sizeof(c_afMax));
    for (int i = 0; i < RAW_USER_DATA_COUNT; ++i)
        sRawTree.m_astrUserData[i] = "data" + std::to_string(i);
    SRawCollisionObject sSphere, sCapsule;
    sSphere.m_strUserData = "sphere";
    // The sphere has the same point in both positions, while the capsule below has its ends apart,
    // at 1 and 3. Both positions must come through for either kind.
    sSphere.m_afPosition[0] = sSphere.m_afPosition2[0] = 4.0f;
    sSphere.m_fRadius = 0.5f;
    sCapsule.m_nKind = RAW_COLLISION_CAPSULE;
    sCapsule.m_afPosition[2] = 1.0f;
    sCapsule.m_afPosition2[2] = 3.0f;
    sCapsule.m_fRadius = 0.25f;
    sRawTree.m_vCollisionObjects = { sSphere, sCapsule };

    STreeData70 sTree;
    // Three old objects are put in first; the size of 2 expected below shows that they are
    // replaced and not kept.
    sTree.m_vCollisionObjects.resize(3);            // made anew
    testing::internal::CaptureStdout();
    EXPECT_TRUE(BuildTreeGlobals(sTree, sRawTree, SVrt70ExporterConfig()));
    // A tree with LODs enabled must print nothing, in contrast to the trees of the next test.
    EXPECT_EQ("", testing::internal::GetCapturedStdout());

    ASSERT_EQ(2u, sTree.m_vCollisionObjects.size());
    EXPECT_EQ("sphere", sTree.m_vCollisionObjects[0].m_strUserData);
    EXPECT_EQ(4.0f, sTree.m_vCollisionObjects[0].m_afPosition[0]);
    EXPECT_EQ(4.0f, sTree.m_vCollisionObjects[0].m_afPosition2[0]);
    EXPECT_EQ(0.5f, sTree.m_vCollisionObjects[0].m_fRadius);
    EXPECT_EQ(1.0f, sTree.m_vCollisionObjects[1].m_afPosition[2]);
    EXPECT_EQ(3.0f, sTree.m_vCollisionObjects[1].m_afPosition2[2]);
    EXPECT_EQ(0.25f, sTree.m_vCollisionObjects[1].m_fRadius);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(c_afMin[c], sTree.m_sExtents.m_afMin[c]);
        EXPECT_EQ(c_afMax[c], sTree.m_sExtents.m_afMax[c]);
    }
    const SLodProfile& sProfile = sTree.m_sLodProfile;
    EXPECT_EQ(10.0f, sProfile.m_fNear);
    EXPECT_EQ(50.0f, sProfile.m_fFar);
    // The ranges are derived, not copied: far minus near is 50 - 10 = 40 here, and billboard end
    // minus start is 175 - 150 = 25 below.
    EXPECT_EQ(40.0f, sProfile.m_f3dRange);
    EXPECT_EQ(150.0f, sProfile.m_fBillboardStart);
    EXPECT_EQ(175.0f, sProfile.m_fBillboardEnd);
    EXPECT_EQ(25.0f, sProfile.m_fBillboardRange);
    EXPECT_TRUE(sProfile.m_bLodIsEnabled);
    EXPECT_TRUE(sTree.m_bLodEnabled);
    for (int i = 0; i < RAW_USER_DATA_COUNT; ++i)
        EXPECT_EQ("data" + std::to_string(i), sTree.m_astrUserData[i]);
}

TEST(TreeGlobals, ATreeWithoutLodsIsWarnedAboutOnceAndKeepsItsDistances)
{
    struct SCase { bool m_bForest; const char* m_pLine; };
    // The forest preset selects the milder text. The line breaks around the warning belong to the
    // expected output.
    const SCase c_asCases[] =
    {
        { false, "\n<warning>LOD is disabled on [birch] which will likely incur a substantial performance penalty; "
                 "recommend enabling in Modeler app\n\n" },
        { true, "\n<warning>LOD is disabled on [birch] which may incur a performance penalty; however, this is "
                "common with grass models\n\n" },
    };
    for (const SCase& sCase : c_asCases)
    {
        SRawTree sRawTree;
        sRawTree.m_bLodEnabled = false;
        sRawTree.m_fNear = 20.0f;
        sRawTree.m_fFar = 80.0f;
        SVrt70ExporterConfig sConfig;
        sConfig.m_bForestPreset = sCase.m_bForest;
        STreeData70 sTree;
        sTree.m_strTreeName = "birch";

        testing::internal::CaptureStdout();
        BuildTreeGlobals(sTree, sRawTree, sConfig);
        // The whole output is compared, so a repeated warning or any other line would fail the
        // test as well.
        EXPECT_EQ(sCase.m_pLine, testing::internal::GetCapturedStdout());
        EXPECT_FALSE(sTree.m_bLodEnabled);
        EXPECT_FALSE(sTree.m_sLodProfile.m_bLodIsEnabled);
        // Switching LOD off clears the flags but leaves the distances as the raw tree gave them.
        EXPECT_EQ(20.0f, sTree.m_sLodProfile.m_fNear);
        EXPECT_EQ(80.0f, sTree.m_sLodProfile.m_fFar);
    }
}
