// The tree model's side of the wind: the fan it owns, whether wind runs,
// the wind anchor, and the wind record after a compute.

#include "FanTestFixture.h"

#include <algorithm>

namespace
{
// A trunk that reports its base and length to the wind anchor walk.
class TrunkNode : public CPlaceholderNode
{
public:
    // Every trunk gets the same name, so the checks can tell trunks apart only by base and length.
    TrunkNode(const ZelVector3& vBase, float fLength) : CPlaceholderNode("Spine"), m_vBase(vBase), m_fLength(fLength)
    {
    }
    // Acts as an accumulator: the base goes into a running sum, the count rises by one and the
    // length only ever raises the maximum. The averaging is left to the caller, once all trunks
    // have reported.
    void CollectWindExtents(ZelVector3& vSum, int& nCount, float& fMaxLength) const override
    {
        vSum += m_vBase;
        ++nCount;
        fMaxLength = std::max(fMaxLength, m_fLength);
    }

private:
    ZelVector3 m_vBase;
    float m_fLength;
};
} // namespace

TEST_F(FanTest, TheModelOwnsOneFanOutsideItsDisplayTree)
{
    ASSERT_NE(m_model.GetFan(), nullptr);
    EXPECT_EQ(Fan().GetTreeModel(), &m_model.GetWindModel());
    EXPECT_EQ(Fan().GetParent(), nullptr);
    for (ZelDisplayObject* pChild : m_model.GetChildren())
        EXPECT_NE(pChild, m_model.GetFan());
}

TEST_F(FanTest, TheWindAnchorIsTheAverageTrunkBaseAndTheLongestTrunkItsLength)
{
    // The request sets the pending flag that the scaling must clear, which the last check of this
    // block looks for.
    m_model.GetCompute().RequestWindRescale();
    m_model.GetCompute().ScaleWindToTree();
    EXPECT_EQ(m_model.GetCompute().GetWindState().m_vWindAnchor, ZelVector3());
    EXPECT_EQ(m_model.GetCompute().GetWindState().m_fMaxLevel1Length, 1.0f) << "no trunk: 1, never 0";
    EXPECT_FALSE(m_model.GetCompute().IsWindRescalePending());

    CStartNode* pRoot = m_model.GetRootNode();
    // Children of the root only: each leaves it again when destroyed.
    TrunkNode first(ZelVector3(1.0f, 0.0f, 0.0f), 4.0f);
    TrunkNode second(ZelVector3(3.0f, 2.0f, 0.0f), 9.0f);
    pRoot->AddChild(&first, true);
    pRoot->AddChild(&second, true);
    // Called with no new request, so the scaling must do its work even when none is pending. The
    // bases average to ((1+3)/2, (0+2)/2) = (2, 1), and the larger of 4 and 9 is kept.
    m_model.GetCompute().ScaleWindToTree();
    EXPECT_EQ(m_model.GetCompute().GetWindState().m_vWindAnchor, ZelVector3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(m_model.GetCompute().GetWindState().m_fMaxLevel1Length, 9.0f);
}

TEST_F(FanTest, AComputeRefillsTheWindRecordAndTheNextFrameRescalesTheWind)
{
    Prop("Settings:Strength")->SetFloat(0.75f);
    Prop("Gusting:Frequency")->SetFloat(0.25f);
    // A frequency of -1 cannot come from the property, so finding 0.25 afterwards proves that the
    // compute rewrote the record.
    m_model.GetCompute().GetWindState().m_sParameters.m_fGustFrequency = -1.0f;
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_FLOAT_EQ(m_model.GetCompute().GetWindState().m_sParameters.m_fGustFrequency, 0.25f);
    EXPECT_FLOAT_EQ(m_model.GetCompute().GetWindState().m_fTargetStrength, 0.75f);
    EXPECT_TRUE(m_model.GetCompute().IsWindRescalePending());

    // Zero is a value the rescale never leaves behind without a trunk, so the 1 found below must
    // have been written during the draw update.
    m_model.GetCompute().GetWindState().m_fMaxLevel1Length = 0.0f;
    m_model.UpdateForDraw(nullptr);
    EXPECT_FALSE(m_model.GetCompute().IsWindRescalePending());
    EXPECT_EQ(m_model.GetCompute().GetWindState().m_fMaxLevel1Length, 1.0f);
}

TEST_F(FanTest, SwitchingTheWindOnAsksForARescaleAtTheNextFrame)
{
    ASSERT_TRUE(m_model.GetCompute().Compute());
    m_model.UpdateForDraw(nullptr);
    ASSERT_FALSE(m_model.GetCompute().IsWindRescalePending());
    Fan().ToggleWind();
    Fan().UpdateProperties();
    EXPECT_TRUE(m_model.GetCompute().IsWindRescalePending());
    // This draw uses up the request made by switching on. Without it the flag would still be set
    // and the check after switching off would fail.
    m_model.UpdateForDraw(nullptr);
    Fan().ToggleWind();
    Fan().UpdateProperties();
    EXPECT_FALSE(m_model.GetCompute().IsWindRescalePending()) << "switching off asks for nothing";
}

TEST_F(FanTest, ResettingTheWindWeightsResetsEveryGeneratorAndRecomputes)
{
    ASSERT_TRUE(m_model.GetCompute().Compute());
    // The flag must be down first, or the request seen below could be left over from the setup.
    ASSERT_FALSE(m_model.GetCompute().IsComputeRequested());
    // The command is a bool property, and setting it to true is what runs it.
    Prop("Wind Commands:Reset wind weights")->SetBool(true);
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(m_model.GetRootNode()->Flags().IsSkeletonDirty());
}
