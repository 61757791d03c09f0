/*
 * Checks the text form of integer lists in both directions: FormatIntegerList against literal
 * strings, ParseIntegerList through a table of text, limit and expected numbers.
 */
#include "settings/IntegerListText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{

TEST(IntegerListText, EveryNumberIsFollowedByOneBlank)
{
    EXPECT_EQ(FormatIntegerList({3, 3, 2}), "3 3 2 ");
    EXPECT_EQ(FormatIntegerList({-1, 0}), "-1 0 ");
    EXPECT_EQ(FormatIntegerList({}), "");
}

TEST(IntegerListText, ParsesUpToTheLimitAndStopsAtTheFirstWordThatIsNoNumber)
{
    struct Case
    {
        const char* m_pText;
        size_t m_nMaxCount;
        std::vector<int32_t> m_vExpected;
    };
    const int32_t nMax = std::numeric_limits<int32_t>::max();
    const int32_t nMin = std::numeric_limits<int32_t>::min();
    // A word counts whole or not at all: "1 2.5 3" gives only 1, not 1 and 2. Numbers beyond
    // int32_t become its nearest limit, and parsing goes on after them.
    const Case kCases[] = {
        {"1 0 1 ", 3, {1, 0, 1}},
        {"1 0 1 ", 2, {1, 0}},
        {"2 1", 4, {2, 1}},
        {"", 3, {}},
        {" \t\r\n 7\n-3\t+4 ", 5, {7, -3, 4}},
        {"1 x 2", 3, {1}},
        {"1 2.5 3", 3, {1}},
        {"1 - 3", 3, {1}},
        {"99999999999 -99999999999", 2, {nMax, nMin}},
        {"2147483647 -2147483648", 2, {nMax, nMin}},
        {"5 6", 0, {}},
    };
    // The streamed text tells which row failed.
    for (const Case& c : kCases)
        EXPECT_EQ(ParseIntegerList(c.m_pText, c.m_nMaxCount), c.m_vExpected) << '"' << c.m_pText << '"';
}

} // namespace
