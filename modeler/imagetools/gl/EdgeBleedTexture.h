#pragma once

#include <cstdint>

// Spreads the colours at the silhouette of an image's opaque pixels into its
// see-through area (ScreenshotPixels::ApplyEdgeStreak, in place) and uploads
// the result as an RGBA texture with nearest filtering; drawn behind a cutout
// it keeps filtering from blending in the background. pBgra holds tightly
// packed B, G, R, A rows, bottom row first. Returns the texture name, 0 when
// nothing was given. Needs a current GL context; the caller deletes the
// texture.
unsigned int CreateEdgeBleedTexture(uint8_t* pBgra, int nWidth, int nHeight);
