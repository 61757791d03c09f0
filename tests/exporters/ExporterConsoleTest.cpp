/*
 * Checks the exact text of the exporter's console helpers. FormatText is compared by its return
 * value, while the two Print functions are compared by captured standard output, frame included.
 * The length limit applies to the formatted text, and the frame comes on top of it.
 */
#include "run/ExporterConsole.h"

#include "DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <string>

TEST(ExporterConsoleTest, LinesHaveTheirFrames)
{
    testing::internal::CaptureStdout();
    PrintErrorLine("Failed to create output folder [%s]", "out/");
    PrintWarningLine("%d trees", 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n[Error]: Failed to create output folder [out/]\n[Warning]: 3 trees\n");
}

TEST(ExporterConsoleTest, LongTextIsCutAt32767Characters)
{
    const std::string strLong(40000, 'x');
    const std::string strCut(EXPORTER_LINE_LIMIT, 'x');
    EXPECT_EQ(EXPORTER_LINE_LIMIT, 32767);
    EXPECT_EQ(FormatText("%s", strLong.c_str()), strCut);
    EXPECT_EQ(FormatText("%s", strCut.c_str()), strCut); // exactly the limit is kept whole

    testing::internal::CaptureStdout();
    PrintErrorLine("%s", strLong.c_str());
    PrintWarningLine("%s", strLong.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n[Error]: " + strCut + "\n" + "[Warning]: " + strCut + "\n");
}

TEST(ExporterConsoleTest, NumbersUseAPointUnderADecimalCommaLocale)
{
    // printf-style formatting takes its decimal mark from the active locale, so the locale object
    // has to exist before the first call. Where the system has no such locale, the test is skipped
    // instead of passing without having checked anything.
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    EXPECT_EQ(FormatText("%.3f %g", 0.5, 2.25), "0.500 2.25");
    testing::internal::CaptureStdout();
    PrintErrorLine("%.1f", 1.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[Error]: 1.5\n");
}
