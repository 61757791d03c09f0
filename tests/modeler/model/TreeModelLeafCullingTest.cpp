// Leaf culling, restoring culled leaves and the automatic leaf-collision
// modes over stand-in leaves.

#include "LeafPassFixture.h"

#include "geometry/CullItem.h"
#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "model/LeafCullPasses.h"
#include "model/LeafCullViewPlane.h"
#include "model/PassProgress.h"
#include "UnownedHostServices.h"
#include "node/RandomStream.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
// The culling's random stream hands leaf i its (i + 1)-th value.
float CullDrawOf(size_t nLeaf)
{
    // Starts the stream afresh on each call, so the answer depends on the index alone: leaf 0 gets
    // the first value, leaf 2 the third. The seed has to match the culling's own, or the pairs
    // built from these values would no longer pick the intended leaf.
    RandomStream stream(444);
    float r = stream.Next();
    for (size_t i = 0; i < nLeaf; ++i)
        r = stream.Next();
    return r;
}

class CullingTest : public LeafPassTest
{
protected:
    CullingTest() { m_model.GetRootSettings().SetLeafCullTolerance(0.5f, false); }

    // Two leaves 0.1 apart; the first reaches the second, not the other way
    // round, and the rule picks the first.
    void PairWhoseFirstIsPicked()
    {
        // The current count is the index the next leaf will get, so this has to be read before the
        // first leaf is added.
        const float r = CullDrawOf(m_vLeaves.size());
        // The value is a divisor below, and only a value under 1 leaves the second scalar
        // positive.
        ASSERT_GT(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        // The last argument sets the reach: 2 covers the 0.1 between the leaves, 0.01 does not.
        StandInLeaf* pFirst = Leaf(0.0f, 0.0f, 0.0f, 2.0f);
        StandInLeaf* pSecond = Leaf(0.1f, 0.0f, 0.0f, 0.01f);
        // The first is picked when 1 > (1 + s) x r.
        pFirst->m_fCullScalar = 1.0f;
        // Put into the rule this gives (1 + s) x r = 0.5 + 0.5 x r, which is below 1 for any r
        // below 1. With r = 0.2 the scalar is 2 and the rule reads 1 > 0.6.
        pSecond->m_fCullScalar = 0.5f * (1.0f - r) / r;
    }

    void SetStyle(int nStyle, int nLodCount)
    {
        m_model.GetRootSettings().SetLeafCollisionStyle(nStyle);
        m_model.GetRootSettings().SetLodCount(nLodCount);
        // Comes last, so that whatever the two settings set off is not counted by the test.
        m_app.Forget();
    }
};

TEST_F(CullingTest, ClassicPassesRepeatWhileTheVisitingLeafWasCulled)
{
    SetStyle(0, 1);
    PairWhoseFirstIsPicked();
    m_model.GetLeafPasses().CullLeaves();
    EXPECT_EQ((std::vector<bool>{true, false}), Culled());
    EXPECT_EQ((std::vector<std::string>{"Culling leaves 0"}), m_app.m_vTitles);
    // In the first pass leaf 0 reaches leaf 1 and is culled itself, which asks for another pass;
    // leaf 1 reaches nothing. The second pass skips the culled leaf 0, steps leaf 1 alone and
    // culls nothing, so the run ends after three steps.
    EXPECT_EQ((std::vector<std::string>{"Iteration 1, leaf 0 of 2\n", "Iteration 1, leaf 1 of 2\n",
                                        "Iteration 2, leaf 1 of 2\n"}),
              m_app.m_vSteps);
    EXPECT_EQ((std::vector<int>{0, 1, 1}), m_app.m_vStepIndices);
    // The progress is ended once for the whole run, not once a pass.
    EXPECT_EQ(1, m_app.m_nEnded);
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());

    m_app.Forget();
    m_model.GetLeafPasses().RestoreCulledLeaves();
    EXPECT_EQ((std::vector<bool>{false, false}), Culled());
    // The number is the count of all leaves, not of the culled ones: leaf 1 was never culled and
    // still gets its step.
    EXPECT_EQ((std::vector<std::string>{"Restoring culled leaves 2"}), m_app.m_vTitles);
    EXPECT_EQ((std::vector<std::string>{"Restoring 0 of 2", "Restoring 1 of 2"}), m_app.m_vSteps);
}

