// The fork joins: the trunk's end ring spread, the web of the forks' first
// rings, and the takeover of the trunk's end ring by the forks, both on a
// forked spine computed whole and on hand-laid rings.

#include "SpineSurfaceFixture.h"
#include "node/NodeSkin.h"
#include "nodes/spine/SpineLod.h"
#include "nodes/spine/SpinePart.h"

#include <cmath>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

namespace
{
const float kPi = 3.14159265f;

ZelVector3 At(const float* p)
{
    return ZelVector3::Load(p);
}

void ExpectSame(const float* pA, const float* pB, int nCount, const std::string& strWhat)
{
    for (int k = 0; k < nCount; ++k)
        EXPECT_NEAR(pA[k], pB[k], 1e-5f) << strWhat << " [" << k << "]";
}

bool IsFinite(const NodeSkinVertex& vertex)
{
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(vertex.m_afPosition[k]) || !std::isfinite(vertex.m_afNormal[k]))
            return false;
    return std::isfinite(vertex.m_afTexCoord[0]) && std::isfinite(vertex.m_afTexCoord[1]);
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
    // The takeover reads the drop flag of the level it meshes; set it for a
    // direct call on the computed level.
    Compute();
    ASSERT_TRUE(IsBifurcated());
    m_node.m_uSpineFlags |= CSpineNode::kFlagNextLodBranch;
    m_node.CompleteBifurcation(m_node.m_vLods[0]);
    const ZelVector3 vEnd = Samples(0, 0).back().m_vPosition;
    for (int g : {4, 5, 6, 7, 8, 0})
    {
        EXPECT_NEAR(0.0f, Distance(At(ForkFirst(1, g).m_afLodPosition), vEnd), 1e-5f) << g;
        EXPECT_NEAR(0.0f, Distance(At(ForkFirst(2, (g + 4) % 8).m_afLodPosition), vEnd), 1e-5f) << g;
    }
}

// Hand-laid rings for the join steps: the trunk's two rings (before-end at
// z = 0, end at z = 1) and two rings per fork (first at z = 1, second at
// z = 2 shifted by +x for the left fork and -x for the right), each ring a
// unit circle of e vertices whose last repeats the first; base U runs
// around the ring and V is z.
class SpineJoinRings : public SpineFixture
{
protected:
    SpineJoinRings()
    {
        m_node.m_afForkAlignment[0] = 0.0f;
    }

    void Lay(int32_t e0, int32_t e1, int32_t e2)
    {
        m_lod.m_apParts[0] = Part(e0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        m_lod.m_apParts[1] = Part(e1, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 2.0f});
        m_lod.m_apParts[2] = Part(e2, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 2.0f});
        m_lod.m_vJoinPointA = ZelVector3(0.0f, -1.0f, 1.5f);
        m_lod.m_vJoinPointB = ZelVector3(0.0f, 1.0f, 1.5f);
    }
    static std::unique_ptr<SpinePart> Part(int32_t e, const ZelVector3& vFirst, const ZelVector3& vSecond)
    {
        auto pPart = std::make_unique<SpinePart>();
        pPart->m_pBranchSkin = std::make_unique<NodeSkin>();
        pPart->m_pBranchSkin->ResizeVertices(static_cast<uint32_t>(2 * e));
        int32_t nFirst = 0;
        for (const ZelVector3& vCentre : {vFirst, vSecond})
        {
            SpineVertex point;
            point.m_vPosition = vCentre;
            point.m_nFirstRingVertex = nFirst;
            point.m_nRingVertexCount = e;
            for (int32_t j = 0; j < e; ++j)
            {
                NodeSkinVertex& vertex = pPart->m_pBranchSkin->GetVertices()[nFirst + j];
                vertex = NodeSkinVertex();
                const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(e - 1);
                const ZelVector3 v = vCentre + ZelVector3(std::cos(a), std::sin(a), 0.0f);
                v.Store(vertex.m_afPosition);
                v.Store(vertex.m_afLodPosition);
                vertex.m_afTexCoord[0] = static_cast<float>(j) / static_cast<float>(e - 1);
                vertex.m_afTexCoord[1] = vCentre.z;
            }
            pPart->m_vSpine.push_back(point);
            nFirst += e;
        }
        return pPart;
    }
    NodeSkinVertex& V(int nPart, int nRing, int j)
    {
        SpinePart& part = *m_lod.m_apParts[nPart];
        return part.m_pBranchSkin->GetVertices()[part.m_vSpine[static_cast<size_t>(nRing)].m_nFirstRingVertex + j];
    }
    ZelVector3 P(int nPart, int nRing, int j) { return At(V(nPart, nRing, j).m_afPosition); }

    SpineLod m_lod;
};

