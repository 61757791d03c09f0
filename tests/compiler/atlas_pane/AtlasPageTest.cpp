// The atlas view over a small hand-made atlas: what each layer draws, read
// back from the view, and what clicks on the page select.

#include "AtlasPageFixture.h"
#include "ScreenshotBaseline.h"

#include <QMessageBox>

#include <utility>

namespace
{
using Item = CSettingsAtlasTexture;

// Centres of the fixture's items in page pixels.
const QPointF kTextureA(52.0, 52.0);
const QPointF kTextureB(128.0, 48.0);
const QPointF kTextureC(208.0, 48.0);
const QPointF kOakImage(40.0, 160.0);
const QPointF kOakSecondImage(104.0, 160.0);
const QPointF kElmImage(224.0, 160.0);
const QPointF kEmptySpace(128.0, 240.0);

std::vector<bool> SelectionOf(const std::vector<const ZelSandboxIcon*>& items)
{
    std::vector<bool> selected;
    for (const ZelSandboxIcon* pItem : items)
        selected.push_back(pItem->IsSelected());
    return selected;
}

class AtlasPageDrawTest : public AtlasPageTest
{
protected:
    void Click(const QPointF& point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(&View(), Qt::LeftButton, modifiers,
                          PixelOf(static_cast<float>(point.x()), static_cast<float>(point.y())));
    }
    QColor At(const QImage& image, const QPointF& point) const
    {
        return ColourAt(image, static_cast<float>(point.x()), static_cast<float>(point.y()));
    }
    // a, b, c, Oak's three images, Elm's image.
    std::vector<bool> Selection()
    {
        const CSettingsTree& oak = Tree(0);
        return SelectionOf({&Texture(0), &Texture(1), &Texture(2), oak.GetBillboardImages()[0],
                            oak.GetBillboardImages()[1], oak.GetHorizontalBillboardImage(),
                            Tree(1).GetBillboardImages()[0]});
    }
    // Cutout-coloured pixels in the halves of an image's rectangle (page
    // pixels) on the main page: the left and right halves, or with bUpDown
    // the lower and upper ones. One pixel in from the edges.
    std::pair<int, int> CutoutInHalves(const QImage& image, float fX, float fY, float fWidth, float fHeight,
                                       bool bUpDown) const
    {
        const QRect rect = RectOf(fX, fY, fWidth, fHeight).adjusted(1, 1, -1, -1);
        const QPoint centre = rect.center();
        if (bUpDown)
            return {CountCutoutPixels(image, QRect(QPoint(rect.left(), centre.y() + 1), rect.bottomRight())),
                    CountCutoutPixels(image, QRect(rect.topLeft(), QPoint(rect.right(), centre.y() - 1)))};
        return {CountCutoutPixels(image, QRect(rect.topLeft(), QPoint(centre.x() - 1, rect.bottom()))),
                CountCutoutPixels(image, QRect(QPoint(centre.x() + 1, rect.top()), rect.bottomRight()))};
    }
};

// Each layer draws its page's items with the layer's image, a flat colour
// where the layer did not load (never the image drawn before it), and the
// page's background where an item has no such layer.
TEST_F(AtlasPageDrawTest, EachLayerDrawsItsItemsOrTheirFlatColours)
{
    struct SCase
    {
        bool m_bMerged;
        int m_nLayer;
        QPointF m_point;
        QColor m_colour;
        const char* m_pWhat;
    };
    const QColor diffuseBackground(48, 48, 48);
    const QColor normalBackground(64, 64, 64);
    const QColor specularBackground(255, 0, 255);
    const SCase cases[] = {
        {false, 0, kTextureA, QColor(220, 30, 30), "a's diffuse"},
        {false, 0, kOakImage, diffuseBackground, "no billboard image on a separate texture page"},
        {false, 1, kTextureA, QColor(100, 50, 200), "a's normal map"},
        {false, 1, kTextureB, QColor(128, 128, 255), "b's normal did not load: flat, not a's image"},
        {false, 2, kTextureA, specularBackground, "a's specular layer is disabled"},
        {false, 2, kTextureB, QColor(0, 0, 0), "b's specular did not load: flat"},
        {false, 2, kTextureC, QColor(200, 200, 200), "c's specular"},
        {false, 3, kOakImage, QColor(200, 120, 40), "Oak's image"},
        {false, 3, kTextureA, diffuseBackground, "no texture on the billboard page"},
        {false, 4, kOakImage, QColor(128, 128, 255), "Oak's image's normals"},
        {false, 4, kTextureA, normalBackground, "no texture on the billboard page"},
        {true, 0, kOakImage, QColor(200, 120, 40), "merged: billboard images among the textures"},
        {true, 0, kTextureA, QColor(220, 30, 30), "merged: a's diffuse"},
        {true, 1, kElmImage, QColor(128, 128, 255), "merged: Elm's image's normals"},
        {true, 2, kOakImage, specularBackground, "merged: billboard images have no specular layer"},
        {true, 2, kTextureC, QColor(200, 200, 200), "merged: c's specular"},
    };
    // One read-back per layer: the cases come in layer order.
    QImage image;
    std::pair<bool, int> shown(false, -1);
    for (const SCase& testCase : cases)
    {
        if (shown != std::make_pair(testCase.m_bMerged, testCase.m_nLayer))
        {
            shown = std::make_pair(testCase.m_bMerged, testCase.m_nLayer);
            SetMerged(testCase.m_bMerged);
            image = Grab(testCase.m_nLayer);
        }
        ExpectColour(At(image, testCase.m_point), testCase.m_colour.red(), testCase.m_colour.green(),
                     testCase.m_colour.blue(), std::string(testCase.m_pWhat) + " on layer " +
                                                   std::to_string(testCase.m_nLayer));
    }
}

// The alpha display shows opacity as grey levels over a backdrop of the
// layer's neutral colour; a normal or specular image without an alpha
// channel is left out, the backdrop showing instead.
TEST_F(AtlasPageDrawTest, AlphaDisplaySkipsImagesWithoutAlphaOnlyOnNormalAndSpecularLayers)
{
    View().SetShowAlpha(true);
    struct SCase
    {
        int m_nLayer;
        QPointF m_point;
        int m_nGrey;
        const char* m_pWhat;
    };
    const SCase cases[] = {
        {0, kTextureA, 255, "opaque diffuse without alpha: drawn white"},
        {0, kEmptySpace, 0, "diffuse backdrop"},
        {1, kTextureA, 128, "normal map without alpha: backdrop"},
        {1, kTextureC, 255, "opaque normal map with alpha: white"},
        {2, kTextureC, 255, "specular without alpha: backdrop"},
        {4, kOakImage, 255, "billboard normals are always drawn"},
        {4, kEmptySpace, 128, "normal backdrop"},
    };
    for (const SCase& testCase : cases)
    {
        const QImage image = Grab(testCase.m_nLayer);
        ExpectColour(At(image, testCase.m_point), testCase.m_nGrey, testCase.m_nGrey, testCase.m_nGrey,
                     std::string(testCase.m_pWhat) + " on layer " + std::to_string(testCase.m_nLayer));
    }
}

// The item's "Normal Map:Invert green" turns the document's setting back:
// the green channel is inverted when exactly one of them is on. A normal
// map that did not load keeps its flat colour either way.
TEST_F(AtlasPageDrawTest, EqualInvertGreenFlagsCancel)
{
    for (const bool bDocument : {false, true})
    {
        for (const bool bItem : {false, true})
        {
            Document().GetTextures().GetPropertyByNumber(CSettingsTextures::NORMAL_MAP_INVERT_GREEN)->SetBool(bDocument);
            Texture(0).GetPropertyByNumber(Item::NORMAL_MAP_INVERT_GREEN)->SetBool(bItem);
            Texture(1).GetPropertyByNumber(Item::NORMAL_MAP_INVERT_GREEN)->SetBool(bItem);
            const QImage image = Grab(1);
            const std::string strFlags =
                std::string("document ") + (bDocument ? "on" : "off") + ", item " + (bItem ? "on" : "off");
            ExpectColour(At(image, kTextureA), 100, bDocument != bItem ? 205 : 50, 200, strFlags);
            ExpectColour(At(image, kTextureB), 128, 128, 255, "flat, " + strFlags);
        }
    }
}

// The cutout overlay covers the vertical billboard images of the main page
// only, at the cutout's (u, v) across the image, or (v, u) on a turned
// placement: the fixture's cutout lies in the image's first quarter of u.
TEST_F(AtlasPageDrawTest, CutoutOverlayLiesOnTheVerticalImagesOfTheMainPageOnly)
{
    View().SetCutoutMode(2);
    QImage image = Grab(3);
    // Oak's first image, unturned: u runs left to right.
    const std::pair<int, int> oak = CutoutInHalves(image, 16.0f, 112.0f, 48.0f, 96.0f, false);
    EXPECT_GT(oak.first, 20);
    EXPECT_EQ(oak.second, 0);
    // Elm's image is turned: u runs bottom to top.
    const std::pair<int, int> elm = CutoutInHalves(image, 200.0f, 112.0f, 48.0f, 96.0f, true);
    EXPECT_GT(elm.first, 20);
    EXPECT_EQ(elm.second, 0);
    // Not on the horizontal image, nor on any thumbnail of the strip.
    EXPECT_EQ(CountCutoutPixels(image, RectOf(144.0f, 112.0f, 48.0f, 48.0f)), 0);
    EXPECT_EQ(CountCutoutPixels(image, QRect(0, 0, kAtlasLayerStripWidth, kViewHeight)), 0);

    // Layers without billboard images: none at all.
    const QRect mainArea(kAtlasLayerStripWidth, 0, kViewWidth - kAtlasLayerStripWidth, kViewHeight);
    EXPECT_EQ(CountCutoutPixels(Grab(0), mainArea), 0) << "separate texture page";
    SetMerged(true);
    EXPECT_EQ(CountCutoutPixels(Grab(2), mainArea), 0) << "merged specular layer";
    EXPECT_GT(CutoutInHalves(Grab(0), 16.0f, 112.0f, 48.0f, 96.0f, false).first, 20) << "merged diffuse layer";
    View().SetCutoutMode(0);
    EXPECT_EQ(CountCutoutPixels(Grab(0), mainArea), 0) << "mode None";
}

// Clicks select what lies under them: a plain click one item alone, a
// Ctrl-click toggles one texture, a click on a billboard image takes all of
// its tree's images, and a click on empty page clears the selection. The
// selection is that of the settings objects.
TEST_F(AtlasPageDrawTest, ClicksSelectTexturesAndTheImagesOfATree)
{
    View().SetLayer(0);
    Tree(0).GetBillboardImages()[0]->SetSelected(true);
    ASSERT_EQ(Selection(), (std::vector<bool>{false, false, false, true, true, true, false}));

    Click(kTextureA);
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false, false, false, false, false}));
    Click(kTextureB, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (std::vector<bool>{true, true, false, false, false, false, false}));
    Click(kTextureA, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false, false, false, false, false}));
    Click(kEmptySpace);
    EXPECT_EQ(Selection(), (std::vector<bool>(7, false)));

    // The billboard page: textures are deselected, a tree's images go
    // together.
    Texture(2).SetSelected(true);
    View().SetLayer(3);
    Click(kOakSecondImage);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false, true, true, true, false}));
    Click(kElmImage, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false, true, true, true, true}));
    Click(kOakImage, Qt::ControlModifier);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false, false, false, false, true}));
}

