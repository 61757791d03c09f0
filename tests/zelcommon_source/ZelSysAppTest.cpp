/*
 * Exercises the single registration slot for the application object and the services reached
 * through it. Constructing an application claims the slot if it is free, and destroying or
 * uninstalling the holder empties it. Because the slot is shared by the whole process, each test
 * keeps its applications in local scopes so that the next one starts with none registered.
 * Printing and tree model requests are then checked by what the recording application received.
 */
#include "RecordingSysApp.h"
#include "PlainSysApp.h"
#include "UnownedHostServices.h"
#include "ZelSysApp.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A program without tree models: the Compiler's answer.
class NoTreeModelSysApp : public PlainSysApp
{
public:
    // Answers null although the application itself is registered, which separates "no application"
    // from "an application without tree models".
    HostServices* GetTreeModelHost() override { return nullptr; }
    ZelGuid NewGuid() override { return ZelGuid(); }
};

TEST(ZelSysAppTest, FirstRegistrationBecomesTheInstanceAndDestructionClearsIt)
{
    ASSERT_EQ(ZelSysApp::Instance(), nullptr);
    {
        RecordingSysApp app;
        EXPECT_EQ(ZelSysApp::Instance(), &app);
    }
    // A destroyed application is no longer reachable.
    EXPECT_EQ(ZelSysApp::Instance(), nullptr);
}

TEST(ZelSysAppTest, SecondRegistrationPrintsFatalErrorOnceAndKeepsTheFirst)
{
    RecordingSysApp first;
    {
        RecordingSysApp second;
        EXPECT_EQ(ZelSysApp::Instance(), &first);
        EXPECT_TRUE(second.ConsoleLines().empty());
        EXPECT_FALSE(second.IsInstalled());
    }
    // The refused one going away does not unregister the first.
    EXPECT_EQ(ZelSysApp::Instance(), &first);
    // The complaint about the second object goes to the console of the first, since that one is
    // registered when it is printed.
    const std::vector<std::string> lines = first.ConsoleLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[FATALERROR]Two classes have registered as the ZelSysApp class!");
}

TEST(ZelSysAppTest, InstallAndUninstallSwitchTheRegisteredHost)
{
    RecordingSysApp first;
    RecordingSysApp second; // refused: first is registered
    // Drops the fatal error caused by constructing the second object, so the final check sees only
    // what Install and Uninstall print: nothing, even for the refused Install.
    first.ClearRecords();
    EXPECT_FALSE(second.Install());
    first.Uninstall();
    EXPECT_EQ(ZelSysApp::Instance(), nullptr);
    EXPECT_TRUE(second.Install());
    EXPECT_EQ(ZelSysApp::Instance(), &second);
    EXPECT_TRUE(second.Install()); // already installed
    second.Uninstall();
    EXPECT_EQ(ZelSysApp::Instance(), nullptr);
    EXPECT_TRUE(first.ConsoleLines().empty());
}

TEST(ZelSysAppTest, PrintfPassesALongTextInOneCompleteCall)
{
    RecordingSysApp app;
    // The format is far shorter than half the text it produces.
    const std::string strLong(1000, 'x');
    ZelPrintf(&app, "%s", strLong.c_str());
    // 700 + 4 + 300 = 1004 characters, with the number between two long strings, so a text cut or
    // split anywhere would differ.
    const std::string strMixed = std::string(700, 'a') + "|42|" + std::string(300, 'b');
    ZelPrintf(&app, "%s|%d|%s", std::string(700, 'a').c_str(), 42, std::string(300, 'b').c_str());

    const std::vector<std::string> lines = app.ConsoleLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], strLong);
    EXPECT_EQ(lines[1], strMixed);
}

TEST(ZelSysAppTest, PrintfAddsNothingAndSkipsEmptyFormatsAndMissingApplications)
{
    RecordingSysApp app;
    ZelPrintf(&app, "%s", "");          // empty text, still one call
    ZelPrintf(&app, "<warning>%d", 7);  // no newline, no tag added
    const char* pNullFormat = nullptr;
    const char* pEmptyFormat = "";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security" // missing and empty formats on purpose
    ZelPrintf(&app, pNullFormat);
    ZelPrintf(&app, pEmptyFormat);
#pragma GCC diagnostic pop
    ZelPrintf(nullptr, "dropped %d", 1);

    const std::vector<std::string> lines = app.ConsoleLines();
    // Five calls leave two records: the null format, the empty format and the null application
    // produce none. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "<warning>7");
}

TEST(ZelSysAppTest, TreeModelRequestsReachTheRegisteredHostOnlyWhenTheProgramHasTreeModels)
{
    // With nothing registered there is no tree model host, and the fallback is the shared plain
    // one.
    EXPECT_EQ(ZelSysApp::TreeModelHost(), nullptr);
    EXPECT_EQ(&UnownedHostServices(), &PlainHostServices::Shared());
    {
        RecordingSysApp app;
        HostServices* pHost = ZelSysApp::TreeModelHost();
        // The application is its own host. The cast compares addresses as the base type, which may
        // lie at an offset inside the object.
        ASSERT_EQ(pHost, static_cast<HostServices*>(&app));
        EXPECT_EQ(&UnownedHostServices(), pHost);
        // A request through the host lands in the registered application.
        pHost->RequestTreeWindowRefresh();
        pHost->RequestEditorRedraw(false);
        EXPECT_EQ(app.TreeWindowRefreshRequests(), 1);
        EXPECT_EQ(app.EditorRedrawRequests(), 1);
    }
    {
        NoTreeModelSysApp app;
        EXPECT_EQ(ZelSysApp::Instance(), &app);
        EXPECT_EQ(ZelSysApp::TreeModelHost(), nullptr);
        // Code outside any model still reports somewhere harmless.
        EXPECT_EQ(&UnownedHostServices(), &PlainHostServices::Shared());
    }
}

TEST(ZelSysAppTest, RecordingHostAnswersFromItsFieldsInBatchMode)
{
    RecordingSysApp app;
    app.SetBatchMode(true);
    EXPECT_TRUE(app.IsBatchMode());
    EXPECT_TRUE(app.BeginProgress("Compute", 3, true));
    EXPECT_TRUE(app.StepProgress(0, ""));
    EXPECT_EQ(app.GetActiveDisplaySystem(), nullptr);

    const ZelGuid a = app.NewGuid();
    const ZelGuid b = app.NewGuid();
    EXPECT_NE(a, b);
    // The count belongs to this application object, so only the two requests above are in it.
    EXPECT_EQ(app.GuidsIssued(), 2);
}
} // namespace
