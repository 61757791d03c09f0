// The asset preview and the mesh dialog through real widgets under the test
// display. Pictures are compared with stored PNGs under tests/data/assetpanes
// with a per-channel tolerance; after a deliberate change of their look,
// rewrite them with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='*Baseline*'
// and look at every rewritten file before committing it.

#include "AssetPaneTestSupport.h"
#include "EditorUiFixture.h"
#include "PopupMenuChoice.h"
#include "ScreenshotBaseline.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "assetpanes/ui/COptimalMeshDialog.h"
#include "assetpanes/ui/COptimalMeshWidget.h"
#include "assets/CAssets.h"
#include "assets/SColorSetAsset.h"
#include "assets/SMaterialAsset.h"
#include "assets/SMeshAsset.h"
#include "assets/SRoughnessAsset.h"
#include "gl/GlewLoader.h"
#include "gl/ZelGlTexture.h"
#include "model/TreeModel.h"
#include "wind/FileDialogs.h"
#include "assetpanes/ui/COpenGLPushButton.h"
#include "view/gl/ModelerGlRenderers.h"

#include <QComboBox>
#include <QDir>
#include <QMouseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <vector>

namespace
{

SMeshVertex Corner(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    SMeshVertex s;
    s.Position = {x, y, z};
    s.Normal = {nx, ny, nz};
    s.LightmapTexCoords[0] = u;
    s.LightmapTexCoords[1] = v;
    return s;
}

// A unit cube of six separate faces, each face its own square in an unwrap
// laid out as a 3 x 2 atlas.
void MakeCube(SMeshLod& lod)
{
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f)
    {
        // Two axes spanning the face, chosen so that a x b = n.
        const float* N = n[f];
        float a[3] = {N[1] != 0 || N[2] != 0 ? 1.0f : 0.0f, 0, N[0] != 0 ? 1.0f : 0.0f};
        if (N[2] != 0)
            a[0] = 1, a[2] = 0;
        const float b[3] = {N[1] * a[2] - N[2] * a[1], N[2] * a[0] - N[0] * a[2], N[0] * a[1] - N[1] * a[0]};
        const uint32_t nBase = static_cast<uint32_t>(lod.Vertices.size());
        const float u0 = static_cast<float>(f % 3), v0 = static_cast<float>(f / 3);
        for (int k = 0; k < 4; ++k)
        {
            const float s = (k == 1 || k == 2) ? 1.0f : -1.0f, t = k >= 2 ? 1.0f : -1.0f;
            lod.Vertices.push_back(Corner(0.5f * (N[0] + s * a[0] + t * b[0]), 0.5f * (N[1] + s * a[1] + t * b[1]),
                                          0.5f * (N[2] + s * a[2] + t * b[2]), N[0], N[1], N[2],
                                          u0 + 0.1f + 0.8f * (s + 1) / 2, v0 + 0.1f + 0.8f * (t + 1) / 2));
        }
        lod.Indices.insert(lod.Indices.end(), {nBase, nBase + 1, nBase + 2, nBase, nBase + 2, nBase + 3});
    }
}

class AssetPreviewTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        m_app.Install();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { m_app.Uninstall(); }

    std::string Path(const char* pName) const { return QDir(m_dir.path()).filePath(pName).toStdString(); }

    static QImage Show(QWidget& widget, int w, int h)
    {
        widget.resize(w, h);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        QTest::qWait(50);
        return QImage();
    }

    QTemporaryDir m_dir;
};

void ExpectPixel(const QImage& image, int x, int y, int r, int g, int b, const char* pWhat)
{
    const QColor c = image.pixelColor(x, y);
    const bool bNear = std::abs(c.red() - r) <= 2 && std::abs(c.green() - g) <= 2 && std::abs(c.blue() - b) <= 2;
    EXPECT_TRUE(bNear) << pWhat << ": (" << c.red() << ", " << c.green() << ", " << c.blue() << ") at (" << x << ", "
                       << y << "), expected (" << r << ", " << g << ", " << b << ")";
    // The picture beside the build, for a look.
    if (!bNear)
        image.save(QString("%1_actual.png").arg(QString(pWhat).replace(' ', '_')));
}

