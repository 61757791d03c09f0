// The junction points of a spine tree, the distance of every branch-mesh
// vertex to the nearest of them, and a part's export data.

#include "../../TestSkins.h"
#include "SpineFixture.h"

#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

const float kTolerance = 1e-5f;

// Level 0 part nPart of the node: samples at the points (radius 0.5 + i),
// a branch skin with one vertex per point shifted by vSkin.
void SetPart(CSpineNode& node, int nPart, const std::vector<ZelVector3>& points,
             const ZelVector3& vSkin = ZelVector3(1.0f, 0.0f, 0.0f))
{
    if (node.m_mesh.m_vLods.empty())
        node.m_mesh.m_vLods.emplace_back();
    auto pPart = std::make_unique<SpinePart>();
    std::vector<TestSkins::Point> skin;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i < points.size(); ++i)
    {
        SpineVertex sample;
        sample.m_vPosition = points[i];
        sample.m_fRadius = 0.5f + static_cast<float>(i);
        sample.m_mFrame.SetIdentity();
        sample.m_mFrame.RotateZ(10.0f * static_cast<float>(i));
        pPart->m_vSpine.push_back(sample);
        skin.push_back(points[i] + vSkin);
        indices.push_back(static_cast<uint32_t>(i));
    }
    pPart->m_pBranchSkin = std::make_unique<NodeSkin>();
    TestSkins::Fill(*pPart->m_pBranchSkin, skin, indices);
    node.m_mesh.m_vLods[0].m_apParts[nPart] = std::move(pPart);
}

float SkinDistance(const CSpineNode& node, int nPart, uint32_t uiVertex)
{
    return node.m_mesh.m_vLods[0].m_apParts[nPart]->m_pBranchSkin->GetVertices()[uiVertex].m_afDetailTexCoord[1];
}

// Fixture F's node as a forked trunk (main part up to z = 2, forks from
// there to x = +-1, z = 3) with a spine branch on it starting at (0, 0, 1).
class SpineJunctions : public SpineFixture
{
protected:
    SpineJunctions()
    {
        SetPart(m_node, 0, {{0, 0, 0}, {0, 0, 2}});
        SetPart(m_node, 1, {{0, 0, 2}, {1, 0, 3}});
        SetPart(m_node, 2, {{0, 0, 2}, {-1, 0, 3}});
        m_node.m_shape.m_uSpineFlags |= SpineShape::kFlagBifurcated;
        m_node.AddChild(&m_branch, true);
        SetPart(m_branch, 0, {{0, 0, 1}, {0, 3, 1}});
    }
    ~SpineJunctions() override { m_node.RemoveChild(&m_branch, true); }

    std::vector<ZelVector3> Junctions()
    {
        std::vector<ZelVector3> points;
        m_node.CollectSpineSamples(points);
        return points;
    }

    CSpineNode m_branch;
};

TEST_F(SpineJunctions, ForksAndSpinesOnSpinesAreJunctions)
{
    // The trunk's base is on a parent that is no spine: only its fork, the
    // third of the main part's end and both forks' starts.
    const std::vector<ZelVector3> points = Junctions();
    ASSERT_EQ(2u, points.size());
    EXPECT_NEAR(0.3333f * 6.0f, points[0].z, kTolerance);
    EXPECT_NEAR(0.0f, points[0].x, kTolerance);
    EXPECT_EQ(ZelVector3(0, 0, 1), points[1]) << "the branch's base";

    m_node.m_shape.m_uSpineFlags = 0;
    EXPECT_EQ(std::vector<ZelVector3>{ZelVector3(0, 0, 1)}, Junctions()) << "no fork";

    m_node.m_shape.m_uSpineFlags = SpineShape::kFlagBifurcated;
    for (uint8_t uiFlag : {NodeFlags::kNodeDeleted, NodeFlags::kNodeDisabled})
    {
        m_node.Flags().SetNodeFlag(uiFlag, true);
        EXPECT_EQ(std::vector<ZelVector3>{ZelVector3(0, 0, 1)}, Junctions()) << "the children still count";
        m_node.Flags().SetNodeFlag(uiFlag, false);
    }
    m_node.m_mesh.m_vLods[0].m_apParts[2]->m_vSpine.clear();
    EXPECT_EQ(1u, Junctions().size()) << "a fork without points";
}

