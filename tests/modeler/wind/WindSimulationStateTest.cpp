// Targets of the wind simulation: strength and direction transitions.

#include "wind/WindSimulationState.h"

#include <gtest/gtest.h>

// Checks how a wind state records a requested change, without running the simulation. SetStrength
// and SetDirection stamp the start of a transition with m_fLastTime, keep the current value as its
// starting point and work out the end time from the response parameter. No Update runs here, so
// the current strength and direction stay where the test put them.
TEST(WindSimulationState, AFreshStateHasNeverRun)
{
    const WindSimulationState state;
    EXPECT_EQ(state.m_fLastTime, -1.0f);
    EXPECT_EQ(state.m_vCurrentDirection, ZelVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(state.m_fGustStartStrength, 1.0f);
    EXPECT_EQ(state.m_fMaxLevel1Length, 0.0f);
    for (uint8_t bOption : state.m_abOptions)
        EXPECT_EQ(bOption, 0);
}

TEST(WindSimulationState, StrengthTransitionsTakeLongerForLargerChanges)
{
    // Half the response is always spent, and the other half is scaled by the size of the change.
    // From 0.5 to 0.25 that is 10 + 2 + 0.25 * 2 = 12.5, while a full change takes all 4 seconds.
    const struct
    {
        float fCurrent;
        float fTarget;
        float fEnd; // with response 4 from time 10
    } rows[] = {{0.0f, 1.0f, 14.0f}, {0.5f, 0.25f, 12.5f}, {1.0f, 0.0f, 14.0f}};
    for (const auto& row : rows)
    {
        WindSimulationState state;
        state.m_sParameters.m_fStrengthResponse = 4.0f;
        state.m_fLastTime = 10.0f;
        state.m_fCurrentStrength = row.fCurrent;
        state.SetStrength(row.fTarget);
        EXPECT_EQ(state.m_fStrengthStartTime, 10.0f);
        EXPECT_EQ(state.m_fStrengthStart, row.fCurrent);
        EXPECT_EQ(state.m_fTargetStrength, row.fTarget);
        EXPECT_FLOAT_EQ(state.m_fStrengthEndTime, row.fEnd) << row.fCurrent << " to " << row.fTarget;
    }

    // The eased strength, not the previous target, decides "unchanged".
    WindSimulationState state;
    // A fresh state has a current strength of 0, so asking for 0 must return early and leave both
    // marker values alone.
    state.m_fTargetStrength = 0.7f;
    state.m_fStrengthEndTime = 99.0f;
    state.SetStrength(0.0f);
    EXPECT_EQ(state.m_fTargetStrength, 0.7f);
    EXPECT_EQ(state.m_fStrengthEndTime, 99.0f);
}

TEST(WindSimulationState, DirectionTransitionsTurnThroughTheMidpoint)
{
    WindSimulationState state;
    state.m_sParameters.m_fDirectionResponse = 2.0f;
    state.m_fLastTime = 1.0f;

    state.SetDirection(ZelVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(state.m_fDirectionEndTime, 0.0f) << "the current direction starts nothing";

    state.SetDirection(ZelVector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(state.m_vStartDirection, ZelVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(state.m_vTargetDirection, ZelVector3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(state.m_vMidDirection.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(state.m_vMidDirection.y, 0.70710677f, 1e-6f);
    EXPECT_EQ(state.m_fDirectionStartTime, 1.0f);
    // Half the response of 2, plus half of the other half, because a right angle is half of the
    // largest possible turn.
    EXPECT_FLOAT_EQ(state.m_fDirectionEndTime, 1.0f + 1.0f + 0.5f);

    // The current direction is still +x, since no step has run. The new target is therefore
    // opposite to it, although the last target was +y.
    state.SetDirection(ZelVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(state.m_vMidDirection, ZelVector3()) << "the opposite direction has no midpoint";
    EXPECT_FLOAT_EQ(state.m_fDirectionEndTime, 1.0f + 2.0f);

    state.SetWindAnchor(ZelVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(state.m_vWindAnchor, ZelVector3(1.0f, 2.0f, 3.0f));
}
