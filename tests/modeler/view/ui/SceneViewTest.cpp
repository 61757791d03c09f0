// The 3D view's frames through the real widget: the height ruler's ticks,
// the ground shadow, the axis gizmo's corner and the two layouts' pictures.
#include "view/ViewTestWindow.h"

#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"
#include "TestBitmapFont.h"

#include "model/CAxis.h"
#include "model/TreeModel.h"
#include "document/QtGuiLayer.h"
#include "model/RenderContext.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/ModelerGlRenderers.h"
#include "view/gl/Projection.h"

#include "ZelGrid.h"
#include "gl/ZelGlRenderers.h"
#include "gl/ZelTextureText.h"

#include <GL/glu.h>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
const int kWidth = 400;
const int kHeight = 300;

// Blocks for every printable character: labels show as bars.
void LoadBlockFont()
{
    TestBitmapFont font(8, 8, 12);
    for (unsigned c = 32; c < 128; ++c)
    {
        TestGlyph& glyph = font.Glyph(static_cast<unsigned char>(c));
        glyph.uiTop = 8;
        glyph.uiRight = 8;
        glyph.uiPresent = 1;
        glyph.fAdvance = 0.6f;
    }
    std::fill(font.Bitmap().begin(), font.Bitmap().end(), static_cast<unsigned char>(255));
    const std::vector<unsigned char> bytes = font.Bytes();
    ZelTextureText::LoadFont(bytes.data(), bytes.size());
}

// The tree window's part in a frame: its display system drawn in the widget,
// the model's resources loaded with the context.
class SceneView : public CQtGuiLayer
{
public:
    explicit SceneView(CTreeModel& model) : m_model(model) { m_display.SetModel(&model); }

    int GetObjectKind() const override { return 0; }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "SceneView"; }
    ZelRgba GetBackgroundColor() const override { return m_display.GetBackgroundColor(); }
    void Resize(int32_t nWidth, int32_t nHeight) override
    {
        CQtGuiLayer::Resize(nWidth, nHeight);
        m_display.Resize(nWidth, nHeight);
    }
    void LoadDisplayResources() override
    {
        LoadBlockFont();
        m_display.LoadDisplayResources();
        m_model.GetDrawState().SetUseShaders(true);
        m_model.GetBatches().LoadShaders();
        m_model.GetBatches().SetShadersDirty(false);
    }
    void Draw() override { m_display.Render(); }

    C3dDisplaySystem m_display;
    CTreeModel& m_model;
};

int Luminance(const QColor& colour)
{
    return colour.red() + colour.green() + colour.blue();
}

// The suite's one view: the block font and the figure picture live in its
// GL context, which the widgets of other tests do not share.
struct SceneFixture
{
    SceneFixture()
    {
        // A tree 25 units tall and 6 across, nothing computed.
        m_model.SetBounds(ZelBox(-3.0f, -3.0f, 0.0f, 3.0f, 3.0f, 25.0f));
        m_pView = new SceneView(m_model);
        m_pView->m_display.AddDisplayObject(&m_model);
        m_pView->m_display.AddDisplayObject(m_model.GetAxis());
        m_pWindow = std::make_unique<ViewTestWindow>(m_pView, ZelDisplaySystemHost::RefreshKind::ViewUpdate, kWidth,
                                                     kHeight);
    }

    CTreeModel m_model;
    SceneView* m_pView = nullptr; // owned by the window's widget
    std::unique_ptr<ViewTestWindow> m_pWindow;
};

class SceneViewTest : public EditorUiTest
{
protected:
    static void TearDownTestSuite() { s_pScene.reset(); }

    void SetUp() override
    {
        EditorUiTest::SetUp();
        // The build folder: the shaders and app_data lie beside the tests' folder.
        m_app.m_strAppDirectory = QCoreApplication::applicationDirPath().toStdString();
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        if (!s_pScene)
            s_pScene = std::make_unique<SceneFixture>();
        m_app.m_pActiveDisplaySystem = &Display();
        // What the tests change goes back to the start.
        Display().SetLayout(CViewportLayout::LO_SINGLE);
        Display().GetViewportLayout().SetSingleSlot(CViewportLayout::PT_UPPER_RIGHT);
        Display().GetViewportLayout().SetCurrentSlot(CViewportLayout::PT_UPPER_RIGHT);
        Display().GetGrids().SetShown(true);
        Display().GetRenderSettings().m_bDrawAxis = true;
        Display().GetFrame().SetGroundBounds(ZelBox());
        Display().ZoomAll(true);
        m_pWindow = s_pScene->m_pWindow.get();
    }
    void TearDown() override { m_app.m_pActiveDisplaySystem = nullptr; }

    C3dDisplaySystem& Display() { return s_pScene->m_pView->m_display; }
    // One slot alone in the window, current, framed at the size it is drawn.
    void ShowSlot(int nSlot)
    {
        Display().SetLayout(CViewportLayout::LO_SINGLE);
        Display().GetViewportLayout().SetSingleSlot(nSlot);
        Display().GetViewportLayout().SetCurrentSlot(nSlot);
        m_pWindow->Grab();
        Display().ZoomAll(true);
    }
    // Where a world point lands in the grabbed picture (y down), through the
    // view the slot drew last.
    QPoint ToImage(int nSlot, float fX, float fY, float fZ)
    {
        const RenderContext& view = *Display().GetView(nSlot);
        double adWindow[3];
        gluProject(fX, fY, fZ, view.m_adModelview, view.m_adProjection, view.m_aiViewport, &adWindow[0],
                   &adWindow[1], &adWindow[2]);
        return QPoint(static_cast<int>(std::lround(adWindow[0] - 0.5)),
                      kHeight - 1 - static_cast<int>(std::lround(adWindow[1] - 0.5)));
    }

