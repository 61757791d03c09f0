#pragma once

#include <cstdint>
#include <memory>

// The state of a tiled render: an image larger than the surface that draws it
// is drawn tile by tile, each tile with a border that is drawn but not read
// back, and every tile is read straight into its place in the image. Rows of
// tiles run from the bottom of the image up.
//
// This file holds the record and its GL-free arithmetic; the GL operations
// (TileRenderOrtho, TileRenderBeginTile, TileRenderEndTile) are in
// gl/TileRenderGl.h.
struct STileRender
{
    int32_t m_nImageWidth = 0;
    int32_t m_nImageHeight = 0;
    // GL enums of the pixels read back (RGBA and unsigned bytes here).
    uint32_t m_uiImageFormat = 0;
    uint32_t m_uiImageType = 0;
    void* m_pImageBuffer = nullptr;

    int32_t m_nTileWidth = 0;
    int32_t m_nTileHeight = 0;
    int32_t m_nBorder = 0;
    // Tile size minus twice the border.
    int32_t m_nTileWidthNoBorder = 0;
    int32_t m_nTileHeightNoBorder = 0;

    // The orthographic volume of the whole image.
    double m_dLeft = 0.0;
    double m_dRight = 0.0;
    double m_dBottom = 0.0;
    double m_dTop = 0.0;
    double m_dNear = 0.0;
    double m_dFar = 0.0;

    int32_t m_nRows = 0;
    int32_t m_nColumns = 0;
    // -1 while no tile sequence is under way.
    int32_t m_nCurrentTile = 0;
    // Size of the current tile, border included.
    int32_t m_nCurrentTileWidth = 0;
    int32_t m_nCurrentTileHeight = 0;
    int32_t m_nCurrentRow = 0;
    int32_t m_nCurrentColumn = 0;
    int32_t m_anViewportSave[4] = {0, 0, 0, 0};
};

// The part of the image's orthographic volume that one tile shows.
struct STileVolume
{
    double m_dLeft = 0.0;
    double m_dRight = 0.0;
    double m_dBottom = 0.0;
    double m_dTop = 0.0;
};

// A new tile context: all zero, then tiles of 256 x 256 without border and
// no tile under way.
std::unique_ptr<STileRender> TileRenderCreate();
// Store their values, recount the rows and columns and make tile 0 current.
// Sides and borders are kept at least 1 usable pixel per tile.
void TileRenderSetTileSize(STileRender& tile, int nWidth, int nHeight, int nBorder);
void TileRenderSetImageSize(STileRender& tile, int nWidth, int nHeight);
void TileRenderSetImageBuffer(STileRender& tile, uint32_t uiFormat, uint32_t uiType, void* pBuffer);

// Columns and rows from the image and the usable tile size (rounded up).
void TileRenderCountTiles(STileRender& tile);
// Row and column of the current tile (row 0 at the bottom).
void TileRenderPlaceCurrentTile(STileRender& tile);
// Size of the current tile, border included: the tile size, except in the
// last column and row, which hold the rest of the image plus the borders.
void TileRenderSizeCurrentTile(STileRender& tile);
// The current tile's part of the volume, borders included.
STileVolume TileRenderCurrentVolume(const STileRender& tile);
