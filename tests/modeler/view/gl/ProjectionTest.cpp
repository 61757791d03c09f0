/*
 * Tests what the projection base class does by itself: click and drag tracking, pick requests,
 * XML, capture of loaded matrices, label drawing and the ground grid. A stub fills in the abstract
 * operations so that the base can be instantiated, and mouse sequences are fed to it as small
 * event tables. Picking is a state machine: a press starts it, movement or the wheel cancels it,
 * and the release decides. The drawing tests need a current OpenGL context and check the state
 * left behind as well as the recorded values. The viewport offset and the installed grid renderer
 * are shared by the whole program, so the tests that change them put them back at the end.
 */
#include "view/gl/Projection.h"
#include "model/RenderContext.h"

#include "ZelGrid.h"
#include "ZelGridRenderer.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMouseState.h"
#include "ZelViewportOffset.h"
#include "gl/ZelTextureText.h"

#include "RecordingSysApp.h"
#include "TestBitmapFont.h"
#include "XmlTestHelpers.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace
{
// The base with the abstract operations filled in; its grid is the ground
// grid of the perspective views.
class StubProjection : public CProjection
{
public:
    using CProjection::CProjection;
    void Apply(bool) override {}
    std::string GetName() const override { return "Stub"; }
    int GetType() const override { return 0; }
    void ZoomExtents(const float*, const float*, float) override {}
    void ZoomBox(const ZelBox&, const float*, const float*, float) override {}
    void Reserved2() override {}
    // Routes the public call to the base's ground grid, which is how the grid test reaches it.
    void DrawGrid() override { DrawGroundGrid(); }
};

class RecordingGridRenderer : public ZelGridRenderer
{
public:
    // Keeps a copy of each drawing, so a test can look at it after the call has returned.
    void DrawGrid(const GridDrawing& drawing) override { m_vGrids.push_back(drawing); }
    void DrawOverlay(const OverlayDrawing&) override {}
    std::vector<GridDrawing> m_vGrids;
};

class ProjectionTest : public testing::Test
{
protected:
    ZelGrid m_grid;
    RenderContext m_view;
    // Points to m_grid and m_view, which therefore have to be declared, and so constructed, before
    // it.
    StubProjection m_projection{&m_grid, &m_view};
    ZelMouseState m_state;
};

enum EventKind
{
    LEFT_PRESS,
    LEFT_RELEASE,
    MIDDLE_PRESS,
    MIDDLE_RELEASE,
    DRAG,
    WHEEL
};

// One step of a mouse sequence. The position is absolute; the wheel amount and the modifiers are
// fixed in the loop that plays the events.
struct Event
{
    EventKind m_eKind;
    int m_nX;
    int m_nY;
};
} // namespace

