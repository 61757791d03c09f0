#include "ClassicFixture.h"

#include <algorithm>
#include <cmath>

namespace
{
// Classic with the shared routines of the mode base within reach.
class RoutineProbe : public CGenAlgClassic
{
public:
    using CGenAlgClassic::CGenAlgClassic;
    using CGenerationAlgorithm::ComputeAlignAngle;
    using CGenerationAlgorithm::FavorSplits;
    using CGenerationAlgorithm::GetLengthFactor;
};

class GenerationRoutineTest : public ClassicFixture
{
protected:
    // The fixture base is built first, so the generator already exists here. The probe is a second
    // mode object on that generator; the tests still take properties from m_pClassic.
    GenerationRoutineTest() : m_probe(m_pGenerator.get()) {}

    RoutineProbe m_probe;
};
} // namespace

TEST_F(GenerationRoutineTest, LengthFactorComparesTheParentWithItsGeneratorsNominalLength)
{
    struct Case
    {
        const char* pLabel;
        float fLength;
        float fLocalSize;
        float fReference;
        float fExpected;
    };
    // The factor is the length divided by size scalar times nominal length: 5 / (1 x 10) and 10 /
    // (2 x 10) both give 0.5. A nominal length of 0 gives the neutral 1, but a size scalar of 0
    // gives 0.
    const Case cases[] = {
        {"half the nominal length", 5.0f, 1.0f, 10.0f, 0.5f},
        {"independent of the size scalar", 10.0f, 2.0f, 10.0f, 0.5f},
        {"no nominal length", 5.0f, 1.0f, 0.0f, 1.0f},
        {"size scalar 0", 5.0f, 0.0f, 10.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        m_parent.m_fLength = c.fLength;
        m_parent.SetLocalSizeScalar(c.fLocalSize);
        m_pParentKind->m_fReferenceLength = c.fReference;
        EXPECT_FLOAT_EQ(m_probe.GetLengthFactor(&m_parent), c.fExpected);
    }
    m_parent.SetLocalSizeScalar(1.0f);
    // Without a generator there is no nominal length to compare with, so the factor falls back to
    // 1.
    m_parent.m_pGenerator = nullptr;
    EXPECT_FLOAT_EQ(m_probe.GetLengthFactor(&m_parent), 1.0f);
}

TEST_F(GenerationRoutineTest, AlignAngleTurnsTheChildsYAxisTowardsWorldZ)
{
    // This is half a thousandth of a degree in radians. Y and Z are tilted together, which keeps
    // the frame's axes at right angles.
    const float s = std::sin(0.0005f / 57.295776f);
    const float c = std::cos(0.0005f / 57.295776f);
    struct Case
    {
        const char* pLabel;
        ZelVector3 x;
        ZelVector3 y;
        ZelVector3 z;
        float fExpected;
    };
    // Angles are in turns. A frame that needs turning gives 1.5 plus the turn, so a quarter either
    // way gives 1.75 or 1.25. An aligned frame or a zero Y axis gives a plain 0, without the 1.5.
    const Case cases[] = {
        // Y already along Z (also within 0.001 degrees): nothing to turn.
        {"aligned", ZelVector3(1, 0, 0), ZelVector3(0, 0, 1), ZelVector3(0, -1, 0), 0.0f},
        {"within a thousandth of a degree", ZelVector3(1, 0, 0), ZelVector3(0, s, c), ZelVector3(0, -c, s), 0.0f},
        // Z along world Z: no projection, theta 0.
        {"upright", ZelVector3(1, 0, 0), ZelVector3(0, 1, 0), ZelVector3(0, 0, 1), 1.5f},
        // Z along world X with Y level: a quarter turn brings Y up.
        {"level branch", ZelVector3(0, 0, -1), ZelVector3(0, 1, 0), ZelVector3(1, 0, 0), 1.75f},
        // The other way round: the quarter turn goes back.
        {"level branch, mirrored", ZelVector3(0, 0, 1), ZelVector3(0, 1, 0), ZelVector3(-1, 0, 0), 1.25f},
        {"zero Y axis", ZelVector3(1, 0, 0), ZelVector3(0, 0, 0), ZelVector3(0, 0, 1), 0.0f},
    };
    for (const Case& cs : cases)
    {
        SCOPED_TRACE(cs.pLabel);
        m_parent.SetFrame(cs.x, cs.y, cs.z);
        EXPECT_NEAR(m_probe.ComputeAlignAngle(0.3f, &m_parent), cs.fExpected, 1e-5f);
    }
    // A parent without a frame there.
    m_parent.m_bHasFrame = false;
    EXPECT_EQ(m_probe.ComputeAlignAngle(0.3f, &m_parent), 0.0f);
    EXPECT_EQ(m_probe.ComputeAlignAngle(0.3f, nullptr), 0.0f);
}

TEST_F(GenerationRoutineTest, FavoredSplitsComeOnlyFromABendingParent)
{
    CSplineProperty* pNumber = m_pClassic->GetFrequencyProperty();
    std::vector<float> positions;
    m_probe.FavorSplits(positions, 0.5f, &m_parent, pNumber, 4);
    EXPECT_TRUE(positions.empty()); // no bend profile

    // A straight spine: every weight -0.1, nothing favoured.
    m_parent.m_vBends = {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
    m_probe.FavorSplits(positions, 0.5f, &m_parent, pNumber, 4);
    EXPECT_TRUE(positions.empty());

    m_parent.m_vBends = {{0.0f, 0.0f}, {0.3f, 40.0f}, {0.7f, 5.0f}, {1.0f, 0.0f}};
    m_probe.FavorSplits(positions, 0.5f, &m_parent, pNumber, 4);
    // At least one cut must lie between the two ends, because the checks below read positions[1]
    // and the entry before the last.
    ASSERT_GE(positions.size(), 3u);
    EXPECT_EQ(positions.front(), 0.0f);
    EXPECT_EQ(positions.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // The cuts gather around the sharp bend at 0.3 (even cuts would reach 0.75).
    EXPECT_GT(positions[1], 0.15f);
    EXPECT_LT(positions[positions.size() - 2], 0.6f);
}

TEST_F(GenerationRoutineTest, TheGeneratorHandsPlacementToItsActiveModeUnlessHandDrawn)
{
    SetValue(m_pClassic->GetFrequencyProperty(), 2.0f);
    m_pGenerator->UpdateProperties();
    std::vector<ChildPlacement> placements;
    // The result false means the call ran through, even where it places nothing, as in the next
    // two cases; true means it was aborted.
    EXPECT_FALSE(m_pGenerator->ComputePlacements(kSeedId, placements, 10.0f, &m_parent));
    EXPECT_EQ(placements.size(), 2u);

    // The two earlier records are removed, so the empty list below shows what the hand-drawn case
    // does.
    placements.clear();
    m_pGenerator->SetHandDrawnFlag(true);
    EXPECT_FALSE(m_pGenerator->ComputePlacements(kSeedId, placements, 10.0f, &m_parent));
    EXPECT_TRUE(placements.empty());
    m_pGenerator->SetHandDrawnFlag(false);

    m_pChildKind->m_traits.m_bPlacesChildrenItself = true;
    EXPECT_FALSE(m_pGenerator->ComputePlacements(kSeedId, placements, 10.0f, &m_parent));
    EXPECT_TRUE(placements.empty());
    m_pChildKind->m_traits.m_bPlacesChildrenItself = false;

    // Zero length: the active mode aborts and the parent keeps its children.
    EXPECT_TRUE(m_pGenerator->ComputePlacements(kSeedId, placements, 0.0f, &m_parent));
    EXPECT_TRUE(placements.empty());

    // The mode follows "Generation:Mode" at the next update, in range.
    m_pGenerator->GetOwnProperties().m_pModeProperty->SetInt(9);
    m_pGenerator->UpdateProperties();
    // A mode number of 9 is past the last mode and ends at the highest valid one, not at Classic.
    EXPECT_EQ(m_pGenerator->GetMode(), CGenerator::ModeAbsoluteSteps);
    m_pGenerator->GetOwnProperties().m_pModeProperty->SetInt(0);
    m_pGenerator->UpdateProperties();
    EXPECT_EQ(m_pGenerator->GetMode(), CGenerator::ModeClassic);
}

TEST_F(GenerationRoutineTest, NodesJoinBothListsAndComeFromTheTemplate)
{
    CNode* pNode = m_pGenerator->CreateNode();
    ASSERT_NE(pNode, nullptr);
    EXPECT_STREQ(pNode->GetKindName(), "Child");
    m_pGenerator->AddNode(pNode);
    // A null node is ignored, and both lists still hold a single entry.
    m_pGenerator->AddNode(nullptr);
    ASSERT_EQ(m_pGenerator->GetNodes().size(), 1u);
    EXPECT_EQ(m_pGenerator->GetNodes()[0], pNode);
    EXPECT_EQ(m_pGenerator->GetVisibleNodes().size(), 1u);
    delete pNode;

    // Children of a generator: none linked counts as all hidden.
    EXPECT_TRUE(m_pGenerator->AreAllChildrenHidden());
    m_model.m_mapLinks[m_pGenerator.get()] = {m_pParentGenerator.get()};
    EXPECT_FALSE(m_pGenerator->AreAllChildrenHidden());
    m_pParentGenerator->SetHidden(true);
    EXPECT_TRUE(m_pGenerator->AreAllChildrenHidden());
    // Without a model there are no links to look up and the answer is false, unlike a generator
    // that has a model but no links.
    CGenerator unowned(nullptr, &m_childTemplate);
    EXPECT_FALSE(unowned.AreAllChildrenHidden());
}