TEST_F(CullingTest, ACancelEndsTheRunAfterThatLeafAndKeepsWhatItDecided)
{
    SetStyle(0, 1);
    PairWhoseFirstIsPicked();
    // Makes the first step ask for a stop. The decision on that leaf stands, the second leaf is
    // not visited and no second pass follows.
    m_app.m_nCancelAt = 1;
    m_model.GetLeafPasses().CullLeaves();
    EXPECT_EQ((std::vector<bool>{true, false}), Culled());
    EXPECT_EQ((std::vector<std::string>{"Iteration 1, leaf 0 of 2\n"}), m_app.m_vSteps);
    EXPECT_EQ(1, m_app.m_nEnded);

    m_app.Forget();
    // Culls the second leaf by hand, so both are culled before the restore. The cancel is still in
    // force after Forget and stops the restore after its first leaf.
    m_vLeaves[1]->ResetCullState(true);
    m_model.GetLeafPasses().RestoreCulledLeaves();
    EXPECT_EQ((std::vector<bool>{false, true}), Culled()) << "the leaf whose step answered false is restored";
    EXPECT_EQ(1u, m_app.m_vSteps.size());
}

TEST_F(CullingTest, AnEditedLeafIsNeverCulled)
{
    struct Case
    {
        const char* pWhat;
        int nStyle;
        bool bEdited;
        std::vector<bool> culled;
    };
    const Case cases[] = {
        {"classic", 0, false, {true, false}},
        {"classic, edited", 0, true, {false, false}},
        {"octree", 1, false, {true, false}},
        {"octree, edited", 1, true, {false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        SetStyle(c.nStyle, 1);
        for (StandInLeaf* pOld : m_vLeaves)
            pOld->SetDisabled(true); // out of this case: disabled leaves never cull others
        // Leaves of earlier cases remain in the model, so the new pair is found from this index
        // on.
        const size_t nFirst = m_vLeaves.size();
        PairWhoseFirstIsPicked();
        // The flag goes on the leaf that the rule picks. It is spared, and its neighbour is not
        // culled in its place.
        m_vLeaves[nFirst]->Flags().SetNodeFlag(NodeFlags::kNodeEdited, c.bEdited);
        m_model.GetLeafPasses().CullLeaves();
        EXPECT_EQ(c.culled, (std::vector<bool>{m_vLeaves[nFirst]->IsCulled(), m_vLeaves[nFirst + 1]->IsCulled()}));
        if (c.bEdited && c.nStyle == 0)
        {
            // This case has four leaves, two of them disabled ones from the case before, and those
            // take no step. An unprotected pick would have added a second pass.
            EXPECT_EQ(2u, m_app.m_vSteps.size()) << "one pass: the last pick met a protected leaf";
        }
    }
}

TEST_F(CullingTest, BestGuessUsesTheOctreeForOneLevelOfDetail)
{
    struct Case
    {
        const char* pWhat;
        int nStyle;
        int nLods;
        bool bViewBased;
        bool bClassic;
    };
    const Case cases[] = {
        {"classic", 0, 1, false, true},
        {"accelerated", 1, 3, false, false},
        {"best guess, one level", 2, 1, false, false},
        {"best guess, two levels", 2, 2, false, true},
        {"view based is never accelerated", 1, 1, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        // Set anew for each case, because the root settings carry over from one case to the next.
        SetRoot(CStartNode::kLeafCullViewBased, ZelVariant::FromBool(c.bViewBased));
        SetStyle(c.nStyle, c.nLods);
        if (m_vLeaves.empty())
            Leaf(0.0f, 0.0f, 0.0f, 1.0f);
        m_model.GetLeafPasses().CullLeaves();
        // Only the classic passes step the progress.
        EXPECT_EQ(c.bClassic, !m_app.m_vSteps.empty());
        // Both ways show the same title, so the steps are what tells them apart.
        EXPECT_EQ((std::vector<std::string>{"Culling leaves 0"}), m_app.m_vTitles);
    }
}

TEST_F(CullingTest, DisabledLeavesComeOutCulledUnderTheOctreeOnlyWithAPosition)
{
    struct Case
    {
        const char* pWhat;
        int nStyle;
        bool bPlaced;
        bool bCulled;
    };
    const Case cases[] = {
        {"classic, placed", 0, true, true},
        {"classic, unplaced", 0, false, true},
        {"octree, placed", 1, true, true},
        {"octree, unplaced", 1, false, false},
    };
    StandInLeaf* pLeaf = Leaf(0.0f, 0.0f, 0.0f, 1.0f);
    pLeaf->SetDisabled(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        SetStyle(c.nStyle, 1);
        pLeaf->Flags().SetStateFlag(NodeFlags::kStateValidPosition, c.bPlaced);
        // Starts the leaf in the opposite of the expected state, so the culling has to write the
        // result itself. The unplaced leaf under the octree starts culled and has to come out not
        // culled.
        pLeaf->ResetCullState(!c.bCulled);
        m_model.GetLeafPasses().CullLeaves();
        EXPECT_EQ(c.bCulled, pLeaf->IsCulled());
    }
}

TEST_F(CullingTest, CullingTwiceCullsTheSameLeaves)
{
    // The fixed seed gives the same leaves on each run, so a failure can be repeated.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> at(-4.0f, 4.0f);
    std::uniform_real_distribution<float> scalar(0.5f, 2.0f);
    for (int i = 0; i < 300; ++i)
    {
        StandInLeaf* pLeaf = Leaf(at(rng), at(rng), at(rng), 1.0f);
        pLeaf->m_fCullScalar = scalar(rng);
    }
    for (const int nStyle : {0, 1})
    {
        SCOPED_TRACE(nStyle);
        SetStyle(nStyle, 1);
        m_model.GetLeafPasses().CullLeaves();
        const std::vector<bool> first = Culled();
        m_model.GetLeafPasses().RestoreCulledLeaves();
        // Everything has to be restored before the second run, which would otherwise start with
        // leaves already out of the comparison.
        EXPECT_EQ(std::vector<bool>(m_vLeaves.size(), false), Culled());
        m_model.GetLeafPasses().CullLeaves();
        EXPECT_EQ(first, Culled());
        const auto nCulled = std::count(first.begin(), first.end(), true);
        // Some leaves but not all must be culled; two runs that cull none or all would agree
        // without proving anything.
        EXPECT_GT(nCulled, 0);
        EXPECT_LT(static_cast<size_t>(nCulled), first.size());
        m_model.GetLeafPasses().RestoreCulledLeaves();
    }
}

TEST_F(CullingTest, NothingHappensWhileAFileOrAnUndoRecordIsApplied)
{
    SetStyle(0, 1);
    PairWhoseFirstIsPicked();
    // With leaf 1 culled by hand, either call would leave a trace if it ran: the culling would
    // take leaf 0 and the restore would free leaf 1.
    m_vLeaves[1]->ResetCullState(true);
    // Each flag is tried alone and cleared again at the end of its round, so the two cases do not
    // mix.
    for (bool* pFlag : {&m_app.m_bLoadingModelFile, &m_app.m_bApplyingUndo})
    {
        *pFlag = true;
        m_model.GetLeafPasses().CullLeaves();
        m_model.GetLeafPasses().RestoreCulledLeaves();
        EXPECT_EQ((std::vector<bool>{false, true}), Culled());
        EXPECT_TRUE(m_app.m_vTitles.empty());
        *pFlag = false;
    }
}

TEST_F(CullingTest, FavorAccuracyMeasuresTheLeavesByTheirGeometry)
{
    SetStyle(0, 1);
    // One place, but geometry far apart.
    StandInLeaf* pA = Leaf(0.0f, 0.0f, 0.0f, 1.0f);
    StandInLeaf* pB = Leaf(0.0f, 0.0f, 0.0f, 1.0f);
    // Moves one geometry value 50 away while both places stay equal, far beyond the reach of
    // either leaf.
    pB->m_afGeometry[0] = 50.0f;
    for (const int nTest : {0, 1})
    {
        SCOPED_TRACE(nTest);
        SetRoot(CStartNode::kLeafCollisionTest, ZelVariant::FromInt(nTest));
        // Undoes the culling of the case before, so that both cases begin with the full pair.
        m_model.GetLeafPasses().RestoreCulledLeaves();
        m_model.GetLeafPasses().CullLeaves();
        EXPECT_EQ(nTest == 1, pA->m_bAskedGeometry);
        EXPECT_FALSE(pA->m_bAskedComputed) << "culling looks at the current places";
        const std::vector<bool> culled = Culled();
        // Judged by place, the leaves coincide and one of them goes; judged by geometry, they are
        // too far apart. The count is compared because either leaf may be the one picked.
        EXPECT_EQ(nTest == 1 ? 0 : 1, std::count(culled.begin(), culled.end(), true));
    }
}

// A display system that describes its camera.
class CameraDisplay : public RecordingDisplaySystem, public FrameViewSource
{
public:
    // The view is filled in even when the answer is false, so a caller has to go by the return
    // value.
    bool GetFrameView(FrameView& view) const override
    {
        view = m_view;
        return m_bHasView;
    }
    FrameView m_view;
    bool m_bHasView = true;
};

// A camera at (0, 0, 10) looking down -z; perspective unless told.
FrameView CameraOnZ(bool bOrthographic)
{
    FrameView view;
    view.m_afCameraPosition[2] = 10.0f;
    if (!bOrthographic)
    {
        // Read column by column, the -1 at index 11 makes w the distance in front of the camera,
        // which is what shrinks things with depth. The orthographic view keeps the default
        // projection of FrameView.
        const double adPerspective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.2, 0};
        for (int i = 0; i < 16; ++i)
            view.m_adProjection[i] = adPerspective[i];
    }
    return view;
}

TEST(LeafCullViewPlane, RecordsMoveOntoThePlaneThroughTheNearestAsTheCameraSeesThem)
{
    struct Case
    {
        const char* pWhat;
        bool bOrthographic;
        float afFrom[3];
        float afTo[3];
    };
    // The camera is at z = 10 and the plane at z = 0. In the first row the record is 20 away and
    // the plane 10, so it moves half the way along its ray: (2, 1, -10) becomes (1, 0.5, 0). The
    // orthographic view has no such shrinking, and x and y stay.
    const Case cases[] = {
        {"along the ray: halfway to the camera", false, {2, 1, -10}, {1, 0.5f, 0}},
        {"along the normal", true, {2, 1, -10}, {2, 1, 0}},
        {"a ray parallel to the plane stays", false, {40, 0, 10}, {40, 0, 10}},
        {"behind the camera stays", false, {1, 0, 20}, {1, 0, 20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        // Record 0 is a culled decoy, record 1 sets the plane and record 2 is the one under test.
        std::vector<CullItem> records(3);
        // A culled record nearer still does not set the plane.
        records[0].m_fZ = 9.0f;
        records[0].m_bCulled = true;
        records[1].m_fZ = 0.0f; // the nearest one left: the plane z = 0
        records[2].m_fX = c.afFrom[0];
        records[2].m_fY = c.afFrom[1];
        records[2].m_fZ = c.afFrom[2];
        // Changes the records in place. In the last two rows record 2 is level with the camera or
        // behind it, yet the plane stays at record 1: the nearest is looked for in front of the
        // camera.
        ProjectCullRecordsOntoViewPlane(records, CameraOnZ(c.bOrthographic));
        EXPECT_NEAR(c.afTo[0], records[2].m_fX, 1e-5f);
        EXPECT_NEAR(c.afTo[1], records[2].m_fY, 1e-5f);
        EXPECT_NEAR(c.afTo[2], records[2].m_fZ, 1e-5f);
        EXPECT_NEAR(0.0f, records[0].m_fZ, 1e-5f) << "culled records move too";
    }
}

TEST_F(CullingTest, ViewBasedCullingJudgesLeavesAsTheTreeWindowSeesThem)
{
    SetStyle(0, 1);
    CameraDisplay display;
    display.m_view = CameraOnZ(false);
    m_app.m_pActiveDisplaySystem = &display;
    // Far apart in depth, one behind the other on screen.
    StandInLeaf* pFront = Leaf(0.0f, 0.0f, 0.0f, 1.0f);
    // Both leaves lie on the camera's axis. They are 10 apart in space, but moved onto the plane
    // of the nearest they fall on the same point.
    StandInLeaf* pBack = Leaf(0.0f, 0.0f, -10.0f, 1.0f);
    // Stands 30 aside, where neither of the others reaches it, so if it is culled the reason is
    // that it is hidden and not a neighbour.
    StandInLeaf* pHidden = Leaf(30.0f, 0.0f, 0.0f, 1.0f);
    pHidden->SetHidden(true);
    struct Case
    {
        const char* pWhat;
        bool bViewBased;
        bool bHasView;
        int nCulledOfPair;
        bool bHiddenCulled;
    };
    const Case cases[] = {
        {"in space: far apart", false, true, 0, false},
        {"on screen: one covers the other", true, true, 1, true},
        {"no camera: in space", true, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        SetRoot(CStartNode::kLeafCullViewBased, ZelVariant::FromBool(c.bViewBased));
        display.m_bHasView = c.bHasView;
        m_model.GetLeafPasses().RestoreCulledLeaves();
        m_model.GetLeafPasses().CullLeaves();
        // Adds up the two flags, which leaves open which leaf of the pair is taken.
        EXPECT_EQ(c.nCulledOfPair, static_cast<int>(pFront->IsCulled()) + static_cast<int>(pBack->IsCulled()));
        EXPECT_EQ(c.bHiddenCulled, pHidden->IsCulled());
        EXPECT_EQ(-10.0f, pBack->m_afPlace[2]) << "the leaves themselves stay";
    }
    // The display is local to this test and the application outlives it, so the pointer must not
    // stay behind.
    m_app.m_pActiveDisplaySystem = nullptr;
}

// The classic passes as a loop over every pair, written out plainly.
int CullEveryPair(std::vector<CullItem>& records)
{
    // Returns the number of passes, so that a test can compare the repeats as well as the flags. A
    // further pass needs a record newly culled in the one before, and flags are never cleared, so
    // the loop ends.
    int nPass = 0;
    for (;;)
    {
        ++nPass;
        // Overwritten by each pick of the visiting record and not gathered over the pass, so the
        // last such pick decides whether there is another one.
        bool bAgain = false;
        for (size_t j = 0; j < records.size(); ++j)
        {
            CullItem& a = records[j];
            // Asked only when a record's turn starts. One that is culled during its own turn still
            // finishes it and can cull others.
            if (a.m_bCulled)
                continue;
            for (size_t k = 0; k < records.size(); ++k)
            {
                CullItem& b = records[k];
                if (k == j || b.m_bCulled)
                    continue;
                // Measured axis by axis with the radius of the visiting record alone, so a can
                // reach b without b reaching a.
                if (std::fabs(a.m_fX - b.m_fX) > a.m_fRadius || std::fabs(a.m_fY - b.m_fY) > a.m_fRadius ||
                    std::fabs(a.m_fZ - b.m_fZ) > a.m_fRadius)
                    continue;
                // With sizes 1 and 1 and a ratio of 0.4 this reads 1 > 0.8, and the visiting
                // record goes. With 0.6 it reads 1 > 1.2, and the other one goes.
                if (a.m_fSize > (a.m_fSize + b.m_fSize) * a.m_fRatio)
                {
                    a.m_bCulled = !a.m_bKeep || a.m_bCulled;
                    bAgain = !a.m_bKeep;
                }
                else
                {
                    // Culling the other record does not ask for another pass.
                    b.m_bCulled = !b.m_bKeep;
                }
            }
        }
        if (!bAgain)
            return nPass;
    }
}

TEST(LeafCullPasses, OnlyNearbyRecordsAreVisitedYetTheResultIsEveryPairLoops)
{
    // Half the edge of the cube the 900 records are spread over, from crowded to sparse.
    for (const float fSpace : {3.0f, 12.0f, 40.0f})
    {
        SCOPED_TRACE(fSpace);
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> at(-fSpace, fSpace);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::vector<CullItem> records(900);
        for (CullItem& r : records)
        {
            r.m_fX = at(rng);
            r.m_fY = at(rng);
            r.m_fZ = at(rng);
            // Gives radii from 0.2 to 1.5. About one record in ten is protected and one in twenty
            // starts out culled.
            r.m_fRadius = 0.2f + 1.3f * unit(rng);
            r.m_fRatio = unit(rng);
            r.m_fSize = 0.5f + unit(rng);
            r.m_bKeep = unit(rng) < 0.1f;
            r.m_bCulled = unit(rng) < 0.05f;
        }
        // Far beyond the other radii, so a search that looked just as far as a usual radius would
        // miss some of its neighbours.
        records[7].m_fRadius = 25.0f; // one that reaches far
        records[8] = records[9];      // and a coincident pair
        // Copied before either run, because both change their records in place and have to start
        // from the same state.
        std::vector<CullItem> expected = records;
        const int nPasses = CullEveryPair(expected);
        PassProgress progress(UnownedHostServices());
        // The order of the visits affects both the flags and the number of passes, so the two have
        // to agree on each.
        EXPECT_EQ(nPasses, RunClassicLeafCulling(records, progress));
        size_t nCulled = 0;
        for (size_t i = 0; i < records.size(); ++i)
        {
            EXPECT_EQ(expected[i].m_bCulled, records[i].m_bCulled) << i;
            nCulled += records[i].m_bCulled ? 1 : 0;
        }
        EXPECT_GT(nCulled, 0u);
    }
}

// --- the automatic modes ----------------------------------------------------------------------------------

using LeafCollisionModes = LeafPassTest;

TEST_F(LeafCollisionModes, EachModeRunsItsPassesInOrder)
{
    Leaf(0.0f, 0.0f, 0.0f, 1.0f);
    // Set while the mode does nothing and followed by Forget, so the check below sees the
    // switching on alone.
    m_model.GetRootSettings().SetLeafAutoCollisionMode(0);
    m_app.Forget();
    m_model.GetRootSettings().SetLeafCollisionEnabled(true);
    EXPECT_TRUE(m_app.m_vTitles.empty()) << "on with mode None changes nothing";

    struct Case
    {
        int nMode;
        std::vector<std::string> titles;
    };
    // The number behind the culled leaves is the leaf count, here 1. Modes 3 and 4 both spread and
    // cull, but in opposite order, each after a restore of its own.
    const Case cases[] = {
        {1, {"Culling leaves 0"}},
        {2, {"Spreading out leaves 20"}},
        {3, {"Restoring culled leaves 1", "Spreading out leaves 20", "Culling leaves 0"}},
        {4, {"Restoring leaf positions 0", "Culling leaves 0", "Spreading out leaves 20"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nMode);
        // Changing the mode while the collision is on runs it at once; the test calls no pass
        // itself.
        m_model.GetRootSettings().SetLeafAutoCollisionMode(c.nMode);
        // The switch restores, then runs the mode.
        std::vector<std::string> expected = {"Restoring culled leaves 1", "Restoring leaf positions 0"};
        // Mode 3 therefore shows five titles: the two restores of the switch, then its own three,
        // the first of which restores culled leaves again.
        expected.insert(expected.end(), c.titles.begin(), c.titles.end());
        EXPECT_EQ(expected, m_app.m_vTitles);
        m_app.Forget();
    }

    m_model.GetRootSettings().SetLeafCollisionEnabled(false);
    // Switching off runs the same two restores, with no mode after them.
    EXPECT_EQ((std::vector<std::string>{"Restoring culled leaves 1", "Restoring leaf positions 0"}), m_app.m_vTitles);
}

TEST_F(LeafCollisionModes, AnUnknownModeIsReported)
{
    m_model.GetRootSettings().SetLeafCollisionEnabled(true);
    // Both resets come after the switching on, so the titles and the console count cover the
    // change of mode alone.
    m_app.Forget();
    m_app.ClearRecords();
    // Outside the modes 0 to 4 used above. The value is repeated in the message, which has to
    // match to the letter.
    m_model.GetRootSettings().SetLeafAutoCollisionMode(9);
    EXPECT_EQ(1u, m_app.CountConsole("<error>[INTERNAL ERROR] Invalid leaf auto collision style [9].\n"));
    EXPECT_TRUE(m_app.m_vTitles.empty()) << "no leaves, nothing to show progress for";
}
} // namespace
