#include "DecimalCommaLocale.h"
#include "Formats/ClassicLocaleScope.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

namespace
{
std::string Format(double dValue)
{
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%.1f", dValue);
    return acText;
}
} // namespace

// A load on one thread reads and writes '.' while another thread, in the
// middle of it, keeps the user's decimal comma, before and after.
TEST(ClassicLocaleScope, OnlyTheThreadInsideTheScopeUsesThePoint)
{
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    ASSERT_EQ(Format(1.5), "1,5");

    std::promise<void> inside, release;
    std::string strInside;
    double dParsed = 0.0;
    std::thread loader([&] {
        {
            CClassicLocaleScope scope;
            strInside = Format(2.5);
            dParsed = std::strtod("3.25", nullptr);
            inside.set_value();
            release.get_future().wait();
        }
    });
    inside.get_future().wait();
    EXPECT_EQ(Format(1.5), "1,5"); // this thread, while the other is inside
    EXPECT_DOUBLE_EQ(std::strtod("1,5", nullptr), 1.5);
    release.set_value();
    loader.join();

    EXPECT_EQ(strInside, "2.5");
    EXPECT_DOUBLE_EQ(dParsed, 3.25);
    EXPECT_EQ(Format(1.5), "1,5");
}

// Nested scopes each put back what they found.
TEST(ClassicLocaleScope, NestedScopesRestoreInOrder)
{
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    {
        CClassicLocaleScope outer;
        {
            CClassicLocaleScope inner;
            EXPECT_EQ(Format(0.5), "0.5");
        }
        EXPECT_EQ(Format(0.5), "0.5");
    }
    EXPECT_EQ(Format(0.5), "0,5");
}
