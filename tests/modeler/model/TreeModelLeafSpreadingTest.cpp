// Leaf spreading and restoring leaf positions over stand-in leaves.

#include "LeafPassFixture.h"

#include "model/LeafSpreadRelaxation.h"
#include "model/PassProgress.h"
#include "UnownedHostServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
using SpreadingTest = LeafPassTest;

TEST_F(SpreadingTest, CoincidentLeavesMoveAHundredthApartEachWay)
{
    StandInLeaf* pFirst = Leaf(1.0f, 2.0f, 3.0f, 0.5f);
    StandInLeaf* pSecond = Leaf(1.0f, 2.0f, 3.0f, 0.5f);
    m_model.GetLeafPasses().SpreadLeaves();

    // One push of (0.01, 0.01, 0.01) each way; that moves too little for a
    // second iteration.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(pFirst->m_afGrown[i] + 0.01f, pFirst->m_afPlace[i]);
        EXPECT_FLOAT_EQ(pSecond->m_afGrown[i] - 0.01f, pSecond->m_afPlace[i]);
    }
    EXPECT_TRUE(pFirst->m_bAskedComputed) << "spreading starts from the grown positions";
    EXPECT_EQ((std::vector<std::string>{"Spreading out leaves 20"}), m_app.m_vTitles);
    EXPECT_EQ((std::vector<std::string>{"Iteration 0 of 20, leaf 0 of 2\n", "Iteration 0 of 20, leaf 1 of 2\n"}),
              m_app.m_vSteps);
    // The index is the iteration, not the leaf, so both leaves of iteration 0 report 0.
    EXPECT_EQ((std::vector<int>{0, 0}), m_app.m_vStepIndices);
    EXPECT_EQ(1, m_app.m_nEnded);
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());

    // Again from the grown positions: the same place, not twice as far.
    m_model.GetLeafPasses().SpreadLeaves();
    EXPECT_FLOAT_EQ(pFirst->m_afGrown[0] + 0.01f, pFirst->m_afPlace[0]);
}

