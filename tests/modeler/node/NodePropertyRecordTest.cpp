#include "node/NodePropertyRecord.h"

#include "RecordingHostServices.h"
#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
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

// The second value, the edit link and the flags are kept together apart from
// the record: setting or removing one leaves the others as they were, and a
// move carries all three.
TEST(NodePropertyRecord, SecondValueEditLinkAndFlagsStandApart)
{
    const uint8_t uiFlag = NodePropertyRecord::kIndexEdit;
    NodePropertyRecord record;
    record.SetFlags(uiFlag);
    EXPECT_EQ(record.GetFlags(), uiFlag);
    EXPECT_EQ(record.GetSecondaryValue(), nullptr);
    EXPECT_EQ(record.GetEditLink(), nullptr);

    record.SetSecondaryFloat(0.5f);
    ASSERT_NE(record.GetSecondaryValue(), nullptr);
    EXPECT_EQ(*record.GetSecondaryValue(), ZelVariant::FromFloat(0.5f));
    EXPECT_EQ(record.GetFlags(), uiFlag);

    auto pLink = std::make_unique<NodeEditLink>();
    NodeEditLink* pGiven = pLink.get();
    record.SetEditLink(std::move(pLink));
    EXPECT_EQ(record.GetEditLink(), pGiven);
    record.SetEditLink(nullptr);
    EXPECT_EQ(record.GetEditLink(), nullptr);
    ASSERT_NE(record.GetSecondaryValue(), nullptr);
    EXPECT_EQ(record.GetFlags(), uiFlag);

    record.SetFlags(0);
    record.SetSecondaryValue(ZelVariant::FromInt(3));
    NodePropertyRecord moved(std::move(record));
    EXPECT_EQ(moved.GetFlags(), 0);
    ASSERT_NE(moved.GetSecondaryValue(), nullptr);
    EXPECT_EQ(*moved.GetSecondaryValue(), ZelVariant::FromInt(3));
    EXPECT_EQ(moved.GetEditLink(), nullptr);
}