// Pixels of the mesh's light grey faces (the background greys are darker).
int CountShadedPixels(const QImage& image)
{
    int nShaded = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nShaded += image.pixelColor(x, y).red() > 150 && image.pixelColor(x, y).green() > 150 ? 1 : 0;
    return nShaded;
}

// Answers the save dialog with a set path and keeps the filter it was shown.
class FakeFileDialogs : public FileDialogs
{
public:
    std::string GetSaveFileName(const char*, const char* pFilter) override
    {
        m_strFilter = pFilter;
        return m_strAnswer;
    }
    std::string GetOpenFileName(const char*, const char*) override { return std::string(); }
    std::string GetOpenFileNameIn(const char*, const char*, const std::string&) override { return std::string(); }

    std::string m_strAnswer;
    std::string m_strFilter;
};

TEST_F(AssetPreviewTest, MissingDisplacementShowsTheRedGlyph)
{
    SRoughnessAsset displacement;
    displacement.FileName = "not_there.png";
    COpenGLPreview preview;
    preview.ShowDisplacement(&displacement);
    Show(preview, 100, 100);
    const QImage image = preview.grabFramebuffer();
    ExpectPixel(image, 50, 50, 204, 51, 51, "glyph centre");
    // Outside the glyph the light grey background of a displacement shows.
    ExpectPixel(image, 1, image.height() - 2, 235, 235, 235, "background");
}

TEST_F(AssetPreviewTest, NormalLayerWithInvertedGreen)
{
    WriteTga(Path("normal.tga"), 8, 8, [](int, int) { return std::array<uint8_t, 4>{200, 60, 30, 255}; });
    SMaterialAsset material;
    material.LayerFile[1] = Path("normal.tga");
    material.InvertGreenChannel = true;
    COpenGLPreview preview;
    Show(preview, 64, 64);
    preview.makeCurrent();
    ASSERT_TRUE(ZelLoadTexture(material.LayerTexture[1], Path("normal.tga").c_str(), true));
    preview.doneCurrent();
    preview.SetMaterialLayer(&material, 1, 1);
    QImage image = preview.grabFramebuffer();
    ExpectPixel(image, 32, 32, 200, 255 - 60, 30, "inverted");
    material.InvertGreenChannel = false;
    preview.update();
    image = preview.grabFramebuffer();
    ExpectPixel(image, 32, 32, 200, 60, 30, "as stored");
}

TEST_F(AssetPreviewTest, DoubleClickAlternatesFillAndFitAndHeightFollowsTheImage)
{
    SRoughnessAsset displacement;
    displacement.Width = 40;
    displacement.Height = 10;
    displacement.Pixels.assign(400, 0.5f);
    COpenGLPreview preview;
    preview.ShowDisplacement(&displacement);
    Show(preview, 100, 100);
    QTest::mouseDClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FLOAT_EQ(preview.GetZoom(), 4.0f);
    QTest::mouseDClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FLOAT_EQ(preview.GetZoom(), 1.0f);
    QTest::mouseDClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FLOAT_EQ(preview.GetZoom(), 4.0f);

    // A left drag pans by 2 / zoom per view width; the paint keeps the pan
    // where the image still covers the view (none across the short side).
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(20, 50));
    QMouseEvent drag(QEvent::MouseMove, QPointF(70, 30), QPointF(70, 30), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&preview, &drag);
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(70, 30));
    preview.grabFramebuffer();
    EXPECT_FLOAT_EQ(preview.GetPanX(), 0.25f);
    EXPECT_FLOAT_EQ(preview.GetPanY(), 0.0f);

    EXPECT_EQ(preview.heightForWidth(100), 100); // wide image
    displacement.Width = 10;
    displacement.Height = 20;
    EXPECT_EQ(preview.heightForWidth(100), 200); // 1:2 image
    preview.hide();
    EXPECT_EQ(preview.heightForWidth(100), 100);
}