TEST_F(SpreadingTest, HiddenAndCulledLeavesTakeNoPart)
{
    // The two flags are set on pLeaf alone; pOther stays visible and shows from the outside
    // whether pLeaf pushed it.
    struct Case
    {
        const char* pWhat;
        bool bHidden;
        bool bCulled;
        bool bTakesPart;
    };
    const Case cases[] = {
        {"a visible leaf pushes", false, false, true},
        {"a hidden leaf is left out", true, false, false},
        {"a culled leaf is left out", false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        StandInLeaf* pOther = Leaf(0.0f, 0.0f, 0.0f, 0.5f);
        StandInLeaf* pLeaf = Leaf(0.0f, 0.0f, 0.0f, 0.5f);
        pLeaf->SetHidden(c.bHidden);
        pLeaf->ResetCullState(c.bCulled);
        m_model.GetLeafPasses().SpreadLeaves();
        EXPECT_EQ(c.bTakesPart, pLeaf->m_nSpreads == 1);
        // Exact comparison holds because pOther starts at 0: it ends at 0 + 0.01f when pushed and
        // at an untouched 0 when it is alone.
        EXPECT_EQ(c.bTakesPart ? 0.01f : 0.0f, pOther->m_afPlace[0]);
        // Out of the next case.
        pOther->SetHidden(true);
        // Leaves stay in the model from case to case. Left visible, this pair would push the next
        // one, which lies at the same point, and spoil its expected values.
        pLeaf->SetHidden(true);
    }
}

TEST_F(SpreadingTest, ACancelStillMovesTheLeavesAsFarAsTheRunGot)
{
    // Radii 1, one apart: each pushes (2 - 1) x 0.15 along the x axis.
    StandInLeaf* pLeft = Leaf(0.0f, 0.0f, 0.0f, 1.0f);
    StandInLeaf* pRight = Leaf(1.0f, 0.0f, 0.0f, 1.0f);
    // Steps count from 1, so the very first step, that of leaf 0, is the one that answers false.
    // The pair is worked out in leaf 0's turn and moves both leaves, which is why the right one is
    // at 1.15 although its own step never came.
    m_app.m_nCancelAt = 1;
    m_model.GetLeafPasses().SpreadLeaves();
    EXPECT_EQ(1u, m_app.m_vSteps.size()) << "no further leaf and no further iteration";
    EXPECT_FLOAT_EQ(-0.15f, pLeft->m_afPlace[0]);
    EXPECT_FLOAT_EQ(1.15f, pRight->m_afPlace[0]);
    EXPECT_EQ(1, m_app.m_nEnded);

    m_app.Forget();
    m_app.m_nCancelAt = -1;
    m_model.GetLeafPasses().SpreadLeaves();
    // The first iteration's squared moves sum to 2 x 0.15 x 0.15 = 0.045, above the 0.01 limit, so
    // a second one follows with two more steps. There the leaves are 1.3 apart and still overlap,
    // which drives the left one further out.
    EXPECT_GT(m_app.m_vSteps.size(), 2u) << "uncancelled, the pair needs more than one iteration";
    EXPECT_LT(pLeft->m_afPlace[0], -0.15f);
}

// The second step is cancelled, and which leaf it belongs to tells the order of the walk. Level by
// level it is pB; a walk that went down first would reach pBelowA there and leave pB unrestored.
TEST_F(SpreadingTest, RestoringWalksTheTreeLevelByLevelAndStopsOnCancel)
{
    StandInLeaf* pA = Leaf(0.0f, 0.0f, 0.0f, 1.0f);
    StandInLeaf* pB = Leaf(5.0f, 0.0f, 0.0f, 1.0f);
    auto* pBelowA = AddStandIn<StandInLeaf>(m_pLeafGenerator, pA);
    m_app.m_nCancelAt = 2;
    m_model.GetLeafPasses().RestoreLeafPositions();
    EXPECT_EQ((std::vector<std::string>{"Restoring leaf positions 0"}), m_app.m_vTitles);
    // Restoring reports one step per node with an empty text, so only the number of entries says
    // how far it got.
    EXPECT_EQ((std::vector<std::string>{"", ""}), m_app.m_vSteps);
    EXPECT_EQ(1, pA->m_nRestores);
    EXPECT_EQ(1, pB->m_nRestores) << "the node whose step answered false is still restored";
    EXPECT_EQ(0, pBelowA->m_nRestores) << "the next level is not reached";
    EXPECT_EQ(1, m_app.m_nEnded);
}

TEST_F(SpreadingTest, WithoutLeavesNoPassShowsProgressYetEachUpdatesTheView)
{
    m_app.ClearRecords();
    m_model.GetLeafPasses().SpreadLeaves();
    m_model.GetLeafPasses().CullLeaves();
    m_model.GetLeafPasses().RestoreCulledLeaves();
    m_model.GetLeafPasses().RestoreLeafPositions();
    EXPECT_TRUE(m_app.m_vTitles.empty());
    EXPECT_TRUE(m_app.m_vSteps.empty());
    EXPECT_EQ(0, m_app.m_nEnded);
    // One request per pass, four passes: a pass with nothing to do still asks for the view update
    // exactly once.
    EXPECT_EQ(4, m_app.ViewUpdateRequests());
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
}

// The relaxation as a loop over every pair, written out plainly: the
// grid-narrowed one must come out the same to the last bit.
std::vector<float> SpreadEveryPair(const std::vector<float>& spheres, const std::vector<float>& weights,
                                   float fFactor, int& nIterations)
{
    const size_t n = weights.size();
    const std::vector<float> O = spheres;
    std::vector<float> C = spheres;
    std::vector<float> D(4 * n, 0.0f);
    nIterations = 0;
    for (int i = 0; i < 20; ++i)
    {
        ++nIterations;
        for (size_t j = 0; j < n; ++j)
        {
            for (size_t k = j + 1; k < n; ++k)
            {
                // Only the weight of the lower-numbered leaf scales the reach, so swapping two
                // leaves of unequal weight changes the result.
                const float fReach = (C[4 * k + 3] + C[4 * j + 3]) * weights[j] * fFactor;
                float afDiff[3];
                for (int c = 0; c < 3; ++c)
                    afDiff[c] = C[4 * j + c] - C[4 * k + c];
                const float fLength2 = afDiff[0] * afDiff[0] + afDiff[1] * afDiff[1] + afDiff[2] * afDiff[2];
                // Comparing squares lets a negative reach through as well. With reach -0.7 and
                // distance 0.5, 0.49 > 0.25 holds, and the factor (-0.7 - 0.5) x 0.15 is negative,
                // so the pair is drawn together instead of pushed apart.
                if (!(fReach * fReach > fLength2))
                    continue;
                const float fLength = std::sqrt(fLength2);
                for (int c = 0; c < 3; ++c)
                {
                    // The zero test also keeps the division by fLength from running on coincident
                    // leaves.
                    const float fPush = fLength != 0.0f ? (fReach - fLength) * 0.15f / fLength * afDiff[c] : 0.01f;
                    D[4 * j + c] += fPush;
                    D[4 * k + c] -= fPush;
                }
            }
            // A tenth of the way back to the start is added per iteration, which holds leaves near
            // where they began. The fourth component is the radius: it gets no push and O and C
            // agree on it, so it stays as given.
            for (int c = 0; c < 4; ++c)
                D[4 * j + c] += (O[4 * j + c] - C[4 * j + c]) * 0.1f;
        }
        float fSum = 0.0f;
        for (size_t c = 0; c < 4 * n; ++c)
        {
            fSum += D[c] * D[c];
            C[c] += D[c];
            // Half of the move carries over into the next iteration, so D must not be cleared
            // between iterations.
            D[c] *= 0.5f;
        }
        // Checked after the moves are applied, so the iteration that falls below the limit still
        // counts and still shows in the result.
        if (fSum < 0.01f)
            break;
    }
    return C;
}

TEST(LeafSpreadRelaxation, OnlyNearbyLeavesAreVisitedYetTheResultIsEveryPairLoops)
{
    struct Case
    {
        const char* pWhat;
        int nLeaves;
        float fSpace;
        float fFactor;
    };
    const Case cases[] = {
        {"a dense crown", 700, 6.0f, 1.0f},
        {"a sparse crown, strong spreading", 400, 40.0f, 2.5f},
        {"a negative factor", 200, 5.0f, -0.7f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        // The fixed seed gives the same crown on each run, and both versions get the same input.
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> at(-c.fSpace, c.fSpace);
        std::uniform_real_distribution<float> size(0.1f, 0.6f);
        std::uniform_real_distribution<float> weight(0.5f, 1.5f);
        std::vector<float> spheres;
        std::vector<float> weights;
        for (int i = 0; i < c.nLeaves; ++i)
        {
            const float x = at(rng), y = at(rng), z = at(rng);
            spheres.insert(spheres.end(), {x, y, z, size(rng)});
            weights.push_back(weight(rng));
        }
        // A coincident pair, a very large leaf and a heavy one.
        spheres.insert(spheres.end(), {1.0f, 1.0f, 1.0f, 0.3f, 1.0f, 1.0f, 1.0f, 0.3f, 0.0f, 0.0f, 0.0f, 8.0f});
        weights.insert(weights.end(), {1.0f, 1.0f, 1.0f});
        weights[3] = 6.0f;

        int nExpected = 0;
        const std::vector<float> expected = SpreadEveryPair(spheres, weights, c.fFactor, nExpected);
        PassProgress progress(UnownedHostServices());
        LeafSpreadRelaxation relaxation(spheres, weights, c.fFactor);
        EXPECT_EQ(nExpected, relaxation.Run(progress));
        // The sizes must agree before memcmp, which reads expected.size() floats from both
        // buffers.
        ASSERT_EQ(expected.size(), relaxation.GetSpheres().size());
        EXPECT_EQ(0, std::memcmp(expected.data(), relaxation.GetSpheres().data(), expected.size() * sizeof(float)));
        // Guards against an empty success: if nothing moved, two idle versions would agree as
        // well.
        EXPECT_NE(0, std::memcmp(spheres.data(), expected.data(), expected.size() * sizeof(float)));
    }
}
} // namespace
