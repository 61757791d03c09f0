// The tree model's wind clock: the per-frame wind constants, the timeline's
// clock while an image sequence is rendered, and the catch-up after the
// display resources load.

#include "FanTestFixture.h"

#include <cmath>

namespace
{
// Sets the application's clock by hand, asks the model's compute object for new wind constants,
// and checks the simulation state and the numbers meant for the shaders. The time comes from the
// application, except between BeginTimelinePlayback and EndTimelinePlayback, when the timeline
// supplies it. The order of clock changes and updates is therefore what these tests are about.
class TreeModelWind : public FanTest
{
protected:
    void SetWindOn(bool bOn) { Prop("Settings:Enabled")->SetBool(bOn); }
    const WindSimulationState& State() { return m_model.GetCompute().GetWindState(); }
};
} // namespace

TEST_F(TreeModelWind, TheConstantsFollowTheApplicationsClock)
{
    SetWindOn(true);
    m_app.m_dTimeSeconds = 2.0;
    m_model.GetCompute().UpdateWindConstants();
    // The update at 2 gives the simulation a last time, so this second one has a step of 3 - 2 =
    // 1.
    m_app.m_dTimeSeconds = 3.0;
    m_model.GetCompute().UpdateWindConstants();
    const WindShaderConstants& constants = m_model.GetCompute().GetWindConstants();
    EXPECT_EQ(3.0f, State().m_fLastTime);
    EXPECT_EQ(1.0f, State().m_fTimeStep);
    EXPECT_FLOAT_EQ(3.0f, constants.m_afTime[0]);
    EXPECT_FLOAT_EQ(std::cos(3.0f) + 1.0f, constants.m_afTime[1]);
    EXPECT_FLOAT_EQ(std::sin(3.0f) + 1.0f, constants.m_afTime[2]);
    // The fourth number is the wind switch, 1 while the wind is on.
    EXPECT_EQ(1.0f, constants.m_afTime[3]);
    EXPECT_EQ(State().m_fCombinedStrength, constants.m_sFrame.m_afValues[WindFrameValues::kCombinedStrength]);
}

TEST_F(TreeModelWind, FrozenSuspendedOrSwitchedOffWindStandsStill)
{
    const struct
    {
        bool bOn;
        bool bSuspended;
        bool bFreeze;
        float fSwitch;
    } rows[] = {{false, false, false, 0.0f}, {true, true, false, 1.0f}, {true, false, true, 1.0f}};
    for (const auto& row : rows)
    {
        // A new model for each row, so that no phase or switch carries over from the row before.
        CTreeModel model;
        model.GetFan()->FindProperty("Settings:Enabled")->SetBool(row.bOn);
        model.GetBakeTools().SetWindSuspended(row.bSuspended);
        // Gives the global oscillation a sample other than 0, so that a phase still at 0 means the
        // wind stood still.
        model.GetCompute().GetWindState().m_sParameters.m_asOscillation[kOscillationGlobal].m_afSamples[0] = 1.0f;
        m_app.m_dTimeSeconds = 1.0;
        model.GetCompute().UploadWindConstants(row.bFreeze);
        m_app.m_dTimeSeconds = 2.0;
        model.GetCompute().UploadWindConstants(row.bFreeze);
        EXPECT_EQ(0.0f, model.GetCompute().GetWindState().m_afPhases[kOscillationGlobal]);
        EXPECT_EQ(1.0f, model.GetCompute().GetWindConstants().m_sFrame.m_afValues[WindFrameValues::kInverseHeight])
            << "the column of wind that is off";
        // The switch number follows the property alone: suspended and frozen wind still report 1.
        EXPECT_EQ(row.fSwitch, model.GetCompute().GetWindConstants().m_afTime[3]);
    }
}

TEST_F(TreeModelWind, ImageSequencesRunTheWindOnTheTimelinesClock)
{
    SetWindOn(true);
    m_app.m_dTimeSeconds = 12.5;
    m_model.GetCompute().UpdateWindConstants();
    m_model.GetCompute().BeginTimelinePlayback();
    EXPECT_EQ(12.5f, m_model.GetCompute().GetTimelineTime()) << "the sequence goes on from the wind's time";
    m_model.GetCompute().AdvanceTimeline(0.5f);
    // A jump of the application's clock during playback must not count: the wind goes to 12.5 +
    // 0.5 = 13.
    m_app.m_dTimeSeconds = 100.0;
    m_model.GetCompute().UpdateWindConstants();
    EXPECT_EQ(13.0f, State().m_fLastTime);
    EXPECT_EQ(13.0f, m_model.GetCompute().GetWindConstants().m_afTime[0]);
    m_model.GetCompute().EndTimelinePlayback();
    // After playback the application's clock rules again, so the time goes straight to 100.
    m_model.GetCompute().UpdateWindConstants();
    EXPECT_EQ(100.0f, State().m_fLastTime);
}

TEST_F(TreeModelWind, LoadingDisplayResourcesCatchesTheWindUpWithTheClock)
{
    m_app.m_dTimeSeconds = 3.1;
    m_model.LoadDisplayResources();
    // Fifteen steps of 0.2 reach 3.0; a sixteenth would pass the clock at 3.1.
    EXPECT_FLOAT_EQ(3.0f, State().m_fLastTime) << "steps of 0.2 up to the clock";
    EXPECT_NEAR(0.2f, State().m_fTimeStep, 1e-6f);
}
