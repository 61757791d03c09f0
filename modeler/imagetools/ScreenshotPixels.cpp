/*
 * Works in place on four-byte pixels: it streaks silhouette colours, re-encodes normals and writes
 * transmission alpha. The streak runs in two passes through a copy of the image, rows from image
 * to copy and columns from copy back to image, so neither pass reads what it is writing. The
 * normal and alpha functions treat each pixel on its own, which lets their loops run in parallel
 * without locks. Null images and sizes of zero or less leave the data untouched.
 */
#include "imagetools/ScreenshotPixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ScreenshotPixels
{
namespace
{
const uint8_t kOpaque = 250;

// Byte offset of a pixel, widened before multiplying so that large images do not overflow int. Row
// nHeight, column 0 gives the byte size of the whole image.
size_t At(int x, int y, int nWidth)
{
    return 4 * (static_cast<size_t>(y) * static_cast<size_t>(nWidth) + static_cast<size_t>(x));
}

// Weighted mean rounded half up: a sum of 301 over weight 2 gives 151. The weight must be above
// zero, which the callers check first.
uint8_t Mean(double dSum, double dWeight)
{
    return static_cast<uint8_t>(std::min(255.0, std::floor(dSum / dWeight + 0.5)));
}
} // namespace

std::array<float, kStreakTaps> StreakWeights()
{
    std::array<float, kStreakTaps> afWeights{};
    // The weight falls from 1 at distance 0 through about 0.107 at 10 to about 0.0014 at 24; at 25
    // it would drop below 0.001.
    for (int j = 0; j < kStreakTaps; ++j)
        afWeights[static_cast<size_t>(j)] = static_cast<float>(std::pow(1.0 - j / 50.0, 10.0));
    return afWeights;
}

void ApplyEdgeStreak(uint8_t* pBgra, int nWidth, int nHeight)
{
    if (pBgra == nullptr || nWidth <= 0 || nHeight <= 0)
        return;
    const std::array<float, kStreakTaps> afWeights = StreakWeights();
    std::vector<uint8_t> vRows(pBgra, pBgra + At(0, nHeight, nWidth));

    // Along rows: a pixel near an edge pixel (opaque with a see-through
    // neighbour on the left or right) takes their weighted colour, half
    // transparent. The first and last columns stay.
#pragma omp parallel for schedule(static)
    for (int y = 0; y < nHeight; ++y)
    {
        for (int x = 1; x < nWidth - 1; ++x)
        {
            double adSum[3] = {0.0, 0.0, 0.0};
            double dWeight = 0.0;
            // Sources stop one pixel short of the border, so that n - 1 and n + 1 in the edge test
            // stay inside the row. In a row 100 wide, x = 10 reads columns 1 to 34.
            const int nFirst = std::max(1, x - (kStreakTaps - 1));
            const int nLast = std::min(nWidth - 2, x + (kStreakTaps - 1));
            for (int n = nFirst; n <= nLast; ++n)
            {
                const uint8_t* pPixel = pBgra + At(n, y, nWidth);
                const bool bEdge = pPixel[3] >= kOpaque &&
                                   (pBgra[At(n - 1, y, nWidth) + 3] < kOpaque || pBgra[At(n + 1, y, nWidth) + 3] < kOpaque);
                if (!bEdge)
                    continue;
                const double dK = afWeights[static_cast<size_t>(std::abs(n - x))];
                for (int c = 0; c < 3; ++c)
                    adSum[c] += dK * pPixel[c];
                dWeight += dK;
            }
            if (dWeight > 0.0)
            {
                uint8_t* pTarget = vRows.data() + At(x, y, nWidth);
                for (int c = 0; c < 3; ++c)
                    pTarget[c] = Mean(adSum[c], dWeight);
                // At 127 the pixel counts as see-through in the column pass, where it enters with
                // 127 / 255, about half the kernel weight. Opaque pixels within reach of an edge
                // are changed as well.
                pTarget[3] = 127;
            }
        }
    }

    // Along columns, back into the image: see-through neighbours count by
    // their alpha, opaque ones only where they stand alone in the column.
#pragma omp parallel for schedule(static)
    for (int x = 0; x < nWidth; ++x)
    {
        for (int y = 0; y < nHeight; ++y)
        {
            uint8_t* pTarget = pBgra + At(x, y, nWidth);
            const uint8_t* pSource = vRows.data() + At(x, y, nWidth);
            double adSum[3] = {0.0, 0.0, 0.0};
            double dWeight = 0.0;
            // The first and last rows gather no weight and so take the copy branch below.
            if (y >= 1 && y <= nHeight - 2)
            {
                const int nFirst = std::max(1, y - (kStreakTaps - 1));
                const int nLast = std::min(nHeight - 2, y + (kStreakTaps - 1));
                for (int n = nFirst; n <= nLast; ++n)
                {
                    const uint8_t* pPixel = vRows.data() + At(x, n, nWidth);
                    const double dK = afWeights[static_cast<size_t>(std::abs(n - y))];
                    double dPixelWeight = 0.0;
                    if (pPixel[3] < kOpaque)
                        dPixelWeight = dK * pPixel[3] / 255.0;
                    else if (vRows[At(x, n - 1, nWidth) + 3] < kOpaque && vRows[At(x, n + 1, nWidth) + 3] < kOpaque)
                        dPixelWeight = dK;
                    if (dPixelWeight <= 0.0)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        adSum[c] += dPixelWeight * pPixel[c];
                    dWeight += dPixelWeight;
                }
            }
            if (dWeight > 0.0)
            {
                for (int c = 0; c < 3; ++c)
                    pTarget[c] = Mean(adSum[c], dWeight);
                // A pixel that gathered colour in the column pass ends fully opaque, whatever its
                // alpha was.
                pTarget[3] = 255;
            }
            else
            {
                // Nothing in reach: the pixel keeps the result of the row pass, or its original
                // value if that pass left it alone.
                std::copy(pSource, pSource + 4, pTarget);
            }
        }
    }
}

void RenormalizeNormals(uint8_t* pBgra, int nWidth, int nHeight)
{
    AdjustNormalIntensity(pBgra, nWidth, nHeight, 0.0f);
}

void AdjustNormalIntensity(uint8_t* pBgra, int nWidth, int nHeight, float fK)
{
    if (pBgra == nullptr || nWidth <= 0 || nHeight <= 0)
        return;
    const double dK = fK;
    const std::ptrdiff_t nPixels = static_cast<std::ptrdiff_t>(nWidth) * nHeight;
#pragma omp parallel for schedule(static)
    for (std::ptrdiff_t i = 0; i < nPixels; ++i)
    {
        uint8_t* pPixel = pBgra + 4 * i;
        double adN[3];
        for (int c = 0; c < 3; ++c)
            adN[c] = pPixel[c] / 255.0 - 0.5;
        // Only blue is raised before the scaling to unit length, which then shrinks green and red
        // in proportion. Blue byte 204 reads as 0.3; with k = 0.5 it becomes 0.3 + 0.5 * 0.7 =
        // 0.65.
        adN[0] += dK * (1.0 - adN[0]);
        const double dLength = std::sqrt(adN[0] * adN[0] + adN[1] * adN[1] + adN[2] * adN[2]);
        for (int c = 0; c < 3; ++c)
        {
            const double dN = dLength > 0.0 ? adN[c] / dLength : adN[c];
            // Maps -1 to 0, 0 to 128 and 1 to 255; the clamp catches the 255.5 before the cast.
            pPixel[c] = static_cast<uint8_t>(std::clamp(std::floor((dN + 1.0) * 127.5 + 0.5), 0.0, 255.0));
        }
    }
}

uint8_t TransmissionAlpha(double fScalar, uint8_t uiRed)
{
    // Non-finite scalars must go first: infinity times a red of 0 would be NaN and have no valid
    // byte value.
    if (!std::isfinite(fScalar) || fScalar < 1.0)
        return 0;
    // Scalar 2.7 with red 20 gives 2 * 20 * 5 = 200; red 30 gives 300, capped at 255.
    const double dAlpha = std::floor(fScalar) * uiRed * 5.0;
    return static_cast<uint8_t>(std::min(255.0, dAlpha));
}

void MergeTransmissionAlpha(uint8_t* pColour, const uint8_t* pTransmission, int nWidth, int nHeight,
                            double fScalar)
{
    if (pColour == nullptr || pTransmission == nullptr || nWidth <= 0 || nHeight <= 0)
        return;
    const std::ptrdiff_t nPixels = static_cast<std::ptrdiff_t>(nWidth) * nHeight;
#pragma omp parallel for schedule(static)
    // Byte 2 of a pixel is red and byte 3 alpha; the previous alpha of pColour is overwritten.
    for (std::ptrdiff_t i = 0; i < nPixels; ++i)
        pColour[4 * i + 3] = TransmissionAlpha(fScalar, pTransmission[4 * i + 2]);
}
} // namespace ScreenshotPixels
