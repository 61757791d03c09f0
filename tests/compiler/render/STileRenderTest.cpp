/*
 * Checks the arithmetic that splits an image into bordered tiles, without drawing anything. Tile
 * size and then image size are set, which yields the grid of columns and rows; a tile number is
 * then chosen, placed in the grid and sized, and its part of the view volume is computed. The
 * tests write the tile number into the shared struct themselves, standing in for a render loop.
 */
#include "render/STileRender.h"

#include <vector>

#include <gtest/gtest.h>

TEST(STileRenderTest, StartsWithTilesOf256WithoutBorderAndNoTileUnderWay)
{
    const std::unique_ptr<STileRender> pTile = TileRenderCreate();
    EXPECT_EQ(pTile->m_nTileWidth, 256);
    EXPECT_EQ(pTile->m_nTileHeight, 256);
    EXPECT_EQ(pTile->m_nBorder, 0);
    EXPECT_EQ(pTile->m_nCurrentTile, -1);
    EXPECT_EQ(pTile->m_pImageBuffer, nullptr);
}

TEST(STileRenderTest, TilesOf512WithBorder4SplitAWidthOf1000IntoTwoColumns)
{
    const std::unique_ptr<STileRender> pTile = TileRenderCreate();
    TileRenderSetTileSize(*pTile, 512, 512, 4);
    TileRenderSetImageSize(*pTile, 1000, 300);
    // The border comes off both sides: 512 - 2 * 4 = 504 usable pixels, so a width of 1000 needs
    // two columns and a height of 300 one row.
    EXPECT_EQ(pTile->m_nTileWidthNoBorder, 504);
    EXPECT_EQ(pTile->m_nColumns, 2);
    EXPECT_EQ(pTile->m_nRows, 1);
    // Setting the image size moves the tile number from -1, no tile under way, to the first tile.
    EXPECT_EQ(pTile->m_nCurrentTile, 0);

    pTile->m_nCurrentTile = 1;
    TileRenderPlaceCurrentTile(*pTile);
    TileRenderSizeCurrentTile(*pTile);
    EXPECT_EQ(pTile->m_nCurrentColumn, 1);
    EXPECT_EQ(pTile->m_nCurrentRow, 0);
    // The last column draws only the 496 pixels left over plus both borders, 504 in all, not the
    // full 512.
    EXPECT_EQ(pTile->m_nCurrentTileWidth, 1000 - 504 + 8);
    EXPECT_EQ(pTile->m_nCurrentTileHeight, 300 + 8);
}

// Whatever the sizes, the tiles' read-back rectangles (the tile without its
// border, placed at column x usable width) cover the image exactly once, and
// every tile's volume shows the pixels it is placed at.
TEST(STileRenderTest, TilesCoverTheImageExactlyAndShowTheirOwnPart)
{
    struct SCase
    {
        int m_nImageWidth;
        int m_nImageHeight;
        int m_nTileSide;
        int m_nBorder;
    };
    // 504 fills one tile exactly, and 505 leaves a second column one pixel wide. With border 0 the
    // usable width is the whole 256, so 700 needs three columns, the last one 188 wide.
    const SCase cases[] = {{1000, 300, 512, 4}, {504, 504, 512, 4}, {505, 1, 512, 4},
                           {4097, 16, 256, 4},  {1, 1, 64, 4},      {700, 700, 256, 0}};
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(std::to_string(testCase.m_nImageWidth) + " x " + std::to_string(testCase.m_nImageHeight));
        const std::unique_ptr<STileRender> pTile = TileRenderCreate();
        TileRenderSetTileSize(*pTile, testCase.m_nTileSide, testCase.m_nTileSide, testCase.m_nBorder);
        TileRenderSetImageSize(*pTile, testCase.m_nImageWidth, testCase.m_nImageHeight);
        // The volume is the image in pixels, so a tile's volume starts at its
        // first drawn pixel (the border included).
        pTile->m_dLeft = 0.0;
        pTile->m_dRight = testCase.m_nImageWidth;
        pTile->m_dBottom = 0.0;
        pTile->m_dTop = testCase.m_nImageHeight;

        std::vector<int> vCovered(static_cast<size_t>(testCase.m_nImageWidth * testCase.m_nImageHeight), 0);
        for (int nTile = 0; nTile < pTile->m_nRows * pTile->m_nColumns; ++nTile)
        {
            pTile->m_nCurrentTile = nTile;
            TileRenderPlaceCurrentTile(*pTile);
            TileRenderSizeCurrentTile(*pTile);
            const int nX0 = pTile->m_nCurrentColumn * pTile->m_nTileWidthNoBorder;
            const int nY0 = pTile->m_nCurrentRow * pTile->m_nTileHeightNoBorder;
            const int nReadWidth = pTile->m_nCurrentTileWidth - 2 * pTile->m_nBorder;
            const int nReadHeight = pTile->m_nCurrentTileHeight - 2 * pTile->m_nBorder;
            // An empty rectangle would skip the counting loops below, so it has to fail here.
            ASSERT_GT(nReadWidth, 0);
            ASSERT_GT(nReadHeight, 0);
            ASSERT_LE(pTile->m_nCurrentTileWidth, testCase.m_nTileSide);
            ASSERT_LE(pTile->m_nCurrentTileHeight, testCase.m_nTileSide);
            for (int y = nY0; y < nY0 + nReadHeight; ++y)
                for (int x = nX0; x < nX0 + nReadWidth; ++x)
                {
                    // The bounds are asserted before the count, because a pixel outside the image
                    // would index a wrong or missing element of the vector.
                    ASSERT_LT(x, testCase.m_nImageWidth);
                    ASSERT_LT(y, testCase.m_nImageHeight);
                    ++vCovered[static_cast<size_t>(y * testCase.m_nImageWidth + x)];
                }

            const STileVolume volume = TileRenderCurrentVolume(*pTile);
            // The volume includes the border, so it begins before the placed pixel: column 1 of
            // the 1000 pixel image is placed at 504 and its volume runs from 500 to 1004.
            EXPECT_DOUBLE_EQ(volume.m_dLeft, nX0 - pTile->m_nBorder);
            EXPECT_DOUBLE_EQ(volume.m_dRight, nX0 - pTile->m_nBorder + pTile->m_nCurrentTileWidth);
            EXPECT_DOUBLE_EQ(volume.m_dBottom, nY0 - pTile->m_nBorder);
            EXPECT_DOUBLE_EQ(volume.m_dTop, nY0 - pTile->m_nBorder + pTile->m_nCurrentTileHeight);
        }
        // A count of 0 is a gap between tiles and 2 an overlap.
        for (const int nCount : vCovered)
            ASSERT_EQ(nCount, 1);
    }
}