// The information box at the top right describes a selection; without a
// selected texture or image (an atlas with nothing placed has none) the
// view shows the page alone.
TEST_F(AtlasPageDrawTest, TheInformationBoxShowsOnlyForSelectedItems)
{
    // Dark text pixels in the box's corner of the view, above the page.
    const QRect boxCorner(kViewWidth - 150, 2, 148, 40);
    const auto darkPixels = [&](const QImage& image) {
        int nCount = 0;
        for (int nY = boxCorner.top(); nY <= boxCorner.bottom(); ++nY)
            for (int nX = boxCorner.left(); nX <= boxCorner.right(); ++nX)
                nCount += image.pixelColor(nX, nY).lightness() < 80 ? 1 : 0;
        return nCount;
    };
    EXPECT_EQ(darkPixels(Grab(0)), 0);
    Texture(0).SetSelected(true);
    EXPECT_GT(darkPixels(Grab(0)), 20);

    ASSERT_TRUE(Document().InsertNewAtlas().isValid());
    CSettingsAtlas& empty = *Document().GetAtlases().back();
    empty.SetTexturePageSize(ZelVector2(kPage, kPage));
    empty.SetTexturesDirty(false);
    empty.SetBillboardsDirty(false);
    Services().SelectAll(true);
    View().SetAtlas(&empty);
    const QImage image = Grab(0);
    EXPECT_EQ(darkPixels(image), 0);
    const uint32_t uiBackground = empty.GetPropertyByNumber(CSettingsAtlas::BACKGROUND_DIFFUSE)->GetColor();
    ExpectColour(At(image, QPointF(128.0, 128.0)), static_cast<int>(uiBackground & 0xffu),
                 static_cast<int>((uiBackground >> 8) & 0xffu), static_cast<int>((uiBackground >> 16) & 0xffu),
                 "the empty page");
    View().SetAtlas(nullptr);
}

