// The shot maker through a real widget and real off-screen targets under the
// test display: what each channel writes, what it leaves behind, the framing
// of a subject, and the shots of a fixture node against stored baselines.

#include "../../../node/NodeDrawDoubles.h"
#include "BaselineRewrite.h"
#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "geometry/CutoutGeometry.h"
#include "generation/CGenerator.h"
#include "gl/ZelGlRenderers.h"
#include "imagetools/ScreenshotPixels.h"
#include "imagetools/ui/COpenGLShotMaker.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/NodeDrawTable.h"
#include "nodes/start/StartNode.h"
#include "shaders/CShaderManager.h"
#include "view/gl/ModelerGlRenderers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace node_draw_test;

namespace
{
std::string ReadBytes(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A node that hands its triangle to the model's batches and notes whether
// the window said a shot was being taken while the batches were filled.
class ShotNode : public DrawingNode
{
public:
    ShotNode(EventLog& log, const CTreeDocument& window) : DrawingNode(log), m_window(window) {}
    class Drawing : public DrawingNode::Drawing
    {
    public:
        explicit Drawing(ShotNode& node)
            : DrawingNode::Drawing(node)
            , m_node(node)
        {
        }
        void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                 bool bSelectedOnly) override
        {
            m_node.m_bSawScreenshot =
                m_node.m_bSawScreenshot || m_node.m_window.GetRenderState().m_bRenderingScreenshot;
            if (nThread == 0 && !bSelectedOnly)
            {
                for (const auto& entry : m_node.m_skins)
                    pModel->AddToRenderBatch(entry.first, nLod, nThread, m_node.m_uiMaterial, entry.second,
                                             static_cast<int>(entry.second->GetPrimitiveCount()),
                                             static_cast<int>(entry.second->GetVertexCount()));
            }
            DrawingNode::Drawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
        }

    private:
        ShotNode& m_node;
    };
    NodeDrawing& GetDrawing() override { return m_shotDrawing; }

    const CTreeDocument& m_window;
    uint32_t m_uiMaterial = 0;
    bool m_bSawScreenshot = false;
    Drawing m_shotDrawing{*this};
};

// A window with the tree window's grey background.
class GreyWindow : public CTreeDocument
{
public:
    ZelRgba GetBackgroundColor() const override { return ZelRgba(0.4f, 0.4f, 0.45f, 1.0f); }
};

class ShotMakerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(EnsureGlTestApplication()); }

    ShotMakerTest() : m_template(m_log)
    {
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        CTreeModel& model = m_window.GetTreeModel();
        model.GetBatches().SetShadersDirty(false);
        model.GetDrawState().SetUseShaders(false);
        model.GetBatches().SetShadersDirty(false);
        m_pGenerator = CreateGenerator(&model, &m_template);
        m_maker.SetTreeWindow(&m_window);
        m_maker.resize(64, 64);
        ZelMatrix3 upright;
        upright.SetIdentity();
        upright.SetColumn(1, ZelVector3(0.0f, 0.0f, -1.0f));
        upright.SetColumn(2, ZelVector3(0.0f, 1.0f, 0.0f));
        m_upright = upright;
    }

    // A triangle standing on the origin, facing the camera, in the library's
    // first material (white without shaders).
    ShotNode* AddTriangle()
    {
        CTreeModel& model = m_window.GetTreeModel();
        CAssets& assets = model.GetAssets();
        MakeSkin(m_triangle, 1, false);
        const float afCorners[3][2] = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.1f, 1.0f}};
        for (int i = 0; i < 3; ++i)
        {
            m_triangle.GetVertices()[i].m_afPosition[0] = afCorners[i][0];
            m_triangle.GetVertices()[i].m_afPosition[1] = afCorners[i][1];
            m_triangle.GetVertices()[i].m_afNormal[2] = 1.0f;
        }
        // The compute regenerates the root's children: the stand-in node is
        // added after the last one.
        model.GetCompute().Compute();
        auto* pNode = new ShotNode(m_log, m_window);
        pNode->m_pGenerator = m_pGenerator;
        m_pGenerator->AddNode(pNode);
        model.GetRootNode()->AddChild(pNode, true);
        pNode->m_skins[NodeDrawTable::kCategoryProxy] = &m_triangle;
        pNode->m_uiMaterial = static_cast<uint32_t>(assets.GetMaterialAt(assets.AddMaterial("Card", -1))->ID);
        model.GetDrawState().SetDrawFlags(NodeDrawTable::kFlagProxies | NodeDrawTable::kFlagZones);
        m_maker.SetSubject(ZelVector3(), m_upright, ZelBox(-0.5f, 0.0f, 0.0f, 0.5f, 1.0f, 0.0f));
        EXPECT_FALSE(model.GetCompute().IsComputeRequested());
        return pNode;
    }

    std::string PathOf(const char* pName) const { return m_folder.filePath(pName).toStdString(); }

    RecordingSysApp m_app;
    EventLog m_log;
    DrawingNode m_template;
    GreyWindow m_window;
    CGenerator* m_pGenerator = nullptr;
    NodeSkin m_triangle;
    ZelMatrix3 m_upright;
    COpenGLShotMaker m_maker;
    QTemporaryDir m_folder;
};

