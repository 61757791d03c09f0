#include "atlas_view/AtlasCutoutVertex.h"
#include "atlas_view/AtlasLayerStrip.h"
#include "atlas_view/AtlasLayers.h"
#include "atlas_view/AtlasZoom.h"
#include "atlas_view/SAtlasPageFrame.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Attaching an atlas keeps the layer, except that a merged atlas has no
// billboard page: its billboard layers become the texture layers of the same
// kind.
TEST(AtlasLayersTest, MergedAtlasMapsBillboardLayersToTextureLayers)
{
    struct SCase
    {
        int m_nLayer;
        bool m_bMerged;
        int m_nShown;
    };
    const SCase cases[] = {
        {4, true, 1}, {3, true, 0}, {2, true, 2}, {0, true, 0}, {4, false, 4}, {3, false, 3}, {1, false, 1},
    };
    for (const SCase& testCase : cases)
    {
        EXPECT_EQ(AtlasLayerForAtlas(testCase.m_nLayer, testCase.m_bMerged), testCase.m_nShown)
            << testCase.m_nLayer << " merged " << testCase.m_bMerged;
    }
    EXPECT_EQ(AtlasLayerCount(true), 3);
    EXPECT_EQ(AtlasLayerCount(false), 5);
    // Layers 3 and 4 show the billboard page's diffuse and normal images.
    EXPECT_FALSE(IsBillboardPageLayer(2));
    EXPECT_TRUE(IsBillboardPageLayer(3));
    EXPECT_EQ(TextureLayerOfAtlasLayer(2), 2);
    EXPECT_EQ(TextureLayerOfAtlasLayer(4), 1);
}

TEST(AtlasLayersTest, StripLabelsNameTheLayerAndItsWholePageSize)
{
    EXPECT_EQ(AtlasLayerLabels(2), QStringList({"Specular/", "Transmission"}));
    EXPECT_EQ(AtlasLayerLabels(3), QStringList({"Billboard", "Diffuse"}));
    EXPECT_TRUE(AtlasLayerLabels(5).isEmpty());

    EXPECT_EQ(AtlasPageSizeLabel(ZelVector2(512.75f, 256.0f)), QStringLiteral("512x256"));
    // A broken page size labels as 0 rather than running off the int range.
    EXPECT_EQ(AtlasPageSizeLabel(ZelVector2(std::numeric_limits<float>::quiet_NaN(), 1e30f)),
              QStringLiteral("0x0"));
}

// Five layers in 200 pixels leave no room for thumbnails (labels only); in
// 1000 pixels they are capped at 75.
TEST(AtlasLayerStripTest, ThumbnailHeightFollowsTheViewAndLayerCount)
{
    EXPECT_EQ(AtlasThumbnailHeight(200, 5), 0);
    EXPECT_FALSE(AtlasThumbnailsShown(AtlasThumbnailHeight(200, 5)));
    EXPECT_EQ(AtlasThumbnailHeight(1000, 5), 75);
    EXPECT_TRUE(AtlasThumbnailsShown(AtlasThumbnailHeight(1000, 5)));
    EXPECT_EQ(AtlasThumbnailHeight(300, 3), 60);
    EXPECT_FALSE(AtlasThumbnailsShown(5));
}

TEST(AtlasLayerStripTest, ClickSelectsTheLayerWhoseLabelsEndBelowIt)
{
    const std::vector<int> bottoms = {100, 200, 300};
    struct SCase
    {
        int m_nY;
        int m_nLayer;
    };
    const SCase cases[] = {{0, 0}, {99, 0}, {100, 1}, {299, 2}, {300, -1}, {900, -1}};
    for (const SCase& testCase : cases)
        EXPECT_EQ(AtlasStripLayerAt(testCase.m_nY, bottoms), testCase.m_nLayer) << testCase.m_nY;
    // Before the first paint there are no labels to hit.
    EXPECT_EQ(AtlasStripLayerAt(10, {}), -1);
}

