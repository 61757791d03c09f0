// A fixed-seed tree whose trunk forks and whose branches weld into it (Tree
// -> trunk -> branches by Classic generation, three levels of detail): the
// welded base rings lie on the trunk's surface, every spine skin of every
// level is compared with the result stored under tests/data on every run,
// and computing it on one thread or on eight gives the same bytes. Run with
// VERDAXION_REWRITE_BASELINES=1 to store the result anew after an intended
// change, and say in the commit which behaviour changed.

#include "../../generation/FixedSeedClock.h"
#include "../../model/ModelTestFixture.h"
#include "../leaf/LeafSkinDump.h"
#include "SpineSkinDump.h"
#include "TestDataFiles.h"
#include "TolerantWords.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "node/NodeSkin.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
using SpineSkinDump::DumpNode;

// Looks the property up by name and pins it to one value. A missing name and a property of another
// type both end as null after the cast and fail here. The assertion leaves only this helper, so
// the caller goes on with its remaining settings.
void SetCurveValue(CGenerator* pGenerator, const char* pName, float fValue)
{
    auto* pProperty = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(pName));
    ASSERT_NE(nullptr, pProperty) << pName;
    pProperty->SetCurveValue(fValue);
    pProperty->SetVariance(0.0f);
    pProperty->Changed();
}

// Distance from p to the nearest triangle of the skin (corners and edges
// included).
float DistanceToSkin(const NodeSkin& skin, const ZelVector3& p)
{
    // Stays FLT_MAX when the skin yields no triangle, so an empty skin fails a "less than" check
    // instead of passing it.
    float fBest = FLT_MAX;
    for (uint32_t i = 0; i + 2 < skin.GetIndexCount(); i += 3)
    {
        float af[9];
        if (!skin.GetTriangleCorners(i, false, af))
            continue;
        const ZelVector3 a = ZelVector3::Load(af);
        const ZelVector3 b = ZelVector3::Load(af + 3);
        const ZelVector3 c = ZelVector3::Load(af + 6);
        // The normal is left unnormalised, so fArea is its squared length: corners (0,0,0),
        // (1,0,0), (0,1,0) give n = (0,0,1) and fArea = 1. A collapsed triangle gives 0 and goes
        // straight to the edges, which avoids the division.
        const ZelVector3 n = Cross(b - a, c - a);
        const float fArea = Dot(n, n);
        if (fArea > 0.0f)
        {
            // Drops p onto the triangle's plane; u and v are then the weights of b and c. With the
            // corners above, p = (0.25, 0.25, 2) gives q = (0.25, 0.25, 0) and u = v = 0.25, which
            // is inside, so the distance is 2.
            const ZelVector3 q = p - n * (Dot(p - a, n) / fArea);
            const float u = Dot(Cross(q - a, c - a), n) / fArea;
            const float v = Dot(Cross(b - a, q - a), n) / fArea;
            if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f)
            {
                fBest = std::min(fBest, Distance(p, q));
                continue;
            }
        }
        // Reached when the foot of the perpendicular falls outside the triangle or the triangle
        // has no area: the nearest point is then on an edge.
        for (const auto& edge : {std::make_pair(a, b), std::make_pair(b, c), std::make_pair(c, a)})
        {
            const ZelVector3 d = edge.second - edge.first;
            const float l = Dot(d, d);
            // Clamping keeps the point between the edge's ends, so a p beyond an end is measured
            // to that corner. An edge of zero length uses its start.
            const float t = l > 0.0f ? std::min(std::max(Dot(p - edge.first, d) / l, 0.0f), 1.0f) : 0.0f;
            fBest = std::min(fBest, Distance(p, edge.first + d * t));
        }
    }
    return fBest;
}

// Each ComputeOnThreads call replaces the model and both generator pointers, so whatever a test
// needs from one run must be copied out before the next.
class SpineWeldBaseline : public ::testing::Test
{
protected:
    ~SpineWeldBaseline() override
    {
#ifdef _OPENMP
        omp_set_num_threads(omp_get_num_procs()); // the process default for later tests
#endif
    }