struct SChannelCase
{
    int nChannel;
    const char* pFile;
    int nBitsPerPixel; // 0: nothing written
};
const SChannelCase kChannels[] = {
    {COpenGLShotMaker::kDiffuse, "diffuse.tga", 32},
    {COpenGLShotMaker::kNormal, "normal.tga", 24},
    {COpenGLShotMaker::kSpecular, "specular.tga", 0},
    {COpenGLShotMaker::kBackLit, "backlit.tga", 32},
};
} // namespace

// Every channel at 1024 on an empty scene: the file's depth and size, a
// see-through diffuse image, and the model's drawing state as it was.
TEST_F(ShotMakerTest, EachChannelWritesItsDepthAndLeavesTheModelAsItWas)
{
    CTreeModel& model = m_window.GetTreeModel();
    CShaderManager& shaders = model.GetBatches().GetShaderManager();
    model.GetDrawState().SetRenderMode(11);
    model.GetDrawState().SetDrawFlags(0xFFFFFFFFu);
    model.GetDrawState().SetTransparencyStyle(3);
    shaders.SetConstant4(34, 0.0f, 0.0f, 0.0f, 0.0f);
    shaders.SetConstant4(39, 0.0f, 0.0f, 0.0f, 0.0f);
    shaders.SetConstant4(40, 0.0f, 0.0f, 0.0f, 0.0f);
    // The registers a shot sets: 34 (shot lighting), 39 (sub-pixel offset), 40.
    const auto ShotRegisters = [&shaders]() {
        std::vector<float> vValues;
        for (const int r : {34, 39, 40})
            vValues.insert(vValues.end(), shaders.GetConstant(r), shaders.GetConstant(r) + 4);
        return vValues;
    };
    const std::vector<float> vRegisters = ShotRegisters();
    m_maker.SetResolution(1024);
    for (const SChannelCase& c : kChannels)
    {
        SCOPED_TRACE(c.pFile);
        ASSERT_TRUE(m_maker.RenderShot(PathOf(c.pFile), c.nChannel));
        EXPECT_EQ(model.GetDrawState().GetRenderMode(), 11);
        EXPECT_EQ(model.GetDrawState().GetDrawFlags(), 0xFFFFFFFFu);
        EXPECT_EQ(model.GetDrawState().GetTransparencyStyle(), 3);
        EXPECT_FALSE(model.GetAssets().GetDrawState().IsCapturingSpecular());
        EXPECT_FALSE(model.GetAssets().GetDrawState().IsCapturingBackLight());
        EXPECT_FALSE(m_window.GetRenderState().m_bRenderingScreenshot);
        EXPECT_EQ(ShotRegisters(), vRegisters);
        const std::string strFile = ReadBytes(PathOf(c.pFile));
        if (c.nBitsPerPixel == 0)
        {
            EXPECT_TRUE(strFile.empty());
            EXPECT_TRUE(m_maker.HasKeptSpecularImage());
            continue;
        }
        ASSERT_EQ(strFile.size(), 18u + 1024u * 1024u * static_cast<size_t>(c.nBitsPerPixel / 8));
        EXPECT_EQ(static_cast<unsigned char>(strFile[16]), c.nBitsPerPixel);
        EXPECT_EQ(static_cast<unsigned char>(strFile[17]), 8);
        if (c.nChannel == COpenGLShotMaker::kDiffuse)
        {
            size_t nCovered = 0;
            for (size_t i = 18 + 3; i < strFile.size(); i += 4)
                nCovered += strFile[i] != 0 ? 1u : 0u;
            EXPECT_EQ(nCovered, 0u) << "an empty scene covers nothing";
        }
    }
    EXPECT_FALSE(m_maker.HasKeptSpecularImage()) << "the back-lit channel uses it up";
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u) << m_app.ConsoleText();
}