// Each entry's labels sit under its thumbnail, and the next thumbnail starts
// right under the last label line; the size line follows the layer's names.
TEST(AtlasLayerStripTest, LabelRowsFollowTheThumbnails)
{
    std::vector<int> firstLines;
    std::vector<int> bottoms;
    AtlasStripLabelRows(1000, false, firstLines, bottoms);
    ASSERT_EQ(bottoms.size(), 5u);
    // 3 pixels, a 75-pixel thumbnail, 10 to the first baseline.
    EXPECT_EQ(firstLines[0], 88);
    EXPECT_EQ(bottoms[0], 108);           // "Diffuse", "1024x1024"
    EXPECT_EQ(firstLines[1], 108 + 85);   // the next thumbnail, then 10
    EXPECT_EQ(bottoms[2] - firstLines[2], 30); // "Specular/", "Transmission", size
    EXPECT_EQ(bottoms[4] - firstLines[4], 30);

    // A merged atlas's three entries get taller thumbnails.
    AtlasStripLabelRows(200, true, firstLines, bottoms);
    ASSERT_EQ(bottoms.size(), 3u);
    EXPECT_EQ(firstLines[0], 3 + 26 + 10);

    // Without thumbnails the labels follow one another.
    AtlasStripLabelRows(200, false, firstLines, bottoms);
    ASSERT_EQ(bottoms.size(), 5u);
    EXPECT_EQ(firstLines[0], 13);
    EXPECT_EQ(firstLines[1], bottoms[0] + 10);
}

