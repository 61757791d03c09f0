/*
 * Checks what a sandbox icon or plugin offers before any override: identity, visibility and
 * selection flags, neutral answers, and error printing. The fixture keeps a recording application
 * registered while a test body runs, so identifiers and console output pass through it and can be
 * counted and compared. The last test uses no fixture and covers icons made with no application
 * registered.
 */
#include "RecordingSysApp.h"
#include "ZelPlugin.h"
#include "ZelSandboxIcon.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <set>
#include <string>

namespace
{
class Icon : public ZelSandboxIcon
{
public:
    int GetObjectKind() const override { return 4; }
};

class Plugin : public ZelPlugin
{
public:
    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid{{1, 2, 3, 4}}; }
    const char* GetTypeName() const override { return "Spine"; }
};

class ZelSandboxIconTest : public ::testing::Test
{
protected:
    // Built with the fixture, before the test body, so icons constructed there already find an
    // application. GoogleTest makes a new fixture for each test, so counts and console lines start
    // afresh.
    RecordingSysApp m_app;
};

TEST_F(ZelSandboxIconTest, FreshIconIsVisibleUnselectedAndHasItsOwnGuid)
{
    Icon a, b;
    EXPECT_TRUE(a.IsVisible());
    EXPECT_FALSE(a.IsSelected());
    EXPECT_NE(a.m_guid, b.m_guid);
    EXPECT_FALSE(a.m_guid.IsNull());
    EXPECT_EQ(m_app.GuidsIssued(), 2);

    a.ToggleSelected();
    EXPECT_TRUE(a.IsSelected());
    a.SetVisible(false);
    EXPECT_FALSE(a.IsVisible());
    EXPECT_TRUE(a.IsSelected()); // the bits are independent
    a.ToggleSelected();
    EXPECT_FALSE(a.IsSelected());
}

TEST_F(ZelSandboxIconTest, BaseAnswersAreNeutral)
{
    Plugin plugin;
    const float* pColor = plugin.GetColor();
    EXPECT_EQ(pColor[0] + pColor[1] + pColor[2] + pColor[3], 4.0f);
    float afBounds[4];
    plugin.GetEmptyBounds2D(afBounds);
    // An inverted box: growing it by minimum and maximum with a first point gives exactly that
    // point.
    EXPECT_EQ(afBounds[0], FLT_MAX);
    EXPECT_EQ(afBounds[3], -FLT_MAX);
    EXPECT_EQ(plugin.GetIconTexture(), nullptr);
    EXPECT_FALSE(plugin.ExecuteCommand("zoom", {}));
    EXPECT_TRUE(plugin.GetCommandList().empty());
    EXPECT_EQ(plugin.GetTypeNameString(), "Spine");
    EXPECT_STREQ(plugin.GetDescription(), "");
    EXPECT_FALSE(plugin.Animate());
}

TEST_F(ZelSandboxIconTest, ErrorAndWarningBlocksCarryTheNameAndEndWithFlush)
{
    Icon named;
    named.SetName("Leaf 2");
    Icon unnamed;
    Icon percent;
    percent.SetName("100%s done");

    const char* pEmpty = "";
    named.PrintError();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security" // an empty format on purpose
    named.PrintError(pEmpty);
#pragma GCC diagnostic pop
    named.PrintError("bad value %d", 7);
    // The message brings its own newline, and the expected block still has only one before the
    // flush tag.
    named.PrintWarning("ends with newline\n");
    // With neither a name nor a format, "undefined" stands where the name would be, and no " - "
    // follows.
    unnamed.PrintWarning(nullptr);
    percent.PrintError("%s", "50%d");

    const std::vector<std::string> expected = {
        "<error>Leaf 2\n<flush>",
        "<error>Leaf 2\n<flush>",
        "<error>Leaf 2 - bad value 7\n<flush>",
        "<warning>Leaf 2 - ends with newline\n<flush>",
        "<warning>undefined\n<flush>",
        // Neither the name nor the message is interpreted a second time.
        "<error>100%s done - 50%d\n<flush>",
    };
    EXPECT_EQ(m_app.ConsoleLines(), expected);
}

TEST_F(ZelSandboxIconTest, LongMessagesArriveWhole)
{
    Icon icon;
    icon.SetName("Zone");
    const std::string strLong(5000, 'm');
    icon.PrintError("%s", strLong.c_str());
    const std::vector<std::string> lines = m_app.ConsoleLines();
    ASSERT_EQ(lines.size(), 1u);
    // One record of 14 + 5000 + 8 = 5022 characters; a fixed buffer or a split write would show
    // here.
    EXPECT_EQ(lines[0], "<error>Zone - " + strLong + "\n<flush>");
}

TEST(ZelSandboxIconNoApp, WithoutAnApplicationIconsStillGetDistinctGuids)
{
    ASSERT_EQ(ZelSysApp::Instance(), nullptr);
    std::set<ZelGuid> guids;
    for (int i = 0; i < 100; ++i)
    {
        Icon icon;
        icon.PrintError("nobody listens"); // dropped, no crash
        guids.insert(icon.m_guid);
    }
    // The set drops duplicates, so a single repeated identifier would leave fewer than 100.
    EXPECT_EQ(guids.size(), 100u);
}
} // namespace
