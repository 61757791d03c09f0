#pragma once

#include <cstdint>

class QImage;
struct SBillboardCutout;

// The per-pixel passes of a billboard render between its GL draws. Images
// are four bytes per pixel, R, G, B, A, of one size; every pass runs in
// parallel over pixels with identical results on any number of threads.

// The bleed radius of a render: max(width, height) / 4.
int32_t BillboardBleedRadius(int32_t nWidth, int32_t nHeight);

// Every pixel's alpha byte of the target becomes the red byte of the source
// (the coverage passes draw coverage as white with alpha).
void CopyRedIntoAlpha(const QImage& source, QImage& target);

// The diffuse image with its colour bled outward: a copy is bled
// (BleedImage) and mixed back by the image's alpha a, colour =
// min(255, (own a + bled (255 - a)) / 255). Opaque pixels keep their colour,
// transparent ones take the bled colour; alpha stays.
QImage BleedDiffuseColours(const QImage& image, int32_t nRadius);

// The normal image bled as the diffuse one, by the coverage's red byte c:
// the colours mix with a bled copy whose alpha is c, the alpha with a bled
// copy that carries the image's alpha in its red byte.
void BleedNormalImage(QImage& image, const QImage& coverage, int32_t nRadius);

// Sets the mask bit of every pixel of the cutout grid that the image, scaled
// to the grid (fast, aspect ignored), covers with a non-zero alpha.
void MarkCutoutCoverage(const QImage& image, SBillboardCutout& cutout);