TEST_F(SpineJoinRings, SpreadPullsTheEndRingTowardsTheForksButNotTheCrotch)
{
    struct Case
    {
        float fSpread;
        float fAlignment;
        bool bMoves;
    };
    for (const Case& test : {Case{0.0f, 0.0f, false}, Case{0.5f, 1.0f, false}, Case{1.0f, 0.0f, true}})
    {
        SetFloat(CSpineNode::kBifurcationWebSpread, test.fSpread);
        m_node.m_afForkAlignment[0] = test.fAlignment;
        Lay(9, 9, 9);
        std::vector<ZelVector3> vBefore;
        for (int j = 0; j < 9; ++j)
            vBefore.push_back(P(0, 1, j));
        m_node.SpreadBifurcationRing(m_lod);
        for (int j : {0, 4, 8})
            EXPECT_EQ(vBefore[static_cast<size_t>(j)], P(0, 1, j)) << "crotch " << j;
        if (!test.bMoves)
        {
            for (int j = 0; j < 9; ++j)
                EXPECT_EQ(vBefore[static_cast<size_t>(j)], P(0, 1, j)) << test.fSpread << " " << j;
            continue;
        }
        // |sin| is 1 at vertices 2 and 6: they land on the midpoints, 2
        // towards the right fork and 6 towards the left.
        EXPECT_NEAR(0.0f, Distance(P(0, 1, 2), (P(0, 0, 2) + P(2, 1, 2)) * 0.5f), 1e-5f);
        EXPECT_NEAR(0.0f, Distance(P(0, 1, 6), (P(0, 0, 6) + P(1, 1, 6)) * 0.5f), 1e-5f);
        const float fHalf = std::sin(kPi / 4.0f);
        const ZelVector3 vMiddle = (P(0, 0, 1) + P(2, 1, 1)) * 0.5f;
        EXPECT_NEAR(0.0f, Distance(P(0, 1, 1), vBefore[1] + (vMiddle - vBefore[1]) * fHalf), 1e-5f);
    }
}

TEST_F(SpineJoinRings, WebSpacingAndBulgeFollowThicknessAndAngle)
{
    // Left walk: vertices 1..3 from trunk vertex 0 to 4 (d = 4); right walk:
    // vertices 5..7 from trunk vertex 4 to 0.
    auto logistic = [](float s) { return 1.0f / (1.0f + std::exp(6.0f - 12.0f * s)); };
    struct Case
    {
        float fThickness;
        float fAngle;
    };
    for (const Case& test : {Case{0.0f, 0.0f}, Case{1.0f, 0.0f}, Case{0.5f, 1.0f}})
    {
        SetFloat(CSpineNode::kBifurcationWebThickness, test.fThickness);
        SetFloat(CSpineNode::kBifurcationWebAngle, test.fAngle);
        Lay(9, 9, 9);
        const ZelVector3 P0 = P(0, 1, 0);
        const ZelVector3 Pc = P(0, 1, 4);
        m_node.ShapeLeftWeb(m_lod);
        m_node.ShapeRightWeb(m_lod);
        for (int j = 1; j <= 3; ++j)
        {
            const float s = static_cast<float>(j) / 4.0f;
            const float fSpaced = logistic(s) + (1.0f - test.fThickness) * (s - logistic(s));
            for (int nFork : {1, 2})
            {
                const int i = nFork == 1 ? j : 4 + j;
                const ZelVector3 X = nFork == 1 ? P0 + (Pc - P0) * fSpaced : Pc + (P0 - Pc) * fSpaced;
                // The ridge runs along y through x = 0, z = 1.5.
                const ZelVector3 Q(0.0f, X.y, 1.5f);
                const ZelVector3 Y = X + (Q - X) * (test.fAngle * std::sin(kPi * s));
                EXPECT_NEAR(0.0f, Distance(P(nFork, 0, i), Y), 1e-5f)
                    << "fork " << nFork << " vertex " << i << " thickness " << test.fThickness;
            }
        }
        // The middle of the walk reaches the ridge at angle 1.
        if (test.fAngle == 1.0f)
        {
            EXPECT_NEAR(1.5f, P(1, 0, 2).z, 1e-5f);
        }
    }
}

