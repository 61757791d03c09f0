#include "RecordingSysApp.h"
#include "ZelSysApp.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The bare interface: only the abstract operation answered.
class BareSysApp : public ZelSysApp
{
public:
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
    const std::vector<std::string> lines = first.ConsoleLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[FATALERROR]Two classes have registered as the ZelSysApp class!");
}

TEST(ZelSysAppTest, InstallAndUninstallSwitchTheRegisteredHost)
{
    RecordingSysApp first;
    RecordingSysApp second; // refused: first is registered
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
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "<warning>7");
}

TEST(ZelSysAppTest, DefaultsAreHarmless)
{
    BareSysApp app;
    EXPECT_EQ(ZelSysApp::Instance(), &app);

    // Batch mode changes nothing for a bare host: progress still answers true
    // and there is no active view.
    app.SetBatchMode(true);
    EXPECT_FALSE(app.IsBatchMode());
    EXPECT_TRUE(app.BeginProgress("Compute", 10, true));
    EXPECT_TRUE(app.StepProgress(1, "step"));
    app.EndProgress();
    EXPECT_EQ(app.GetActiveDisplaySystem(), nullptr);

    EXPECT_FALSE(app.UseVertexBuffers());
    EXPECT_TRUE(app.UsesShaders());
    EXPECT_FLOAT_EQ(app.GetOverlaySize(), 6.0f);
    EXPECT_FLOAT_EQ(app.GetHandleScale(), 1.0f);
    EXPECT_EQ(app.GetSampleCount(), 1);
    EXPECT_TRUE(app.WarnOnNodeEditLoss());
    EXPECT_TRUE(app.HighlightsSelectedGeneratorsNodes());
    EXPECT_TRUE(app.AreSlidersShown());
    EXPECT_TRUE(app.ConfirmNodeEditLoss(3));
    EXPECT_EQ(app.ResolveNodeGeneratorConflict("text", "details"), 3);
    EXPECT_EQ(app.GetWindDisplayMode(), 0);
    EXPECT_EQ(app.GetControlScheme(), 0);
    EXPECT_FALSE(app.IsActiveViewBusy());
    EXPECT_FALSE(app.IsSavingDocument());
    EXPECT_FALSE(app.IsLoadingModelFile());
    EXPECT_FALSE(app.IsApplyingUndo());
    EXPECT_FALSE(app.HideGuides());
    EXPECT_FALSE(app.IsKeyDown(' '));
    EXPECT_FALSE(app.IsNavigationInput(0));
    EXPECT_EQ(app.GetAppDirectory(), "");
    EXPECT_EQ(app.MakeRelativePath("a/b"), "");
    EXPECT_EQ(app.MakeAbsolutePath("a/b"), "");
    EXPECT_FALSE(app.CopyFile("a", "b"));
    EXPECT_DOUBLE_EQ(app.GetTimeSeconds(), 0.0);
    EXPECT_EQ(app.CreateCurveProperty(nullptr, "Curve", true), nullptr);
    EXPECT_EQ(app.ScaleImage(2, 2, 3, nullptr, 4, 4), nullptr);

    int nWidth = -1, nHeight = -1, nChannels = -1;
    unsigned char* pPixels = nullptr;
    EXPECT_FALSE(app.LoadImage("missing.png", false, nWidth, nHeight, nChannels, pPixels));
    EXPECT_EQ(nWidth, -1);
    EXPECT_EQ(pPixels, nullptr);

    const ZelSysApp::Words3 words = app.ReservedRecordQuery();
    EXPECT_EQ(words.m_aulWords[0] | words.m_aulWords[1] | words.m_aulWords[2], 0u);
    std::vector<Zel3dCamera*> cameras;
    app.GetSceneCameras(cameras);
    EXPECT_TRUE(cameras.empty());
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
    EXPECT_EQ(app.GuidsIssued(), 2);
}
} // namespace