    static std::unique_ptr<SceneFixture> s_pScene;
    ViewTestWindow* m_pWindow = nullptr;
};

std::unique_ptr<SceneFixture> SceneViewTest::s_pScene;
} // namespace

TEST_F(SceneViewTest, HeightRulerTicksEverySpacingBelowTheTop)
{
    ShowSlot(CViewportLayout::PT_LOWER_LEFT);
    Display().GetGrids().SetShown(false);
    const QImage image = m_pWindow->Grab();
    const ZelGrid& grid = *Display().GetGrids().GetGrid(CViewportLayout::PT_LOWER_LEFT);
    ASSERT_EQ(grid.GetSpacing(), 10);
    const QColor background = image.pixelColor(5, kHeight / 2);
    // The ruler stands 0.15 spacing right of the tree; ticks reach 0.075 further.
    const float fTickX = 3.0f + 1.5f + 0.5f;
    for (float fZ : {10.0f, 20.0f})
    {
        const QPoint tick = ToImage(CViewportLayout::PT_LOWER_LEFT, fTickX, 0.0f, fZ);
        ASSERT_TRUE(image.rect().contains(tick));
        EXPECT_NE(image.pixelColor(tick), background) << "tick at " << fZ;
    }
    for (float fZ : {15.0f, 24.0f})
    {
        const QPoint gap = ToImage(CViewportLayout::PT_LOWER_LEFT, fTickX, 0.0f, fZ);
        ASSERT_TRUE(image.rect().contains(gap));
        EXPECT_EQ(image.pixelColor(gap), background) << "no tick at " << fZ;
    }
}

TEST_F(SceneViewTest, GroundShadowIsDarkestAtItsCentreAndGoneBeyondThreeRadii)
{
    ASSERT_TRUE(s_pScene->m_model.GetBatches().IsShaderPreviewReady()) << m_app.ConsoleText();
    ShowSlot(CViewportLayout::PT_UPPER_LEFT);
    // A shadow of radius e = 1 under a small box, the view looking down on it.
    Display().GetFrame().SetGroundBounds(ZelBox(-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 1.0f));
    Display().GetGrids().SetShown(false);
    m_pWindow->Grab();
    const QImage image = m_pWindow->Grab();
    const int nSlot = CViewportLayout::PT_UPPER_LEFT;
    const QColor centre = image.pixelColor(ToImage(nSlot, 0.0f, 0.0f, 0.0f));
    const QColor ring = image.pixelColor(ToImage(nSlot, 2.0f, 0.0f, 0.0f));
    const QPoint past = ToImage(nSlot, 3.5f, 0.0f, 0.0f);
    ASSERT_TRUE(image.rect().contains(past));
    const QColor background = image.pixelColor(5, kHeight / 2);
    EXPECT_LT(Luminance(centre), Luminance(ring));
    EXPECT_LT(Luminance(ring), Luminance(background));
    EXPECT_EQ(image.pixelColor(past), background);
}

TEST_F(SceneViewTest, AxisGizmoStaysInItsCornerSquareAndOutOfScreenshots)
{
    ShowSlot(CViewportLayout::PT_UPPER_RIGHT);
    const QImage withAxis = m_pWindow->Grab();
    Display().GetRenderSettings().m_bDrawAxis = false;
    const QImage withoutAxis = m_pWindow->Grab();
    Display().GetRenderSettings().m_bDrawAxis = true;
    m_app.m_bRenderingScreenshot = true;
    const QImage screenshot = m_pWindow->Grab();
    m_app.m_bRenderingScreenshot = false;
    // x + w - 117 to x + w - 52, 16 to 81 pixels below the top.
    const QRect square(kWidth - 117, 16, 65, 65);
    int nChanged = 0;
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            const bool bDiffers = withAxis.pixel(x, y) != withoutAxis.pixel(x, y);
            if (!square.contains(x, y))
                ASSERT_FALSE(bDiffers) << x << "," << y;
            else
            {
                nChanged += bDiffers ? 1 : 0;
                ASSERT_EQ(screenshot.pixel(x, y), withoutAxis.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(nChanged, 30);
}

TEST_F(SceneViewTest, LayoutsMatchTheirPictures)
{
    struct Case
    {
        int m_nLayout;
        const char* m_pName;
    };
    for (const Case& c : {Case{CViewportLayout::LO_SINGLE, "LO_SINGLE"}, Case{CViewportLayout::LO_FOUR, "LO_FOUR"}})
    {
        // Framed at the sizes this layout gives the viewports.
        Display().SetLayout(c.m_nLayout);
        m_pWindow->Grab();
        Display().ZoomAll(true);
        ExpectMatchesBaseline(m_pWindow->Grab(), "view", c.m_pName);
    }
}