TEST_F(AssetPreviewTest, ButtonThumbnailStaysFilled)
{
    WriteTga(Path("wide.tga"), 16, 4, [](int, int) { return std::array<uint8_t, 4>{10, 200, 10, 255}; });
    SMaterialAsset material;
    COpenGLPushButton button;
    Show(button, 80, 60);
    COpenGLPreview* pPreview = button.GetPreview();
    CAssets assets(nullptr);
    // A layer without file or texture hides the thumbnail.
    button.SetMaterialLayer(&assets, &material, 0, 0, false);
    EXPECT_TRUE(pPreview->isHidden());
    material.LayerFile[0] = Path("wide.tga");
    button.SetMaterialLayer(nullptr, &material, 0, 0, false);
    EXPECT_TRUE(pPreview->isHidden());

    pPreview->makeCurrent();
    ASSERT_TRUE(ZelLoadTexture(material.LayerTexture[0], material.LayerFile[0].c_str(), true));
    material.LayerReload[0] = false;
    pPreview->doneCurrent();
    button.SetMaterialLayer(&assets, &material, 0, 0, false);
    EXPECT_FALSE(pPreview->isHidden());
    // The wheel does not unfill it: every paint refits.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -1200), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(pPreview, &wheel);
    const QImage image = pPreview->grabFramebuffer();
    ExpectPixel(image, 2, image.height() / 2, 10, 200, 10, "left edge filled");
    ExpectPixel(image, image.width() - 3, 2, 10, 200, 10, "top right filled");
}

TEST_F(AssetPreviewTest, MeshBaselines)
{
    SMeshAsset mesh;
    MakeCube(mesh.Lods[0]);
    COpenGLPreview::s_bShowAlignmentHelp = false;
    COpenGLPreview preview;
    preview.SetMesh(&mesh);
    Show(preview, 120, 120);
    ExpectMatchesBaseline(preview.grabFramebuffer(), "assetpanes", "mesh_cube_lit_scribed");

    // Quads asked for but none built: only the axes.
    preview.SetShowQuads(true);
    preview.Invalidate();
    EXPECT_EQ(CountShadedPixels(preview.grabFramebuffer()), 0) << "no shaded faces";
    COpenGLPreview::s_bShowAlignmentHelp = true;
}

// The colour set on the sphere, shaded by a tree model's preview programs
// (which light it white: they read no colour-set colour); without a model
// only the background shows.
TEST_F(AssetPreviewTest, ColorSetSphereBaseline)
{
    SColorSetAsset colorSet;
    colorSet.Diffuse = 0xFFE08030u; // opaque
    colorSet.LinkedAmbient = true;
    colorSet.LightScalar = 1.0f;
    colorSet.DiffuseAlphaScalar = 1.0f;
    colorSet.Contrast = 0.5f;
    colorSet.Shininess = 20.0f;
    COpenGLPreview preview;
    preview.ShowColorSet(&colorSet);
    Show(preview, 120, 120);
    const QImage background = preview.grabFramebuffer();

    CTreeModel model;
    preview.makeCurrent();
    std::string strError;
    ASSERT_TRUE(LoadGlewOnCurrentContext(strError)) << strError;
    InstallModelerGlRenderers();
    // The shaders lie in app_data here, one folder above any folder of it.
    const std::string strAppDirectory = m_app.m_strAppDirectory;
    m_app.m_strAppDirectory = strAppDirectory + "/../app_data/Asset Bars";
    model.LoadDisplayResources();
    m_app.m_strAppDirectory = strAppDirectory;
    preview.doneCurrent();
    ASSERT_FALSE(model.GetBatches().IsShaderLoadFailed()) << model.GetBatches().GetShaderManager().GetLastError();

    preview.SetTreeModel(&model);
    preview.update();
    const QImage image = preview.grabFramebuffer();
    // The sphere covers the middle in the colour set's diffuse colour (blue
    // well above red), which no grey of the checker background has.
    const auto countDiffuseColoured = [](const QImage& picture) {
        int nColoured = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                nColoured += picture.pixelColor(x, y).blue() > picture.pixelColor(x, y).red() + 60 ? 1 : 0;
        return nColoured;
    };
    EXPECT_GT(countDiffuseColoured(image), 5000);
    EXPECT_EQ(countDiffuseColoured(background), 0) << "no sphere without a model";
    EXPECT_EQ(image.pixelColor(2, 2), background.pixelColor(2, 2)) << "the corner keeps the background";
    ExpectMatchesBaseline(image, "assetpanes", "color_set_sphere");
    preview.SetTreeModel(nullptr);
}

