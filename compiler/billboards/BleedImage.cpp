#include "billboards/BleedImage.h"

#include "ZelIdleThreads.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
const int32_t kLargestRadius = 64;
const float kSmallestWeight = 0.001f;
const int kOpaque = 250;
// Rows a thread takes at a time, and the least rows that are worth a thread:
// a team larger than its work, or than the cores the machine has free, only
// waits at its barriers. Taken a few at a time, rows go to the threads that
// run; a thread the system holds back does not keep a fixed share waiting.
const int kRowsPerTake = 8;
const int kLeastRowsPerThread = 64;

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
    uchar* Row(int y) const { return m_pBits + m_nStride * y; }
};

uchar LowByte(float fValue)
{
    return static_cast<uchar>(static_cast<int32_t>(fValue) & 0xff);
}

bool IsOpaque(const uchar* pRow, int x)
{
    return pRow[4 * x + 3] >= kOpaque;
}

// Rows: the edge pixels of opaque runs spread sideways into the copy. Each
// pixel adds up only the edges within reach, found by walking the row's
// edge list along with it, in the same order and with the same arithmetic
// as a sum over the whole window.
void SpreadRows(const SPixels& pixels, const SPixels& spread, int nWidth, int nHeight,
                const std::vector<float>& vWeights, int nThreads)
{
    const int n = static_cast<int>(vWeights.size());
#pragma omp parallel num_threads(nThreads) if (nThreads > 1)
    {
        std::vector<int> vEdges;
        vEdges.reserve(static_cast<size_t>(nWidth));
#pragma omp for schedule(dynamic, kRowsPerTake)
        for (int y = 0; y < nHeight; ++y)
        {
            const uchar* pRow = pixels.Row(y);
            vEdges.clear();
            for (int j = 0; j < nWidth; ++j)
            {
                if (IsOpaque(pRow, j) &&
                    (j == 0 || j == nWidth - 1 || !IsOpaque(pRow, j - 1) || !IsOpaque(pRow, j + 1)))
                    vEdges.push_back(j);
            }
            if (vEdges.empty())
                continue;
            uchar* pOutRow = spread.Row(y);
            const int nEdges = static_cast<int>(vEdges.size());
            int nFirst = 0;
            // Pixels farther than n - 1 from every edge stay as they are.
            const int nStart = std::max(vEdges.front() - n + 1, 0);
            const int nEnd = std::min(vEdges.back() + n, nWidth);
            for (int x = nStart; x < nEnd; ++x)
            {
                while (nFirst < nEdges && vEdges[static_cast<size_t>(nFirst)] < x - n + 1)
                    ++nFirst;
                float fWeightSum = 0.0f;
                float afColour[3] = {0.0f, 0.0f, 0.0f};
                for (int k = nFirst; k < nEdges && vEdges[static_cast<size_t>(k)] <= x + n - 1; ++k)
                {
                    const int j = vEdges[static_cast<size_t>(k)];
                    const uchar* p = pRow + 4 * j;
                    const float w = vWeights[static_cast<size_t>(std::abs(x - j))];
                    fWeightSum += w;
                    for (int c = 0; c < 3; ++c)
                        afColour[c] += w * static_cast<float>(p[c]) / 255.0f;
                }
                if (fWeightSum != 0.0f)
                {
                    uchar* pOut = pOutRow + 4 * x;
                    for (int c = 0; c < 3; ++c)
                        pOut[c] = LowByte(afColour[c] * 255.0f / fWeightSum);
                    pOut[3] = 127;
                }
            }
        }
    }
}

// The pixels of the spread copy that give colour to the column pass: they
// border on a transparent pixel below (and are not opaque themselves or have
// a transparent one above). A copy of the spread image keeps their bytes and
// has every other alpha 0, which gives nothing: adding the zeros leaves every
// sum as it was. Each row notes the span its givers lie in.
struct SGivers
{
    QImage m_image;
    std::vector<int> m_vFirst; // per row; past the last when it has none
    std::vector<int> m_vLast;
};

void FindGivers(const SPixels& spread, int nWidth, int nHeight, SGivers& givers, int nThreads)
{
    givers.m_image = QImage(nWidth, nHeight, QImage::Format_RGBA8888);
    givers.m_vFirst.assign(static_cast<size_t>(nHeight), nWidth);
    givers.m_vLast.assign(static_cast<size_t>(nHeight), -1);
    const SPixels out(givers.m_image);
#pragma omp parallel for schedule(dynamic, kRowsPerTake) num_threads(nThreads) if (nThreads > 1)
    for (int j = 0; j < nHeight; ++j)
    {
        const uchar* pRow = spread.Row(j);
        const uchar* pAbove = j > 0 ? spread.Row(j - 1) : nullptr;
        const uchar* pBelow = j + 1 < nHeight ? spread.Row(j + 1) : nullptr;
        uchar* pOut = out.Row(j);
        int nFirst = nWidth;
        int nLast = -1;
        for (int x = 0; x < nWidth; ++x)
        {
            const uchar* p = pRow + 4 * x;
            const bool bGives = pBelow != nullptr && pBelow[4 * x + 3] < kOpaque &&
                                (p[3] < kOpaque || (pAbove != nullptr && pAbove[4 * x + 3] < kOpaque));
            std::memcpy(pOut + 4 * x, p, 4);
            if (!bGives || p[3] == 0)
            {
                pOut[4 * x + 3] = 0;
                continue;
            }
            nFirst = std::min(nFirst, x);
            nLast = x;
        }
        givers.m_vFirst[static_cast<size_t>(j)] = nFirst;
        givers.m_vLast[static_cast<size_t>(j)] = nLast;
    }
}

