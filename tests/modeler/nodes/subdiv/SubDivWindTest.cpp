/*
 * Checks the wind values a branch stores on its spine and the samples it gives for ambient
 * occlusion. The wind tests set the apply, weight and rotation properties, fill a spine by hand or
 * build one, and compare the four wind values of its points with worked numbers. The occlusion
 * test fills small skins with recognisable coordinates, so that the gathered arrays show which
 * skin each sample came from and in what order.
 */
#include "SubDivBranchFixture.h"

#include "node/NodeSkin.h"
#include "node/NodeSkinVertex.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SubDivWind = SubDivSkinFixture;

// Skin-spine points at the parameters with identity frames.
void FillSpine(CSubDivNode& node, const std::vector<float>& parameters)
{
    // Assigning replaces the old points, so wind values left by an earlier case cannot satisfy a
    // later one.
    node.m_vecSpine.assign(parameters.size(), SpineVertex());
    for (size_t k = 0; k < parameters.size(); ++k)
        node.m_vecSpine[k].m_fPercent = parameters[k];
}

// Gives the parent one point at each end with different wind, so a child in the middle shows how
// the values are interpolated.
void SetParentWind(PlacingBranch& parent, int nLevel)
{
    FillSpine(parent, {0.0f, 1.0f});
    const float afFirst[4] = {1000.25f, 2.0f, 5000.5f, 0.0f};
    const float afLast[4] = {3000.75f, 4.0f, 7000.125f, 1.0f};
    for (int i = 0; i < 4; ++i)
    {
        parent.m_vecSpine[0].m_afWind[i] = afFirst[i];
        parent.m_vecSpine[1].m_afWind[i] = afLast[i];
    }
    parent.m_nWindLevel = nLevel;
}

void ExpectWind(const std::vector<float>& expected, const float afWind[4])
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(expected[static_cast<size_t>(i)], afWind[i]) << i;
}

TEST_F(SubDivWind, ABranchInheritsItsParentsWindUnlessItAddsALevel)
{
    struct Case
    {
        const char* pName;
        bool bApply;
        int nParentLevel;
        int nLevel;
        bool bOwn;
    };
    // A child adds its own wind only if it is switched on and its parent is at level 1. Under a
    // parent already at level 2 it inherits, even when switched on.
    const Case cases[] = {
        {"off", false, 1, 1, false},
        {"on under level 2", true, 2, 2, false},
        {"on under level 1", true, 1, 2, true},
    };
    // The parent's wind halfway: whole thousandths interpolated, the
    // fraction of the lower point.
    const std::vector<float> parentWind = {2000.25f, 3.0f, 6000.5f, 0.5f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        SetParentWind(m_parent, c.nParentLevel);
        // Halfway along the parent, thousandths 1000 and 3000 give 2000, and the lower point's
        // fraction makes it 2000.25. In the same way 5000 and 7000 give 6000.5, while the other
        // two values are plain averages, 3 and 0.5.
        m_child.SetAbsoluteStartPercent(0.5f);
        SetBool(m_child, CSubDivNode::kWindApply, c.bApply);
        SetFloat(m_child, CSubDivNode::kWindWeight, 0.25f);
        SetFloat(m_child, CSubDivNode::kWindRotation, 2.5f);
        // The points lie at different parameters, yet the same wind is expected on all of them: it
        // depends on where the child starts on its parent, not on the position along the child.
        FillSpine(m_child, {0.0f, 0.5f, 1.0f});
        m_child.ComputeWindData();
        EXPECT_EQ(c.nLevel, m_child.m_nWindLevel);
        for (const SpineVertex& point : m_child.m_vecSpine)
        {
            if (!c.bOwn)
            {
                ExpectWind(parentWind, point.m_afWind);
                continue;
            }
            // Level 2 keeps the parent's level-1 pair and adds its own:
            // 250 thousandths and the rotation's fraction 0.5.
            EXPECT_FLOAT_EQ(2000.25f, point.m_afWind[0]);
            EXPECT_FLOAT_EQ(3.0f, point.m_afWind[1]);
            EXPECT_FLOAT_EQ(250.5f, point.m_afWind[2]);
            // Checked against the node's own stored value, which shows that the points carry it
            // unchanged.
            EXPECT_EQ(m_child.m_afWindData[3], point.m_afWind[3]);
        }
    }
}

