#include "ZelNumberText.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cfloat>
#include <cstdlib>
#include <locale.h>

namespace
{
// The "C" locale object for the _l parsing functions; created once, kept for
// the life of the process.
locale_t CLocale()
{
    static const locale_t s_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_locale;
}
} // namespace

std::string ZelFormatInt(int value)
{
    char buf[16];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), value);
    return std::string(buf, r.ptr);
}

std::string ZelFormatReal(double value)
{
    // to_chars with a precision formats as printf would in the "C" locale.
    char buf[64];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::general, 6);
    if (r.ec != std::errc())
        return "0";
    return std::string(buf, r.ptr);
}

bool ZelParseBool(const char* text)
{
    if (text == nullptr)
        return false;
    static const char kTrue[] = "true";
    for (int i = 0; i < 4; ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kTrue[i])
            return false;
    }
    return text[4] == '\0';
}

int ZelParseInt(const char* text)
{
    if (text == nullptr)
        return 0;
    const locale_t loc = CLocale();
    const long value = loc ? strtol_l(text, nullptr, 10, loc) : std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double ZelParseReal(const char* text)
{
    if (text == nullptr)
        return 0.0;
    const locale_t loc = CLocale();
    if (loc)
        return strtod_l(text, nullptr, loc);
    // Without a locale object, fall back to from_chars, which never looks at the locale.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    if (*text == '+')
        ++text;
    double value = 0.0;
    const char* end = text;
    while (*end)
        ++end;
    std::from_chars(text, end, value);
    return value;
}

float ZelParseFloat(const char* text)
{
    const double value = ZelParseReal(text);
    // Out-of-range values become infinities instead of an undefined conversion.
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}
