/*
 * Checks the fast colour bleed byte for byte against a slow, direct version. Each case paints a
 * deterministic picture, runs both bleeds on separate copies with the same radius and compares all
 * four bytes of every pixel. The direct version runs a row pass into one buffer and then a column
 * pass from that buffer into another, so neither pass reads its own output. A deliberate change to
 * the fast bleed's weights, thresholds or rounding needs the same change here.
 */
#include "billboards/BleedImage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The bleed written the plain way: every pixel sums over its whole window,
// rows first, then columns. The fast bleed must give the same bytes.
void ReferenceBleed(QImage& image, int32_t nRadius)
{
    std::vector<float> vWeights;
    const int32_t r = std::min(nRadius, 64);
    // The weights fall from 1 with distance and end below 0.001, so the window is shorter than the
    // radius: radius 64 keeps 32 weights, while radius 2 keeps one, since 0.5^10 is about 0.00098.
    // A radius of zero or less leaves the list empty and the picture unchanged.
    for (int32_t i = 0; i < r; ++i)
    {
        const float fWeight = std::pow(1.0f - static_cast<float>(i) / static_cast<float>(r), 10.0f);
        if (fWeight < 0.001f)
            break;
        vWeights.push_back(fWeight);
    }
    const int n = static_cast<int>(vWeights.size());
    const int nWidth = image.width();
    const int nHeight = image.height();
    if (n == 0 || nWidth <= 0 || nHeight <= 0)
        return;
    QImage spread = image.copy();
    auto in = [&](int x, int y) { return image.constScanLine(y) + 4 * x; };
    auto mid = [&](int x, int y) { return spread.constScanLine(y) + 4 * x; };
    // Truncates and keeps the low byte, with no rounding or clamping: 127.9 becomes 127.
    auto low = [](float f) { return static_cast<uchar>(static_cast<int32_t>(f) & 0xff); };
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            float fSum = 0.0f;
            float af[3] = {0.0f, 0.0f, 0.0f};
            for (int j = std::max(x - n + 1, 0); j <= std::min(x + n, nWidth) - 1; ++j)
            {
                const uchar* p = in(j, y);
                if (p[3] < 250)
                    continue;
                // Only opaque pixels at the edge of a run in the row give colour, and the
                // picture's sides count as edges. The tests for the first and last column come
                // before the neighbour reads, which would otherwise leave the row.
                if (!(j == 0 || in(j - 1, y)[3] < 250 || j == nWidth - 1 || in(j + 1, y)[3] < 250))
                    continue;
                const float w = vWeights[static_cast<size_t>(std::abs(x - j))];
                fSum += w;
                for (int c = 0; c < 3; ++c)
                    af[c] += w * static_cast<float>(p[c]) / 255.0f;
            }
            if (fSum != 0.0f)
            {
                uchar* pOut = spread.scanLine(y) + 4 * x;
                for (int c = 0; c < 3; ++c)
                    pOut[c] = low(af[c] * 255.0f / fSum);
                // Marks the pixel as reached by the row pass; 127 is below 250, and the column
                // pass gives it about half weight.
                pOut[3] = 127;
            }
        }
    QImage result = spread.copy();
    for (int x = 0; x < nWidth; ++x)
        for (int y = 0; y < nHeight; ++y)
        {
            float fSum = 0.0f;
            float af[3] = {0.0f, 0.0f, 0.0f};
            for (int j = std::max(y - n + 1, 0); j <= std::min(y + n, nHeight) - 1; ++j)
            {
                const uchar* p = mid(x, j);
                // Here a pixel gives colour when the one below it is under 250 and either it or
                // the one above is too. The last row never does, so a picture one row high keeps
                // the row pass's result.
                const bool bCounts = (p[3] < 250 || (j > 0 && mid(x, j - 1)[3] < 250)) && j != nHeight - 1 &&
                                     mid(x, j + 1)[3] < 250;
                if (!bCounts)
                    continue;
                // Weighting by alpha keeps fully transparent pixels out: they can pass the test
                // above but add nothing to the sum.
                const float w = vWeights[static_cast<size_t>(std::abs(y - j))] * static_cast<float>(p[3]) / 255.0f;
                fSum += w;
                for (int c = 0; c < 3; ++c)
                    af[c] += w * static_cast<float>(p[c]) / 255.0f;
            }
            if (fSum != 0.0f)
            {
                uchar* pOut = result.scanLine(y) + 4 * x;
                for (int c = 0; c < 3; ++c)
                    pOut[c] = low(af[c] * 255.0f / fSum);
                pOut[3] = 255;
            }
        }
    image = result;
}

