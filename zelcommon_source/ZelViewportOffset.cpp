/*
 * Keeps one process-wide record that the setter replaces whole and the getters and coordinate
 * shift read back.
 */
#include "ZelViewportOffset.h"

namespace
{
struct ViewportOffset
{
    int nOffsetX = 0;
    int nOffsetY = 0;
    int nWidth = 0;
    int nHeight = 0;
    int nFullWidth = 0;
    int nFullHeight = 0;
};

ViewportOffset g_viewportOffset;
}

void ZelSetViewportOffset(int nOffsetX, int nOffsetY, int nWidth, int nHeight, int nFullWidth, int nFullHeight)
{
    // Filled by position, so the arguments must follow the order of the struct's fields.
    g_viewportOffset = ViewportOffset{nOffsetX, nOffsetY, nWidth, nHeight, nFullWidth, nFullHeight};
}

void ZelGetViewportOffset(int& nOffsetX, int& nOffsetY, int& nWidth, int& nHeight)
{
    nOffsetX = g_viewportOffset.nOffsetX;
    nOffsetY = g_viewportOffset.nOffsetY;
    nWidth = g_viewportOffset.nWidth;
    nHeight = g_viewportOffset.nHeight;
}

void ZelGetViewportFullSize(int& nFullWidth, int& nFullHeight)
{
    nFullWidth = g_viewportOffset.nFullWidth;
    nFullHeight = g_viewportOffset.nFullHeight;
}

void ZelToViewportCoords(int x, int y, int& nOutX, int& nOutY)
{
    // With offsets 100 and 50, point (10, 20) becomes (110, 70); sizes play no part and nothing is
    // clamped.
    nOutX = x + g_viewportOffset.nOffsetX;
    nOutY = y + g_viewportOffset.nOffsetY;
}
