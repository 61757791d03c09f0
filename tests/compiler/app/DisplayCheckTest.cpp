#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

namespace
{

TEST(DisplayCheck, AsksForADisplayOnlyWhereThePlatformNeedsOne)
{
    const struct
    {
        const char* pPlatform;
        const char* pDisplay; // null: not set
        const char* pWayland;
        bool bMissing;
    } aCases[] = {
        {"", ":0", nullptr, false},
        {"", nullptr, nullptr, true},
        {"", "", "", true},                // set but empty
        {"", nullptr, "wayland-0", false}, // the default platform may take Wayland
        {"xcb", nullptr, "wayland-0", true},
        {"xcb", ":1", nullptr, false},
        {"xcb:nomitshm", nullptr, nullptr, true}, // options after the name
        {"offscreen", nullptr, nullptr, false},
        {"minimal", nullptr, nullptr, false},
        {"xcb;offscreen", nullptr, nullptr, false}, // one of a list suffices
        {"xcb;wayland", nullptr, nullptr, false},   // Wayland is left to Qt
    };
    for (const auto& testCase : aCases)
    {
        const std::string strMessage =
            MissingDisplayMessage(testCase.pPlatform, testCase.pDisplay, testCase.pWayland);
        EXPECT_EQ(!strMessage.empty(), testCase.bMissing)
            << "'" << testCase.pPlatform << "' DISPLAY=" << (testCase.pDisplay ? testCase.pDisplay : "(unset)");
        if (testCase.bMissing)
        {
            EXPECT_EQ(strMessage.rfind("<fatal>", 0), 0u);
            EXPECT_EQ(strMessage.back(), '\n');
        }
    }
}

} // namespace
