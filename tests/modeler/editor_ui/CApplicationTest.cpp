#include "CApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>

namespace
{

// The only application object of this program, on Qt's offscreen platform.
TEST(CApplication, NamesTheSettingsStoreAndSharesGlContexts)
{
    // A program has one application: this test makes its own, so it runs
    // only in a process of its own (as the test runner starts every test).
    if (QCoreApplication::instance() != nullptr)
        GTEST_SKIP() << "needs a process without an application";
    int nArgc = 3;
    char acProgram[] = "editor_ui_tests";
    char acPlatformSwitch[] = "-platform";
    char acPlatform[] = "offscreen";
    char* apArgv[] = {acProgram, acPlatformSwitch, acPlatform, nullptr};
    CApplication application(nArgc, apArgv, "VerdaxionCompiler");

    EXPECT_EQ(QCoreApplication::organizationName(), QString("Tamrel, Inc."));
    EXPECT_EQ(QCoreApplication::organizationDomain(), QString("tamrel.com"));
    EXPECT_EQ(QCoreApplication::applicationName(), QString("VerdaxionCompiler"));
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    // The default store is the one the names select.
    const QSettings store;
    EXPECT_TRUE(store.fileName().contains(QString("Tamrel, Inc.")));
    EXPECT_TRUE(store.fileName().contains(QString("VerdaxionCompiler")));
    // Qt took its own switches off the command line.
    EXPECT_EQ(nArgc, 1);
}

} // namespace
