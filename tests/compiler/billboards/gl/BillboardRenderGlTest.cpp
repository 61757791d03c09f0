#include "../../render/gl/OffscreenGlTestSupport.h"
#include "BaselineRewrite.h"
#include "../../app/RecordingCompilerHost.h"
#include "TestDataFiles.h"

#include "ZelProperty.h"
#include "billboards/gl/CEffectPreview.h"
#include "billboards/gl/DrawTreeForBillboard.h"
#include "billboards/gl/RenderTreeBillboards.h"
#include "billboards/UpdateTreeBillboardImages.h"
#include "compile_state/CCompileState.h"
#include "gl/ZelGlTexture.h"
#include "render/gl/FragmentPrograms.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace offscreen_gl_test;

namespace
{
SCompilerVertex Vertex(const ZelVector3& anchor, const ZelVector3& offset, const ZelVector3& normal, float u, float v)
{
    SCompilerVertex vertex;
    vertex.m_vAnchor = anchor;
    vertex.m_vPosition = offset;
    vertex.m_vNormal = normal;
    vertex.m_vTangent = ZelVector3(1.0f, 0.0f, 0.0f);
    vertex.m_vBinormal = ZelVector3(0.0f, 0.0f, 1.0f);
    vertex.m_vTexCoord = ZelVector2(u, v);
    return vertex;
}

// Appends the quad a, b, c, d (counter-clockwise) to the block.
void AddQuad(SCompilerGeometry& block, const ZelVector3& anchor, const ZelVector3 (&corners)[4], const ZelVector3& normal)
{
    const uint32_t n = static_cast<uint32_t>(block.m_vVertices.size());
    const float aUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        block.m_vVertices.push_back(Vertex(anchor, corners[i], normal, aUv[i][0], aUv[i][1]));
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
        block.m_vIndices.push_back(n + k);
}

// A 16 x 16 Targa texture file: white, with the alpha either uniform or a
// disc.
std::string WriteTexture(const QTemporaryDir& folder, const char* pName, int nAlpha, bool bDisc)
{
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = 16;
    bytes[14] = 16;
    bytes[16] = 32;
    bytes[17] = 8; // eight alpha bits, bottom row first
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 7.5f;
            const int nA = bDisc ? (dx * dx + dy * dy < 49.0f ? 255 : 0) : nAlpha;
            for (unsigned char c : {255, 255, 255})
                bytes.push_back(c);
            bytes.push_back(static_cast<unsigned char>(nA));
        }
    const std::string strPath = folder.filePath(pName).toStdString();
    std::ofstream(strPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    return strPath;
}

// A loaded tree of one LOD, radius 3 and height 10: a brown trunk of two
// crossed quads without texture and a crown of green facing leaf cards with
// a round leaf texture.
void BuildFixtureTree(CSettingsTree& tree, const std::string& strLeafTexture)
{
    // The new tree's first update (its model load finds no file) runs
    // before the record is filled by hand.
    tree.UpdateProperties();
    SCompilerTreeRecord& record = tree.GetRecord();
    record.m_bLodEnabled = true;
    record.m_fBillboardStart = 50.0f;
    record.m_vColorSets.resize(2);
    record.m_vColorSets[0].m_uiDiffuse = 0xff204080u; // brown: red 0x80, green 0x40, blue 0x20
    record.m_vColorSets[1].m_uiDiffuse = 0xff30c040u;
    record.m_vMaterials.resize(2);
    for (int i = 0; i < 2; ++i)
    {
        SCompilerMaterial& material = record.m_vMaterials[static_cast<size_t>(i)];
        material.m_nId = i + 1;
        material.m_nColorSetIndex = i;
        material.SetFlag(SCompilerMaterial::kFlagUsed, true);
        material.m_vEffectLods.assign(1, SEffectLod());
    }
    record.m_vMaterials[1].m_astrLayerFiles[SCompilerMaterial::LAYER_DIFFUSE] = strLeafTexture;

    record.m_vLods.resize(1);
    SCompilerLod& lod = record.m_vLods[0];
    lod.m_bHasGeometry = true;
    lod.m_fRadius = 3.0f;
    lod.m_vBoundsMin = ZelVector3(-3.0f, -3.0f, 0.0f);
    lod.m_vBoundsMax = ZelVector3(3.0f, 3.0f, 10.0f);
    SCompilerGeometry& trunk = lod.m_amapGeometry[SCompilerLod::BRANCH][0];
    const ZelVector3 origin;
    AddQuad(trunk, origin, {{-0.3f, 0, 0}, {0.3f, 0, 0}, {0.3f, 0, 6}, {-0.3f, 0, 6}}, ZelVector3(0, -1, 0));
    AddQuad(trunk, origin, {{0, -0.3f, 0}, {0, 0.3f, 0}, {0, 0.3f, 6}, {0, -0.3f, 6}}, ZelVector3(1, 0, 0));
    SCompilerGeometry& leaves = lod.m_amapGeometry[SCompilerLod::FACING_LEAF][1];
    for (int i = 0; i < 14; ++i)
    {
        const float a = 2.4f * static_cast<float>(i);
        const float r = 0.4f + 1.6f * static_cast<float>(i % 5) / 4.0f;
        const ZelVector3 anchor(r * std::cos(a), r * std::sin(a), 4.5f + 0.35f * static_cast<float>(i));
        // Cards in the card plane (x, y) that the facing matrix turns to the camera.
        AddQuad(leaves, anchor, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, ZelVector3(0, 0, 1));
    }
}

// The RGBA bytes of a GL texture's first level, bottom row first.
QImage ReadTexture(uint32_t uiTexture)
{
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    GLint nWidth = 0, nHeight = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &nHeight);
    QImage image(nWidth, nHeight, QImage::Format_RGBA8888);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    glPopClientAttrib();
    glBindTexture(GL_TEXTURE_2D, 0);
    return image;
}

