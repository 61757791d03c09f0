#include "../images/ImageTestHelpers.h"

#include <gtest/gtest.h>

using namespace image_test;

// Reports carry the counter's value (or -1 for text only); the first false
// answer sets the cancel flag, which stays set until the next reset.
TEST(CCompileStateTest, ReportsStepsAndKeepsACancelAnswer)
{
    CompileStateGuard guard;
    ProgressSysApp app;
    CCompileState& state = guard.GetState();

    EXPECT_TRUE(state.ReportStepAndAdvance("Preparing to compile"));
    EXPECT_TRUE(state.ReportStepAndAdvance("Creating atlas"));
    EXPECT_TRUE(state.ReportProgress(-1, "Writing trees"));
    EXPECT_TRUE(state.ReportCurrentStep("Compressing textures"));
    EXPECT_EQ(state.GetStep(), 2u);

    app.m_nCancelAt = 4;
    EXPECT_FALSE(state.ReportStepAndAdvance("Creating atlas layers"));
    app.m_nCancelAt = -1;
    EXPECT_FALSE(state.ReportCurrentStep("Creating atlas layers"));
    EXPECT_TRUE(state.IsCancelled());
    EXPECT_EQ(state.GetStep(), 3u);

    const std::vector<std::pair<int, std::string>> expected = {
        {0, "Preparing to compile"}, {1, "Creating atlas"},        {-1, "Writing trees"},
        {2, "Compressing textures"}, {2, "Creating atlas layers"}, {3, "Creating atlas layers"}};
    EXPECT_EQ(app.Reports(), expected);

    state.Reset();
    EXPECT_FALSE(state.IsCancelled());
    EXPECT_EQ(state.GetStep(), 0u);
}
