// The transform manipulator as the 3D view draws it: each tool over a small
// object in the perspective view, one handle hovered, with its label.
#include "view/ViewTestWindow.h"

#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"

#include "generation_editor/EditorFontFile.h"
#include "document/QtGuiLayer.h"
#include "model/RenderContext.h"
#include "view/TransformTool.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/ModelerGlRenderers.h"

#include "ZelDisplayObject.h"
#include "gl/ZelGlRenderers.h"
#include "gl/ZelTextureText.h"
#include "ZelViewMath.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The grabbed pictures are compared with stored ones, so a change to either number also calls for
// new baseline pictures.
const int kWidth = 400;
const int kHeight = 300;

// A cube of half-size 1 (the display object's default drawing) that can be
// moved; its box is wider, so that the framed view leaves room about it.
class Block : public ZelDisplayObject
{
public:
    Block()
    {
        CreateTransformProperties(true, true, true);
        SetBounds(ZelBox(-4.0f, -4.0f, -4.0f, 4.0f, 4.0f, 4.0f));
    }
    ZelGuid GetClassId() const override { return ZelGuid{{0x5b, 0x0c, 0x4e, 0x21}}; }
    const char* GetTypeName() const override { return "Block"; }
    bool Supports3DRendering() const override { return true; }
};

// A display system alone in the widget, with the label font.
class ManipulatorView : public CQtGuiLayer
{
public:
    explicit ManipulatorView(std::string strAppDirectory) : m_strAppDirectory(std::move(strAppDirectory)) {}

    int GetObjectKind() const override { return 0; }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "ManipulatorView"; }
    ZelRgba GetBackgroundColor() const override { return m_display.GetBackgroundColor(); }
    // The display system is a plain member and not a child layer, so it learns its size only from
    // this call. Without the second line the view would keep its old viewport, and the projection
    // in HoverTool would no longer fit the picture.
    void Resize(int32_t nWidth, int32_t nHeight) override
    {
        CQtGuiLayer::Resize(nWidth, nHeight);
        m_display.Resize(nWidth, nHeight);
    }
    void LoadDisplayResources() override
    {
        // A font file that cannot be read is passed over here without an error, and the display
        // still loads its own resources. Missing labels would then show up only in the comparison
        // of the pictures.
        std::vector<unsigned char> bytes;
        if (ReadEditorFontFile(EditorFontPath(m_strAppDirectory), bytes))
            ZelTextureText::LoadFont(bytes.data(), bytes.size());
        m_display.LoadDisplayResources();
    }
    void Draw() override { m_display.Render(); }

    // Held by value, so the display system lives exactly as long as this layer; pointers to it
    // must be dropped when the window goes.
    C3dDisplaySystem m_display;
    // Kept from the constructor because the font is read later, when the resources are loaded.
    std::string m_strAppDirectory;
};

// Puts one block and one display system into a test window and brings the view to a fixed state:
// single layout, no grid, no axis, no textures, camera framed on the block. HoverTool then
// attaches a tool and places the pointer, and the test grabs the result.
class TransformManipulatorViewTest : public EditorUiTest
{
protected:
    void SetUp() override
    {
        EditorUiTest::SetUp();
        // Both sets of renderers are installed before the window exists, so they are in place when
        // the first grab draws.
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        // With a half-size of 1, the raised cube spans z from 0 to 2, and its centre is away from
        // the world origin.
        m_block.SetTranslation(ZelVector3(0.0f, 0.0f, 1.0f));
        m_pView = new ManipulatorView(m_app.m_strAppDirectory);
        // The display system is handed the address of a fixture member, so the block has to
        // outlive the window.
        m_pView->m_display.AddDisplayObject(&m_block);
        m_pWindow = std::make_unique<ViewTestWindow>(m_pView, ZelDisplaySystemHost::RefreshKind::ViewUpdate, kWidth,
                                                     kHeight);
        m_app.m_pActiveDisplaySystem = &Display();
        // The layout shows a single slot, and that slot is also made the current one. View() looks
        // up the same slot, so the three calls and View() have to name the same one.
        Display().SetLayout(CViewportLayout::LO_SINGLE);
        Display().GetViewportLayout().SetSingleSlot(CViewportLayout::PT_UPPER_RIGHT);
        Display().GetViewportLayout().SetCurrentSlot(CViewportLayout::PT_UPPER_RIGHT);
        Display().GetGrids().SetShown(false);
        Display().GetRenderSettings().m_bDrawAxis = false;
        // The block's plain faces: no texture left bound by the labels.
        Display().GetRenderSettings().m_bTextureMapping = false;
        // The first grab draws the view once before the camera is framed. The second draws it
        // again after ZoomAll, so the matrices HoverTool reads belong to the framed camera.
        m_pWindow->Grab();
        Display().ZoomAll(true);
        m_pWindow->Grab();
    }
    void TearDown() override
    {
        // Resetting the window destroys its widget and the display system inside it. The
        // application's pointer is cleared right after, as it would otherwise dangle, and m_pView
        // must not be used from here on.
        m_pWindow.reset();
        m_app.m_pActiveDisplaySystem = nullptr;
    }

