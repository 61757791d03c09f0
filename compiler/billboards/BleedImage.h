#pragma once

#include <cstdint>

class QImage;

// Spreads the colours of opaque edge pixels (alpha 250 and up) into the
// pixels around them, so that filtering and mipmapping a billboard image do
// not pull in the background. The weights fall as (1 - i / r)^10 with the
// distance i, r = min(radius, 64); a radius of 0 or less changes nothing.
// A row pass marks the pixels it reached with alpha 127, a column pass then
// writes the weighted colours with alpha 255. The image's pixels are four
// bytes R, G, B, A (any 32-bit format whose bytes are used in that order).
// Rows and columns run in parallel with identical results on any number of
// threads.
void BleedImage(QImage& image, int32_t nRadius);
