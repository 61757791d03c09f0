#pragma once

#include <array>
#include <cstdint>

// The pixel passes of the off-screen shots (the tree window's screenshots and
// material exports, the simplify tool's shots). Images are tightly packed
// rows of B, G, R, A bytes as read back from GL. Every pass works on
// independent pixels in parallel and gives the same bytes on any number of
// threads.
namespace ScreenshotPixels
{
// Weights of the edge streak's kernel: (1 - j/50)^10 while at least 0.001.
constexpr int kStreakTaps = 25;
std::array<float, kStreakTaps> StreakWeights();

// Spreads the colours at the silhouette of the opaque pixels (alpha >= 250)
// outwards, first along rows, then along columns, so that texture filtering
// and mip-mapping of a cutout never blend in the background colour. The
// result is meant to be drawn behind the subject.
void ApplyEdgeStreak(uint8_t* pBgra, int nWidth, int nHeight);

// Re-normalises encoded normals: each pixel's B, G, R read as a vector in
// [-0.5, 0.5] is scaled to unit length and encoded back; alpha is kept.
void RenormalizeNormals(uint8_t* pBgra, int nWidth, int nHeight);

// Tilts every encoded normal towards the blue axis by k (x += k (1 - x) on
// B read as x in [-0.5, 0.5]), re-normalises it and encodes it back; alpha is
// kept. k = 0 only re-normalises.
void AdjustNormalIntensity(uint8_t* pBgra, int nWidth, int nHeight, float fK);

// The alpha of a transmission pass: min(255, floor(fScalar) x red x 5), so a
// scalar below 1 gives 0 everywhere. Negative or non-finite scalars give 0.
uint8_t TransmissionAlpha(double fScalar, uint8_t uiRed);

// Writes the transmission alpha of each pixel of pTransmission (same size)
// into the alpha of pColour, whose B, G, R stay.
void MergeTransmissionAlpha(uint8_t* pColour, const uint8_t* pTransmission, int nWidth, int nHeight,
                            double fScalar);
} // namespace ScreenshotPixels