    C3dDisplaySystem& Display() { return m_pView->m_display; }
    // Returns the view's own context by reference, so the matrices and viewport are those of the
    // latest frame.
    const RenderContext& View() { return *Display().GetView(CViewportLayout::PT_UPPER_RIGHT); }

    // Attaches the tool to the block and hovers the point (frame units).
    void HoverTool(int32_t nFlags, const ZelVector3& point)
    {
        // The tool, its axes and its text are set before Attach, and the hit test comes last
        // because it needs the attached manipulator's frame and handle length.
        CTransformManipulator& manipulator = Display().GetTransformManipulator();
        manipulator.SetToolFlags(nFlags);
        manipulator.SetCoordinateSystem(TransformTool::kGlobal);
        manipulator.SetShowText(true);
        manipulator.Attach(View(), {&m_block});
        // The point is given in handle lengths along the frame's axes, so 0.5 on X means halfway
        // along the X handle whatever its size in the world. Scaling comes first, then the frame
        // carries the point into world space.
        const ZelVector3 world = manipulator.GetDisplayFrame().TransformPoint(manipulator.GetHandleLength() * point);
        const double adWorld[3] = {world.x, world.y, world.z};
        double adWindow[3] = {0.0, 0.0, 0.0};
        // Projecting with the view's own matrices gives the window position where the handle is
        // seen, so the test needs no fixed pixel positions and follows the camera.
        ZelViewMath::Project(adWorld, View().m_adModelview, View().m_adProjection, View().m_aiViewport, adWindow);
        manipulator.HitTest(static_cast<float>(adWindow[0]), static_cast<float>(adWindow[1]), false);
    }

    Block m_block;
    ManipulatorView* m_pView = nullptr; // owned by the window's widget
    std::unique_ptr<ViewTestWindow> m_pWindow;
};
} // namespace

// Runs the three tools one after the other on the same block and view. The hovered handle is
// checked before the picture, so a missed handle can be told from a change in drawing.
TEST_F(TransformManipulatorViewTest, ToolsMatchTheirPictures)
{
    struct Case
    {
        int32_t nFlags;
        ZelVector3 hovered;
        int32_t nExpected;
        const char* pName;
    };
    // The square root of one half. The point (0, -c, c) then has length 1, as 0.5 + 0.5 = 1, and
    // lies in the plane x = 0, which puts it on the ring about X.
    const float c = 0.70710678f;
    const Case aCases[] = {
        {TransformTool::kTranslate, ZelVector3(0.5f, 0.0f, 0.0f), TransformTool::kMoveX, "manipulator_translate"},
        {TransformTool::kRotate, ZelVector3(0.0f, -c, c), TransformTool::kRingX, "manipulator_rotate"},
        {TransformTool::kScale, ZelVector3(0.0f, 0.0f, 0.5f), TransformTool::kSizeZ, "manipulator_scale"},
    };
    for (const Case& tool : aCases)
    {
        SCOPED_TRACE(tool.pName);
        HoverTool(tool.nFlags, tool.hovered);
        EXPECT_EQ(Display().GetTransformManipulator().GetHoveredHandle(), tool.nExpected);
        ExpectMatchesBaseline(m_pWindow->Grab(), "view", tool.pName);
    }
}