TEST_F(ProjectionTest, FreshProjectionDefaults)
{
    // A fresh projection starts with a unit cube around the origin, which is a valid box. Reading
    // an empty element gives an inverted one instead, as the XML test shows.
    EXPECT_EQ(m_projection.GetSceneBounds(), ZelBox(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(m_projection.GetAspectRatio(), 1.0f);
    EXPECT_EQ(m_projection.GetWidth(), 0u);
    EXPECT_EQ(m_projection.GetHeight(), 0u);
    EXPECT_EQ(m_projection.GetLabelWidth(), 0);
    EXPECT_TRUE(m_projection.IsShowingBackground());
    EXPECT_EQ(m_projection.GetDragScale(), 1.0f);
    EXPECT_EQ(m_projection.GetFixedAspect(), -1.0f);
    EXPECT_EQ(m_projection.GetCamera(), nullptr);
    EXPECT_FALSE(m_projection.IsPickRequested());
    EXPECT_FALSE(m_projection.HasDragged());
    EXPECT_FALSE(m_projection.Animate());

    m_projection.SetViewportSize(800, 600);
    // The float nearest to 800 / 600. The aspect ratio follows the size as soon as it is set.
    EXPECT_EQ(m_projection.GetAspectRatio(), 1.3333334f);
}

TEST_F(ProjectionTest, ClicksRequestPicksAndDragsOrWheelsCancelThem)
{
    // The limit is 4 pixels on either axis, not along the diagonal: a move from (10, 10) to (13,
    // 13) is about 4.24 pixels long and still counts as a click. Once 4 is reached the click is
    // lost for good, even when the mouse returns to where it was pressed.
    const struct
    {
        const char* m_pName;
        std::vector<Event> m_vEvents;
        bool m_bPick;
    } aCases[] = {
        {"click with a small drag", {{LEFT_PRESS, 10, 10}, {DRAG, 12, 11}, {DRAG, 13, 13}, {LEFT_RELEASE, 13, 13}},
         true},
        {"drag reaching 4 pixels", {{LEFT_PRESS, 10, 10}, {DRAG, 14, 10}, {DRAG, 10, 10}, {LEFT_RELEASE, 10, 10}},
         false},
        {"vertical drag", {{LEFT_PRESS, 10, 10}, {DRAG, 10, 6}, {LEFT_RELEASE, 10, 6}}, false},
        {"wheel between", {{LEFT_PRESS, 10, 10}, {WHEEL, 10, 10}, {LEFT_RELEASE, 10, 10}}, false},
        {"middle held", {{MIDDLE_PRESS, 10, 10}, {LEFT_PRESS, 10, 10}, {LEFT_RELEASE, 10, 10}}, false},
    };
    for (const auto& c : aCases)
    {
        // A new projection for each case, because held buttons and the drag state live inside it
        // and would leak into the next sequence.
        StubProjection projection(&m_grid, &m_view);
        // Overwritten by each event, so after the loop it holds the answer to the last one, a left
        // release in all five cases.
        bool bResult = false;
        for (const Event& e : c.m_vEvents)
        {
            switch (e.m_eKind)
            {
            case LEFT_PRESS:
                bResult = projection.OnLeftPress(e.m_nX, e.m_nY, m_state, false, false);
                break;
            case LEFT_RELEASE:
                bResult = projection.OnLeftRelease(e.m_nX, e.m_nY, m_state, false);
                break;
            case MIDDLE_PRESS:
                bResult = projection.OnMiddlePress(e.m_nX, e.m_nY, m_state, false);
                break;
            case MIDDLE_RELEASE:
                bResult = projection.OnMiddleRelease(e.m_nX, e.m_nY, m_state, false);
                break;
            case DRAG:
                // Both deltas are passed as 0, so the drag distance has to come from the position
                // compared with that of the press.
                bResult = projection.OnDrag(e.m_nX, e.m_nY, 0, 0, m_state, true, nullptr);
                break;
            case WHEEL:
                bResult = projection.OnWheel(e.m_nX, e.m_nY, 120, m_state, false);
                // Checked right after the wheel as well as at the end, since the request must not
                // appear between the two events.
                EXPECT_FALSE(projection.IsPickRequested()) << c.m_pName;
                break;
            }
        }
        EXPECT_EQ(projection.IsPickRequested(), c.m_bPick) << c.m_pName;
        // A release with the other button still down keeps navigating.
        EXPECT_EQ(bResult, std::string(c.m_pName) == "middle held") << c.m_pName;
    }
}

TEST_F(ProjectionTest, PickOnPressAsksAtOnceUnlessTheMiddleButtonIsDown)
{
    // With the last argument true the request is made by the press itself, without waiting for the
    // release.
    EXPECT_FALSE(m_projection.OnLeftPress(5, 5, m_state, false, true));
    EXPECT_TRUE(m_projection.IsPickRequested());
    // One pixel is enough here, whereas a click decided on release tolerates up to 3 pixels.
    m_projection.OnDrag(6, 5, 1, 0, m_state, true, nullptr);
    EXPECT_FALSE(m_projection.IsPickRequested()) << "any drag event cancels";
    m_projection.OnLeftRelease(6, 5, m_state, false);
    // Together with the release above, this leaves no button down and no request pending, so the
    // second half starts from a clean state.
    m_projection.ClearPickRequest();

    m_projection.OnMiddlePress(5, 5, m_state, false);
    // The middle button is already down, so this press belongs to navigation and asks for no pick,
    // although picking on press is requested.
    m_projection.OnLeftPress(5, 5, m_state, false, true);
    EXPECT_FALSE(m_projection.IsPickRequested());
    EXPECT_TRUE(m_projection.OnMiddleRelease(5, 5, m_state, false)) << "the left button is still down";
    EXPECT_FALSE(m_projection.IsPickRequested());
}

TEST_F(ProjectionTest, XmlWritesItsElementsInOrderAndReadsDefaults)
{
    m_projection.SetViewportSize(640, 480);
    m_projection.SetSceneBounds(ZelBox(-1, -2, -3, 4, 5, 6));
    m_projection.SetShowBackground(false);
    ZelMasterXMLInterface xml;
    xml.New("Projection");
    m_projection.WriteXml(xml);
    // The order matters as well as the names, because the two vectors are compared element by
    // element.
    const std::vector<std::string> expected = {
        "m_boxExtents_m_vecMin_0", "m_boxExtents_m_vecMin_1", "m_boxExtents_m_vecMin_2", "m_boxExtents_m_vecMax_0",
        "m_boxExtents_m_vecMax_1", "m_boxExtents_m_vecMax_2", "m_uiWidth",               "m_uiHeight",
        "m_fAspectRatio",          "m_bShowBackground",
    };
    EXPECT_EQ(NamesOf(ChildElements(xml)), expected);

    StubProjection read(&m_grid, &m_view);
    // Read into a second projection that still has its defaults, so each matching value must have
    // come from the document.
    ASSERT_TRUE(read.ReadXml(xml));
    EXPECT_EQ(read.GetSceneBounds(), ZelBox(-1, -2, -3, 4, 5, 6));
    EXPECT_EQ(read.GetWidth(), 640u);
    EXPECT_EQ(read.GetHeight(), 480u);
    // Written with six digits.
    EXPECT_NEAR(read.GetAspectRatio(), 640.0f / 480.0f, 1e-5f);
    EXPECT_FALSE(read.IsShowingBackground());

    ZelMasterXMLInterface empty;
    empty.New("Projection");
    // The same object is read again: elements that are missing set their defaults and do not keep
    // the values of the previous read.
    ASSERT_TRUE(read.ReadXml(empty));
    // Minimum above maximum on each axis marks the box as empty. Any point added to such a box by
    // taking minima and maxima would become its first corner.
    EXPECT_EQ(read.GetSceneBounds(), ZelBox(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX));
    EXPECT_FALSE(read.GetSceneBounds().IsValid());
    EXPECT_EQ(read.GetWidth(), 0u);
    EXPECT_EQ(read.GetHeight(), 0u);
    EXPECT_EQ(read.GetAspectRatio(), 1.0f);
    EXPECT_TRUE(read.IsShowingBackground());
}

TEST_F(ProjectionTest, NumbersThatAreNotFiniteTakeTheirDefaults)
{
    ZelMasterXMLInterface xml;
    // Mixes bad and good numbers: nan and inf fall back to the defaults for their own elements,
    // while the 2 and the 30 beside them are still taken.
    ASSERT_TRUE(LoadXmlText(xml, "<Projection><m_boxExtents_m_vecMin_0>nan</m_boxExtents_m_vecMin_0>"
                                 "<m_boxExtents_m_vecMax_0>2</m_boxExtents_m_vecMax_0>"
                                 "<m_fAspectRatio>inf</m_fAspectRatio><m_uiWidth>30</m_uiWidth></Projection>"));
    ASSERT_TRUE(m_projection.ReadXml(xml));
    EXPECT_EQ(m_projection.GetSceneBounds().m_vMin.x, FLT_MAX);
    EXPECT_EQ(m_projection.GetSceneBounds().m_vMax.x, 2.0f);
    // The aspect ratio takes its default of 1 and is not worked out from the width that was read.
    EXPECT_EQ(m_projection.GetAspectRatio(), 1.0f);
    EXPECT_EQ(m_projection.GetWidth(), 30u);
}

TEST_F(ProjectionTest, LetterboxOffsetKeepsTheRestOfTheViewportOffset)
{
    // Six different values, so an offset call that disturbed the size or the full size would be
    // seen.
    ZelSetViewportOffset(1, 2, 300, 200, 900, 600);
    CProjection::SetLetterboxOffset(15, 0);
    int nX = 0;
    int nY = 0;
    int nWidth = 0;
    int nHeight = 0;
    int nFullWidth = 0;
    int nFullHeight = 0;
    ZelGetViewportOffset(nX, nY, nWidth, nHeight);
    ZelGetViewportFullSize(nFullWidth, nFullHeight);
    EXPECT_EQ(nX, 15);
    EXPECT_EQ(nY, 0);
    EXPECT_EQ(nWidth, 300);
    EXPECT_EQ(nHeight, 200);
    EXPECT_EQ(nFullWidth, 900);
    EXPECT_EQ(nFullHeight, 600);
    CProjection::GetLetterboxOffset(nX, nY);
    EXPECT_EQ(nX, 15);
    // The offset is global and outlives this test, so it goes back to zero for the tests that
    // follow.
    ZelSetViewportOffset(0, 0, 0, 0, 0, 0);
}

TEST_F(ProjectionTest, CaptureTakesTheLoadedValuesAndTheProjectionSize)
{
    m_projection.SetViewportSize(320, 240);
    // An unrotated view whose translation is (-2, -3, -4). The eye position is the translation of
    // the inverse, which is (2, 3, 4).
    const double adModelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, -3, -4, 1};
    const double adProjection[16] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, -0.1, 0, 0, 0, 0, 1};
    const int32_t aiViewport[4] = {0, 0, 320, 240};
    m_projection.CaptureLoadedView(false, adModelview, adProjection, aiViewport);
    // The size comes from SetViewportSize, which has to be called before the capture.
    EXPECT_EQ(m_view.m_uiWidth, 320u);
    EXPECT_EQ(m_view.m_uiHeight, 240u);
    EXPECT_FLOAT_EQ(m_view.m_vecPosition[0], 2.0f);
    EXPECT_FLOAT_EQ(m_view.m_vecPosition[2], 4.0f);
    EXPECT_EQ(m_view.m_adPickProjection[0], 0.5);
}

