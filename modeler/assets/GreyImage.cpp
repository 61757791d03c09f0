// Grey grids: channel extraction, reduction and the separable blur.

#include "assets/GreyImage.h"

#include "ZelImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{

// Reductions above this smoothing would shrink the image below 16 pixels on
// its smaller side (the linear term turns negative), so they stop here.
const float kMaxReducingSmooth = 10.0f;
const int kMinSmoothedSide = 16;
// Columns of one strip of the column pass: a cache line of floats, so the
// pass reads rows contiguously while threads share no output line.
const int kColumnStrip = 16;

bool IsSmoothing(float fSmoothing)
{
    return std::isfinite(fSmoothing) && fSmoothing > 0.0f;
}

// One axis of a resampling: per output index the source taps and weights.
struct ResampleAxis
{
    // Holds one entry more than there are outputs, so the taps of output i run from first[i] up
    // to, but not including, first[i + 1].
    std::vector<int> first;  // per output: offset into taps
    std::vector<int> source; // per tap
    std::vector<float> weight;
};

// Area averaging when shrinking, linear interpolation between pixel centres
// when enlarging; either way the weights of one output sum to 1.
ResampleAxis MakeResampleAxis(int nFrom, int nTo)
{
    ResampleAxis axis;
    axis.first.reserve(static_cast<size_t>(nTo) + 1);
    const double dScale = static_cast<double>(nFrom) / static_cast<double>(nTo);
    for (int i = 0; i < nTo; ++i)
    {
        axis.first.push_back(static_cast<int>(axis.source.size()));
        if (dScale > 1.0)
        {
            // Each output covers a span of dScale source pixels and weighs them by overlap. From 5
            // to 2 pixels the span is 2.5: output 0 takes sources 0, 1 and 2 with weights 0.4, 0.4
            // and 0.2, and output 1 takes the other half of source 2.
            const double dStart = i * dScale;
            // Clamped because rounding can carry the last product slightly past the source.
            const double dEnd = std::min(static_cast<double>(nFrom), (i + 1) * dScale);
            for (int s = static_cast<int>(dStart); s < nFrom && s < dEnd; ++s)
            {
                const double dOverlap = std::min(dEnd, s + 1.0) - std::max(dStart, static_cast<double>(s));
                if (dOverlap <= 0.0)
                    continue;
                axis.source.push_back(s);
                axis.weight.push_back(static_cast<float>(dOverlap / (dEnd - dStart)));
            }
        }
        else
        {
            // From 2 to 4 pixels, output 1 has its centre at 1.5 * 0.5 - 0.5 = 0.25 and takes 0.75
            // of source 0 and 0.25 of source 1. The clamp makes outputs beyond the outer pixel
            // centres repeat the edge pixel. With equal sizes the centre is i itself and the pixel
            // passes unchanged.
            const double dCentre = std::clamp((i + 0.5) * dScale - 0.5, 0.0, static_cast<double>(nFrom - 1));
            const int s0 = static_cast<int>(dCentre);
            const int s1 = std::min(s0 + 1, nFrom - 1);
            const float t = static_cast<float>(dCentre - s0);
            axis.source.push_back(s0);
            axis.weight.push_back(1.0f - t);
            axis.source.push_back(s1);
            axis.weight.push_back(t);
        }
    }
    // The closing entry ends the taps of the last output; without it the loops in ResampleGrid
    // would read past the vector.
    axis.first.push_back(static_cast<int>(axis.source.size()));
    return axis;
}

// Separable resampling of a float grid (rows first).
std::vector<float> ResampleGrid(const std::vector<float>& grid, int nWidth, int nHeight, int nNewWidth,
                                int nNewHeight)
{
    const ResampleAxis ax = MakeResampleAxis(nWidth, nNewWidth);
    const ResampleAxis ay = MakeResampleAxis(nHeight, nNewHeight);
    // The intermediate grid has the new width but still the old height. It must be complete before
    // the column pass, which combines rows from different iterations of the first loop.
    std::vector<float> rows(static_cast<size_t>(nNewWidth) * static_cast<size_t>(nHeight));
#pragma omp parallel for schedule(static)
    for (int y = 0; y < nHeight; ++y)
    {
        const float* pIn = grid.data() + static_cast<size_t>(y) * static_cast<size_t>(nWidth);
        float* pOut = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(nNewWidth);
        for (int x = 0; x < nNewWidth; ++x)
        {
            float fSum = 0.0f;
            for (int k = ax.first[static_cast<size_t>(x)]; k < ax.first[static_cast<size_t>(x) + 1]; ++k)
                fSum += ax.weight[static_cast<size_t>(k)] * pIn[ax.source[static_cast<size_t>(k)]];
            pOut[x] = fSum;
        }
    }
    // Must start at zero, since the column pass adds weighted source rows into it. Each output row
    // belongs to one iteration, so threads do not write to the same row.
    std::vector<float> out(static_cast<size_t>(nNewWidth) * static_cast<size_t>(nNewHeight), 0.0f);
#pragma omp parallel for schedule(static)
    for (int y = 0; y < nNewHeight; ++y)
    {
        float* pOut = out.data() + static_cast<size_t>(y) * static_cast<size_t>(nNewWidth);
        for (int k = ay.first[static_cast<size_t>(y)]; k < ay.first[static_cast<size_t>(y) + 1]; ++k)
        {
            const float w = ay.weight[static_cast<size_t>(k)];
            const float* pIn = rows.data() + static_cast<size_t>(ay.source[static_cast<size_t>(k)]) *
                                                 static_cast<size_t>(nNewWidth);
            for (int x = 0; x < nNewWidth; ++x)
                pOut[x] += w * pIn[x];
        }
    }
    return out;
}