TEST_F(SpineJoinRings, WebStretchesTexCoordsAlongTheSpokeAndSurvivesCoincidentJoinPoints)
{
    SetFloat(CSpineNode::kBifurcationWebThickness, 0.0f);
    SetFloat(CSpineNode::kBifurcationWebAngle, 1.0f);
    Lay(9, 9, 9);
    m_lod.m_vJoinPointB = m_lod.m_vJoinPointA;
    const NodeSkinVertex before = V(1, 0, 2);
    const NodeSkinVertex& second = V(1, 1, 2);
    m_node.ShapeLeftWeb(m_lod);
    m_node.ShapeRightWeb(m_lod);
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(IsFinite(V(i < 4 ? 1 : 2, 0, i))) << i;
    // No ridge: the web stays on the straight line, vertex 2 at its middle.
    const ZelVector3 Y = (P(0, 1, 0) + P(0, 1, 4)) * 0.5f;
    EXPECT_NEAR(0.0f, Distance(P(1, 0, 2), Y), 1e-5f);
    const float fStretch = Distance(Y, At(second.m_afPosition)) / Distance(At(before.m_afPosition), At(second.m_afPosition));
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(second.m_afTexCoord[k] + (before.m_afTexCoord[k] - second.m_afTexCoord[k]) * fStretch,
                    V(1, 0, 2).m_afTexCoord[k], 1e-5f);
}

TEST_F(SpineJoinRings, MismatchedRingsWarnAndStayApart)
{
    struct Case
    {
        int32_t e0, e1, e2;
        const char* pReason;
    };
    const char* pMismatch = "mismatched segment counts";
    for (const Case& test : {Case{9, 7, 9, pMismatch}, Case{9, 9, 7, pMismatch}, Case{7, 9, 9, pMismatch},
                             Case{8, 8, 8, "an odd segment count at the bifurcation spot"}})
    {
        m_app.ClearRecords();
        Lay(test.e0, test.e1, test.e2);
        std::vector<NodeSkinVertex> vBefore;
        for (int p = 0; p < 3; ++p)
        {
            const NodeSkin& skin = *m_lod.m_apParts[p]->m_pBranchSkin;
            vBefore.insert(vBefore.end(), skin.GetVertices(), skin.GetVertices() + skin.GetVertexCount());
        }
        m_node.CompleteBifurcation(m_lod);
        const std::string strWarning = std::string("<warning> node '") + m_node.GetName() +
                                       "' failed to complete bifurcation due to " + test.pReason + ".\n";
        EXPECT_EQ(1u, m_app.CountConsole(strWarning)) << m_app.ConsoleText();
        EXPECT_EQ(1u, m_app.CountConsole("<warning>"));
        // The seam stays open: no vertex of any part changed.
        size_t k = 0;
        for (int p = 0; p < 3; ++p)
        {
            const NodeSkin& skin = *m_lod.m_apParts[p]->m_pBranchSkin;
            for (uint32_t i = 0; i < skin.GetVertexCount(); ++i, ++k)
                ASSERT_EQ(0, std::memcmp(&vBefore[k], &skin.GetVertices()[i], sizeof(NodeSkinVertex)))
                    << test.e0 << "/" << test.e1 << "/" << test.e2 << " part " << p << " vertex " << i;
        }
    }
}

TEST_F(SpineJoinRings, ThreeVertexRingsJoinWithoutAWeb)
{
    Lay(3, 3, 3);
    m_node.ShapeLeftWeb(m_lod);
    m_node.ShapeRightWeb(m_lod);
    m_node.CompleteBifurcation(m_lod);
    EXPECT_EQ(0u, m_app.CountConsole("<warning>")) << m_app.ConsoleText();
    for (int g = 0; g < 3; ++g)
    {
        EXPECT_EQ(P(0, 1, g), P(1, 0, g)) << g;
        EXPECT_EQ(P(0, 1, g), P(2, 0, g)) << g;
    }
}
} // namespace
