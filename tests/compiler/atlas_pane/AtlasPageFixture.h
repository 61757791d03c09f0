#pragma once

// A small atlas laid out by hand on two 256 x 256 pages, shown in an atlas
// view of its own (no pane, so no paint compiles it again), with the
// Compiler's services as the application, whose selection it is part of.
//
//   texture a   (16, 16)   64 x 64, margin 4, inner scale 0.8: red diffuse,
//               normal (100, 50, 200) without alpha, specular "<DISABLED>"
//   texture b   (96, 16)   64 x 64 green diffuse; its normal and specular
//               did not load
//   texture c   (176, 16)  64 x 64 blue diffuse, opaque normal with an
//               alpha channel, specular (200, 200, 200) whose texels are
//               clear but which counts as without alpha; used by the tree Oak
//   tree Oak    vertical images at (16, 112) and (80, 112), 48 x 96, the
//               first with margin 4 and inner scale 0.8; its horizontal
//               image at (144, 112), 48 x 48
//   tree Elm    one vertical image at (200, 112), 96 x 48 turned
//
// The billboard images sit at the same places on the billboard page and,
// merged, on the texture page, clear of the textures. Both trees' cutout
// is the rectangle u 0.05 to 0.25, v 0.05 to 0.95 as two triangles. The
// document's "Normal Maps:Invert green" is off.

#include "DefaultSurfaceFormatScope.h"
#include "EditorUiFixture.h"
#include "ZelProperty.h"
#include "ZelTextureDef.h"
#include "XmlTestHelpers.h"
#include "atlas_view/AtlasLayerStrip.h"
#include "atlas_view/SAtlasPageFrame.h"
#include "atlas_view/gl/CAtlasView.h"
#include "services/CCompilerServices.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTextures.h"
#include "settings/CSettingsTree.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

// A tree a test can hand billboard images and a cutout, as the billboard
// rendering does.
class AtlasFixtureTree : public CSettingsTree
{
public:
    using CSettingsTree::AdoptBillboardImage;
    using CSettingsTree::AdoptHorizontalBillboardImage;
    using CSettingsTree::SetCutout;
};

class AtlasPageTest : public ::testing::Test
{
protected:
    static constexpr int kViewWidth = 475;
    static constexpr int kViewHeight = 600;
    static constexpr float kPage = 256.0f;

    static void SetUpTestSuite() { EnsureEditorUiApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pServices = std::make_unique<CCompilerServices>(true, false);
        m_pView = std::make_unique<CAtlasView>(nullptr, m_pServices->GetCompileState(), nullptr);
        m_pView->resize(kViewWidth, kViewHeight);
        m_pView->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pView.get()));
        BuildAtlas();
    }
    void TearDown() override
    {
        m_pView.reset();
        m_pServices.reset();
    }

    CCompilerServices& Services() { return *m_pServices; }
    CSettingsDocument& Document() { return m_pServices->GetDocument(); }
    CSettingsAtlas& Atlas() { return *Document().GetAtlases()[0]; }
    CAtlasView& View() { return *m_pView; }
    // The textures in key order: 0 a, 1 b, 2 c.
    CSettingsAtlasTexture& Texture(size_t nTexture)
    {
        return *std::next(Atlas().GetTextureMap().begin(), static_cast<std::ptrdiff_t>(nTexture))->second;
    }
    AtlasFixtureTree& Tree(size_t nTree) { return *static_cast<AtlasFixtureTree*>(Atlas().GetTrees()[nTree]); }

    void SetMerged(bool bMerged)
    {
        Atlas().GetPropertyByNumber(CSettingsAtlas::MERGE_ATLASES)->SetBool(bMerged);
        Atlas().UpdateProperties();
    }

    // The widget pixel of a point in page pixels on the main page at zoom 1
    // without pan, as the view draws it.
    QPoint PixelOf(float fX, float fY) const
    {
        const int nPageWidth = kViewWidth - kAtlasLayerStripWidth;
        const SAtlasPageFrame frame = SAtlasPageFrame::Make(nPageWidth, kViewHeight, ZelVector2(kPage, kPage), true);
        const float fPageX = 2.0f * fX / kPage - 1.0f;
        const float fPageY = 2.0f * fY / kPage - 1.0f;
        return QPoint(kAtlasLayerStripWidth + static_cast<int>((fPageX / frame.ex + 1.0f) * 0.5f * nPageWidth),
                      static_cast<int>((1.0f - fPageY / frame.ey) * 0.5f * kViewHeight));
    }
    // The widget rectangle of a rectangle in page pixels (x, y its corner at
    // the smaller coordinates).
    QRect RectOf(float fX, float fY, float fWidth, float fHeight) const
    {
        return QRect(PixelOf(fX, fY + fHeight), PixelOf(fX + fWidth, fY)).normalized();
    }
    QColor ColourAt(const QImage& image, float fX, float fY) const
    {
        const QPoint pixel = PixelOf(fX, fY);
        return image.pixelColor(pixel.x(), pixel.y());
    }
    static void ExpectColour(const QColor& actual, int nRed, int nGreen, int nBlue, const std::string& strWhere)
    {
        EXPECT_NEAR(actual.red(), nRed, 2) << strWhere;
        EXPECT_NEAR(actual.green(), nGreen, 2) << strWhere;
        EXPECT_NEAR(actual.blue(), nBlue, 2) << strWhere;
    }
    static bool IsCutoutColour(const QColor& colour)
    {
        return colour.red() < 60 && colour.green() > 200 && colour.blue() > 200;
    }
    static int CountCutoutPixels(const QImage& image, const QRect& rect)
    {
        int nCount = 0;
        for (int nY = rect.top(); nY <= rect.bottom(); ++nY)
            for (int nX = rect.left(); nX <= rect.right(); ++nX)
                nCount += IsCutoutColour(image.pixelColor(nX, nY)) ? 1 : 0;
        return nCount;
    }
    // Paints the view at a layer and reads it back.
    QImage Grab(int nLayer)
    {
        View().SetLayer(nLayer);
        return View().grabFramebuffer();
    }

