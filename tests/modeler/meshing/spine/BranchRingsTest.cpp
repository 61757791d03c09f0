// The rings of one branch part on a three-point spine up the z axis: ring
// counts and where each ring sits in the skin, the ring shape (radius, seam,
// roll, fork scale), the refusal of a ring count no skin can hold, and the
// normals of a plain cylinder.

#include "meshing/spine/BranchRings.h"
#include "ZelBox.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// Points at z = 1, 2, 3 with the identity frame; percents 0, 0.5, 1.
std::vector<SpineVertex> MakeSpine()
{
    std::vector<SpineVertex> spine(3);
    for (size_t i = 0; i < spine.size(); ++i)
    {
        spine[i].m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(i + 1));
        spine[i].m_mFrame.SetIdentity();
        spine[i].m_fDistance = static_cast<float>(i);
        spine[i].m_fPercent = 0.5f * static_cast<float>(i);
    }
    return spine;
}

// Eight vertices around (seven fixed segments plus one), every curve flat at 1.
SpineMeshSettings MakeSettings()
{
    SpineMeshSettings settings;
    settings.m_nSegmentsStyle = 1;
    settings.m_nRadialSegments = 7;
    settings.m_fSegmentsMultiplier = 1.0f;
    settings.m_fForkRadiusScale = 1.0f;
    settings.m_afForkSideRadiusScale[0] = 1.0f;
    settings.m_afForkSideRadiusScale[1] = 1.0f;
    return settings;
}

BranchRingInput MakeInput()
{
    BranchRingInput input;
    input.m_fStartRadius = 0.5f;
    input.m_fGrowthRadius = 0.5f;
    input.m_fSpineLength = 2.0f;
    return input;
}

ZelVector3 At(const NodeSkin& skin, int32_t nVertex)
{
    return ZelVector3::Load(skin.GetVertices()[nVertex].m_afPosition);
}
} // namespace

TEST(BranchRings, RingCountsFollowTheDrawingTheForkAndTheCap)
{
    struct Case
    {
        const char* pWhat;
        bool bQuads;
        bool bForked;
        int nPart;
        bool bCap;
        std::vector<int32_t> counts;
        uint32_t uiSkinVertices;
    };
    const Case cases[] = {
        {"triangles", false, false, 0, false, {8, 8, 8}, 24},
        {"quads take an odd count", true, false, 0, false, {9, 9, 9}, 27},
        {"the cap border reserves one more ring", false, false, 0, true, {8, 8, 8}, 32},
        {"a forked spine's rings are odd", false, true, 0, false, {9, 9, 9}, 27},
        {"a fork's first two rings meet the spine's end", false, true, 1, false, {11, 11, 8}, 30},
    };
    for (const Case& c : cases)
    {
        SpineMeshSettings settings = MakeSettings();
        settings.m_bQuads = c.bQuads;
        settings.m_bCap = c.bCap;
        BranchRingInput input = MakeInput();
        input.m_bForked = c.bForked;
        input.m_nPart = c.nPart;
        input.m_nForkRingCount = 11;
        std::vector<SpineVertex> spine = MakeSpine();
        NodeSkin skin;
        ZelBox bounds;
        bounds.SetEmpty();
        ASSERT_TRUE(BranchRings::Build(settings, input, {}, spine, skin, bounds)) << c.pWhat;
        EXPECT_EQ(c.uiSkinVertices, skin.GetVertexCount()) << c.pWhat;
        int32_t nFirst = 0;
        for (size_t i = 0; i < spine.size(); ++i)
        {
            EXPECT_EQ(c.counts[i], spine[i].m_nRingVertexCount) << c.pWhat << ", ring " << i;
            EXPECT_EQ(nFirst, spine[i].m_nFirstRingVertex) << c.pWhat << ", ring " << i;
            nFirst += spine[i].m_nRingVertexCount;
        }
    }
}