int CountPixels(const QImage& image, const std::function<bool(const SPixel&)>& test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(PixelAt(image, x, y)) ? 1 : 0;
    return n;
}

class BillboardRenderGlTest : public OffscreenGlTest
{
protected:
    void SetUp() override
    {
        OffscreenGlTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
        m_tree.SetOwningAtlas(&m_atlas);
        BuildFixtureTree(m_tree, WriteTexture(m_folder, "leaf.tga", 0, true));
        (void)Property(CSettingsTree::FILENAME)->GetString();
    }

    ZelProperty* Property(CSettingsTree::EProperty eNumber) const { return m_tree.GetPropertyByNumber(eNumber); }

    QTemporaryDir m_folder;
    RecordingCompilerHost m_host;
    CCompileState m_state;
    CSettingsAtlas m_atlas;
    CSettingsTree m_tree;
};

// The volume of a vertical billboard view of the render, untilted.
void SetVerticalView(COffscreenTarget& target, float fRadius, float fBottom, float fTop)
{
    glMatrixMode(GL_PROJECTION);
    target.SetOrtho(-fRadius, fRadius, fBottom, fTop, -2.0 * fRadius, 2.0 * fRadius);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(90.0f, -1.0f, 0.0f, 0.0f);
}
} // namespace

// Coverage draws every block with program 6 (white, texture alpha raised to
// the alpha exponent) with blending on and the depth test off: two quads of
// alpha 0.5, the second behind the first, add up to 0.75; "Billboards:Alpha
// scalar" 0.5 gives the exponent 1.5, so one quad covers 0.5^1.5.
TEST_F(BillboardRenderGlTest, CoveragePassBlendsWhiteSilhouettesWithoutDepthTest)
{
    CSettingsTree tree;
    tree.UpdateProperties();
    SCompilerTreeRecord& record = tree.GetRecord();
    record.m_vColorSets.resize(1);
    record.m_vColorSets[0].m_uiDiffuse = 0xff0000ffu; // red: the coverage must still be white
    record.m_vMaterials.resize(1);
    record.m_vMaterials[0].m_vEffectLods.assign(1, SEffectLod());
    record.m_vLods.resize(1);
    SCompilerGeometry& block = record.m_vLods[0].m_amapGeometry[SCompilerLod::LEAF][0];
    const ZelVector3 origin;
    // Near quad over the left two thirds, far quad over the right two thirds.
    AddQuad(block, origin, {{-2, -0.5f, 0}, {0.7f, -0.5f, 0}, {0.7f, -0.5f, 4}, {-2, -0.5f, 4}}, ZelVector3(0, -1, 0));
    AddQuad(block, origin, {{-0.7f, 0.5f, 0}, {2, 0.5f, 0}, {2, 0.5f, 4}, {-0.7f, 0.5f, 4}}, ZelVector3(0, -1, 0));

    Context().MakeCurrent();
    ASSERT_TRUE(LoadFragmentPrograms());
    ASSERT_TRUE(ZelLoadTexture(record.m_vMaterials[0].m_aLayerTextures[0],
                               WriteTexture(m_folder, "half.tga", 128, false).c_str(), false));
    for (float fScalar : {1.0f, 0.5f})
    {
        tree.GetPropertyByNumber(CSettingsTree::BILLBOARD_ALPHA_SCALAR)->SetFloat(fScalar);
        QImage image;
        {
            COffscreenTarget target(Context(), image, 64, 64);
            target.MakeCurrent();
            SetVerticalView(target, 2.0f, 0.0f, 4.0f);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            target.BeginTile();
            do
            {
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                DrawTreeForBillboard(tree, 0, 0.0f, false, true, nullptr, true);
            } while (target.EndTile());
        }
        const float fAlpha = std::pow(128.0f / 255.0f, 2.0f - fScalar);
        const SPixel single = PixelAt(image, 5, 32);
        const SPixel both = PixelAt(image, 32, 32);
        EXPECT_NEAR(single.r, fAlpha * 255.0f, 3.0f) << fScalar;
        EXPECT_EQ(single.r, single.g) << "white, not the colour set's red";
        EXPECT_EQ(single.r, single.b);
        EXPECT_NEAR(both.r, (1.0f - (1.0f - fAlpha) * (1.0f - fAlpha)) * 255.0f, 3.0f)
            << "the far quad is blended over the near one: no depth test";
    }
}