// The fixture node at 64 against the stored shots: the same bytes on one and
// eight threads, within a small tolerance of the baseline, and the window
// says a shot is taken while the model fills its batches.
TEST_F(ShotMakerTest, FixtureShotsMatchTheirBaselinesOnAnyThreadCount)
{
    ShotNode* pNode = AddTriangle();
    m_maker.SetResolution(64);
    m_maker.SetNormalIntensity(0.5f);
    const int nThreads = omp_get_max_threads();
    std::vector<std::vector<std::string>> vRuns;
    for (const int nCount : {1, 8})
    {
        omp_set_num_threads(nCount);
        std::vector<std::string> vFiles;
        for (const SChannelCase& c : kChannels)
        {
            const std::string strPath = PathOf((std::to_string(nCount) + c.pFile).c_str());
            ASSERT_TRUE(m_maker.RenderShot(strPath, c.nChannel)) << c.pFile;
            vFiles.push_back(ReadBytes(strPath));
        }
        vRuns.push_back(vFiles);
    }
    omp_set_num_threads(nThreads);
    EXPECT_TRUE(pNode->m_bSawScreenshot);
    EXPECT_FALSE(m_window.GetRenderState().m_bRenderingScreenshot);
    ASSERT_EQ(vRuns[0].size(), vRuns[1].size());
    for (size_t i = 0; i < vRuns[0].size(); ++i)
        EXPECT_EQ(vRuns[0][i], vRuns[1][i]) << kChannels[i].pFile << " differs between 1 and 8 threads";

    const bool bRecord = RewritesBaselines();
    for (size_t i = 0; i < std::size(kChannels); ++i)
    {
        if (kChannels[i].nBitsPerPixel == 0)
            continue;
        SCOPED_TRACE(kChannels[i].pFile);
        const std::string strBaseline = TestDataPath(std::string("imagetools/shot_") + kChannels[i].pFile);
        if (bRecord)
            std::ofstream(strBaseline, std::ios::binary) << vRuns[0][i];
        const std::string strExpected = ReadBytes(strBaseline);
        const std::string& strActual = vRuns[0][i];
        ASSERT_EQ(strActual.size(), strExpected.size());
        ASSERT_EQ(strActual.substr(0, 18), strExpected.substr(0, 18));
        size_t nOff = 0;
        for (size_t j = 18; j < strActual.size(); ++j)
        {
            const int nDelta = static_cast<unsigned char>(strActual[j]) - static_cast<unsigned char>(strExpected[j]);
            nOff += std::abs(nDelta) > 3 ? 1u : 0u;
        }
        EXPECT_EQ(nOff, 0u);
    }
}