enum class EAlpha
{
    Clear,
    Opaque,
    Block,
    Stripes,
    Checker,
    Noise,
    NearThreshold
};

// A deterministic picture: colours vary per pixel, alpha by pattern.
QImage Picture(int nWidth, int nHeight, EAlpha eAlpha)
{
    QImage image(nWidth, nHeight, QImage::Format_RGBA8888);
    // The seed comes from the size alone, so equal calls give equal pictures.
    uint32_t uiState = 12345u + static_cast<uint32_t>(nWidth * 31 + nHeight);
    auto next = [&uiState]() {
        uiState = uiState * 1664525u + 1013904223u;
        return uiState >> 24;
    };
    for (int y = 0; y < nHeight; ++y)
    {
        uchar* pRow = image.scanLine(y);
        for (int x = 0; x < nWidth; ++x)
        {
            uchar* p = pRow + 4 * x;
            p[0] = static_cast<uchar>(next());
            p[1] = static_cast<uchar>(next());
            p[2] = static_cast<uchar>(next());
            uint32_t uiAlpha = 0;
            switch (eAlpha)
            {
            case EAlpha::Clear: uiAlpha = 0; break;
            case EAlpha::Opaque: uiAlpha = 255; break;
            case EAlpha::Block:
                // For 30 x 20 the block covers columns 7 to 21 and rows 6 to 12.
                uiAlpha = (x >= nWidth / 4 && x < 3 * nWidth / 4 && y >= nHeight / 3 && y < 2 * nHeight / 3) ? 255 : 0;
                break;
            case EAlpha::Stripes: uiAlpha = (x % 3 == 0 || y % 5 == 1) ? 255 : 0; break;
            case EAlpha::Checker: uiAlpha = ((x + y) % 2 == 0) ? 255 : 0; break;
            case EAlpha::Noise: uiAlpha = next(); break;
            // Gives 248 to 251, so pixels fall on both sides of the 250 limit.
            case EAlpha::NearThreshold: uiAlpha = 248 + next() % 4; break;
            }
            p[3] = static_cast<uchar>(uiAlpha);
        }
    }
    return image;
}

struct SBleedCase
{
    const char* m_pName;
    int m_nWidth;
    int m_nHeight;
    EAlpha m_eAlpha;
    int32_t m_nRadius;
};

class BleedImageMatchesReference : public ::testing::TestWithParam<SBleedCase>
{
};

TEST_P(BleedImageMatchesReference, SameBytes)
{
    const SBleedCase& c = GetParam();
    QImage fast = Picture(c.m_nWidth, c.m_nHeight, c.m_eAlpha);
    QImage plain = fast.copy();
    BleedImage(fast, c.m_nRadius);
    ReferenceBleed(plain, c.m_nRadius);
    ASSERT_EQ(fast.size(), plain.size());
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(fast.constScanLine(y)[4 * x + k], plain.constScanLine(y)[4 * x + k])
                    << "pixel " << x << ", " << y << " byte " << k;
}

// The names become part of the test names, so they must be unique and stay plain letters and
// digits. Radius 500 is cut to 64 in the reference, so it must behave like the case before it.
const SBleedCase kCases[] = {
    {"OnePixelOpaque", 1, 1, EAlpha::Opaque, 8},
    {"OnePixelClear", 1, 1, EAlpha::Clear, 8},
    {"OneRow", 40, 1, EAlpha::Noise, 10},
    {"OneColumn", 1, 40, EAlpha::Noise, 10},
    {"AllClear", 23, 17, EAlpha::Clear, 20},
    {"AllOpaque", 23, 17, EAlpha::Opaque, 20},
    {"BlockRadiusOne", 30, 20, EAlpha::Block, 1},
    {"BlockRadiusTwo", 30, 20, EAlpha::Block, 2},
    {"Block", 64, 48, EAlpha::Block, 16},
    {"BlockLargestRadius", 150, 90, EAlpha::Block, 64},
    {"BlockRadiusBeyondLargest", 150, 90, EAlpha::Block, 500},
    {"BlockRadiusWiderThanImage", 9, 7, EAlpha::Block, 40},
    {"Stripes", 57, 43, EAlpha::Stripes, 24},
    {"Checker", 33, 29, EAlpha::Checker, 12},
    {"Noise", 71, 53, EAlpha::Noise, 30},
    {"NearThreshold", 45, 38, EAlpha::NearThreshold, 18},
    // Rows enough for a team of several threads, each taking rows as it comes.
    {"NoiseRowsForATeam", 61, 520, EAlpha::Noise, 64},
};

INSTANTIATE_TEST_SUITE_P(Cases, BleedImageMatchesReference, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SBleedCase>& info) {
                             return std::string(info.param.m_pName);
                         });
} // namespace
