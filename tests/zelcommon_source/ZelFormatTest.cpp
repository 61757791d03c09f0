#include "ZelFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Through the va_list form, with a format the compiler cannot check.
std::string FormatV(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    std::string strText = ZelFormatV(pFormat, args);
    va_end(args);
    return strText;
}
} // namespace

TEST(ZelFormat, ALongArgumentComesOutWhole)
{
    // The buffer starts at twice the format's length and has to grow.
    const std::string strLong(1000, 'x');
    EXPECT_EQ(ZelFormat("%s", strLong.c_str()), strLong);
    EXPECT_EQ(ZelFormat("[%s|%d]", strLong.c_str(), 42), "[" + strLong + "|42]");
    EXPECT_EQ(ZelFormat("%d", 7), "7");
}

TEST(ZelFormat, NullOrEmptyFormatGivesEmptyTextWithoutFormatting)
{
    // The C formatter would crash on a null format.
    EXPECT_EQ(FormatV(nullptr, 1), "");
    EXPECT_EQ(FormatV("", 1), "");
}
