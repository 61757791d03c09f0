#include "SpineLodFixture.h"

#include <vector>

class SpineOptimize : public SpineLodFixture
{
};

// The default level curve rises from 0 at the most detailed level: a straight
// branch keeps every sample at level 0 and only its ends further down.
TEST_F(SpineOptimize, TheDefaultLevelCurveSparesLevelZero)
{
    UseModel(3);
    SetAbsoluteSegments(10);
    SetFloatCurve(CSpineNode::kLodOptimization, 0.25f, Curve(3));
    Compute();
    ASSERT_EQ(3u, m_node.m_mesh.m_vLods.size());
    EXPECT_EQ(11u, Samples(0, 0).size());
    EXPECT_EQ(2u, Samples(1, 0).size());
    EXPECT_EQ(2u, Samples(2, 0).size());
    // The thinned levels still close their surface between the two ends.
    const std::vector<SpineVertex>& ends = Samples(1, 0);
    EXPECT_EQ(static_cast<uint32_t>(ends[0].m_nRingVertexCount + ends[1].m_nRingVertexCount - 2),
              LodPart(1, 0).m_pBranchSkin->GetTriangleCount());
}
