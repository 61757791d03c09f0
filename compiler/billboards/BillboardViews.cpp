/*
 * Plain arithmetic on tree dimensions and colours, with no state kept between calls. Sizes go from
 * tree units to whole pixels: the base size is what an image asks for, the final size rounds what
 * it was given on the page, and a preview goes straight from radius and height to pixels. Both
 * pixel paths end in the same width rounding, while heights are not padded.
 */
#include "billboards/BillboardViews.h"

#include <algorithm>
#include <cmath>

ZelVector2 BillboardBaseSize(float fRadius, float fHeight, float fBillboardStart)
{
    // The floors keep a tree without extent from asking for an empty image. The start distance is
    // a divisor and must not be 0.
    return ZelVector2(std::max(2.0f * fRadius, 0.001f) / fBillboardStart,
                      std::max(fHeight, 0.001f) / fBillboardStart);
}

int32_t RoundUpToMultipleOf4(int32_t nWidth)
{
    // For example 61 leaves 1 and becomes 61 + 4 - 1 = 64, while 64 stays 64.
    const int32_t nRemainder = nWidth % 4;
    return nRemainder == 0 ? nWidth : nWidth + 4 - nRemainder;
}

SBillboardSize FinalBillboardSize(const ZelVector2& placedSize)
{
    SBillboardSize size;
    size.m_nWidth = RoundUpToMultipleOf4(static_cast<int32_t>(placedSize.x + 0.5f));
    size.m_nHeight = static_cast<int32_t>(placedSize.y + 0.5f);
    return size;
}

SBillboardSize PreviewBillboardSize(float fRadius, float fHeight)
{
    SBillboardSize size;
    // Both values are divisors below, so zero, negative, infinite and NaN input has to leave
    // before that.
    const bool bUsable = std::isfinite(fRadius) && std::isfinite(fHeight) && fRadius > 0.0f && fHeight > 0.0f;
    if (!bUsable)
    {
        size.m_nWidth = kBillboardPreviewSide;
        size.m_nHeight = kBillboardPreviewSide;
        return size;
    }
    const float fSide = static_cast<float>(kBillboardPreviewSide);
    if (fHeight > fRadius)
    {
        size.m_nWidth = kBillboardPreviewSide;
        // Radius 5 and height 20 give 64 x 256.
        size.m_nHeight = static_cast<int32_t>(fHeight * fSide / fRadius + 0.5f);
    }
    else
    {
        size.m_nHeight = kBillboardPreviewSide;
        size.m_nWidth = static_cast<int32_t>(fRadius * fSide / fHeight + 0.5f);
    }
    size.m_nWidth = RoundUpToMultipleOf4(size.m_nWidth);
    return size;
}

float BillboardViewAngle(int32_t nView, int32_t nViewCount)
{
    // The division is done in float so that counts that do not divide 360 keep their fraction.
    // View 1 of 4 is at -180.
    return -90.0f - static_cast<float>(nView * 360) / static_cast<float>(nViewCount);
}

std::array<ZelVector2, 16> BillboardJitter(float fRadius, float fHeight, int32_t nWidth, int32_t nHeight)
{
    std::array<ZelVector2, 16> jitter;
    for (int k = 0; k < 16; ++k)
    {
        const float fRoot = std::sqrt(static_cast<float>(k)) * 0.25f;
        // This makes r about k / 16: 0 for the first point, 0.9375 for the last.
        const float r = fRoot * fRoot;
        const float a = 2.4f * static_cast<float>(k);
        jitter[static_cast<size_t>(k)] = ZelVector2(std::cos(a) * r * fRadius / static_cast<float>(nWidth),
                                                    std::sin(a) * r * fHeight / static_cast<float>(nHeight));
    }
    return jitter;
}

float NormalLayerClearAlpha(const std::vector<SCompilerColorSet>& vColorSets)
{
    if (vColorSets.empty())
        return 0.0f;
    float fSum = 0.0f;
    for (const SCompilerColorSet& colorSet : vColorSets)
    {
        const uint32_t c = colorSet.m_uiAmbient;
        const float fRed = static_cast<float>(c & 0xffu);
        const float fGreen = static_cast<float>((c >> 8) & 0xffu);
        const float fBlue = static_cast<float>((c >> 16) & 0xffu);
        fSum += (fRed + fGreen + fBlue) / 255.0f / 3.0f;
    }
    const float fMean = fSum / static_cast<float>(vColorSets.size());
    // Adding 0.5 before the cut rounds to the nearest tenth: a mean of 0.47 becomes 5, then 0.55.
    return static_cast<float>(static_cast<int32_t>(fMean * 10.0f + 0.5f)) * 0.1f + 0.05f;
}