// The channel of every pixel as a float in 0..1.
void ExtractChannel(const ZelImage& image, int nChannel, std::vector<float>& grid)
{
    const int nBytes = image.GetChannels();
    const size_t nPixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    const unsigned char* p = image.GetPixels();
    // The fill doubles as the result when alpha is asked of an image that has none.
    grid.assign(nPixels, 0.5f);
    if (nChannel == 4 && nBytes < 4)
        return;
    const float fScale = 1.0f / 255.0f;
    for (size_t i = 0; i < nPixels; ++i, p += nBytes)
    {
        switch (nChannel)
        {
        case 1:
            // The colour bytes lie in blue, green, red order, so red is at offset 2 and blue at
            // offset 0.
            grid[i] = p[2] * fScale;
            break;
        case 2:
            grid[i] = p[1] * fScale;
            break;
        case 3:
            grid[i] = p[0] * fScale;
            break;
        case 4:
            grid[i] = p[3] * fScale;
            break;
        default:
            // The bytes are added as ints, so the sum cannot wrap: 30, 60 and 90 give 180 / 765,
            // about 0.235.
            grid[i] = static_cast<float>(p[0] + p[1] + p[2]) / (3.0f * 255.0f);
            break;
        }
    }
}

} // namespace

bool ReducedGreyImageSize(int nWidth, int nHeight, float fSmoothing, int& nNewWidth, int& nNewHeight)
{
    // Set first, so both a call without reduction and a failing one leave the original size in the
    // outputs.
    nNewWidth = nWidth;
    nNewHeight = nHeight;
    if (!IsSmoothing(fSmoothing) || nWidth <= 0 || nHeight <= 0)
        return true;
    const double s = std::min(fSmoothing, kMaxReducingSmooth);
    const double m = std::min(nWidth, nHeight);
    // The smaller side moves linearly from m towards 16, and the resulting ratio is then squared.
    // For 1024 x 512 and a smoothing of 5, 512 goes to 264, the ratio 0.5156 squared is about
    // 0.2659, and the result is 272 x 136. At 10 the square would fall far below 16 pixels, so the
    // lower bound 16 / 512 applies and gives 32 x 16.
    double f = std::trunc(s * 0.1 * (kMinSmoothedSide - m) + m) / m;
    f *= f;
    // When the smaller side is already below 16 this bound is above 1 and the image grows: a side
    // of 8 is at least doubled. That is why the size limit below is needed.
    if (f <= kMinSmoothedSide / m)
        f = kMinSmoothedSide / m;
    const double dWidth = std::trunc(nWidth * f + 0.5);
    const double dHeight = std::trunc(nHeight * f + 0.5);
    // Compared as doubles, because converting a value outside the range of int would be undefined.
    if (dWidth > ZelImage::MAX_DIMENSION || dHeight > ZelImage::MAX_DIMENSION)
        return false;
    nNewWidth = static_cast<int>(dWidth);
    nNewHeight = static_cast<int>(dHeight);
    return true;
}

// fSigma must be above 0, as it is a divisor. With nLimit of at least 1 the centre tap is always
// there, because its exponent is 0.
std::vector<float> MakeGreyBlurWeights(float fSigma, int nLimit)
{
    std::vector<float> weights;
    const double s = fSigma;
    const double dNorm = 1.0 / (std::sqrt(2.0 * M_PI) * s);
    for (int i = 0; i < nLimit; ++i)
    {
        // For a deviation of 1 the exponent is -8 at i = 4 and -12.5 at i = 5, so five weights
        // remain and the full kernel spans nine taps.
        const double dExponent = -static_cast<double>(i) * i / (2.0 * s * s);
        if (dExponent < -10.0)
            break;
        weights.push_back(static_cast<float>(std::exp(dExponent) * dNorm));
    }
    // Cutting the tails leaves a sum other than 1, which would shift the brightness of the grid.
    // Every weight but the centre counts twice because the passes apply it on both sides.
    double dSum = 0.0;
    for (size_t i = 0; i < weights.size(); ++i)
        dSum += (i == 0 ? 1.0 : 2.0) * weights[i];
    for (float& w : weights)
        w = static_cast<float>(w / dSum);
    return weights;
}