TEST(SAtlasPageFrameTest, PanMovesOnlyOnceTheZoomExceedsTheAspectFactor)
{
    // A square page in a view twice as wide: room to spare across.
    const SAtlasPageFrame frame = SAtlasPageFrame::Make(200, 100, ZelVector2(100.0f, 100.0f), true);
    EXPECT_FLOAT_EQ(frame.ax, 2.0f);
    EXPECT_FLOAT_EQ(frame.ay, 1.0f);
    EXPECT_FLOAT_EQ(frame.ex, 2.0f + 4.0f * 20.0f / 200.0f);
    EXPECT_FLOAT_EQ(frame.ey, 1.0f + 20.0f / 100.0f);

    EXPECT_FLOAT_EQ(SAtlasPageFrame::LimitPan(0.7f, 1.0f, 2.0f), 0.0f);
    EXPECT_FLOAT_EQ(SAtlasPageFrame::LimitPan(0.7f, 3.0f, 2.0f), 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(SAtlasPageFrame::LimitPan(-0.7f, 3.0f, 2.0f), -1.0f / 6.0f);
    EXPECT_FLOAT_EQ(SAtlasPageFrame::LimitPan(0.1f, 3.0f, 2.0f), 0.1f);

    // An empty page (an atlas before its first compile) divides by nothing.
    const SAtlasPageFrame empty = SAtlasPageFrame::Make(200, 100, ZelVector2(), true);
    EXPECT_FLOAT_EQ(empty.ax, 1.0f);
    EXPECT_FLOAT_EQ(empty.ex, 1.0f);
}

// A click maps back to the page point that the drawing put under it, at any
// zoom and pan: page point -> scale by the zoom after moving by the pan ->
// projection of -e..e onto the area right of the strip.
TEST(SAtlasPageFrameTest, ClickIsTheInverseOfTheDrawingTransform)
{
    const int nWidth = 475;
    const int nHeight = 300;
    const SAtlasPageFrame frame = SAtlasPageFrame::Make(nWidth - 75, nHeight, ZelVector2(512.0f, 256.0f), true);
    struct SCase
    {
        int m_nX;
        int m_nY;
        float m_fZoom;
        ZelVector2 m_pan;
    };
    const SCase cases[] = {
        {275, 150, 1.0f, ZelVector2()},
        {75, 0, 1.0f, ZelVector2()},
        {400, 40, 2.5f, ZelVector2(0.1f, -0.2f)},
        {100, 290, 0.5f, ZelVector2(-0.3f, 0.05f)},
    };
    for (const SCase& testCase : cases)
    {
        const ZelVector2 point =
            frame.PagePoint(testCase.m_nX, testCase.m_nY, nWidth, nHeight, testCase.m_fZoom, testCase.m_pan);
        const float fNx = (point.x + frame.ax * testCase.m_pan.x) * testCase.m_fZoom / frame.ex;
        const float fNy = (point.y + frame.ay * testCase.m_pan.y) * testCase.m_fZoom / frame.ey;
        EXPECT_NEAR(75.0f + (fNx + 1.0f) * 0.5f * static_cast<float>(nWidth - 75), static_cast<float>(testCase.m_nX),
                    1e-3f);
        EXPECT_NEAR((1.0f - fNy) * 0.5f * static_cast<float>(nHeight), static_cast<float>(testCase.m_nY), 1e-3f);
    }
    // The centre of the area at rest is the centre of the page.
    const ZelVector2 centre = frame.PagePoint(275, 150, nWidth, nHeight, 1.0f, ZelVector2());
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
}

TEST(AtlasZoomTest, WheelAndDragZoomStopAtTheFloor)
{
    EXPECT_FLOAT_EQ(AtlasWheelZoom(1.0f, 120, false), 0.88f);
    EXPECT_FLOAT_EQ(AtlasWheelZoom(1.0f, 120, true), 1.12f);
    EXPECT_FLOAT_EQ(AtlasWheelZoom(1.0f, -120, false), 1.12f);
    EXPECT_FLOAT_EQ(AtlasWheelZoom(0.05f, 1200, false), kMinimumAtlasZoom);
    EXPECT_FLOAT_EQ(AtlasDragZoom(1.0f, 100, false), 1.1f);
    EXPECT_FLOAT_EQ(AtlasDragZoom(0.05f, 100, true), kMinimumAtlasZoom);

    // Panning by the whole view's width at zoom 1 moves the pan by 2.
    const ZelVector2 pan = AtlasDragPan(ZelVector2(), 400, 100, 400, 200, 1.0f, false);
    EXPECT_FLOAT_EQ(pan.x, 2.0f);
    EXPECT_FLOAT_EQ(pan.y, -1.0f);
    EXPECT_FLOAT_EQ(AtlasDragPan(ZelVector2(), 400, 100, 400, 200, 2.0f, true).x, -1.0f);
}

// A typed percentage gives back the same percentage; anything that is no
// positive number keeps the zoom, and the wheel's floor holds.
TEST(AtlasZoomTest, TypedPercentageSetsTheZoomOrKeepsIt)
{
    const float fFit = AtlasFitFactor(1095, 520, ZelVector2(1000.0f, 1000.0f));
    EXPECT_FLOAT_EQ(fFit, 0.5f);

    float fZoom = 1.0f;
    ASSERT_TRUE(AtlasZoomFromPercent(150.0f, fFit, fZoom));
    EXPECT_EQ(QString::number(fFit * 100.0f * fZoom, 'f', 0), QStringLiteral("150"));

    const float afRejected[] = {-5.0f, 0.0f, std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN()};
    for (float fPercent : afRejected)
    {
        float fKept = 2.0f;
        EXPECT_FALSE(AtlasZoomFromPercent(fPercent, fFit, fKept)) << fPercent;
        EXPECT_FLOAT_EQ(fKept, 2.0f) << fPercent;
    }
    ASSERT_TRUE(AtlasZoomFromPercent(0.0001f, fFit, fZoom));
    EXPECT_FLOAT_EQ(fZoom, kMinimumAtlasZoom);

    // Without a page there is no percentage to type.
    EXPECT_FLOAT_EQ(AtlasFitFactor(400, 400, ZelVector2()), 0.0f);
    EXPECT_FALSE(AtlasZoomFromPercent(100.0f, 0.0f, fZoom));
}

TEST(AtlasCutoutVertexTest, TurnedPlacementExchangesUAndV)
{
    const ZelVector2 c0(10.0f, 20.0f);
    const ZelVector2 c2(30.0f, 60.0f);
    const ZelVector2 upright = AtlasCutoutVertex(c0, c2, 0.25f, 0.5f, false);
    EXPECT_FLOAT_EQ(upright.x, 15.0f);
    EXPECT_FLOAT_EQ(upright.y, 40.0f);
    const ZelVector2 turned = AtlasCutoutVertex(c0, c2, 0.25f, 0.5f, true);
    EXPECT_FLOAT_EQ(turned.x, 20.0f);
    EXPECT_FLOAT_EQ(turned.y, 30.0f);
}
