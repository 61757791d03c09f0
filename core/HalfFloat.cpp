#include "Core/HalfFloat.h"

#include <cstring>

namespace Verdaxion
{

uint16_t FloatToHalf(float fValue)
{
    uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));

    const uint16_t uiSign = static_cast<uint16_t>((uiBits >> 16) & 0x8000u);
    const uint32_t uiExponent = (uiBits >> 23) & 0xFFu;
    const uint32_t uiMantissa = uiBits & 0x7FFFFFu;

    if (uiExponent == 0xFF && uiMantissa != 0)
        return uiSign | 0x7FFFu;                        // NaN
    if (uiExponent >= 127 + 16)
        return uiSign | 0x7C00u;                        // 65536 and above, and infinity
    if (uiExponent >= 127 - 14)                         // normal half
        return uiSign | static_cast<uint16_t>(((uiExponent - 112) << 10) | (uiMantissa >> 13));

    // Subnormal half: the value in units of 2^-24, truncated, leading bit included.
    // Values below 2^-24 (shift of 24 or more) give a zero of the same sign.
    const uint32_t uiShift = 126 - uiExponent;
    if (uiExponent == 0 || uiShift >= 24)
        return uiSign;
    return uiSign | static_cast<uint16_t>((uiMantissa | 0x800000u) >> uiShift);
}

float HalfToFloat(uint16_t uiHalf)
{
    const uint32_t uiSign = uint32_t(uiHalf & 0x8000u) << 16;
    uint32_t uiExponent = (uiHalf >> 10) & 0x1Fu;
    uint32_t uiMantissa = uiHalf & 0x3FFu;
    uint32_t uiBits = 0;

    if (uiExponent == 0x1F)
        uiBits = uiSign | (uiMantissa ? 0x7FFFFFFFu : 0x7F800000u);
    else if (uiExponent != 0)
        uiBits = uiSign | ((uiExponent + 112) << 23) | (uiMantissa << 13);
    else if (uiMantissa == 0)
        uiBits = uiSign;
    else
    {
        // Subnormal half: shift the leading bit up to the implicit position.
        uiExponent = 113;
        while (!(uiMantissa & 0x400u))
        {
            uiMantissa <<= 1;
            --uiExponent;
        }
        uiBits = uiSign | (uiExponent << 23) | ((uiMantissa & 0x3FFu) << 13);
    }

    float fValue = 0.0f;
    std::memcpy(&fValue, &uiBits, sizeof(fValue));
    return fValue;
}

} // namespace Verdaxion
