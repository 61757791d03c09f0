#pragma once

class QImage;

// The next, half-size mip level of an image of four bytes per pixel whose
// fourth byte is alpha (the order of the other three does not matter): half
// the width and half the height (integer division; a side of 1 stays 1), the
// same format. Each pixel averages the 2 x 2 block at twice its coordinates.
//
// When the result is narrower or lower than nBoostThreshold, the alpha
// average is multiplied by fAlphaBoost and clamped to 1. For a normal map the
// three colour channels are read as a vector n = 2c - 1, normalised unless it
// is zero, and stored back as (n + 1) / 2. Channels are stored as the
// truncated value of the average times 255.
//
// An image of another depth, or an empty one, gives a null image.
QImage DownsampleMip(const QImage& image, float fAlphaBoost, int nBoostThreshold, bool bNormalMap);