TEST_F(AssetPreviewTest, OverlapBannerOverTheMesh)
{
    SMeshAsset mesh;
    MakeCube(mesh.Lods[0]);
    mesh.HasUnwrappedUVs = false;
    COpenGLPreview preview;
    preview.SetMesh(&mesh);
    Show(preview, 200, 120);
    const QImage image = preview.grabFramebuffer();
    // Orange text on the darkened bottom bar, nothing orange above it.
    int nOrangeInBar = 0, nOrangeAbove = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c = image.pixelColor(x, y);
            const bool bOrange = c.red() > 200 && c.green() > 100 && c.green() < 200 && c.blue() < 120;
            (y >= image.height() - 25 ? nOrangeInBar : nOrangeAbove) += bOrange ? 1 : 0;
        }
    EXPECT_GT(nOrangeInBar, 20);
    EXPECT_EQ(nOrangeAbove, 0);
}

TEST_F(AssetPreviewTest, MeshIndicesPastTheVerticesDrawNothing)
{
    SMeshAsset mesh;
    MakeCube(mesh.Lods[0]);
    mesh.Lods[0].Indices.back() = 1000;
    COpenGLPreview preview;
    preview.SetMesh(&mesh);
    Show(preview, 60, 60);
    EXPECT_EQ(CountShadedPixels(preview.grabFramebuffer()), 0);
    mesh.Lods[0].Indices.back() = 0;
    preview.Invalidate();
    EXPECT_GT(CountShadedPixels(preview.grabFramebuffer()), 0);
}