// Another extension goes through the image library, top row first; a file
// that cannot be written and a channel that does not exist are failures
// with an error line naming the file.
TEST_F(ShotMakerTest, OtherFormatsAreFlippedAndFailuresAreReported)
{
    AddTriangle();
    m_maker.SetResolution(64);
    ASSERT_TRUE(m_maker.RenderShot(PathOf("card.tga"), COpenGLShotMaker::kDiffuse));
    ASSERT_TRUE(m_maker.RenderShot(PathOf("card.png"), COpenGLShotMaker::kDiffuse));
    const std::string strTga = ReadBytes(PathOf("card.tga"));
    const QImage png = QImage(QString::fromStdString(PathOf("card.png"))).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.width(), 64);
    ASSERT_EQ(png.height(), 64);
    for (const int y : {0, 10, 63})
        for (const int x : {0, 31, 40, 63})
        {
            // Targa row y (from the bottom) is picture row 63 - y.
            const size_t nAt = 18 + 4 * (static_cast<size_t>(y) * 64 + static_cast<size_t>(x));
            const QRgb pixel = png.pixel(x, 63 - y);
            EXPECT_EQ(static_cast<unsigned char>(strTga[nAt + 2]), qRed(pixel)) << x << "," << y;
            EXPECT_EQ(static_cast<unsigned char>(strTga[nAt + 3]), qAlpha(pixel)) << x << "," << y;
        }

    const std::string strMissing = PathOf("missing/card.tga");
    EXPECT_FALSE(m_maker.RenderShot(strMissing, COpenGLShotMaker::kDiffuse));
    EXPECT_EQ(m_app.CountConsole("<error>The shot \"" + strMissing + "\" could not be written"), 1u)
        << m_app.ConsoleText();
    EXPECT_FALSE(m_maker.RenderShot(PathOf("none.tga"), 5));
    EXPECT_EQ(m_app.CountConsole("none.tga"), 1u);
    // Far beyond any driver's largest framebuffer.
    m_maker.SetResolution(1 << 20);
    EXPECT_FALSE(m_maker.RenderShot(PathOf("huge.tga"), COpenGLShotMaker::kDiffuse));
    EXPECT_EQ(m_app.CountConsole("<error>No 1048576 x 1048576 off-screen target for the shot \"" +
                                 PathOf("huge.tga") + "\""),
              1u)
        << m_app.ConsoleText();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("huge.tga"))));
    EXPECT_FALSE(m_window.GetRenderState().m_bRenderingScreenshot);
}

// The back-lit channel's alpha is the tree window's transmission alpha at a
// whole scalar of 10 (255 above red 5, red x 50 below) of what the channel
// renders alone, over the colours of the kept specular image.
TEST_F(ShotMakerTest, BackLitAlphaIsTheTransmissionAlphaOverTheSpecularColours)
{
    AddTriangle();
    m_maker.SetResolution(64);
    ASSERT_TRUE(m_maker.RenderShot(PathOf("alone.tga"), COpenGLShotMaker::kBackLit));
    ASSERT_TRUE(m_maker.RenderShot(PathOf("specular.tga"), COpenGLShotMaker::kSpecular));
    ASSERT_TRUE(m_maker.RenderShot(PathOf("merged.tga"), COpenGLShotMaker::kBackLit));
    const std::string strAlone = ReadBytes(PathOf("alone.tga"));
    const std::string strMerged = ReadBytes(PathOf("merged.tga"));
    ASSERT_EQ(strAlone.size(), 18u + 64u * 64u * 4u);
    ASSERT_EQ(strMerged.size(), strAlone.size());
    size_t nCovered = 0;
    for (size_t i = 18; i < strMerged.size(); i += 4)
    {
        const uint8_t uiRed = static_cast<uint8_t>(strAlone[i + 2]);
        EXPECT_EQ(static_cast<uint8_t>(strMerged[i + 3]), ScreenshotPixels::TransmissionAlpha(10.0, uiRed)) << i;
        nCovered += uiRed > 5 ? 1u : 0u;
    }
    EXPECT_GT(nCovered, 50u) << "the triangle is in the picture";
}

// The widget: square by its layout's rule; a subject that draws nothing
// is fitted down to the attach dot's smallest factor.
TEST_F(ShotMakerTest, FitsASubjectThatDrawsNothingToTheSmallestFactor)
{
    EXPECT_TRUE(m_maker.hasHeightForWidth());
    EXPECT_EQ(m_maker.heightForWidth(123), 123);
    m_maker.SetSubject(ZelVector3(1.0f, 2.0f, 3.0f), m_upright, ZelBox(0.0f, 0.0f, 0.0f, 3.0f, 4.0f, 0.0f));
    EXPECT_FLOAT_EQ(m_maker.GetInitialZoom(), 6.25f);
    EXPECT_TRUE(m_maker.IsFitRequested());
    m_maker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_maker));
    m_maker.repaint();
    EXPECT_FALSE(m_maker.IsFitRequested());
    EXPECT_NEAR(m_maker.GetViewState().m_fZoom, 0.625f, 1e-5f);

    ShotViewState state;
    state.m_fZoom = 2.0f;
    state.m_mView.SetIdentity();
    m_maker.ApplyViewState(state);
    m_maker.repaint();
    EXPECT_FLOAT_EQ(m_maker.GetViewState().m_fZoom, 2.0f) << "an applied view is not refitted";

    if (const char* pFolder = std::getenv("VERDAXION_SCREENSHOT_DIR"))
    {
        AddTriangle();
        m_maker.resize(256, 256);
        m_maker.repaint();
        // The view clears to alpha 0 (what the fit and the cutout read): the
        // picture shows the colours alone.
        QImage picture = m_maker.grabFramebuffer();
        picture.reinterpretAsFormat(QImage::Format_RGB32);
        picture.save(QString::fromUtf8(pFolder) + "/shot_maker.png");
        CutoutSettings settings;
        m_maker.SetCutoutSettings(true, settings);
        m_maker.repaint();
        picture = m_maker.grabFramebuffer();
        picture.reinterpretAsFormat(QImage::Format_RGB32);
        picture.save(QString::fromUtf8(pFolder) + "/shot_maker_cutout.png");
    }
}

