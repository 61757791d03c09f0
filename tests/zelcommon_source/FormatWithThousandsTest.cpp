#include "FormatWithThousands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace
{

TEST(FormatWithThousands, GroupsEveryCountWithItsSign)
{
    const struct
    {
        int64_t nCount;
        const char* pText;
    } aCases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {1000000, "1,000,000"},
        {5000000, "5,000,000"},
        {1002003, "1,002,003"},
        {999999999, "999,999,999"},
        // Beyond three groups and below zero, where a group-by-group rule
        // would drop the billions or sign every group.
        {1000000000, "1,000,000,000"},
        {std::numeric_limits<int32_t>::max(), "2,147,483,647"},
        {-7, "-7"},
        {-1234, "-1,234"},
        {-1000000, "-1,000,000"},
        {std::numeric_limits<int32_t>::min(), "-2,147,483,648"},
        // Sums of 32-bit counts and unsigned counts keep every group.
        {int64_t{std::numeric_limits<uint32_t>::max()}, "4,294,967,295"},
        {int64_t{std::numeric_limits<uint32_t>::max()} * 3, "12,884,901,885"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(FormatWithThousands(c.nCount), c.pText) << c.nCount;
}

} // namespace