// Without fragment programs the run shows one "Shader Error" box, however
// many views paint how often, and the pages are drawn all the same, only
// without the programs' adjustments (here: no green inversion).
TEST_F(AtlasPageDrawTest, MissingFragmentProgramsShowOneBoxAndPaintingGoesOn)
{
    CAtlasView::SimulateMissingFragmentPrograms(true);
    Texture(0).GetPropertyByNumber(Item::NORMAL_MAP_INVERT_GREEN)->SetBool(true);
    CAtlasView second(nullptr, Services().GetCompileState(), nullptr);
    second.resize(kViewWidth, kViewHeight);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    second.SetAtlas(&Atlas());
    for (int nPaint = 0; nPaint < 2; ++nPaint)
    {
        for (CAtlasView* pView : {&View(), &second})
        {
            pView->SetLayer(1);
            ExpectColour(At(pView->grabFramebuffer(), kTextureA), 100, 50, 200, "a's normal map, not inverted");
        }
    }
    int nBoxes = 0;
    for (CAtlasView* pView : {&View(), &second})
    {
        for (const QMessageBox* pBox : pView->findChildren<QMessageBox*>())
            nBoxes += pBox->windowTitle() == QStringLiteral("Shader Error") ? 1 : 0;
    }
    EXPECT_EQ(nBoxes, 1);
    second.SetAtlas(nullptr);
    CAtlasView::SimulateMissingFragmentPrograms(false);
}

// A rendered page of the fixture with every layer in the strip, the scale
// warnings, the cutout outline and Oak selected; compared with the stored
// picture at 8 per channel (the baseline helper's tolerance).
TEST_F(AtlasPageDrawTest, TheBillboardPageWithItsOverlaysMatchesItsPicture)
{
    View().SetShowScaleWarnings(true);
    View().SetCutoutMode(1);
    Tree(0).SetSelected(true);
    Tree(0).GetBillboardImages()[0]->SetSelected(true);
    ExpectMatchesBaseline(Grab(3), "compiler", "atlas_page");
}
} // namespace
