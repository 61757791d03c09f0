/*
 * Converts integer lists to and from blank-separated text. ParseIntegerList accepts what
 * FormatIntegerList writes, including its trailing blank, and keeps the values read before a
 * malformed word.
 */
#include "settings/IntegerListText.h"

#include "ZelNumberText.h"

#include <limits>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

std::string FormatIntegerList(const std::vector<int32_t>& values)
{
    std::string strText;
    for (int32_t nValue : values)
    {
        strText += ZelFormatInt(nValue);
        strText += ' ';
    }
    return strText;
}

std::vector<int32_t> ParseIntegerList(std::string_view text, size_t nMaxCount)
{
    std::vector<int32_t> values;
    size_t i = 0;
    while (values.size() < nMaxCount)
    {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        if (i == text.size())
            break;
        bool bNegative = false;
        if (text[i] == '-' || text[i] == '+')
        {
            bNegative = text[i] == '-';
            ++i;
        }
        // Accumulated as a negative number, whose range includes INT32_MIN.
        const int64_t lLowest = std::numeric_limits<int32_t>::min();
        int64_t lValue = 0;
        size_t nDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++nDigits)
        {
            // Stops growing once the limit is reached, so long digit runs cannot overflow 64 bits,
            // yet the digits are still consumed.
            if (lValue > lLowest)
                lValue = lValue * 10 - (text[i] - '0');
        }
        // A lone sign or a word like "4x" ends the list: "3 4x 5" gives only 3.
        if (nDigits == 0 || (i < text.size() && !IsBlank(text[i])))
            break;
        if (lValue < lLowest)
            lValue = lLowest;
        // For "2147483648" the negated value exceeds the maximum and becomes 2147483647.
        if (!bNegative)
            lValue = -lValue > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : -lValue;
        values.push_back(static_cast<int32_t>(lValue));
    }
    return values;
}
