// Two seam vertices take one frame: the normalised average of theirs.

#include "meshing/spine/WeldVertexFrames.h"
#include "../../VectorExpectations.h"
#include "ZelVector3.h"
#include "node/NodeSkinVertex.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Builds two vertices with perpendicular normals and opposite tangents, welds them once, and
// checks that both then carry the same unit normal and that cancelling tangents end as zero.
TEST(WeldVertexFrames, AveragesNormalisesAndLeavesAZeroAverage)
{
    NodeSkinVertex a;
    NodeSkinVertex b;
    ZelVector3(1.0f, 0.0f, 0.0f).Store(a.m_afNormal);
    ZelVector3(0.0f, 1.0f, 0.0f).Store(b.m_afNormal);
    ZelVector3(0.0f, 0.0f, 2.0f).Store(a.m_afTangent);
    ZelVector3(0.0f, 0.0f, -2.0f).Store(b.m_afTangent);
    WeldVertexFrames(a, b);
    // Half of (1, 1, 0) is (0.5, 0.5, 0), which scales to 0.7071 on both axes.
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(0.0f, Distance(ZelVector3(h, h, 0.0f), At(a.m_afNormal)), 1e-6f);
    EXPECT_EQ(At(a.m_afNormal), At(b.m_afNormal));
    EXPECT_EQ(ZelVector3(0.0f, 1.0f, 0.0f), At(b.m_afBinormal));
    // Averaging z = 2 with z = -2 leaves no direction to normalise.
    EXPECT_EQ(ZelVector3(), At(a.m_afTangent));
    EXPECT_EQ(ZelVector3(), At(b.m_afTangent));
}
} // namespace
