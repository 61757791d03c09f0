#pragma once

#include "TempSettingsStore.h"
#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

// The widgets application a main window needs, on Qt's offscreen platform so
// that no display is involved. Made at the first call and kept for the rest
// of the test program.
inline void EnsureWidgetsApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int s_nArgc = 3;
    static char s_acProgram[] = "compiler_tests";
    static char s_acPlatformSwitch[] = "-platform";
    static char s_acPlatform[] = "offscreen";
    static char* s_apArgv[] = {s_acProgram, s_acPlatformSwitch, s_acPlatform, nullptr};
    static QApplication* s_pApplication = new QApplication(s_nArgc, s_apArgv);
    (void)s_pApplication;
}

// A batch main window built on an empty settings store, with a scratch
// folder for files.
class MainWindowTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureWidgetsApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        m_pWindow = std::make_unique<MainWindow>(nullptr, false, false);
    }

    // The scratch folder with its trailing separator.
    std::string Folder() const { return m_folder.path().toStdString() + "/"; }
    std::string FilePath(const char* pName) const { return m_folder.filePath(pName).toStdString(); }
    CSettingsDocument& Document() { return m_pWindow->GetDocument(); }

    TempSettingsStore m_store;
    QTemporaryDir m_folder;
    std::unique_ptr<MainWindow> m_pWindow;
};