// The preview shows the subject whole with a margin (its base off the
// picture's bottom edge, where the shots put it), while the cutout is still
// fitted to the subject as the shots frame it: the same card as one fitted
// to a diffuse shot of the widget's size.
TEST_F(ShotMakerTest, ThePreviewFramesTheSubjectWholeAndTheCutoutKeepsTheShotsFraming)
{
    AddTriangle();
    constexpr int kSize = 128;
    m_maker.resize(kSize, kSize);
    m_maker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_maker));
    ASSERT_EQ(m_maker.devicePixelRatio(), 1.0);
    const CutoutSettings settings;
    m_maker.SetCutoutSettings(true, settings);
    // The grab paints: the fit, the cutout and the preview.
    QImage picture = m_maker.grabFramebuffer();
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    std::vector<SCutoutPoint> vPreviewPoints;
    std::vector<int32_t> vPreviewIndices;
    m_maker.GetCutoutGeometry().GetResult(vPreviewPoints, vPreviewIndices);
    ASSERT_FALSE(vPreviewPoints.empty());

    // The preview's white triangle, rows counted from the bottom.
    if (const char* pFolder = std::getenv("VERDAXION_SCREENSHOT_DIR"))
        picture.save(QString::fromUtf8(pFolder) + "/shot_maker_preview.png");
    int nLowest = kSize;
    int nHighest = -1;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const QRgb pixel = picture.pixel(x, kSize - 1 - y);
            if (qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200)
            {
                nLowest = std::min(nLowest, y);
                nHighest = std::max(nHighest, y);
            }
        }
    ASSERT_GE(nHighest, 0) << "the triangle is in the preview";
    EXPECT_GE(nLowest, kSize / 20) << "the subject stands on the picture's bottom edge";
    EXPECT_LE(nHighest, kSize - 1 - kSize / 20) << "the subject reaches the picture's top edge";

    m_maker.SetResolution(kSize);
    ASSERT_TRUE(m_maker.RenderShot(PathOf("framing.tga"), COpenGLShotMaker::kDiffuse));
    const std::string strShot = ReadBytes(PathOf("framing.tga"));
    ASSERT_EQ(strShot.size(), 18u + 4u * kSize * kSize);
    SCutoutImage image;
    image.m_nWidth = kSize;
    image.m_nHeight = kSize;
    image.m_nChannels = 4;
    image.m_pPixels = reinterpret_cast<const uint8_t*>(strShot.data() + 18);
    image.m_uiByteCount = 4u * kSize * kSize;
    CutoutGeometry shotCutout;
    shotCutout.SetImage(&image);
    shotCutout.Generate(&settings);
    std::vector<SCutoutPoint> vShotPoints;
    std::vector<int32_t> vShotIndices;
    shotCutout.GetResult(vShotPoints, vShotIndices);
    EXPECT_EQ(vPreviewIndices, vShotIndices);
    ASSERT_EQ(vPreviewPoints.size(), vShotPoints.size());
    for (size_t i = 0; i < vShotPoints.size(); ++i)
    {
        EXPECT_NEAR(vPreviewPoints[i].x, vShotPoints[i].x, 1e-5f) << i;
        EXPECT_NEAR(vPreviewPoints[i].y, vShotPoints[i].y, 1e-5f) << i;
    }
}
