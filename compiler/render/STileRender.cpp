/*
 * Keeps the tile grid of a large image up to date and works out which part of the view volume the
 * current tile covers. Setting the tile or image size recounts the grid and goes back to tile 0.
 * For each tile the order matters: TileRenderPlaceCurrentTile finds row and column from the index,
 * TileRenderSizeCurrentTile needs them to spot the last ones, and TileRenderCurrentVolume needs
 * both results.
 */
#include "render/STileRender.h"

#include <algorithm>

namespace
{
const int kDefaultTileSide = 256;

void CountIfSized(STileRender& tile)
{
    // Counting divides by the usable tile size, which is still zero in a record that was never
    // given a tile size.
    if (tile.m_nTileWidthNoBorder > 0 && tile.m_nTileHeightNoBorder > 0)
        TileRenderCountTiles(tile);
}
} // namespace

std::unique_ptr<STileRender> TileRenderCreate()
{
    auto pTile = std::make_unique<STileRender>();
    TileRenderSetTileSize(*pTile, kDefaultTileSide, kDefaultTileSide, 0);
    // Set last, because TileRenderSetTileSize makes tile 0 current.
    pTile->m_nCurrentTile = -1;
    return pTile;
}

void TileRenderSetTileSize(STileRender& tile, int nWidth, int nHeight, int nBorder)
{
    tile.m_nBorder = std::max(0, nBorder);
    // With a border of 4 a side is at least 9, which leaves 1 usable pixel and a nonzero divisor
    // for the counts.
    tile.m_nTileWidth = std::max(nWidth, 2 * tile.m_nBorder + 1);
    tile.m_nTileHeight = std::max(nHeight, 2 * tile.m_nBorder + 1);
    tile.m_nTileWidthNoBorder = tile.m_nTileWidth - 2 * tile.m_nBorder;
    tile.m_nTileHeightNoBorder = tile.m_nTileHeight - 2 * tile.m_nBorder;
    CountIfSized(tile);
    tile.m_nCurrentTile = 0;
}

void TileRenderSetImageSize(STileRender& tile, int nWidth, int nHeight)
{
    tile.m_nImageWidth = std::max(0, nWidth);
    tile.m_nImageHeight = std::max(0, nHeight);
    CountIfSized(tile);
    tile.m_nCurrentTile = 0;
}

void TileRenderSetImageBuffer(STileRender& tile, uint32_t uiFormat, uint32_t uiType, void* pBuffer)
{
    tile.m_uiImageFormat = uiFormat;
    tile.m_uiImageType = uiType;
    tile.m_pImageBuffer = pBuffer;
}

void TileRenderCountTiles(STileRender& tile)
{
    // An image 1000 wide with 248 usable pixels per tile needs (1000 + 247) / 248 = 5 columns.
    tile.m_nColumns = (tile.m_nImageWidth + tile.m_nTileWidthNoBorder - 1) / tile.m_nTileWidthNoBorder;
    tile.m_nRows = (tile.m_nImageHeight + tile.m_nTileHeightNoBorder - 1) / tile.m_nTileHeightNoBorder;
}

void TileRenderPlaceCurrentTile(STileRender& tile)
{
    // An empty image has zero columns; 1 keeps the division defined.
    const int nColumns = std::max(1, tile.m_nColumns);
    tile.m_nCurrentRow = tile.m_nCurrentTile / nColumns;
    tile.m_nCurrentColumn = tile.m_nCurrentTile % nColumns;
}

void TileRenderSizeCurrentTile(STileRender& tile)
{
    tile.m_nCurrentTileWidth = tile.m_nTileWidth;
    tile.m_nCurrentTileHeight = tile.m_nTileHeight;
    // For 1000 pixels in 5 columns of 248 with border 4, the last tile is 1000 - 992 + 8 = 16
    // wide.
    if (tile.m_nCurrentColumn == tile.m_nColumns - 1)
        tile.m_nCurrentTileWidth =
            tile.m_nImageWidth - (tile.m_nColumns - 1) * tile.m_nTileWidthNoBorder + 2 * tile.m_nBorder;
    if (tile.m_nCurrentRow == tile.m_nRows - 1)
        tile.m_nCurrentTileHeight =
            tile.m_nImageHeight - (tile.m_nRows - 1) * tile.m_nTileHeightNoBorder + 2 * tile.m_nBorder;
}

STileVolume TileRenderCurrentVolume(const STileRender& tile)
{
    STileVolume volume;
    if (tile.m_nImageWidth <= 0 || tile.m_nImageHeight <= 0)
        return volume;
    const double dWidth = tile.m_dRight - tile.m_dLeft;
    const double dHeight = tile.m_dTop - tile.m_dBottom;
    // The border moves the edge outwards, so column 0 starts m_nBorder pixels left of the image's
    // volume.
    volume.m_dLeft = tile.m_dLeft + dWidth * (tile.m_nCurrentColumn * tile.m_nTileWidthNoBorder - tile.m_nBorder) /
                                        tile.m_nImageWidth;
    volume.m_dRight = volume.m_dLeft + dWidth * tile.m_nCurrentTileWidth / tile.m_nImageWidth;
    volume.m_dBottom = tile.m_dBottom + dHeight * (tile.m_nCurrentRow * tile.m_nTileHeightNoBorder - tile.m_nBorder) /
                                            tile.m_nImageHeight;
    volume.m_dTop = volume.m_dBottom + dHeight * tile.m_nCurrentTileHeight / tile.m_nImageHeight;
    return volume;
}