TEST_F(ProjectionTest, LabelViewportIsRecordedAlsoWithoutALabel)
{
    GlTestContext context(96, 64);
    REQUIRE_GL_CONTEXT(context);
    // An origin and size that differ from the 96 by 64 context, so the recorded values must have
    // been taken from the current viewport.
    glViewport(3, 4, 50, 40);
    const float afColor[4] = {1, 1, 1, 1};
    // With the last argument false no label is measured and its width stays 0, but the viewport is
    // still recorded.
    m_projection.DrawLabel(true, afColor, false);
    EXPECT_EQ(m_view.m_aiLabelViewport[0], 3);
    EXPECT_EQ(m_view.m_aiLabelViewport[1], 4);
    EXPECT_EQ(m_view.m_aiLabelViewport[2], 50);
    EXPECT_EQ(m_view.m_aiLabelViewport[3], 40);
    EXPECT_EQ(m_projection.GetLabelWidth(), 0);
}

TEST_F(ProjectionTest, GroundGridCoversTheSceneWithASpareCell)
{
    GlTestContext context;
    REQUIRE_GL_CONTEXT(context);
    RecordingGridRenderer renderer;
    // Replaces the renderer for the whole program. It is a local object here, so it has to be
    // uninstalled before the test returns.
    ZelGridRenderer::Install(&renderer);
    // A cell is the snap step times the spacing, and the half size is the number of whole cells in
    // half the longest side, plus one, times the cell. For the second box that is 8 / 2 = 4, two
    // cells of 2, plus one: 6. For the third it is 0.5, two cells of 0.25, plus one: 0.75.
    const struct
    {
        ZelBox m_box;
        float m_fStep;
        int m_nSpacing;
        float m_fHalf;
    } aCases[] = {
        // Half of the longest side 10 is 5; cells of 2 make it 6.
        {ZelBox(-5, -1, 0, 5, 1, 3), 2.0f, 1, 6.0f},
        // Exactly whole cells still get one more.
        {ZelBox(0, 0, -4, 1, 1, 4), 1.0f, 2, 6.0f},
        {ZelBox(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), 0.25f, 1, 0.75f},
    };
    for (const auto& c : aCases)
    {
        m_grid.SetTransSnap(false, c.m_fStep);
        m_grid.SetSpacing(c.m_nSpacing);
        m_projection.SetSceneBounds(c.m_box);
        m_projection.DrawGrid();
        EXPECT_FLOAT_EQ(m_grid.GetView().left, -c.m_fHalf);
        EXPECT_FLOAT_EQ(m_grid.GetView().right, c.m_fHalf);
        EXPECT_FLOAT_EQ(m_grid.GetView().bottom, -c.m_fHalf);
        EXPECT_FLOAT_EQ(m_grid.GetView().top, c.m_fHalf);
        ASSERT_FALSE(renderer.m_vGrids.empty());
        // The ground grid of a perspective view is drawn as non-planar, and the last recorded
        // drawing is the one from this round.
        EXPECT_FALSE(renderer.m_vGrids.back().m_bPlanar);
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "the enable bits are restored";
    ZelGridRenderer::Install(nullptr);
}

TEST_F(ProjectionTest, LabelIsMeasuredUnlessAScreenshotIsTaken)
{
    GlTestContext context(96, 64);
    REQUIRE_GL_CONTEXT(context);
    RecordingSysApp app;
    // Every glyph of "Stub" half the font height wide: 4 x 7 pixels at size 14.
    TestBitmapFont font(16, 16, 20);
    for (unsigned char c : {'S', 't', 'u', 'b'})
    {
        TestGlyph& glyph = font.Glyph(c);
        glyph.uiTop = 16;
        glyph.uiRight = 16;
        glyph.uiPresent = 1;
        // The advance is a fraction of the font height: 0.5 times 14 is 7 pixels per glyph.
        glyph.fAdvance = 0.5f;
    }
    const std::vector<unsigned char> bytes = font.Bytes();
    ASSERT_TRUE(ZelTextureText::LoadFont(bytes.data(), bytes.size()));
    m_projection.SetViewportSize(96, 64);
    glViewport(0, 0, 96, 64);
    const float afColor[4] = {1, 1, 1, 1};

    // During a screenshot the label is left out, so its width stays 0 although it was asked for;
    // the viewport is recorded all the same.
    app.m_bRenderingScreenshot = true;
    m_projection.DrawLabel(true, afColor, true);
    EXPECT_EQ(m_projection.GetLabelWidth(), 0);
    EXPECT_EQ(m_view.m_aiLabelViewport[2], 96);

    app.m_bRenderingScreenshot = false;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A translation that is easy to recognise, to show that drawing the label puts the caller's
    // modelview back.
    glTranslatef(5.0f, 6.0f, 7.0f);
    m_projection.DrawLabel(false, afColor, true);
    // Four glyphs of 7 pixels make 28, and the measured label is 4 pixels wider than that.
    EXPECT_EQ(m_projection.GetLabelWidth(), 32);
    float afModelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, afModelview);
    EXPECT_EQ(afModelview[12], 5.0f) << "the modelview is restored";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