TEST_F(SpineJunctions, EveryBranchVertexKeepsItsDistanceToTheNearestJunction)
{
    const std::vector<ZelVector3> points = {{1, 0, 0}, {0, 3, 1}};
    m_node.CollectSkins(points);
    // Skins lie one unit along x from their spine points.
    EXPECT_NEAR(0.0f, SkinDistance(m_node, 0, 0), kTolerance);
    EXPECT_NEAR(2.0f, SkinDistance(m_node, 0, 1), kTolerance);
    EXPECT_NEAR(std::sqrt(10.0f), SkinDistance(m_node, 1, 1), kTolerance) << "fork 1";
    EXPECT_NEAR(1.0f, SkinDistance(m_branch, 0, 1), kTolerance) << "the child";

    m_node.m_shape.m_uSpineFlags = 0;
    m_node.CollectSkins({});
    EXPECT_EQ(FLT_MAX, SkinDistance(m_node, 0, 0)) << "no junctions: the largest float";
    EXPECT_EQ(FLT_MAX, SkinDistance(m_branch, 0, 0));
    EXPECT_NEAR(std::sqrt(10.0f), SkinDistance(m_node, 1, 1), kTolerance) << "an unforked node leaves its forks";
}

// --- export data --------------------------------------------------------------------------------------

class SpineExportData : public SpineFixture
{
protected:
    void Export(int nPart)
    {
        m_controlPoints.assign(2, ZelVector3(9, 9, 9));
        m_positions.assign(2, ZelVector3(9, 9, 9));
        m_values.assign(2, 9.0f);
        m_frames.assign(2, ZelMatrix3());
        m_node.GetSpineExportData(nPart, m_controlPoints, m_positions, m_values, m_frames);
    }
    bool AllEmpty() const
    {
        return m_controlPoints.empty() && m_positions.empty() && m_values.empty() && m_frames.empty();
    }

    std::vector<ZelVector3> m_controlPoints;
    std::vector<ZelVector3> m_positions;
    std::vector<float> m_values;
    std::vector<ZelMatrix3> m_frames;
};

TEST_F(SpineExportData, SamplesThenTheKeysOfTheFittedSkeleton)
{
    SetPart(m_node, 0, {{0, 0, 0}, {0, 0, 1}, {0, 1, 2}});
    SetPart(m_node, 1, {{0, 0, 2}, {1, 0, 3}});
    m_node.m_shape.m_apSkeleton[0] = std::make_unique<std::vector<SpineVertex>>();
    for (int i = 0; i < 11; ++i)
    {
        SpineVertex point;
        point.m_vPosition = ZelVector3(0.1f * static_cast<float>(i * i), 0.0f, static_cast<float>(i));
        point.m_mFrame.SetIdentity();
        point.m_mFrame.RotateX(static_cast<float>(i));
        m_node.m_shape.m_apSkeleton[0]->push_back(point);
    }

    Export(0);
    ASSERT_EQ(3u, m_positions.size());
    EXPECT_EQ(ZelVector3(0, 1, 2), m_positions[2]);
    ASSERT_GE(m_controlPoints.size(), 4u) << "a fitted curve: key, two handles, key at least";
    EXPECT_EQ(1u, m_controlPoints.size() % 3) << "3k + 1 control points";
    const size_t nKeys = (m_controlPoints.size() - 1) / 3 + 1;
    ASSERT_EQ(3u + nKeys, m_values.size());
    ASSERT_EQ(3u + nKeys, m_frames.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(0.5f + static_cast<float>(i), m_values[i]) << "sample radius " << i;
    for (size_t i = 3; i < m_values.size(); ++i)
        EXPECT_EQ(5.0f, m_values[i]) << "key " << i - 3;
    // The first key is the skeleton's first point, with its frame.
    EXPECT_EQ(ZelVector3(0, 0, 0), m_controlPoints.front());
    for (int e = 0; e < 9; ++e)
        EXPECT_EQ((*m_node.m_shape.m_apSkeleton[0])[0].m_mFrame.m_af[e], m_frames[3].m_af[e]) << e;

    // A fork of a node that is not forked, and parts that do not exist.
    for (int nPart : {1, 2, 3, -1})
    {
        Export(nPart);
        EXPECT_TRUE(AllEmpty()) << "part " << nPart;
    }
    m_node.m_shape.m_uSpineFlags |= SpineShape::kFlagBifurcated;
    Export(1);
    EXPECT_EQ(2u, m_positions.size()) << "the fork's samples";
    EXPECT_TRUE(m_controlPoints.empty()) << "no skeleton part 1";
    Export(2);
    EXPECT_TRUE(AllEmpty()) << "a fork without a level part or skeleton";
}

} // namespace
