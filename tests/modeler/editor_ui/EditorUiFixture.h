#pragma once

#include "RecordingSysApp.h"
#include "TempSettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

#include <cstdlib>
#include <string>

// The widgets application of the widget tests, on the platform the
// environment names (xcb under the test display). Made at the first call and
// kept for the rest of the program; a fixed style and font keep pictures
// stable from one machine to the next.
inline void EnsureEditorUiApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int s_nArgc = 1;
    static char s_acProgram[] = "editor_ui_tests";
    static char* s_apArgv[] = {s_acProgram, nullptr};
    static QApplication* s_pApplication = new QApplication(s_nArgc, s_apArgv);
    (void)s_pApplication;
    QCoreApplication::setOrganizationName("Tamrel, Inc.");
    QCoreApplication::setApplicationName("VerdaxionModeler7");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
}

// A fresh host (Shift state, application folder) and settings store per test.
class EditorUiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        const char* pData = std::getenv("VERDAXION_TEST_DATA");
        // app_data lies beside tests/, one folder above the application's.
        m_app.m_strAppDirectory = std::string(pData != nullptr ? pData : ".") + "/..";
    }

    RecordingSysApp m_app;
    TempSettingsStore m_store;
};
