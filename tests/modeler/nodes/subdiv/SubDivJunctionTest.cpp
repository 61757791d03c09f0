/*
 * Checks the patches that join a branch's skin to a ring of points supplied by its parent. The
 * fixture fills m_vecBaseRing by hand; Build then creates the branch's own rings of control
 * vertices, and BuildSkinPatches, which must come after it, appends the base ring and makes the
 * patches. Those of the junction come first, followed by the body rows and the cap. One test
 * compares the junction patches with both rings, the other follows the detail coordinate from the
 * top row down through the junction.
 */
#include "SubDivBranchFixture.h"
#include "../../VectorExpectations.h"
#include "../../meshing/subdiv/SubDivTestPoint.h"

#include "meshing/subdiv/SkinJunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kTwoPi = 6.2831855f;

// Fixture S with a hexagonal base ring around the branch's base, handed
// over as if by a parent skin.
class SubDivJunctionPatches : public SubDivSkinFixture
{
protected:
    SubDivJunctionPatches()
    {
        // U rises by 0.15 per point and passes the seam between 0.95 and 0.1, so the ring only
        // interpolates properly once the last two values are unwrapped to 1.1 and 1.25.
        const float aU[6] = {0.5f, 0.65f, 0.8f, 0.95f, 0.1f, 0.25f};
        for (size_t i = 0; i < 6; ++i)
        {
            const float a = kTwoPi * static_cast<float>(i) / 6.0f;
            SubDivPoint point = MakePoint(ZelVector3(3.0f * std::cos(a), 3.0f * std::sin(a), -1.0f), aU[i], 0.3f);
            // Both wind values carry a fraction on purpose. The patches are expected to hold the
            // whole part divided by 1000, so 3000.5 becomes 3 and -4000.25 becomes -4.
            point.m_afValues[SubDivPoint::kWind] = 3000.5f;
            point.m_afValues[SubDivPoint::kWind + 2] = -4000.25f;
            m_branch.m_vecBaseRing.push_back(point);
        }
        m_branch.m_fParentUTileCount = 1.0f;
        // A pull of one half moves the blend coordinates on the branch's side half way towards the
        // ring's mean.
        SetFloat(m_branch, CSubDivNode::kIntersectionTexturePull, 0.5f);
    }
};

TEST_F(SubDivJunctionPatches, JunctionPatchesJoinRingZeroToTheBaseRing)
{
    Build(m_branch);
    const size_t J = 6;
    const size_t n = m_branch.m_vecSpine.size();
    ASSERT_EQ(J, static_cast<size_t>(m_branch.m_vecSpine[0].m_nRingVertexCount));
    // Taken before the patches are built, because the base ring is appended from this index on.
    const size_t G = m_branch.m_vecControlVertices.size();
    ASSERT_EQ(J * n, G);
    m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
    ASSERT_EQ(G + J, m_branch.m_vecControlVertices.size()) << "the base ring is appended";
    // J junction patches and J for each gap between two rings do not account for all of them; the
    // cap adds more.
    ASSERT_GT(m_branch.m_vecPatches.size(), J + J * (n - 1));

    std::vector<float> parent;
    float afMean[2];
    UnwrapBaseRingTexCoords(m_branch.m_vecBaseRing, 1.0f, parent, afMean);
    const float fFirstPair = std::trunc(m_branch.m_vecSpine[0].m_afWind[0]) / 1000.0f;
    // Both corners lie on the first base ring point, reached from either side, yet their U must
    // differ because the texture runs once round the ring between them.
    const float u0 = m_branch.m_vecPatches[0].m_aCorners[2].m_afBaseTexCoord[0];
    const float u1 = m_branch.m_vecPatches[J - 1].m_aCorners[3].m_afBaseTexCoord[0];
    EXPECT_NE(u0, u1);
    for (size_t i = 0; i < J; ++i)
    {
        SCOPED_TRACE("junction " + std::to_string(i));
        const size_t next = (i + 1) % J;
        const SkinPatch& patch = m_branch.m_vecPatches[i];
        const SubDivFace& face = m_branch.m_vecPatchFaces[i];
        // Corners 0 and 1 lie on ring zero, corners 2 and 3 on the base ring, with the later
        // column first on ring zero. The last patch closes the ring: for i = 5 the face is 0, 5, G
        // + 5, G.
        EXPECT_EQ(static_cast<int32_t>(next), face.m_anVertices[0]);
        EXPECT_EQ(static_cast<int32_t>(i), face.m_anVertices[1]);
        EXPECT_EQ(static_cast<int32_t>(G + i), face.m_anVertices[2]);
        EXPECT_EQ(static_cast<int32_t>(G + next), face.m_anVertices[3]);
        EXPECT_EQ(At(m_branch.m_vecBaseRing[i].m_afValues), At(m_branch.m_vecControlVertices[G + i].m_afValues));
        EXPECT_EQ(0, patch.m_bBody);
        EXPECT_EQ(1, patch.m_bActive);
        EXPECT_EQ(1, m_branch.m_vecPatches[J + i].m_bBody);

        // The weight is 1 on the branch's ring and 0 on the parent's.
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
            // The parent-side corners keep the parent's coordinates exactly, while the ring zero
            // corners are pulled by 0.5: a U of 0.5 with a mean of 0.9 would give 0.7.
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

// With the detail start set to 1, V is fixed at the top and falls with the distance walked down
// each column, junction included. The expected top is 1 - offset, giving 0.8 and 1.1 for the two
// cases.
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
        m_branch.BuildSkinPatches(ReadSubDivMeshSettings(m_branch));
        const size_t K = static_cast<size_t>(m_branch.m_vecSpine[0].m_nRingVertexCount);
        // Relative V falls by a fixed rate per unit, 0.075 x 2 = 0.15 here; absolute V spreads the
        // tile count over the spine length.
        const float fScale = c.nStyle == 0 ? 0.075f * c.fTile : c.fTile / m_branch.m_fSpineLength;
        const float fTop = 1.0f - c.fOffset;
        for (size_t col = 0; col < K; ++col)
        {
            float fPath = 0.0f;
            // The row start is signed so that the loop can step below zero and end. Each step goes
            // down one row of K patches: with K = 6, a start of 18 would visit 18, 12, 6 and 0,
            // the last being the junction row.
            for (int64_t r = m_branch.m_nInnerLipRowPatch; r >= 0; r -= static_cast<int64_t>(K))
            {
                const SkinPatchCorner* aCorners = m_branch.m_vecPatches[static_cast<size_t>(r) + col].m_aCorners;
                ASSERT_NEAR(fTop - fScale * fPath, aCorners[1].m_afDetailTexCoord[1], 1e-4f) << r;
                // Corner 1 is the upper end of the patch's edge and corner 2 the lower, so the
                // path grows between the two checks and the lower value carries over to the next
                // patch's upper corner.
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