TEST_F(AssetPreviewTest, OptimalMeshDialogBaselineAndBehaviour)
{
    // A disc of opaque pixels in a 64 x 64 image.
    WriteTga(Path("disc.tga"), 64, 64, [](int x, int y) {
        const float dx = x + 0.5f - 32.0f, dy = y + 0.5f - 28.0f;
        const bool bIn = dx * dx + dy * dy < 20.0f * 20.0f;
        return std::array<uint8_t, 4>{40, 160, 60, uint8_t(bIn ? 255 : 0)};
    });
    COptimalMeshDialog dialog(nullptr, nullptr);
    dialog.SetMeshName("leaf");
    Show(dialog, 465, 476);
    dialog.SetTextureFile(QString::fromStdString(Path("disc.tga")));
    auto* pWidget = dialog.findChild<COptimalMeshWidget*>("m_pwPreview");
    ASSERT_NE(pWidget, nullptr);
    QTest::qWait(50);
    ExpectMatchesBaseline(pWidget->grabFramebuffer(), "assetpanes", "optimal_mesh_widget_disc");
    // Mesh lists: none, a few with the third chosen, then a shorter one.
    dialog.SetMeshList({});
    EXPECT_EQ(dialog.GetReplaceMeshIndex(), -1);
    auto* pReplace = dialog.findChild<QComboBox*>("m_pwReplace");
    ASSERT_NE(pReplace, nullptr);
    EXPECT_EQ(pReplace->currentText(), "<No Meshes>");
    dialog.SetMeshList({"a", "b", "c"});
    dialog.findChild<QRadioButton*>("m_pwReplaceMeshRadio")->setChecked(true);
    pReplace->setCurrentIndex(2);
    EXPECT_EQ(dialog.GetReplaceMeshIndex(), 2);
    dialog.SetMeshList({"a", "b"});
    EXPECT_EQ(dialog.GetReplaceMeshIndex(), 0);
    dialog.findChild<QRadioButton*>("m_pwNewMeshRadio")->setChecked(true);
    EXPECT_EQ(dialog.GetReplaceMeshIndex(), -1);

    // A click alone does not move the pivot; a drag past the image clamps.
    const float fX = pWidget->GetPivotX(), fY = pWidget->GetPivotY();
    QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(pWidget->GetPivotX(), fX);
    EXPECT_EQ(pWidget->GetPivotY(), fY);
    QMouseEvent move(QEvent::MouseMove, QPointF(-40, -40), QPointF(-40, -40), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
    EXPECT_EQ(pWidget->GetPivotX(), -1.0f);
    EXPECT_EQ(pWidget->GetPivotY(), 1.0f);
}

std::array<uint8_t, 4> OpaqueWhite(int, int) { return {255, 255, 255, 255}; }

QString Text(const QWidget& parent, const char* pName)
{
    const QLabel* pLabel = parent.findChild<QLabel*>(pName);
    return pLabel != nullptr ? pLabel->text() : QString("<missing>");
}

TEST_F(AssetPreviewTest, OptimalMeshDialogGeneratesStoresAndSaves)
{
    WriteTga(Path("opaque.tga"), 512, 512, OpaqueWhite);
    WriteTga(Path("rgb.tga"), 64, 64, OpaqueWhite, false);
    CAssets assets(nullptr);
    COptimalMeshDialog dialog(&assets, nullptr);
    dialog.findChild<QComboBox*>("m_pwStyle")->setCurrentIndex(1);
    dialog.SetTextureFile(QString::fromStdString(Path("opaque.tga")));
    EXPECT_EQ(Text(dialog, "m_pwVertices"), "10");
    EXPECT_EQ(Text(dialog, "m_pwTriangles"), "8");
    EXPECT_EQ(Text(dialog, "m_pwCoverage"), "99.6098%");

    // Stored into LOD 2 of a mesh: unit size, the other levels as they were.
    SMeshAsset mesh;
    mesh.Lods[0].Vertices.resize(5);
    dialog.findChild<QComboBox*>("m_pwLODChoice")->setCurrentIndex(2);
    dialog.StoreMeshLod(mesh);
    EXPECT_EQ(mesh.Lods[0].Vertices.size(), 5u);
    EXPECT_TRUE(mesh.Lods[1].Vertices.empty());
    EXPECT_EQ(mesh.Lods[2].Vertices.size(), 10u);
    EXPECT_NEAR(mesh.Lods[2].OrigScale, 2.0f, 0.01f);

    // Save asks with the full filter list and writes the chosen file.
    FakeFileDialogs fake;
    fake.m_strAnswer = Path("asked.obj");
    FileDialogs::Install(&fake);
    dialog.findChild<QPushButton*>("m_pwSave")->pressed();
    FileDialogs::Install(nullptr);
    EXPECT_EQ(fake.m_strFilter, "Supported meshes (*.vqm *.obj);;Verdaxion mesh (*.vqm);;Wavefront object (*.obj)");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("asked.obj"))));

    // Saved as the text format whatever the letter case, or as OBJ.
    EXPECT_TRUE(dialog.SaveTo(Path("card.VQM")));
    EXPECT_TRUE(dialog.SaveTo(Path("card.obj")));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("card.VQM"))));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(Path("card.obj"))));
    QFile vqm(QString::fromStdString(Path("card.VQM"))), obj(QString::fromStdString(Path("card.obj")));
    ASSERT_TRUE(vqm.open(QIODevice::ReadOnly) && obj.open(QIODevice::ReadOnly));
    EXPECT_NE(vqm.readAll(), obj.readAll()) << "the letter case of .vqm is ignored";

    // No alpha, or no readable file: nothing generated, labels kept, no file.
    for (const char* pFile : {"rgb.tga", "not_there.tga"})
    {
        dialog.SetTextureFile(QString::fromStdString(Path(pFile)));
        EXPECT_EQ(Text(dialog, "m_pwVertices"), "10") << pFile;
        EXPECT_EQ(Text(dialog, "m_pwCoverage"), "99.6098%") << pFile;
        dialog.StoreMeshLod(mesh);
        EXPECT_TRUE(mesh.Lods[2].Vertices.empty()) << pFile;
        EXPECT_EQ(mesh.Lods[2].OrigScale, 1.0f) << pFile;
        EXPECT_FALSE(dialog.SaveTo(Path("empty.obj"))) << pFile;
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("empty.obj")))) << pFile;
    }
}

