#pragma once

// Process-wide viewport offset for tiled rendering: every GL viewport change
// (ZelSetViewport in the GL library) and every picking position is shifted by
// it. All values are 0 until a view stores its size.
void ZelSetViewportOffset(int nOffsetX, int nOffsetY, int nWidth, int nHeight, int nFullWidth, int nFullHeight);
void ZelGetViewportOffset(int& nOffsetX, int& nOffsetY, int& nWidth, int& nHeight);
void ZelGetViewportFullSize(int& nFullWidth, int& nFullHeight);
void ZelToViewportCoords(int x, int y, int& nOutX, int& nOutY);
