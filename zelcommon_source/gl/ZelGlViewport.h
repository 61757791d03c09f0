#pragma once

// Sets the GL viewport and scissor box to the rectangle shifted by the global
// viewport offset (ZelViewportOffset.h). Does nothing while no full size is
// stored, that is before a view has announced its size.
void ZelSetViewport(int x, int y, int nWidth, int nHeight);