TEST_F(AssetPreviewTest, UnwrapBaseline)
{
    SMeshAsset mesh;
    MakeCube(mesh.Lods[0]);
    COpenGLPreview preview;
    preview.SetMesh(&mesh);
    preview.SetShowUniqueUVs(true);
    Show(preview, 120, 120);
    ExpectMatchesBaseline(preview.grabFramebuffer(), "assetpanes", "mesh_cube_unwrap");
}

// The right button opens the channel menu on a texture layer and the
// checkable view menu on a mesh; the chosen entry takes effect at once.
// Other kinds open no menu.
TEST_F(AssetPreviewTest, RightButtonMenus)
{
    const auto RightClick = [](QWidget& widget) { QTest::mouseClick(&widget, Qt::RightButton, {}, QPoint(30, 30)); };

    WriteTga(Path("layer.tga"), 8, 8, [](int, int) { return std::array<uint8_t, 4>{200, 60, 30, 128}; });
    SMaterialAsset material;
    material.LayerFile[0] = Path("layer.tga");
    COpenGLPreview layer;
    Show(layer, 64, 64);
    layer.makeCurrent();
    ASSERT_TRUE(ZelLoadTexture(material.LayerTexture[0], Path("layer.tga").c_str(), true));
    layer.doneCurrent();
    layer.SetMaterialLayer(&material, 0, 0);
    {
        PopupMenuChoice choice("Show Alpha");
        RightClick(layer);
        ASSERT_TRUE(choice.WasChosen());
        ASSERT_EQ(choice.GetEntries().size(), 3u);
        EXPECT_EQ(choice.GetEntries()[0].strText, "Show RGBA");
        EXPECT_EQ(choice.GetEntries()[1].strText, "Show RGB");
        EXPECT_EQ(choice.GetEntries()[2].strText, "Show Alpha");
        EXPECT_EQ(layer.GetChannelMode(), 2);
    }
    {
        // Closing the menu without a choice keeps the mode.
        PopupMenuChoice choice("");
        RightClick(layer);
        EXPECT_TRUE(choice.WasShown());
        EXPECT_EQ(layer.GetChannelMode(), 2);
    }

    SMeshAsset mesh;
    MakeCube(mesh.Lods[0]);
    COpenGLPreview meshView;
    meshView.SetMesh(&mesh);
    Show(meshView, 120, 120);
    {
        PopupMenuChoice choice("Show unique uvs");
        RightClick(meshView);
        ASSERT_TRUE(choice.WasChosen());
        const char* apTexts[4] = {"Lit", "Cull backfaces", "Scribed", "Show unique uvs"};
        const bool abChecked[4] = {true, false, true, false};
        ASSERT_EQ(choice.GetEntries().size(), 4u);
        for (size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(choice.GetEntries()[i].strText, apTexts[i]);
            EXPECT_TRUE(choice.GetEntries()[i].bCheckable) << apTexts[i];
            EXPECT_EQ(choice.GetEntries()[i].bChecked, abChecked[i]) << apTexts[i];
        }
    }
    // The chosen entry toggled: the unwrap shows in place of the cube.
    ExpectMatchesBaseline(meshView.grabFramebuffer(), "assetpanes", "mesh_cube_unwrap");
    {
        PopupMenuChoice choice("");
        RightClick(meshView);
        ASSERT_TRUE(choice.WasShown());
        EXPECT_TRUE(choice.GetEntries()[3].bChecked) << "the menu shows the toggled flag";
    }

    SRoughnessAsset displacement;
    displacement.FileName = "not_there.png";
    COpenGLPreview displacementView;
    displacementView.ShowDisplacement(&displacement);
    Show(displacementView, 64, 64);
    PopupMenuChoice none("");
    RightClick(displacementView);
    QTest::qWait(100);
    EXPECT_FALSE(none.WasShown());
}

} // namespace
