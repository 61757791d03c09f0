// The fork joins on a forked spine computed whole: the takeover of the
// trunk's end ring by the forks and the web where they meet.

#include "SpineSurfaceFixture.h"
#include "../../VectorExpectations.h"
#include "meshing/spine/BifurcationWeb.h"
#include "node/NodeSkin.h"
#include "meshing/spine/SpinePart.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
void ExpectSame(const float* pA, const float* pB, int nCount, const std::string& strWhat)
{
    for (int k = 0; k < nCount; ++k)
        EXPECT_NEAR(pA[k], pB[k], 1e-5f) << strWhat << " [" << k << "]";
}

// A forked spine of nine-vertex rings (eight segments) computed whole.
class SpineForkJoin : public SpineSurface
{
protected:
    SpineForkJoin()
    {
        SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    }
    // Vertex j of the trunk's end ring, or of a fork's first ring.
    const NodeSkinVertex& TrunkEnd(int j) { return Vertex(0, static_cast<int>(Samples(0, 0).size()) - 1, j); }
    const NodeSkinVertex& ForkFirst(int nFork, int j) { return Vertex(nFork, 0, j); }
};

TEST_F(SpineForkJoin, ForksTakeOverTheTrunksEndRingAndMeetAlongTheWeb)
{
    Compute();
    ASSERT_TRUE(IsBifurcated());
    ASSERT_EQ(9, Samples(0, 0).back().m_nRingVertexCount);
    ASSERT_EQ(9, Samples(0, 1)[0].m_nRingVertexCount);
    ASSERT_EQ(9, Samples(0, 2)[0].m_nRingVertexCount);
    EXPECT_EQ(0u, m_app.CountConsole("<warning>")) << m_app.ConsoleText();

    // Left fork: trunk vertices 4..8 and 0; right fork: 8 and 0..4.
    for (int g : {4, 5, 6, 7, 8, 0})
    {
        ExpectSame(ForkFirst(1, g).m_afPosition, TrunkEnd(g).m_afPosition, 3, "left position " + std::to_string(g));
        ExpectSame(ForkFirst(1, g).m_afTexCoord, TrunkEnd(g).m_afTexCoord, 2, "left uv " + std::to_string(g));
        ExpectSame(ForkFirst(1, g).m_afLodPosition, ForkFirst(1, g).m_afPosition, 3, "left lod " + std::to_string(g));
    }
    for (int g : {8, 0, 1, 2, 3, 4})
    {
        ExpectSame(ForkFirst(2, g).m_afPosition, TrunkEnd(g).m_afPosition, 3, "right position " + std::to_string(g));
        ExpectSame(ForkFirst(2, g).m_afTexCoord, TrunkEnd(g).m_afTexCoord, 2, "right uv " + std::to_string(g));
    }
    // The web seam: left k meets right 8 - k, with one normal and square frames.
    for (int k = 1; k <= 3; ++k)
    {
        const NodeSkinVertex& left = ForkFirst(1, k);
        const NodeSkinVertex& right = ForkFirst(2, 8 - k);
        const std::string strPair = "web pair " + std::to_string(k);
        ExpectSame(left.m_afPosition, right.m_afPosition, 3, strPair);
        ExpectSame(left.m_afLodPosition, left.m_afPosition, 3, strPair + " lod");
        ExpectSame(left.m_afNormal, right.m_afNormal, 3, strPair + " normal");
        for (const NodeSkinVertex* pVertex : {&left, &right})
        {
            EXPECT_NEAR(0.0f, Dot(At(pVertex->m_afNormal), At(pVertex->m_afTangent)), 1e-5f) << strPair;
            EXPECT_NEAR(0.0f, Dot(At(pVertex->m_afNormal), At(pVertex->m_afBinormal)), 1e-5f) << strPair;
            EXPECT_NEAR(1.0f, Length(At(pVertex->m_afTangent)), 1e-5f) << strPair;
        }
    }
    // The crotch points share one frame across trunk and forks.
    for (int g : {0, 4, 8})
    {
        const int nSource = g == 4 ? 4 : 0;
        for (const NodeSkinVertex* pVertex : {&ForkFirst(1, g), &ForkFirst(2, g), &TrunkEnd(g)})
        {
            const std::string strWhat = "crotch " + std::to_string(g);
            ExpectSame(pVertex->m_afNormal, TrunkEnd(nSource).m_afNormal, 3, strWhat + " normal");
            ExpectSame(pVertex->m_afBinormal, TrunkEnd(nSource).m_afBinormal, 3, strWhat + " binormal");
            ExpectSame(pVertex->m_afTangent, TrunkEnd(nSource).m_afTangent, 3, strWhat + " tangent");
        }
    }
}

TEST_F(SpineForkJoin, JoinedForksDroppedAtTheNextLevelCollapseOntoTheSpineEnd)
{
    // The takeover again on the computed level, as if the next level dropped
    // the branch.
    Compute();
    ASSERT_TRUE(IsBifurcated());
    BifurcationWeb::Complete(m_node.m_mesh.m_vLods[0], true, m_node.GetHostServices(), m_node.GetName());
    const ZelVector3 vEnd = Samples(0, 0).back().m_vPosition;
    for (int g : {4, 5, 6, 7, 8, 0})
    {
        EXPECT_NEAR(0.0f, Distance(At(ForkFirst(1, g).m_afLodPosition), vEnd), 1e-5f) << g;
        EXPECT_NEAR(0.0f, Distance(At(ForkFirst(2, (g + 4) % 8).m_afLodPosition), vEnd), 1e-5f) << g;
    }
}
} // namespace
