#include "SubDivBranchFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kTwoPi = 6.2831855f;

ZelVector3 At(const float* pValues)
{
    return ZelVector3::Load(pValues);
}

SubDivPoint MakePoint(const ZelVector3& vPosition, float u = 0.0f, float v = 0.0f)
{
    SubDivPoint point;
    point.InitDefault();
    vPosition.Store(point.m_afValues + SubDivPoint::kPosition);
    point.m_afValues[SubDivPoint::kBaseTexCoord] = u;
    point.m_afValues[SubDivPoint::kBaseTexCoord + 1] = v;
    return point;
}

TEST(SubDivJunctionUnwrap, BaseRingUStaysContinuousAcrossTheParentsSeam)
{
    struct Case
    {
        const char* pName;
        float fPeriod;
        std::vector<float> u;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"crossing upwards", 1.0f, {0.9f, 0.95f, 0.05f}, {0.9f, 0.95f, 1.05f}},
        {"crossing downwards", 1.0f, {0.1f, 0.05f, 0.95f}, {0.1f, 0.05f, -0.05f}},
        {"no crossing", 1.0f, {0.2f, 0.4f, 0.6f}, {0.2f, 0.4f, 0.6f}},
        {"period 2, there and back", 2.0f, {1.8f, 0.1f, 1.9f}, {1.8f, 2.1f, 1.9f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        CSubDivNode node;
        float fMean = 0.0f;
        for (size_t j = 0; j < c.u.size(); ++j)
            node.m_vecBaseRing.push_back(MakePoint(ZelVector3(), c.u[j], 0.1f * static_cast<float>(j)));
        for (float u : c.expected)
            fMean += u;
        fMean /= static_cast<float>(c.expected.size());
        std::vector<float> coordinates;
        float afMean[2] = {-1.0f, -1.0f};
        node.UnwrapBaseRingTexCoords(coordinates, c.fPeriod, afMean);
        ASSERT_EQ(2 * c.expected.size(), coordinates.size());
        for (size_t j = 0; j < c.expected.size(); ++j)
        {
            EXPECT_NEAR(c.expected[j], coordinates[2 * j], 1e-6f) << j;
            EXPECT_EQ(0.1f * static_cast<float>(j), coordinates[2 * j + 1]) << j;
        }
        EXPECT_NEAR(fMean, afMean[0], 1e-6f);
        EXPECT_NEAR(0.1f, afMean[1], 1e-6f);
    }

    CSubDivNode empty;
    std::vector<float> coordinates;
    float afMean[2] = {-1.0f, -1.0f};
    empty.UnwrapBaseRingTexCoords(coordinates, 1.0f, afMean);
    EXPECT_TRUE(coordinates.empty());
    EXPECT_EQ(0.0f, afMean[0]);
    EXPECT_EQ(0.0f, afMean[1]);
}

// Four junction patches and the first body row over a square ring 0 at
// height 0: ring 1 at height 1 and a base ring at height -1, ring-0 base
// V 1 and base-ring base V 0.
class SubDivJunctionSmoothing : public ::testing::Test
{
protected:
    void Fill(const std::vector<ZelVector3>& base)
    {
        const ZelVector3 aSquare[4] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
        const size_t J = 4;
        m_node.m_vecBaseRing.clear();
        for (const ZelVector3& v : base)
            m_node.m_vecBaseRing.push_back(MakePoint(v));
        m_node.m_vecPatches.assign(2 * J, SkinPatch());
        for (size_t i = 0; i < J; ++i)
        {
            const size_t next = (i + 1) % J;
            SkinPatch& junction = m_node.m_vecPatches[i];
            SkinPatch& body = m_node.m_vecPatches[J + i];
            aSquare[next].Store(junction.m_aCorners[0].m_afPosition);
            aSquare[i].Store(junction.m_aCorners[1].m_afPosition);
            base[i].Store(junction.m_aCorners[2].m_afPosition);
            base[next].Store(junction.m_aCorners[3].m_afPosition);
            (aSquare[next] + ZelVector3(0, 0, 1)).Store(body.m_aCorners[0].m_afPosition);
            (aSquare[i] + ZelVector3(0, 0, 1)).Store(body.m_aCorners[1].m_afPosition);
            aSquare[i].Store(body.m_aCorners[2].m_afPosition);
            aSquare[next].Store(body.m_aCorners[3].m_afPosition);
            for (int k = 0; k < 4; ++k)
            {
                junction.m_aCorners[k].m_afBaseTexCoord[1] = k < 2 ? 1.0f : 0.0f;
                body.m_aCorners[k].m_afBaseTexCoord[1] = k < 2 ? 2.0f : 1.0f;
            }
        }
    }
    static ZelVector3 Moved(const SkinPatchCorner& corner)
    {
        return At(corner.m_afPosition) + At(corner.m_afAuxOffset);
    }

    CSubDivNode m_node;
};

TEST_F(SubDivJunctionSmoothing, ABaseRingConcentricWithRingOneChangesNothing)
{
    Fill({{1, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, -1, -1}});
    const std::vector<SkinPatch> before = m_node.m_vecPatches;
    m_node.SmoothJunction();
    for (size_t p = 0; p < before.size(); ++p)
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(ZelVector3(), At(m_node.m_vecPatches[p].m_aCorners[k].m_afAuxOffset)) << p;
            EXPECT_EQ(before[p].m_aCorners[k].m_afBaseTexCoord[1], m_node.m_vecPatches[p].m_aCorners[k].m_afBaseTexCoord[1]);
        }

    // Without body patches there is nothing to smooth.
    m_node.m_vecPatches.resize(4);
    m_node.SmoothJunction();
    EXPECT_EQ(ZelVector3(), At(m_node.m_vecPatches[0].m_aCorners[1].m_afAuxOffset));
}

