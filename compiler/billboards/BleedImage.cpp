#include "billboards/BleedImage.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
const int32_t kLargestRadius = 64;
const float kSmallestWeight = 0.001f;
const int kOpaque = 250;

std::vector<float> BleedWeights(int32_t nRadius)
{
    std::vector<float> vWeights;
    const int32_t r = std::min(nRadius, kLargestRadius);
    for (int32_t i = 0; i < r; ++i)
    {
        const float fWeight = std::pow(1.0f - static_cast<float>(i) / static_cast<float>(r), 10.0f);
        if (fWeight < kSmallestWeight)
            break;
        vWeights.push_back(fWeight);
    }
    return vWeights;
}

// Raw access taken before the parallel loops: QImage's own accessors count
// detaches, which no two threads may do at once.
struct SPixels
{
    uchar* m_pBits;
    qsizetype m_nStride;

    explicit SPixels(QImage& image) : m_pBits(image.bits()), m_nStride(image.bytesPerLine()) {}
    uchar* At(int x, int y) const { return m_pBits + m_nStride * y + 4 * x; }
};

uchar LowByte(float fValue)
{
    return static_cast<uchar>(static_cast<int32_t>(fValue) & 0xff);
}
} // namespace

void BleedImage(QImage& image, int32_t nRadius)
{
    const std::vector<float> vWeights = BleedWeights(nRadius);
    const int n = static_cast<int>(vWeights.size());
    const int nWidth = image.width();
    const int nHeight = image.height();
    if (n == 0 || nWidth <= 0 || nHeight <= 0 || image.depth() != 32)
        return;
    QImage rows = image.copy();
    const SPixels pixels(image);
    const SPixels spread(rows);

    // Rows: the edge pixels of opaque runs spread sideways into the copy.
#pragma omp parallel for schedule(static)
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 0; x < nWidth; ++x)
        {
            float fWeightSum = 0.0f;
            float afColour[3] = {0.0f, 0.0f, 0.0f};
            for (int j = std::max(x - n + 1, 0); j <= std::min(x + n, nWidth) - 1; ++j)
            {
                const uchar* p = pixels.At(j, y);
                if (p[3] < kOpaque)
                    continue;
                const bool bEdge = j == 0 || pixels.At(j - 1, y)[3] < kOpaque || j == nWidth - 1 ||
                                   pixels.At(j + 1, y)[3] < kOpaque;
                if (!bEdge)
                    continue;
                const float w = vWeights[static_cast<size_t>(std::abs(x - j))];
                fWeightSum += w;
                for (int c = 0; c < 3; ++c)
                    afColour[c] += w * static_cast<float>(p[c]) / 255.0f;
            }
            uchar* pOut = spread.At(x, y);
            if (fWeightSum != 0.0f)
            {
                for (int c = 0; c < 3; ++c)
                    pOut[c] = LowByte(afColour[c] * 255.0f / fWeightSum);
                pOut[3] = 127;
            }
        }
    }

    // Columns: the copy's pixels that border on a transparent one below
    // spread up and down into the image, weighted by their alpha.
#pragma omp parallel for schedule(static)
    for (int x = 0; x < nWidth; ++x)
    {
        for (int y = 0; y < nHeight; ++y)
        {
            float fWeightSum = 0.0f;
            float afColour[3] = {0.0f, 0.0f, 0.0f};
            for (int j = std::max(y - n + 1, 0); j <= std::min(y + n, nHeight) - 1; ++j)
            {
                const uchar* p = spread.At(x, j);
                const bool bCounts = (p[3] < kOpaque || (j > 0 && spread.At(x, j - 1)[3] < kOpaque)) &&
                                     j != nHeight - 1 && spread.At(x, j + 1)[3] < kOpaque;
                if (!bCounts)
                    continue;
                const float w = vWeights[static_cast<size_t>(std::abs(y - j))] * static_cast<float>(p[3]) / 255.0f;
                fWeightSum += w;
                for (int c = 0; c < 3; ++c)
                    afColour[c] += w * static_cast<float>(p[c]) / 255.0f;
            }
            uchar* pOut = pixels.At(x, y);
            const uchar* pSpread = spread.At(x, y);
            if (fWeightSum != 0.0f)
            {
                for (int c = 0; c < 3; ++c)
                    pOut[c] = LowByte(afColour[c] * 255.0f / fWeightSum);
                pOut[3] = 255;
            }
            else
            {
                for (int c = 0; c < 4; ++c)
                    pOut[c] = pSpread[c];
            }
        }
    }
}
