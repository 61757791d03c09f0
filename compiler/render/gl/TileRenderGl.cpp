/*
 * Renders one image in tiles and assembles it in a client buffer. The caller sets the volume with
 * TileRenderOrtho, then repeats TileRenderBeginTile, its own drawing and TileRenderEndTile for as
 * long as the last returns true. Progress lives in the STileRender, whose current tile number is
 * negative when no tile is active.
 */
#include "render/gl/TileRenderGl.h"

#include <GL/glew.h>

void TileRenderOrtho(STileRender& tile, double dLeft, double dRight, double dBottom, double dTop, double dNear,
                     double dFar)
{
    tile.m_dLeft = dLeft;
    tile.m_dRight = dRight;
    tile.m_dBottom = dBottom;
    tile.m_dTop = dTop;
    tile.m_dNear = dNear;
    tile.m_dFar = dFar;
    // Before the first tile the volume is only stored; TileRenderBeginTile applies it later.
    if (tile.m_nCurrentTile >= 0)
        TileRenderSetupTile(tile);
}

void TileRenderBeginTile(STileRender& tile)
{
    if (tile.m_nCurrentTile <= 0)
    {
        TileRenderCountTiles(tile);
        tile.m_nCurrentTile = 0;
        // Has to happen before TileRenderSetupTile replaces the viewport, or TileRenderEndTile
        // would restore a tile's size.
        glGetIntegerv(GL_VIEWPORT, tile.m_anViewportSave);
    }
    TileRenderPlaceCurrentTile(tile);
    TileRenderSetupTile(tile);
}

void TileRenderSetupTile(STileRender& tile)
{
    // Comes first because the viewport below takes its size from the result.
    TileRenderSizeCurrentTile(tile);
    glViewport(0, 0, tile.m_nCurrentTileWidth, tile.m_nCurrentTileHeight);

    GLint nMatrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &nMatrixMode);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const STileVolume volume = TileRenderCurrentVolume(tile);
    glOrtho(volume.m_dLeft, volume.m_dRight, volume.m_dBottom, volume.m_dTop, tile.m_dNear, tile.m_dFar);
    glMatrixMode(static_cast<GLenum>(nMatrixMode));
}

bool TileRenderEndTile(STileRender& tile)
{
    if (tile.m_nCurrentTile < 0)
        return false;
    glFinish();

    GLint nRowLength = 0;
    GLint nSkipRows = 0;
    GLint nSkipPixels = 0;
    GLint nAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &nAlignment);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &nRowLength);
    glGetIntegerv(GL_PACK_SKIP_ROWS, &nSkipRows);
    glGetIntegerv(GL_PACK_SKIP_PIXELS, &nSkipPixels);
    // Image rows are packed: four bytes per pixel, no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, tile.m_nImageWidth);
    // With borderless tiles of 256 by 256, row 1 and column 2 skip 256 rows and 512 pixels; at an
    // image width of 1000 the tile starts at pixel 256512 of the buffer.
    glPixelStorei(GL_PACK_SKIP_ROWS, tile.m_nCurrentRow * tile.m_nTileHeightNoBorder);
    glPixelStorei(GL_PACK_SKIP_PIXELS, tile.m_nCurrentColumn * tile.m_nTileWidthNoBorder);
    // Without a buffer nothing is read, but the tiles still advance.
    if (tile.m_pImageBuffer != nullptr)
        glReadPixels(tile.m_nBorder, tile.m_nBorder, tile.m_nCurrentTileWidth - 2 * tile.m_nBorder,
                     tile.m_nCurrentTileHeight - 2 * tile.m_nBorder, static_cast<GLenum>(tile.m_uiImageFormat),
                     static_cast<GLenum>(tile.m_uiImageType), tile.m_pImageBuffer);
    glPixelStorei(GL_PACK_ROW_LENGTH, nRowLength);
    glPixelStorei(GL_PACK_SKIP_ROWS, nSkipRows);
    glPixelStorei(GL_PACK_SKIP_PIXELS, nSkipPixels);
    glPixelStorei(GL_PACK_ALIGNMENT, nAlignment);

    // With 2 rows and 3 columns, tiles 0 to 4 return true; after tile 5 the number reaches 6 and
    // the render ends.
    ++tile.m_nCurrentTile;
    if (tile.m_nCurrentTile < tile.m_nRows * tile.m_nColumns)
        return true;
    glViewport(tile.m_anViewportSave[0], tile.m_anViewportSave[1], tile.m_anViewportSave[2],
               tile.m_anViewportSave[3]);
    tile.m_nCurrentTile = -1;
    return false;
}
