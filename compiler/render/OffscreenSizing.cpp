/*
 * Turns image and screen sizes into power-of-two sides with plain integer arithmetic, and scans
 * the GL version string for one driver name. The surface functions form a chain: the slot is found
 * from the side, and OffscreenSlotSide gives that same side back.
 */
#include "render/OffscreenSizing.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace
{
const int kDefaultTileSide = 256;

int NextPowerOfTwo(int nValue)
{
    int nPower = 1;
    while (nPower < nValue)
        nPower *= 2;
    return nPower;
}
} // namespace

bool IsMesaVersionString(const char* pVersion)
{
    if (pVersion == nullptr)
        return false;
    const size_t nLength = std::strlen(pVersion);
    // Adding 4 to i, rather than subtracting it from the unsigned length, keeps strings under four
    // characters out of the loop.
    for (size_t i = 0; i + 4 <= nLength; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(pVersion[i])) == 'm' &&
            std::tolower(static_cast<unsigned char>(pVersion[i + 1])) == 'e' &&
            std::tolower(static_cast<unsigned char>(pVersion[i + 2])) == 's' &&
            std::tolower(static_cast<unsigned char>(pVersion[i + 3])) == 'a')
            return true;
    }
    return false;
}

int OffscreenSurfaceSide(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > kLargestOffscreenSide || nHeight > kLargestOffscreenSide)
        return 0;
    return NextPowerOfTwo(std::max({nWidth, nHeight, kSmallestOffscreenSide}));
}

int OffscreenSurfaceSlot(int nWidth, int nHeight)
{
    const int nSide = OffscreenSurfaceSide(nWidth, nHeight);
    if (nSide == 0)
        return -1;
    int nSlot = 0;
    // A 300 x 200 image has side 512, and 4096 >> 3 is 512, so its slot is 3.
    while ((kLargestOffscreenSide >> nSlot) > nSide)
        ++nSlot;
    return nSlot;
}

int OffscreenSlotSide(int nSlot)
{
    return kLargestOffscreenSide >> nSlot;
}

int TileSideForScreenArea(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return kDefaultTileSide;
    // 1366 x 768 gives min(2048 / 4, 1024 / 4) = 256.
    const int nSide = std::min(NextPowerOfTwo(nWidth) / 4, NextPowerOfTwo(nHeight) / 4);
    return std::max(nSide, kSmallestOffscreenSide);
}
