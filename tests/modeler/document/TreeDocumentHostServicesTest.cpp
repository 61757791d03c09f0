#include "../../zelcommon_source/ZelTestScratchDir.h"
#include "RecordingSysApp.h"

#include "RecordingHostServices.h"
#include "document/TreeDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Without any application registered, a document computes, loads and hands
// out, for the load's message, the services its maker handed in.
TEST(TreeDocumentHostServices, AHeadlessComputeAndLoadReportToTheServicesHandedIn)
{
    ASSERT_EQ(nullptr, ZelSysApp::Instance());
    ZelTestScratchDir dir;
    RecordingHostServices services;
    CTreeDocument document(&services);
    EXPECT_EQ(&services, &document.GetHostServices());
    EXPECT_EQ(&services, &document.GetTreeModel().GetHostServices());

    EXPECT_TRUE(document.GetTreeModel().GetCompute().Compute());
    const std::string strMissing = dir.File("missing.vpm");
    EXPECT_FALSE(document.Load(strMissing).Report(document.GetHostServices()));
    EXPECT_EQ(std::vector<std::string>{"<alert>File [" + strMissing + "] cannot be found.\n"}, services.m_vLines);
}

// With an application registered as well, the messages still go to the
// services the document was given, not to the global application.
TEST(TreeDocumentHostServices, TheServicesHandedInWinOverTheRegisteredApplication)
{
    RecordingSysApp app;
    RecordingHostServices services;
    CTreeDocument document(&services);
    EXPECT_FALSE(document.Load("tree.vrt").Report(document.GetHostServices()));
    ASSERT_EQ(1u, services.m_vLines.size());
    EXPECT_EQ(0u, services.m_vLines[0].find("<alert> WARNING:  You have attempted to open a compiled"))
        << services.m_vLines[0];
    EXPECT_TRUE(app.ConsoleLines().empty()) << app.ConsoleText();

    // A document made without services keeps reporting to the application.
    CTreeDocument plain;
    EXPECT_FALSE(plain.Load("tree.vrt").Report(plain.GetHostServices()));
    EXPECT_EQ(1u, app.ConsoleLines().size());
    EXPECT_EQ(1u, services.m_vLines.size());
}
