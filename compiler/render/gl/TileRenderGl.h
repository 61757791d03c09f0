#pragma once

#include "render/STileRender.h"

// The GL operations of a tiled render, on the current context with the tile
// surface bound.

// Stores the image's orthographic volume; while a tile is current (tile 0 or
// later) applies the tile's part of it at once (TileRenderSetupTile).
void TileRenderOrtho(STileRender& tile, double dLeft, double dRight, double dBottom, double dTop, double dNear,
                     double dFar);
// Starts a tile: at the first (current tile 0 or less) recounts the tiles,
// makes tile 0 current and saves the viewport; then places the tile and sets
// it up.
void TileRenderBeginTile(STileRender& tile);
// Waits for GL and reads the current tile without its border straight into
// its place in the image buffer (through the pack row length and skips, which
// are restored), then advances. True while tiles remain; after the last the
// saved viewport is restored and no tile is current (-1).
bool TileRenderEndTile(STileRender& tile);
// Viewport of the current tile's size, and its part of the volume as the
// projection; the caller's matrix mode is kept.
void TileRenderSetupTile(STileRender& tile);