TEST_F(SubDivWind, AFirstLevelBranchPacksItsWeightAndDirection)
{
    struct Case
    {
        const char* pName;
        float fWeight;
        float fRotation;
        float fFirst;
        float fCode; // 0: not checked
    };
    // Unturned identity frames point the wind along +X: pairs 100, 50, 50;
    // half a turn along -X: 0, 50, 50.
    const Case cases[] = {
        {"half weight, 1.25 turns", 0.5f, 1.25f, 500.25f, 0.0f},
        {"half weight, no turn", 0.5f, 0.0f, 500.0f, 100.505f},
        {"a negative turn keeps a positive fraction", 0.75f, -0.5f, 750.5f, 0.505f},
    };
    // The first value is the weight in thousandths plus the fraction of the turn: 0.5 and 1.25
    // give 500.25, 0.75 and -0.5 give 750.5. The code joins three numbers as a + b/100 + c/10000,
    // so 100, 50, 50 becomes 100.505 and 0, 50, 50 becomes 0.505.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // On the cage: nothing above gives wind.
        SetBool(m_branch, CSubDivNode::kWindApply, true);
        SetFloat(m_branch, CSubDivNode::kWindWeight, c.fWeight);
        SetFloat(m_branch, CSubDivNode::kWindRotation, c.fRotation);
        FillSpine(m_branch, {0.0f, 0.3f, 1.0f});
        m_branch.ComputeWindData();
        EXPECT_EQ(1, m_branch.m_nWindLevel);
        // The node keeps the bare weight. Only the spine points hold it combined with the
        // rotation.
        EXPECT_EQ(c.fWeight, m_branch.m_afWindData[0]);
        // The second pair remains zero because a first-level branch has no further level to
        // describe.
        EXPECT_EQ(0.0f, m_branch.m_afWindData[2]);
        EXPECT_EQ(0.0f, m_branch.m_afWindData[3]);
        if (c.fCode != 0.0f)
        {
            EXPECT_FLOAT_EQ(c.fCode, m_branch.m_afWindData[1]);
        }
        for (const SpineVertex& point : m_branch.m_vecSpine)
        {
            EXPECT_FLOAT_EQ(c.fFirst, point.m_afWind[0]);
            EXPECT_EQ(m_branch.m_afWindData[1], point.m_afWind[1]);
            EXPECT_EQ(0.0f, point.m_afWind[2]);
        }
    }
}

TEST_F(SubDivWind, TheSkinSpineCarriesTheWindOfItsBuild)
{
    SetBool(m_branch, CSubDivNode::kWindApply, true);
    SetFloat(m_branch, CSubDivNode::kWindWeight, 0.5f);
    SetFloat(m_branch, CSubDivNode::kWindRotation, 0.0f);
    Build(m_branch);
    // Stops the test on a wrong count, since the loop below indexes eleven points.
    ASSERT_EQ(11u, m_branch.m_vecSpine.size());
    EXPECT_EQ(1, m_branch.m_nWindLevel);
    for (size_t j = 0; j < 11; ++j)
    {
        EXPECT_FLOAT_EQ(500.0f, m_branch.m_vecSpine[j].m_afWind[0]);
        // The skin vertex of ring j must repeat the wind code of spine point j, so the wind has to
        // be ready before the skin is built.
        EXPECT_EQ(m_branch.m_vecSpine[j].m_afWind[1],
                  Vertex(m_branch, j, 2).m_afValues[SubDivPoint::kWind + 1]);
    }
}

// --- ambient-occlusion samples --------------------------------------------------------------------

void FillSkin(NodeSkin& skin, const std::vector<float>& xs)
{
    // The same number goes into the position's x and the normal's y, so a single expected value
    // identifies the vertex in both output arrays.
    std::vector<NodeSkinVertex> vertices(xs.size());
    for (size_t i = 0; i < xs.size(); ++i)
    {
        vertices[i].m_afPosition[0] = xs[i];
        vertices[i].m_afPosition[1] = 0.0f;
        vertices[i].m_afPosition[2] = 0.0f;
        vertices[i].m_afNormal[0] = 0.0f;
        vertices[i].m_afNormal[1] = xs[i];
        vertices[i].m_afNormal[2] = 0.0f;
    }
    skin.SetVertices(vertices.data(), static_cast<uint32_t>(vertices.size()));
}

TEST_F(SubDivWind, OcclusionSamplesComeChildrenFirstThenBranchThenCap)
{
    // Material 4 is in the culling list and 5 is not, so the branch samples are expected with a
    // two-sided value of 0 and the cap sample with 1.
    m_library.m_vCulling = {4};
    m_parent.m_pGenerator = m_pGenerator;
    m_parent.m_nBranchMaterial = 4;
    m_parent.m_nCapMaterial = 5;
    FillSkin(m_parent.m_sBranchSkin, {1.0f, 2.0f});
    FillSkin(m_parent.m_sCapSkin, {3.0f});
    m_child.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
    FillSkin(m_child.m_sBranchSkin, {7.0f});

    struct Case
    {
        const char* pName;
        int nMask;
        bool bCulled;
        std::vector<float> xs;
        std::vector<uint8_t> twoSided;
    };
    // With bit 0 set, the child's 7 comes before the parent's 1 and 2 and its cap's 3. A mask of 2
    // gathers nothing, not even from the child. A culled parent drops its own samples but still
    // passes on the child's.
    const Case cases[] = {
        {"both", 1, false, {7, 1, 2, 3}, {1, 0, 0, 1}},
        {"bit 0 clear", 2, false, {}, {}},
        {"the parent culled", 3, true, {7}, {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_parent.Flags().SetStateFlag(NodeFlags::kStateCulled, c.bCulled);
        std::vector<float> positions;
        std::vector<float> normals;
        std::vector<uint8_t> twoSided;
        m_parent.GetOcclusionPass().GatherOcclusionGeometry(0, c.nMask, positions, normals, twoSided);
        // Positions and normals hold three floats per sample, the two-sided list one entry. The
        // sizes are asserted because the loop indexes by them.
        ASSERT_EQ(3 * c.xs.size(), positions.size());
        ASSERT_EQ(positions.size(), normals.size());
        for (size_t i = 0; i < c.xs.size(); ++i)
        {
            EXPECT_EQ(c.xs[i], positions[3 * i]);
            EXPECT_EQ(c.xs[i], normals[3 * i + 1]);
        }
        EXPECT_EQ(c.twoSided, twoSided);
    }
    // Undoes the assignment made at the start, so the parent no longer points at the generator
    // when the fixture is torn down.
    m_parent.m_pGenerator = nullptr;
}
} // namespace