// The diffuse layer colours each vertex by its ambient occlusion times the
// colour set's diffuse colour, over the shared white texture when the
// material has none; a colour-set index without a record reads the default
// record (white).
TEST_F(BillboardRenderGlTest, DiffuseLayerUsesTheColourSetOrTheDefaultRecord)
{
    CSettingsTree tree;
    tree.UpdateProperties();
    SCompilerTreeRecord& record = tree.GetRecord();
    record.m_vColorSets.resize(1);
    record.m_vColorSets[0].m_uiDiffuse = 0xff0080ffu; // red 255, green 128, blue 0
    record.m_vMaterials.resize(2);
    record.m_vMaterials[0].m_vEffectLods.assign(1, SEffectLod());
    record.m_vMaterials[1].m_vEffectLods.assign(1, SEffectLod());
    record.m_vMaterials[1].m_nColorSetIndex = 5;
    record.m_vLods.resize(1);
    const ZelVector3 origin;
    SCompilerGeometry& left = record.m_vLods[0].m_amapGeometry[SCompilerLod::BRANCH][0];
    AddQuad(left, origin, {{-2, 0, 0}, {-0.1f, 0, 0}, {-0.1f, 0, 4}, {-2, 0, 4}}, ZelVector3(0, -1, 0));
    for (SCompilerVertex& vertex : left.m_vVertices)
        vertex.m_fAmbientOcclusion = 0.5f;
    SCompilerGeometry& right = record.m_vLods[0].m_amapGeometry[SCompilerLod::BRANCH][1];
    AddQuad(right, origin, {{0.1f, 0, 0}, {2, 0, 0}, {2, 0, 4}, {0.1f, 0, 4}}, ZelVector3(0, -1, 0));

    QImage image;
    {
        COffscreenTarget target(Context(), image, 64, 64);
        target.MakeCurrent();
        ASSERT_TRUE(LoadFragmentPrograms());
        SetVerticalView(target, 2.0f, 0.0f, 4.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        target.BeginTile();
        do
        {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            DrawTreeForBillboard(tree, 0, 0.0f, false, false, nullptr, true);
        } while (target.EndTile());
    }
    EXPECT_TRUE(Near(PixelAt(image, 10, 32), SPixel{128, 64, 0, 255}, 2));
    EXPECT_TRUE(Near(PixelAt(image, 54, 32), SPixel{255, 255, 255, 255}, 2));
}

// The fixture tree's preview billboards (8 views and the horizontal one)
// compared with stored images (VERDAXION_REWRITE_BASELINES=1 writes them).
TEST_F(BillboardRenderGlTest, PreviewImagesMatchTheStoredBaselines)
{
    Property(CSettingsTree::HORIZONTAL_INCLUDE)->SetBool(true);
    ASSERT_TRUE(UpdateTreeBillboardImages(m_tree));
    RenderTreeBillboards(m_tree, Context(), false, nullptr, m_state);

    // Radius 3, height 10: 64 x 213, 64 x 64 for the horizontal view.
    const SBillboardCutout& cutout = m_tree.GetCutout();
    EXPECT_EQ(cutout.m_nWidth, 64);
    EXPECT_EQ(cutout.m_nHeight, 213);
    EXPECT_TRUE(cutout.HasMaskBits());
    EXPECT_EQ(cutout.m_vVertices.size(), 6u) << "three slices by default";

    std::vector<CSettingsAtlasTexture*> images = m_tree.GetBillboardImages();
    images.push_back(m_tree.GetHorizontalBillboardImage());
    ASSERT_EQ(images.size(), 9u);
    const bool bWrite = RewritesBaselines();
    Context().MakeCurrent();
    for (size_t i = 0; i < images.size(); ++i)
    {
        for (size_t nLayer = 0; nLayer < 2; ++nLayer)
        {
            const uint32_t uiTexture = images[i]->GetBillboardLayerTexture(nLayer);
            ASSERT_NE(uiTexture, 0u) << i << " " << nLayer;
            const QImage rendered = ReadTexture(uiTexture);
            // gluBuild2DMipmaps scales the 64 x 213 render to 64 x 256.
            EXPECT_EQ(rendered.size(), i == 8 ? QSize(64, 64) : QSize(64, 256));
            const std::string strName =
                "billboards/preview_" + std::to_string(i) + (nLayer == 0 ? "_diffuse.png" : "_normal.png");
            const QString path = QString::fromStdString(TestDataPath(strName));
            if (bWrite)
            {
                rendered.save(path);
                continue;
            }
            QImage stored(path);
            ASSERT_FALSE(stored.isNull()) << strName;
            stored = stored.convertToFormat(QImage::Format_RGBA8888);
            ASSERT_EQ(stored.size(), rendered.size()) << strName;
            // Rasterisers may differ in the last bit along edges.
            int nOff = 0;
            for (int y = 0; y < rendered.height(); ++y)
                for (int x = 0; x < rendered.width(); ++x)
                    nOff += Near(PixelAt(rendered, x, y), PixelAt(stored, x, y), 6) ? 0 : 1;
            EXPECT_LE(nOff, rendered.width() * rendered.height() / 100) << strName;
        }
    }
    if (bWrite)
        GTEST_SKIP() << "baselines written";

    // The tree shows: green leaves and brown trunk in the diffuse view,
    // transparent around it.
    const QImage front = ReadTexture(images[0]->GetBillboardLayerTexture(0));
    EXPECT_GT(CountPixels(front, [](const SPixel& p) { return p.a == 255 && p.g > p.r && p.g > p.b; }), 200);
    EXPECT_GT(CountPixels(front, [](const SPixel& p) { return p.a == 255 && p.r > p.g && p.g > p.b; }), 20);
    EXPECT_GT(CountPixels(front, [](const SPixel& p) { return p.a == 0; }), 2000);
}

// Only the vertical views collect the silhouette.
TEST_F(BillboardRenderGlTest, TheHorizontalViewSetsNoMaskBit)
{
    Property(CSettingsTree::BILLBOARD_NUMBER)->SetInt(0);
    Property(CSettingsTree::HORIZONTAL_INCLUDE)->SetBool(true);
    UpdateTreeBillboardImages(m_tree);
    RenderTreeBillboards(m_tree, Context(), false, nullptr, m_state);
    ASSERT_NE(m_tree.GetHorizontalBillboardImage(), nullptr);
    EXPECT_NE(m_tree.GetHorizontalBillboardImage()->GetBillboardLayerTexture(0), 0u);
    EXPECT_FALSE(m_tree.GetCutout().HasMaskBits());
    EXPECT_TRUE(m_tree.GetCutout().m_vVertices.empty());
}

// The final render anti-aliases the coverage and bleeds colour outward:
// edge pixels get partial alpha, and transparent pixels near the tree carry
// its colours instead of the background.
TEST_F(BillboardRenderGlTest, FinalRenderAntiAliasesAndBleeds)
{
    Property(CSettingsTree::BILLBOARD_NUMBER)->SetInt(2);
    UpdateTreeBillboardImages(m_tree);
    for (CSettingsAtlasTexture* pImage : m_tree.GetBillboardImages())
        pImage->SetPlacedSize(ZelVector2(46.6f, 128.2f));
    RenderTreeBillboards(m_tree, Context(), true, nullptr, m_state);
    EXPECT_EQ(m_tree.GetCutout().m_nWidth, 48);
    EXPECT_EQ(m_tree.GetCutout().m_nHeight, 128);
    Context().MakeCurrent();
    const QImage diffuse = ReadTexture(m_tree.GetBillboardImages()[0]->GetBillboardLayerTexture(0));
    ASSERT_EQ(diffuse.size(), QSize(64, 128)) << "48 x 128, scaled by gluBuild2DMipmaps";
    EXPECT_GT(CountPixels(diffuse, [](const SPixel& p) { return p.a > 0 && p.a < 255; }), 20) << "soft edges";
    EXPECT_GT(CountPixels(diffuse, [](const SPixel& p) { return p.a == 0 && p.g > 100; }), 50)
        << "leaf green bled into the transparent surroundings";
}

TEST_F(BillboardRenderGlTest, ATextureThatFailsToLoadIsReportedAndRenderingGoesOn)
{
    m_tree.GetRecord().m_vMaterials[0].m_astrLayerFiles[SCompilerMaterial::LAYER_NORMAL] = "/no/such/bark.png";
    Property(CSettingsTree::BILLBOARD_NUMBER)->SetInt(1);
    UpdateTreeBillboardImages(m_tree);
    RenderTreeBillboards(m_tree, Context(), false, nullptr, m_state);
    // Once per compile, however often the file is tried.
    RenderTreeBillboards(m_tree, Context(), false, nullptr, m_state);
    EXPECT_EQ(m_app.CountConsole("<error>The texture [/no/such/bark.png] used in the tree [Tree] failed to load: " +
                                 std::string(std::strerror(ENOENT)) + ".\n"),
              1u);
    EXPECT_EQ(m_app.CountConsole("failed to load"), 1u) << "the leaf texture loads";
    EXPECT_NE(m_tree.GetBillboardImages()[0]->GetBillboardLayerTexture(0), 0u);
}

// The effect preview: a left drag of 90 pixels turns the tree by 90 degrees;
// with nothing highlighted the tree is grey 0.2 on the 0.3 background, a
// highlighted material full white.
TEST_F(BillboardRenderGlTest, EffectPreviewDrawsGreyAndTurnsWithTheMouse)
{
    CEffectPreview preview;
    preview.resize(200, 200);
    preview.SetTree(&m_tree, {});
    preview.show();
    QApplication::processEvents();

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&preview, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 30), QPointF(100, 30), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&preview, &move);
    EXPECT_FLOAT_EQ(preview.GetYaw(), 90.0f);
    EXPECT_FLOAT_EQ(preview.GetPitch(), 20.0f);
    QMouseEvent rightMove(QEvent::MouseMove, QPointF(150, 30), QPointF(150, 30), Qt::NoButton, Qt::RightButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&preview, &rightMove);
    EXPECT_FLOAT_EQ(preview.GetYaw(), 90.0f) << "only left drags turn";

    // Trunk at the centre column, 2 units up of 10: image row 200 - 40.
    const QImage grey = preview.grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(grey.size(), QSize(200, 200));
    const QColor background = grey.pixelColor(3, 3);
    EXPECT_NEAR(background.red(), 77, 2);
    const QColor trunk = grey.pixelColor(100, 160);
    EXPECT_NEAR(trunk.red(), 51, 2);
    EXPECT_EQ(trunk.red(), trunk.green());

    preview.SetTree(&m_tree, {0});
    const QImage highlighted = preview.grabFramebuffer().convertToFormat(QImage::Format_RGBA8888);
    EXPECT_NEAR(highlighted.pixelColor(100, 160).red(), 255, 2);
}
