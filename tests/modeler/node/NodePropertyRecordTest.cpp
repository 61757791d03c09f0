#include "node/NodePropertyRecord.h"

#include "RecordingHostServices.h"
#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A record read as a curve when it has none tells the console its reader
// hands in (the node's host), not the registered application, and the read
// goes on with its neutral answer.
TEST(NodePropertyRecord, CurveReadsWithoutACurveTellTheConsoleHandedIn)
{
    RecordingSysApp app;
    RecordingHostServices console;
    NodePropertyRecord record;
    record.AssignFloat(2.0f, nullptr);

    EXPECT_EQ(record.SampleDistribution(console, 0.25f), 0.25f);
    std::vector<float> vPoints{7.0f};
    record.GetCurvePoints(console, 3, vPoints);
    EXPECT_EQ(vPoints, std::vector<float>{7.0f});
    EXPECT_EQ(record.EvaluateProfile(console, 0.5f), 1.0f);

    EXPECT_EQ(console.m_vLines,
              (std::vector<std::string>{"<error>[INTERNAL ERROR] COffsetProperty::ComputeDistributionImmediate()\n",
                                        "<error>[INTERNAL ERROR]Property improperly treated as curve.\n"}));
    EXPECT_TRUE(app.ConsoleLines().empty());
}