// One giver row's share of the column sums over [nFirst, nLast]; written
// so that it vectorizes, the arithmetic per column as in a plain sum.
void AddGiverRow(const uchar* __restrict pRow, float fDistanceWeight, int nFirst, int nLast,
                 float* __restrict pWeights, float* __restrict pRed, float* __restrict pGreen,
                 float* __restrict pBlue)
{
    for (int x = nFirst; x <= nLast; ++x)
    {
        const float w = fDistanceWeight * static_cast<float>(pRow[4 * x + 3]) / 255.0f;
        pWeights[x] += w;
        pRed[x] += w * static_cast<float>(pRow[4 * x]) / 255.0f;
        pGreen[x] += w * static_cast<float>(pRow[4 * x + 1]) / 255.0f;
        pBlue[x] += w * static_cast<float>(pRow[4 * x + 2]) / 255.0f;
    }
}

// Columns: the givers spread up and down into the image, weighted by their
// alpha. Each output row adds up the rows within reach in order, a whole
// span of columns at a time: the same sums as down each column, without
// striding across rows.
void SpreadColumns(const SPixels& spread, const SPixels& pixels, int nWidth, int nHeight,
                   const std::vector<float>& vWeights, int nThreads)
{
    const int n = static_cast<int>(vWeights.size());
    SGivers givers;
    FindGivers(spread, nWidth, nHeight, givers, nThreads);
    const SPixels giving(givers.m_image);
    const size_t nRowBytes = static_cast<size_t>(nWidth) * 4;
#pragma omp parallel num_threads(nThreads) if (nThreads > 1)
    {
        // Weight sums and colour sums, one of each per column.
        std::vector<float> vSums(static_cast<size_t>(nWidth) * 4);
        float* pWeights = vSums.data();
        float* apColours[3] = {pWeights + nWidth, pWeights + 2 * nWidth, pWeights + 3 * nWidth};
#pragma omp for schedule(dynamic, kRowsPerTake)
        for (int y = 0; y < nHeight; ++y)
        {
            const int nFirstRow = std::max(y - n + 1, 0);
            const int nLastRow = std::min(y + n, nHeight) - 1;
            int nFrom = nWidth;
            int nTo = -1;
            for (int j = nFirstRow; j <= nLastRow; ++j)
            {
                nFrom = std::min(nFrom, givers.m_vFirst[static_cast<size_t>(j)]);
                nTo = std::max(nTo, givers.m_vLast[static_cast<size_t>(j)]);
            }
            uchar* pOutRow = pixels.Row(y);
            const uchar* pSpreadRow = spread.Row(y);
            std::memcpy(pOutRow, pSpreadRow, nRowBytes);
            if (nFrom > nTo)
                continue;
            std::fill(vSums.begin(), vSums.end(), 0.0f);
            for (int j = nFirstRow; j <= nLastRow; ++j)
            {
                const uchar* pGiverRow = giving.Row(j);
                const float fDistanceWeight = vWeights[static_cast<size_t>(std::abs(y - j))];
                const int nLast = givers.m_vLast[static_cast<size_t>(j)];
                AddGiverRow(pGiverRow, fDistanceWeight, givers.m_vFirst[static_cast<size_t>(j)], nLast, pWeights,
                            apColours[0], apColours[1], apColours[2]);
            }
            for (int x = nFrom; x <= nTo; ++x)
            {
                if (pWeights[x] == 0.0f)
                    continue;
                uchar* pOut = pOutRow + 4 * x;
                for (int c = 0; c < 3; ++c)
                    pOut[c] = LowByte(apColours[c][x] * 255.0f / pWeights[x]);
                pOut[3] = 255;
            }
        }
    }
}
} // namespace

void BleedImage(QImage& image, int32_t nRadius)
{
    const std::vector<float> vWeights = BleedWeights(nRadius);
    const int nWidth = image.width();
    const int nHeight = image.height();
    if (vWeights.empty() || nWidth <= 0 || nHeight <= 0 || image.depth() != 32)
        return;
    QImage rows = image.copy();
    const SPixels pixels(image);
    const SPixels spread(rows);
    const int nThreads = std::clamp(nHeight / kLeastRowsPerThread, 1, ZelIdleThreads());
    SpreadRows(pixels, spread, nWidth, nHeight, vWeights, nThreads);
    SpreadColumns(spread, pixels, nWidth, nHeight, vWeights, nThreads);
}
