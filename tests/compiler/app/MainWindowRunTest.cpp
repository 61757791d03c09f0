/*
 * Drives a batch main window through console printing and the opening of settings files. The tests
 * read the window's state or document back after the calls, and capture standard output where the
 * printed text itself is compared.
 */
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST_F(MainWindowTest, OnlyAPrintedFailureTextMarksTheRun)
{
    testing::internal::CaptureStdout();
    m_pWindow->PrintConsole("<warning>careful\n");
    // The word in brackets is no alert tag, so this line must leave the flag clear.
    m_pWindow->PrintConsole("plain [Error]: text\n");
    EXPECT_FALSE(m_pWindow->HasStateFlag(MainWindow::STATE_FAILURE_PRINTED));
    m_pWindow->PrintConsole("<t+><alert>broken\n");
    EXPECT_TRUE(m_pWindow->HasStateFlag(MainWindow::STATE_FAILURE_PRINTED));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "<warning>careful\nplain [Error]: text\n<t+><alert>broken\n");
}

TEST_F(MainWindowTest, OpeningASettingsFileReplacesTheDocumentOrLeavesANewOne)
{
    Document().InsertNewAtlas();
    Document().InsertNewAtlas();
    const std::string strSaved = FilePath("three.vqs");
    ASSERT_TRUE(Document().SaveFile(strSaved));
    // Starting afresh here means that the three atlases found below can only have come from the
    // file.
    Document().New();

    EXPECT_TRUE(m_pWindow->OpenSettingsFile(strSaved));
    EXPECT_EQ(Document().GetAtlases().size(), 3u);
    EXPECT_EQ(Document().GetPath(), strSaved);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(m_pWindow->OpenSettingsFile(FilePath("missing.vqs")));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "<error>Could not load the file [" + FilePath("missing.vqs") + "]\n");
    EXPECT_EQ(Document().GetAtlases().size(), 1u);
    EXPECT_EQ(Document().GetPath(), "");
}

} // namespace