// pIn and pOut must be different buffers, since each output needs neighbours that an in-place pass
// would already have overwritten.
void BlurRowsPass(const float* pIn, float* pOut, int nWidth, int nHeight, const std::vector<float>& weights)
{
    const int n = static_cast<int>(weights.size());
#pragma omp parallel for schedule(static)
    for (int y = 0; y < nHeight; ++y)
    {
        const float* pRow = pIn + static_cast<size_t>(y) * static_cast<size_t>(nWidth);
        float* pOutRow = pOut + static_cast<size_t>(y) * static_cast<size_t>(nWidth);
        for (int x = 0; x < nWidth; ++x)
        {
            float fSum = 0.0f;
            for (int k = -(n - 1); k < n; ++k)
            {
                // One correction is enough because the offset is smaller than the width: for a
                // width of 16, x = 2 and k = -5 give -3, which becomes 13. A longer kernel would
                // index outside the row.
                int i = x + k;
                if (i < 0)
                    i += nWidth;
                else if (i >= nWidth)
                    i -= nWidth;
                fSum += weights[static_cast<size_t>(k < 0 ? -k : k)] * pRow[i];
            }
            pOutRow[x] = fSum;
        }
    }
}

void BlurColumnsPass(const float* pIn, float* pOut, int nWidth, int nHeight, const std::vector<float>& weights)
{
    const int n = static_cast<int>(weights.size());
    // Rounded up so that a remainder gets its own strip: 40 columns make 3 strips, the last
    // covering columns 32 to 39.
    const int nStrips = (nWidth + kColumnStrip - 1) / kColumnStrip;
    // Each strip of columns is one iteration; within it the taps are summed
    // in the same order for every column as a one-column loop would.
#pragma omp parallel for schedule(static)
    for (int nStrip = 0; nStrip < nStrips; ++nStrip)
    {
        const int x0 = nStrip * kColumnStrip;
        const int x1 = std::min(nWidth, x0 + kColumnStrip);
        float afSum[kColumnStrip];
        for (int y = 0; y < nHeight; ++y)
        {
            std::fill(afSum, afSum + kColumnStrip, 0.0f);
            for (int k = -(n - 1); k < n; ++k)
            {
                int j = y + k;
                if (j < 0)
                    j += nHeight;
                else if (j >= nHeight)
                    j -= nHeight;
                const float w = weights[static_cast<size_t>(k < 0 ? -k : k)];
                const float* pRow = pIn + static_cast<size_t>(j) * static_cast<size_t>(nWidth);
                for (int x = x0; x < x1; ++x)
                    afSum[x - x0] += w * pRow[x];
            }
            float* pOutRow = pOut + static_cast<size_t>(y) * static_cast<size_t>(nWidth);
            // Only the strip's real width is copied; a full 16 would spill from a narrow last
            // strip into the next row.
            std::copy(afSum, afSum + (x1 - x0), pOutRow + x0);
        }
    }
}

void SmoothGreyGrid(std::vector<float>& grid, int nWidth, int nHeight, float fSigma)
{
    // Limiting the kernel by the smaller side lets both passes share it and still wrap with a
    // single correction.
    const std::vector<float> weights = MakeGreyBlurWeights(fSigma, std::min(nWidth, nHeight));
    // The row pass writes to the scratch grid and the column pass writes back, so neither pass
    // reads what it is writing.
    std::vector<float> scratch(grid.size());
    BlurRowsPass(grid.data(), scratch.data(), nWidth, nHeight, weights);
    BlurColumnsPass(scratch.data(), grid.data(), nWidth, nHeight, weights);
}

bool LoadGreyImage(std::vector<float>& grid, int& nWidth, int& nHeight, const std::string& strFile, int nChannel,
                   float fSmoothing)
{
    // Releases the old memory before the image is loaded, and leaves the grid empty on every
    // failure below.
    std::vector<float>().swap(grid);
    nWidth = 0;
    nHeight = 0;
    ZelImage image;
    if (!image.Load(strFile.c_str(), false))
        return false;

    const bool bSmooth = IsSmoothing(fSmoothing);
    int nNewWidth = image.GetWidth();
    int nNewHeight = image.GetHeight();
    if (bSmooth && !ReducedGreyImageSize(image.GetWidth(), image.GetHeight(), fSmoothing, nNewWidth, nNewHeight))
        return false;
    nWidth = nNewWidth;
    nHeight = nNewHeight;
    // Also catches images without any pixels, which ReducedGreyImageSize lets through unchanged.
    if (nWidth <= 1 || nHeight <= 1 || image.GetChannels() <= 0)
        return false;

    // The channel is taken before the reduction: both are linear per pixel,
    // and the reduction then works on one float per pixel.
    std::vector<float> values;
    ExtractChannel(image, nChannel, values);
    if (nWidth != image.GetWidth() || nHeight != image.GetHeight())
        values = ResampleGrid(values, image.GetWidth(), image.GetHeight(), nWidth, nHeight);
    // The pixels are no longer needed, so their memory is released before the blur allocates its
    // scratch grid. Any further use of the image's size has to stay above this line.
    image.Free();
    // The blur takes the full smoothing, so values above 10 still widen it although the reduction
    // has stopped.
    if (bSmooth)
        SmoothGreyGrid(values, nWidth, nHeight, fSmoothing);
    grid.swap(values);
    return true;
}
