#include "RecordingSysApp.h"

#include "HostConsole.h"
#include "PlainHostServices.h"
#include "UnownedHostServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Code no owner handed services reports to the registered application while
// one is registered, and runs with plain services before and after.
TEST(UnownedHostServices, AreTheRegisteredApplicationsWhileOneIsRegisteredAndPlainOtherwise)
{
    ASSERT_EQ(nullptr, ZelSysApp::Instance());
    EXPECT_EQ(&PlainHostServices::Shared(), &UnownedHostServices());
    {
        RecordingSysApp app;
        EXPECT_EQ(static_cast<HostServices*>(&app), &UnownedHostServices());
        ZelPrintf(&UnownedHostServices(), "<warning>%d nodes left\n", 3);
        EXPECT_EQ(std::vector<std::string>{"<warning>3 nodes left\n"}, app.ConsoleLines());
    }
    EXPECT_EQ(&PlainHostServices::Shared(), &UnownedHostServices());
}