    // Builds and computes the tree on the thread count.
    void ComputeOnThreads(int nThreads)
    {
#ifdef _OPENMP
        omp_set_num_threads(nThreads);
#endif
        (void)nThreads;
        // The clock stays in scope until Compute has returned, so creating the generators and
        // computing them both happen under the same fixed time.
        FixedSeedClock clock(1765675000u);
        // Destroys the previous model before the next one is constructed; assigning alone would
        // have both alive for a moment.
        m_pModel.reset();
        m_pModel = std::make_unique<CTreeModel>();
        CTreeModel& model = *m_pModel;
        model.GetRootSettings().SetLodEnabled(true);
        model.GetRootSettings().SetLodCount(3);
        m_pTrunk = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        m_pBranches = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        m_pTrunk->SetName("Trunk");
        m_pBranches->SetName("Branches");
        CreateLink(&model, model.GetTreeGenerator(), m_pTrunk);
        CreateLink(&model, m_pTrunk, m_pBranches);
        // Chances of one and zero leave nothing to the draw: the trunk has to fork and the
        // branches must not.
        SetCurveValue(m_pTrunk, "Bifurcation:Chance", 1.0f);
        SetCurveValue(m_pBranches, "Bifurcation:Chance", 0.0f);
        for (CGenerator* pGenerator : {m_pTrunk, m_pBranches})
            SetCurveValue(pGenerator, "Spine:Break chance", 0.0f);
        SetCurveValue(m_pBranches, "Generation:Frequency", 6.0f);
        ZelProperty* pWelding = m_pBranches->FindProperty("Branch:Welding:Enabled");
        // A failure here returns before Compute, leaving a model without results to the calling
        // test.
        ASSERT_NE(nullptr, pWelding);
        pWelding->SetBool(true);
        for (CGenerator* pGenerator : {m_pTrunk, m_pBranches})
            pGenerator->UpdateProperties();
        EXPECT_TRUE(model.GetCompute().Compute());
    }

    // The spine nodes' skins as text.
    std::string Dump() const
    {
        // Trunk first, then branches, with nodes in their generators' order, so comparing two
        // dumps also compares the order of the nodes.
        std::string out;
        for (CGenerator* pGenerator : {m_pTrunk, m_pBranches})
        {
            out += std::string("generator ") + pGenerator->GetName() + "\n";
            for (const CNode* pNode : pGenerator->GetNodes())
                DumpNode(out, *static_cast<const CSpineNode*>(pNode));
        }
        return out;
    }

    ModelTestApp m_app;
    std::unique_ptr<CTreeModel> m_pModel;
    CGenerator* m_pTrunk = nullptr;
    CGenerator* m_pBranches = nullptr;
};

TEST_F(SpineWeldBaseline, WeldedBaseRingsLieOnTheForkedTrunk)
{
    ComputeOnThreads(1);
    // Every branch below is measured against node 0, which is only right while the trunk generator
    // has a single node.
    ASSERT_EQ(1u, m_pTrunk->GetNodes().size());
    const auto* pTrunk = static_cast<const CSpineNode*>(m_pTrunk->GetNodes()[0]);
    ASSERT_TRUE((pTrunk->m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated) != 0);
    size_t nWelded = 0;
    for (const CNode* pNode : m_pBranches->GetNodes())
    {
        const auto* pBranch = static_cast<const CSpineNode*>(pNode);
        // Branches without geometry or without a weld are passed over; the count at the end keeps
        // the test from succeeding with nothing measured.
        if (pBranch->m_mesh.m_vLods.empty() || !pBranch->m_mesh.m_vLods[0].m_bWelded)
            continue;
        ++nWelded;
        const SpinePart& part = *pBranch->m_mesh.m_vLods[0].m_apParts[0];
        const SpineVertex& base = part.m_vSpine[0];
        for (int j = 0; j < base.m_nRingVertexCount; ++j)
        {
            const ZelVector3 p = ZelVector3::Load(part.m_pBranchSkin->GetVertices()[base.m_nFirstRingVertex + j].m_afPosition);
            // A ring may touch the stem or a fork, so the nearest surface over all the trunk's
            // parts counts.
            float fNearest = FLT_MAX;
            for (const auto& pTrunkPart : pTrunk->m_mesh.m_vLods[0].m_apParts)
                if (pTrunkPart && pTrunkPart->m_pBranchSkin)
                    fNearest = std::min(fNearest, DistanceToSkin(*pTrunkPart->m_pBranchSkin, p));
            EXPECT_LT(fNearest, 1e-4f) << "branch " << pBranch->m_uiSeedId << " vertex " << j;
        }
    }
    EXPECT_GE(nWelded, 2u);
}

TEST_F(SpineWeldBaseline, SkinsOfEveryLevelMatchTheStoredResult)
{
    ComputeOnThreads(1);
    const std::string result = Dump();
    EXPECT_NE(std::string::npos, result.find("part 1")) << "the trunk forks";
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();

    ASSERT_TRUE(MatchesStoredWords(result, "spines/welded_tree_skins.txt", 1e-6f));
}

TEST_F(SpineWeldBaseline, OneAndEightThreadsGiveTheSameSkins)
{
    ComputeOnThreads(1);
    const std::string one = Dump();
    // Read now, because the second run replaces the generators.
    const size_t nOne = m_pBranches->GetNodes().size();
    ComputeOnThreads(8);
    const std::string eight = Dump();
    // With a single branch there would be little for several threads to share out.
    ASSERT_GT(nOne, 1u);
    EXPECT_EQ(nOne, m_pBranches->GetNodes().size());
    // Compared as a bool so that a failure doesn't print both complete dumps.
    EXPECT_TRUE(one == eight) << "the skins differ between one and eight threads";
}
} // namespace
