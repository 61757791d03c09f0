#pragma once

#include <string>
#include <vector>

// Grey grids for masks and displacement maps: one channel of an image file
// as floats in 0..1, row by row in the image's row order, optionally reduced
// and smoothed.

// Loads a grid; true on success. The old grid is released first and the
// sizes set to 0. Channels: 0 grey (mean of the three colour bytes), 1 red,
// 2 green, 3 blue, 4 alpha (0.5 everywhere for an image without alpha).
// A smoothing above 0 first reduces the image so that its smaller side
// nears 16 pixels as the smoothing nears 10 (never below 16; values above 10
// reduce as 10 does), then blurs it with a wrapping Gaussian of that
// standard deviation. A smoothing that is not a finite positive number means
// none. Fails, leaving no grid, for a file that does not load, an image of
// 1 pixel width or height, or a reduction beyond the largest image size.
bool LoadGreyImage(std::vector<float>& grid, int& nWidth, int& nHeight, const std::string& strFile, int nChannel,
                   float fSmoothing);

// The size the reduction for this smoothing gives an image; false when it
// exceeds the largest image size. A smoothing that is not a finite positive
// number keeps the size.
bool ReducedGreyImageSize(int nWidth, int nHeight, float fSmoothing, int& nNewWidth, int& nNewHeight);

// The normalised half kernel w[0..n-1] of a Gaussian of deviation fSigma:
// it stops before the first tap whose exponent is below -10 and at nLimit
// taps, and w[0] + 2 (w[1] + ... + w[n-1]) is 1.
std::vector<float> MakeGreyBlurWeights(float fSigma, int nLimit);

// The two passes of the separable blur, each an OpenMP loop whose results do
// not depend on the thread count. Offsets wrap around the grid; the kernel
// must have fewer taps than the blurred side has pixels.
void BlurRowsPass(const float* pIn, float* pOut, int nWidth, int nHeight, const std::vector<float>& weights);
void BlurColumnsPass(const float* pIn, float* pOut, int nWidth, int nHeight, const std::vector<float>& weights);

// Blurs the grid in place with a Gaussian of deviation fSigma (> 0).
void SmoothGreyGrid(std::vector<float>& grid, int nWidth, int nHeight, float fSigma);