private:
    // A GL texture of one colour in the view's context.
    uint32_t MakeGlTexture(const QColor& colour, int nWidth, int nHeight)
    {
        View().makeCurrent();
        QOpenGLFunctions* pGl = QOpenGLContext::currentContext()->functions();
        std::vector<uint8_t> texels;
        texels.reserve(static_cast<size_t>(nWidth * nHeight * 4));
        for (int i = 0; i < nWidth * nHeight; ++i)
            texels.insert(texels.end(), {static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                                         static_cast<uint8_t>(colour.blue()), static_cast<uint8_t>(colour.alpha())});
        GLuint uiName = 0;
        pGl->glGenTextures(1, &uiName);
        pGl->glBindTexture(GL_TEXTURE_2D, uiName);
        pGl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        pGl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        pGl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, nWidth, nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        pGl->glBindTexture(GL_TEXTURE_2D, 0);
        View().doneCurrent();
        return uiName;
    }
    // A loaded layer image as the texture cache holds one.
    void GiveLayer(CSettingsAtlasTexture& texture, CSettingsAtlasTexture::ELayer eLayer, const QColor& colour,
                   bool bAlpha)
    {
        static int s_nPath = 0;
        ZelTextureDef def;
        def.uiName = MakeGlTexture(colour, 64, 64);
        def.uiWidth = 64;
        def.uiHeight = 64;
        def.bHasAlpha = bAlpha;
        texture.GetLayerTexture(eLayer).HoldNew(("atlas-page-fixture/" + std::to_string(++s_nPath)).c_str(), def);
    }
    static void Place(CSettingsAtlasTexture& item, float fX, float fY, int nMargin, double dInnerScale)
    {
        item.GetPropertyByNumber(CSettingsAtlasTexture::OUTER_MARGIN)->SetInt(nMargin);
        item.GetPropertyByNumber(CSettingsAtlasTexture::INNER_SCALE)->SetFloat(dInnerScale);
        item.UpdateProperties();
        item.SetPosition(ZelVector2(fX, fY));
    }
    CSettingsAtlasTexture* AddBillboardImage(AtlasFixtureTree& tree, const QColor& diffuse, float fX, float fWidth,
                                             float fHeight, bool bHorizontal, bool bRotated)
    {
        auto* pImage = new CSettingsAtlasTexture;
        pImage->SetBillboard(true);
        pImage->SetAtlas(&Atlas());
        pImage->SetHorizontal(bHorizontal);
        pImage->SetRotated(bRotated);
        pImage->SetPlacedSize(ZelVector2(fWidth, fHeight));
        pImage->SetBaseSize(ZelVector2(fWidth, fHeight));
        pImage->SetBillboardLayerTexture(0, MakeGlTexture(diffuse, 16, 16));
        pImage->SetBillboardLayerTexture(1, MakeGlTexture(QColor(128, 128, 255), 16, 16));
        if (bHorizontal)
            tree.AdoptHorizontalBillboardImage(pImage);
        else
            tree.AdoptBillboardImage(pImage);
        Place(*pImage, fX, 112.0f, 0, 1.0);
        return pImage;
    }
    AtlasFixtureTree& AddTree(const char* pName)
    {
        auto* pTree = new AtlasFixtureTree;
        pTree->SetName(pName);
        Atlas().AppendTree(pTree);
        return *pTree;
    }
    void BuildAtlas()
    {
        ZelMasterXMLInterface xml;
        ASSERT_TRUE(LoadXmlText(xml, R"(<Atlas Name="Fixture">
	<Property Name="Background:Diffuse" Value="ff303030" />
	<Property Name="Background:Normal" Value="ff404040" />
	<Property Name="Background:Specular" Value="ffff00ff" />
	<Atlas_Textures Count="3">
		<Atlas_Texture>
			<Property Name="Texture Maps:Diffuse" Value="*/fixture/a.tga" />
			<Property Name="Texture Maps:Specular/Transmission" Value="&lt;DISABLED&gt;" />
		</Atlas_Texture>
		<Atlas_Texture><Property Name="Texture Maps:Diffuse" Value="*/fixture/b.tga" /></Atlas_Texture>
		<Atlas_Texture><Property Name="Texture Maps:Diffuse" Value="*/fixture/c.tga" /></Atlas_Texture>
	</Atlas_Textures>
</Atlas>
)"));
        Atlas().ReadXml(xml);
        ASSERT_EQ(Atlas().GetTextureMap().size(), 3u);
        Atlas().SetTexturePageSize(ZelVector2(kPage, kPage));
        Atlas().SetBillboardPageSize(ZelVector2(kPage, kPage));

        CSettingsAtlasTexture& a = Texture(0);
        CSettingsAtlasTexture& b = Texture(1);
        CSettingsAtlasTexture& c = Texture(2);
        GiveLayer(a, CSettingsAtlasTexture::LAYER_DIFFUSE, QColor(220, 30, 30), false);
        GiveLayer(a, CSettingsAtlasTexture::LAYER_NORMAL, QColor(100, 50, 200), false);
        GiveLayer(b, CSettingsAtlasTexture::LAYER_DIFFUSE, QColor(30, 220, 30), false);
        GiveLayer(c, CSettingsAtlasTexture::LAYER_DIFFUSE, QColor(30, 30, 220), false);
        GiveLayer(c, CSettingsAtlasTexture::LAYER_NORMAL, QColor(128, 128, 255), true);
        GiveLayer(c, CSettingsAtlasTexture::LAYER_SPECULAR, QColor(200, 200, 200, 0), false);
        Place(a, 16.0f, 16.0f, 4, 0.8);
        Place(b, 96.0f, 16.0f, 0, 1.0);
        Place(c, 176.0f, 16.0f, 0, 1.0);

        AtlasFixtureTree& oak = AddTree("Oak");
        Place(*AddBillboardImage(oak, QColor(200, 120, 40), 16.0f, 48.0f, 96.0f, false, false), 16.0f, 112.0f, 4, 0.8);
        AddBillboardImage(oak, QColor(200, 120, 40), 80.0f, 48.0f, 96.0f, false, false);
        AddBillboardImage(oak, QColor(160, 160, 40), 144.0f, 48.0f, 48.0f, true, false);
        c.GetUsers().insert(&oak);
        AtlasFixtureTree& elm = AddTree("Elm");
        AddBillboardImage(elm, QColor(40, 120, 200), 200.0f, 96.0f, 48.0f, false, true);

        // Last: a change of a tree's billboard values drops its cutout.
        for (AtlasFixtureTree* pTree : {&oak, &elm})
            pTree->SetCutout({ZelVector2(0.05f, 0.05f), ZelVector2(0.25f, 0.05f), ZelVector2(0.25f, 0.95f),
                              ZelVector2(0.05f, 0.95f)},
                             {0, 1, 2, 0, 2, 3});
        // Normal maps as they are unless a test turns the flags.
        Document().GetTextures().GetPropertyByNumber(CSettingsTextures::NORMAL_MAP_INVERT_GREEN)->SetBool(false);
        // Laid out: nothing is out of date.
        SetMerged(false);
        Atlas().SetTexturesDirty(false);
        Atlas().SetBillboardsDirty(false);
        Atlas().SetBillboardsNeedRender(false);
        View().SetAtlas(&Atlas());
    }

    // First in, last out: the services change the default format.
    DefaultSurfaceFormatScope m_surfaceFormat;
    TempSettingsStore m_store;
    std::unique_ptr<CCompilerServices> m_pServices;
    std::unique_ptr<CAtlasView> m_pView;
};
