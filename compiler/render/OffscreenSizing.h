#pragma once

// The sizes behind off-screen rendering: which cached surface an image
// renders into, how large the tiles of a tiled render are, and whether the
// driver is Mesa (which always renders in tiles).

// Largest side of a cached off-screen surface; larger images render in tiles.
const int kLargestOffscreenSide = 4096;
// Smallest side of a cached off-screen surface.
const int kSmallestOffscreenSide = 32;
// Cached surfaces: slot k is square with side 4096 >> k, 4096 down to 32.
const int kOffscreenSlotCount = 8;

// True when the GL version string contains "mesa" in any letter case.
bool IsMesaVersionString(const char* pVersion);

// The smallest power of two not below the larger of the sides and 32, or 0
// when a side exceeds 4096 or is not positive.
int OffscreenSurfaceSide(int nWidth, int nHeight);
// The slot of the surface of OffscreenSurfaceSide: 0 for 4096 up to 7 for 32;
// -1 when the image has no slot.
int OffscreenSurfaceSlot(int nWidth, int nHeight);
// The side of slot k (4096 >> k).
int OffscreenSlotSide(int nSlot);

// The tile side for a screen area: per side the smallest power of two not
// below it divided by 4, the smaller of the two (1920 x 1040 gives 512), at
// least 32. An empty area gives 256.
int TileSideForScreenArea(int nWidth, int nHeight);
