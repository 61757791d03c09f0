/*
 * Tests the collision capsule that a spine node fits around its skeleton, and its answers about
 * frond meshes and exported geometry. The fixture builds a single level by hand, and the tests
 * change that level or the node's flags before asking again. Fit writes into the fixture's own
 * start, end and radius, which keep their values between calls, so a failed fit can still be
 * checked for what it wrote.
 */
#include "../../TestSkins.h"
#include "SpineFixture.h"

#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// A spine node with one level: three points up the Z axis bending to x = 1
// at the top, with a branch skin.
class SpineCapsule : public SpineFixture
{
protected:
    SpineCapsule()
    {
        m_node.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        // With fronds off the branch is the only geometry, which is what lets m_bNoBranch alone
        // empty the level in the failure test.
        SetBool(CSpineNode::kGeometryTypesFrond, false);
        m_node.m_mesh.m_vLods.emplace_back();
        SpineLod& lod = m_node.m_mesh.m_vLods[0];
        lod.m_apParts[0] = std::make_unique<SpinePart>();
        SpinePart& part = *lod.m_apParts[0];
        // A row holds x, y, z, the fraction along the spine and the radius.
        const float afPoints[3][5] = {{0, 0, 0, 0.0f, 0.5f}, {0, 0, 5, 0.5f, 0.4f}, {1, 0, 10, 1.0f, 0.3f}};
        for (const auto& p : afPoints)
        {
            SpineVertex point;
            point.m_vPosition = ZelVector3(p[0], p[1], p[2]);
            point.m_mFrame.SetIdentity();
            point.m_fPercent = p[3];
            point.m_fRadius = p[4];
            part.m_vSpine.push_back(point);
        }
        part.m_pBranchSkin = std::make_unique<NodeSkin>();
        TestSkins::Fill(*part.m_pBranchSkin, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    }

    bool Fit(float fFraction)
    {
        return m_node.AddCollisionPrimitives(fFraction, m_vStart, m_vEnd, m_fRadius);
    }

    ZelVector3 m_vStart;
    ZelVector3 m_vEnd;
    float m_fRadius = -1.0f;
};

// The radius is the largest sum of a point's distance from the axis and twice its own radius. Up
// to 0.6 the first point wins with 0 + 2 x 0.5 = 1. Up to 1.0 the axis tilts towards x = 1, and
// the middle point's 0.498 + 0.8 = 1.298 beats it.
TEST_F(SpineCapsule, TheCapsuleEndsAtTheLastPointWithinTheFraction)
{
    ASSERT_TRUE(Fit(0.6f));
    EXPECT_EQ(ZelVector3(0, 0, 0), m_vStart);
    EXPECT_EQ(ZelVector3(0, 0, 5), m_vEnd);
    EXPECT_FLOAT_EQ(1.0f, m_fRadius) << "twice the widest point's radius on the axis";

    ASSERT_TRUE(Fit(1.0f));
    EXPECT_EQ(ZelVector3(1, 0, 10), m_vEnd);
    // The middle point lies 5 / sqrt(101) off the new axis.
    EXPECT_NEAR(5.0f / std::sqrt(101.0f) + 0.8f, m_fRadius, 1e-5f);
}

TEST_F(SpineCapsule, NoCapsuleBelowTheFirstPointOrWithoutGeometry)
{
    EXPECT_FALSE(Fit(-0.1f));
    EXPECT_EQ(ZelVector3(0, 0, 0), m_vStart) << "start stays at the first point";

    m_node.m_mesh.m_vLods[0].m_bNoBranch = true;
    EXPECT_FALSE(Fit(1.0f));
    // Restored so that the last check fails because of the state flag alone.
    m_node.m_mesh.m_vLods[0].m_bNoBranch = false;

    m_node.Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);
    EXPECT_FALSE(Fit(1.0f)) << "inactive nodes give none";
}

// The frond extent of 3 takes the place of the branch radius of 1 and is not added to it. The sink
// is subtracted from the z of both ends: 0 becomes -2 and 5 becomes 3.
TEST_F(SpineCapsule, FrondsWidenTheCapsuleAndTheSinkLowersIt)
{
    SetBool(CSpineNode::kGeometryTypesFrond, true);
    m_node.m_mesh.m_vLods[0].m_fFrondExtent = 3.0f;
    m_node.SetSink(2.0f);
    ASSERT_TRUE(Fit(0.6f));
    EXPECT_FLOAT_EQ(3.0f, m_fRadius);
    EXPECT_EQ(ZelVector3(0, 0, -2), m_vStart);
    EXPECT_EQ(ZelVector3(0, 0, 3), m_vEnd);
}

TEST_F(SpineCapsule, FrondsAreMeshesWhenOnWithAFrondMesh)
{
    EXPECT_FALSE(m_node.DrawsFrondsAsMeshes());
    m_node.m_mesh.m_nFrondMesh = 4;
    EXPECT_FALSE(m_node.DrawsFrondsAsMeshes()) << "fronds off";
    SetBool(CSpineNode::kGeometryTypesFrond, true);
    EXPECT_TRUE(m_node.DrawsFrondsAsMeshes());
    m_node.m_mesh.m_nFrondMesh = 0;
    EXPECT_FALSE(m_node.DrawsFrondsAsMeshes());
}

TEST_F(SpineCapsule, MeshAssetGeometryIsTheLevelsSkinOfTheCategory)
{
    std::vector<NodeSkinVertex> vertices;
    std::vector<uint32_t> indices;
    int nMaterial = -1;
    ASSERT_TRUE(m_node.CreateMeshAssetGeometry(0, 0, vertices, indices, nMaterial, false));
    EXPECT_EQ(3u, vertices.size());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), indices);
    EXPECT_EQ(m_node.m_mesh.m_nBranchMaterial, nMaterial);

    // The level holds a branch skin only, so these categories find nothing and must leave the
    // lists empty.
    for (int nCategory : {1, 2, 4, 5, 13})
    {
        std::vector<NodeSkinVertex> none;
        std::vector<uint32_t> noIndices;
        EXPECT_FALSE(m_node.CreateMeshAssetGeometry(nCategory, 0, none, noIndices, nMaterial, false)) << nCategory;
        EXPECT_TRUE(none.empty());
    }
    std::vector<NodeSkinVertex> none;
    std::vector<uint32_t> noIndices;
    EXPECT_FALSE(m_node.CreateMeshAssetGeometry(0, 1, none, noIndices, nMaterial, false)) << "no such level";
    m_node.m_mesh.m_vLods[0].m_bNoBranch = true;
    EXPECT_FALSE(m_node.CreateMeshAssetGeometry(0, 0, none, noIndices, nMaterial, false));
}

} // namespace