TEST(BranchRings, RingsLieAtTheirRadiusAroundTheSpineAndCloseOnTheSeam)
{
    struct Case
    {
        const char* pWhat;
        float fRoll;
        int nPart;
        float fRadius;
        ZelVector3 vSeam; // direction of every ring's first vertex from its point
    };
    const Case cases[] = {
        {"plain", 0.0f, 0, 0.5f, ZelVector3(1.0f, 0.0f, 0.0f)},
        // Half a unit of roll turns the seam a quarter turn.
        {"rolled", 0.5f, 0, 0.5f, ZelVector3(0.0f, 1.0f, 0.0f)},
        // (scale 0.5 + jitter 0.1) x side 0.8 of the start radius; forks ignore the roll.
        {"fork", 0.5f, 1, 0.5f * 0.6f * 0.8f, ZelVector3(1.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SpineMeshSettings settings = MakeSettings();
        settings.m_fBranchRoll = c.fRoll;
        settings.m_fForkRadiusScale = 0.5f;
        settings.m_afForkSideRadiusScale[0] = 0.8f;
        BranchRingInput input = MakeInput();
        input.m_nPart = c.nPart;
        input.m_bForked = c.nPart > 0;
        input.m_fForkRadiusJitter = 0.1f;
        input.m_nForkRingCount = 8;
        std::vector<SpineVertex> spine = MakeSpine();
        NodeSkin skin;
        ZelBox bounds;
        bounds.SetEmpty();
        ASSERT_TRUE(BranchRings::Build(settings, input, {}, spine, skin, bounds)) << c.pWhat;
        for (const SpineVertex& point : spine)
        {
            const int32_t n = point.m_nRingVertexCount;
            EXPECT_NEAR(c.fRadius, point.m_fRadius, 1e-6f) << c.pWhat;
            ASSERT_EQ(static_cast<size_t>(n), point.m_vRingData.size()) << c.pWhat;
            for (int32_t j = 0; j < n; ++j)
            {
                const ZelVector3 vOffset = At(skin, point.m_nFirstRingVertex + j) - point.m_vPosition;
                EXPECT_NEAR(0.0f, vOffset.z, 1e-6f) << c.pWhat << ", vertex " << j;
                EXPECT_NEAR(c.fRadius, Length(vOffset), 1e-5f) << c.pWhat << ", vertex " << j;
                EXPECT_NEAR(1.0f, Dot(Normalised(vOffset), point.m_vRingData[static_cast<size_t>(j)]), 1e-5f)
                    << c.pWhat << ", vertex " << j;
                const ZelVector3 v = At(skin, point.m_nFirstRingVertex + j);
                EXPECT_TRUE(v.x >= bounds.m_vMin.x && v.y >= bounds.m_vMin.y && v.z >= bounds.m_vMin.z &&
                            v.x <= bounds.m_vMax.x && v.y <= bounds.m_vMax.y && v.z <= bounds.m_vMax.z)
                    << c.pWhat << ": the bounds hold every vertex";
            }
            const ZelVector3 vSeam = At(skin, point.m_nFirstRingVertex) - point.m_vPosition;
            EXPECT_NEAR(0.0f, Length(vSeam / c.fRadius - c.vSeam), 1e-5f) << c.pWhat;
            EXPECT_NEAR(0.0f, Distance(At(skin, point.m_nFirstRingVertex), At(skin, point.m_nFirstRingVertex + n - 1)),
                        1e-5f)
                << c.pWhat << ": the seam vertex closes the ring";
        }
    }
}

// A segment setting so large that the rings would outgrow what a skin can
// address: nothing is written, the counts say so and the old skin is gone.
TEST(BranchRings, RingsNoSkinCanHoldLeaveEveryCountZero)
{
    for (bool bQuads : {false, true})
    {
        SpineMeshSettings settings = MakeSettings();
        settings.m_bQuads = bQuads;
        settings.m_fSegmentsMultiplier = 1e12f;
        std::vector<SpineVertex> spine = MakeSpine();
        NodeSkin skin;
        skin.ResizeVertices(5);
        ZelBox bounds;
        bounds.SetEmpty();
        EXPECT_FALSE(BranchRings::Build(settings, MakeInput(), {}, spine, skin, bounds)) << bQuads;
        EXPECT_EQ(0u, skin.GetVertexCount()) << bQuads;
        EXPECT_FALSE(bounds.IsValid()) << bQuads;
        for (const SpineVertex& point : spine)
        {
            EXPECT_EQ(0, point.m_nRingVertexCount) << bQuads;
            EXPECT_FALSE(point.HasRingData()) << bQuads;
        }
    }
}

// A cylinder's normals point straight out from the spine; with the light
// seam fully reduced they follow the spine at its base and turn outward
// along it (halfway at the middle ring, fully at the end).
TEST(BranchRings, CylinderNormalsPointOutwardUnlessTheSeamReductionBendsThem)
{
    for (float fReduction : {0.0f, 1.0f})
    {
        SpineMeshSettings settings = MakeSettings();
        settings.m_fLightSeamReduction = fReduction;
        std::vector<SpineVertex> spine = MakeSpine();
        NodeSkin skin;
        ZelBox bounds;
        bounds.SetEmpty();
        ASSERT_TRUE(BranchRings::Build(settings, MakeInput(), {}, spine, skin, bounds));
        std::vector<std::vector<ZelVector3>> outward;
        for (const SpineVertex& point : spine)
            outward.push_back(point.m_vRingData);
        BranchRings::BuildNormals(settings, spine, skin);
        for (size_t i = 0; i < spine.size(); ++i)
        {
            const SpineVertex& point = spine[i];
            EXPECT_FALSE(point.HasRingData()) << "the directions are freed";
            for (int32_t j = 0; j < point.m_nRingVertexCount; ++j)
            {
                const NodeSkinVertex& vertex = skin.GetVertices()[point.m_nFirstRingVertex + j];
                const ZelVector3 vNormal = ZelVector3::Load(vertex.m_afNormal);
                const ZelVector3 vOut = outward[i][static_cast<size_t>(j)];
                const ZelVector3 vAlong(0.0f, 0.0f, 1.0f);
                const ZelVector3 aReduced[3] = {vAlong, Normalised(vAlong + vOut), vOut};
                const ZelVector3 vExpected = fReduction == 1.0f ? aReduced[i] : vOut;
                EXPECT_NEAR(1.0f, Dot(vNormal, vExpected), 1e-4f)
                    << "reduction " << fReduction << ", ring " << i << ", vertex " << j;
                EXPECT_NEAR(0.0f, Dot(ZelVector3::Load(vertex.m_afTangent), vNormal), 1e-4f);
            }
        }
    }
}