TEST_F(SubDivJunctionSmoothing, EveryCopyOfARingZeroVertexMovesToOneSmoothedPoint)
{
    // Vertex 0 of the base ring lies far out: its midpoint is pulled back
    // towards its neighbours.
    Fill({{3, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, -1, -1}});
    m_node.SmoothJunction();
    const std::vector<SkinPatch>& patches = m_node.m_vecPatches;
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const size_t previous = (i + 3) % 4;
        const ZelVector3 vMoved = Moved(patches[i].m_aCorners[1]);
        EXPECT_NEAR(0.0f, Distance(vMoved, Moved(patches[4 + i].m_aCorners[2])), 1e-6f);
        EXPECT_NEAR(0.0f, Distance(vMoved, Moved(patches[previous].m_aCorners[0])), 1e-6f);
        EXPECT_NEAR(0.0f, Distance(vMoved, Moved(patches[4 + previous].m_aCorners[3])), 1e-6f);
        EXPECT_NEAR(0.0f, vMoved.z, 1e-6f) << "midway between the base ring and ring 1";
        // The V follows the corner's place between base ring and ring 0.
        const float v = patches[i].m_aCorners[1].m_afBaseTexCoord[1];
        EXPECT_EQ(v, patches[4 + i].m_aCorners[2].m_afBaseTexCoord[1]);
        EXPECT_EQ(v, patches[previous].m_aCorners[0].m_afBaseTexCoord[1]);
        EXPECT_GT(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    const float x0 = Moved(patches[0].m_aCorners[1]).x;
    EXPECT_GT(x0, 0.0f);
    EXPECT_LT(x0, 1.0f) << "the far midpoint (2, 0, 0) is smoothed towards its neighbours";
}

// Fixture S with a hexagonal base ring around the branch's base, handed
// over as if by a parent skin.
class SubDivJunctionPatches : public SubDivSkinFixture
{
protected:
    SubDivJunctionPatches()
    {
        const float aU[6] = {0.5f, 0.65f, 0.8f, 0.95f, 0.1f, 0.25f};
        for (size_t i = 0; i < 6; ++i)
        {
            const float a = kTwoPi * static_cast<float>(i) / 6.0f;
            SubDivPoint point = MakePoint(ZelVector3(3.0f * std::cos(a), 3.0f * std::sin(a), -1.0f), aU[i], 0.3f);
            point.m_afValues[SubDivPoint::kWind] = 3000.5f;
            point.m_afValues[SubDivPoint::kWind + 2] = -4000.25f;
            m_branch.m_vecBaseRing.push_back(point);
        }
        m_branch.m_fParentUTileCount = 1.0f;
        SetFloat(m_branch, CSubDivNode::kIntersectionTexturePull, 0.5f);
    }
};

TEST_F(SubDivJunctionPatches, JunctionPatchesJoinRingZeroToTheBaseRing)
{
    Build(m_branch);
    const size_t J = 6;
    const size_t n = m_branch.m_vecSpine.size();
    ASSERT_EQ(J, static_cast<size_t>(m_branch.m_vecSpine[0].m_nRingVertexCount));
    const size_t G = m_branch.m_vecControlVertices.size();
    ASSERT_EQ(J * n, G);
    m_branch.BuildSkinPatches();
    ASSERT_EQ(G + J, m_branch.m_vecControlVertices.size()) << "the base ring is appended";
    ASSERT_GT(m_branch.m_vecPatches.size(), J + J * (n - 1));

    std::vector<float> parent;
    float afMean[2];
    m_branch.UnwrapBaseRingTexCoords(parent, 1.0f, afMean);
    const float fFirstPair = std::trunc(m_branch.m_vecSpine[0].m_afWind[0]) / 1000.0f;
    const float u0 = m_branch.m_vecPatches[0].m_aCorners[2].m_afBaseTexCoord[0];
    const float u1 = m_branch.m_vecPatches[J - 1].m_aCorners[3].m_afBaseTexCoord[0];
    EXPECT_NE(u0, u1);
    for (size_t i = 0; i < J; ++i)
    {
        SCOPED_TRACE("junction " + std::to_string(i));
        const size_t next = (i + 1) % J;
        const SkinPatch& patch = m_branch.m_vecPatches[i];
        const SubDivFace& face = m_branch.m_vecPatchFaces[i];
        EXPECT_EQ(static_cast<int32_t>(next), face.m_anVertices[0]);
        EXPECT_EQ(static_cast<int32_t>(i), face.m_anVertices[1]);
        EXPECT_EQ(static_cast<int32_t>(G + i), face.m_anVertices[2]);
        EXPECT_EQ(static_cast<int32_t>(G + next), face.m_anVertices[3]);
        EXPECT_EQ(At(m_branch.m_vecBaseRing[i].m_afValues), At(m_branch.m_vecControlVertices[G + i].m_afValues));
        EXPECT_EQ(&m_branch, patch.m_pNode);
        EXPECT_EQ(0, patch.m_bBody);
        EXPECT_EQ(1, patch.m_bActive);
        EXPECT_EQ(1, m_branch.m_vecPatches[J + i].m_bBody);

        const float aBlend[4] = {1, 1, 0, 0};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(aBlend[k], patch.m_aCorners[k].m_fBlendWeight) << k;
        const SkinPatchCorner& c2 = patch.m_aCorners[2];
        const SkinPatchCorner& c3 = patch.m_aCorners[3];
        EXPECT_EQ(At(m_branch.m_vecBaseRing[i].m_afValues), At(c2.m_afPosition));
        EXPECT_EQ(At(m_branch.m_vecBaseRing[next].m_afValues), At(c3.m_afPosition));
        EXPECT_EQ(m_branch.m_vecBaseRingDisplacement[i], At(c2.m_afDisplacement));
        EXPECT_EQ(m_branch.m_fJunctionBaseV, c2.m_afBaseTexCoord[1]);
        EXPECT_EQ(m_branch.m_fJunctionDetailV, c3.m_afDetailTexCoord[1]);
        EXPECT_EQ(3.0f, c2.m_afWindPair[0]);
        EXPECT_EQ(-4.0f, c3.m_afWindPair[1]);
        EXPECT_EQ(fFirstPair, patch.m_aCorners[0].m_afWindPair[0]);
        for (int e = 0; e < 2; ++e)
        {
            EXPECT_EQ(parent[2 * i + e], c2.m_afBlendTexCoord[e]);
            EXPECT_EQ(parent[2 * next + e], c3.m_afBlendTexCoord[e]);
            EXPECT_FLOAT_EQ(parent[2 * i + e] + (afMean[e] - parent[2 * i + e]) * 0.5f,
                            patch.m_aCorners[1].m_afBlendTexCoord[e]);
            EXPECT_FLOAT_EQ(parent[2 * next + e] + (afMean[e] - parent[2 * next + e]) * 0.5f,
                            patch.m_aCorners[0].m_afBlendTexCoord[e]);
        }
        // A regular hexagon: the parent-side U runs evenly from u0 to u1.
        if (i > 0)
        {
            EXPECT_NEAR(u0 + static_cast<float>(i) / 6.0f * (u1 - u0), c2.m_afBaseTexCoord[0], 1e-5f);
        }
        if (i + 1 < J)
        {
            EXPECT_NEAR(u0 + static_cast<float>(i + 1) / 6.0f * (u1 - u0), c3.m_afBaseTexCoord[0], 1e-5f);
        }
    }
    EXPECT_NEAR(1.25f, parent[2 * 5], 1e-6f) << "the parent's U unwrapped across its seam";
}

TEST_F(SubDivJunctionPatches, DetailVFromTheTopFallsAlongEveryColumn)
{
    struct Case
    {
        const char* pName;
        int nStyle;
        float fTile;
        float fOffset;
    };
    const Case cases[] = {{"relative V", 0, 2.0f, 0.2f}, {"absolute V", 3, 3.0f, -0.1f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_branch.SetRecordValue(CSubDivNode::kDetailStyle, ZelVariant::FromInt(c.nStyle), nullptr);
        m_branch.SetRecordValue(CSubDivNode::kDetailClampStyle, ZelVariant::FromInt(3), nullptr);
        m_branch.SetRecordValue(CSubDivNode::kDetailStart, ZelVariant::FromInt(1), nullptr);
        SetFloat(m_branch, CSubDivNode::kDetailVTile, c.fTile);
        SetFloat(m_branch, CSubDivNode::kDetailVOffset, c.fOffset);
        Build(m_branch);
        m_branch.BuildSkinPatches();
        const size_t K = static_cast<size_t>(m_branch.m_vecSpine[0].m_nRingVertexCount);
        const float fScale = c.nStyle == 0 ? 0.075f * c.fTile : c.fTile / m_branch.m_fSpineLength;
        const float fTop = 1.0f - c.fOffset;
        for (size_t col = 0; col < K; ++col)
        {
            float fPath = 0.0f;
            for (int64_t r = m_branch.m_nInnerLipRowPatch; r >= 0; r -= static_cast<int64_t>(K))
            {
                const SkinPatchCorner* aCorners = m_branch.m_vecPatches[static_cast<size_t>(r) + col].m_aCorners;
                ASSERT_NEAR(fTop - fScale * fPath, aCorners[1].m_afDetailTexCoord[1], 1e-4f) << r;
                fPath += Distance(At(aCorners[1].m_afPosition), At(aCorners[2].m_afPosition));
                ASSERT_NEAR(fTop - fScale * fPath, aCorners[2].m_afDetailTexCoord[1], 1e-4f) << r;
            }
            EXPECT_GT(fPath, 20.0f) << "the walk reaches the junction patches";
        }
        // The cap rings keep their zero detail coordinates.
        const size_t nCap = static_cast<size_t>(m_branch.m_nInnerLipRowPatch) + K;
        ASSERT_LT(nCap, m_branch.m_vecPatches.size());
        EXPECT_EQ(0.0f, m_branch.m_vecPatches[nCap].m_aCorners[0].m_afDetailTexCoord[1]);
    }
}
} // namespace
