// The tree window in a real view widget, driven by QTest: where presses,
// drags, double clicks, wheels and drops go.
#include "TreeWindowFixture.h"

#include "view/ViewTestWindow.h"

#include "EditorUiFixture.h"

#include "forces/CCollisionObject.h"
#include "model/AssetDropRecord.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "model/RenderContext.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/ModelerGlRenderers.h"
#include "view/gl/ViewPicking.h"
#include "wind/CFan.h"
#include "treewindow/TreeWindowFrameRules.h"
#include "treewindow/TreeWindowPointerRules.h"
#include "wind/FanProperties.h"

#include "gl/ZelGlRenderers.h"

#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
// Slider, wind column and drop positions below are fixed pixels chosen for this size. Changing it
// moves the centre and the right-hand positions but not the slider, which sits at x 10 to 30
// whatever the width.
const int kWidth = 320;
const int kHeight = 240;

// Menus are counted instead of shown; the slider's value is recorded.
class MouseTreeWindow : public TestTreeWindow
{
public:
    using TestTreeWindow::TestTreeWindow;
    void ShowLodMenu() override { ++m_nLodMenus; }
    void ShowWindMenu() override { ++m_nWindMenus; }
    void ShowViewportContextMenu() override { ++m_nContextMenus; }
    void ShowLightClipboardMenu() override { ++m_nLightMenus; }
    // Records first, then hands the value on, so the window still reacts as usual. An empty list
    // therefore means that no drag reached the slider at all.
    void SetManualLod(float fValue) override
    {
        m_vLodValues.push_back(fValue);
        TestTreeWindow::SetManualLod(fValue);
    }

    int m_nLodMenus = 0;
    int m_nWindMenus = 0;
    int m_nContextMenus = 0;
    int m_nLightMenus = 0;
    std::vector<float> m_vLodValues;
};

// The application's "select all" reaches the window's model, as the main
// window's does for the active window.
class SelectingHostApp : public TreeWindowHostApp
{
public:
    // Goes straight to the model and does nothing until SetUp has stored the window.
    void SelectAll(bool bSelect) override
    {
        if (m_pWindow != nullptr)
            m_pWindow->GetTreeModel().GetEditTools().SelectAll(bSelect);
    }
    CTreeWindow* m_pWindow = nullptr;
};

// Positions in the helpers are view positions with y counted from the bottom; At turns them into
// widget points, so y 90 becomes widget y 150. Press and Release also keep the host application's
// button flags in step with the events, because the window can read buttons from either source.
class TreeWindowMouseTest : public ::testing::Test
{
protected:
    // Runs once before the first fixture is constructed, so the application object is there before
    // any widget is made.
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        const char* pData = std::getenv("VERDAXION_TEST_DATA");
        // The application directory is the parent of the test data folder, or of the working
        // directory when the variable is unset.
        m_app.m_strAppDirectory = std::string(pData != nullptr ? pData : ".") + "/..";
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        m_pWindow = new MouseTreeWindow(); // owned by the view widget
        // Both pointers name the same window: the first makes it the active one for the host, the
        // second is the target of SelectAll above.
        m_app.m_pActive = m_pWindow;
        m_app.m_pWindow = m_pWindow;
        m_pWindow->GetWindowProperty(kTwShowGrid)->SetBool(false);
        m_pHost = std::make_unique<ViewTestWindow>(m_pWindow, ZelDisplaySystemHost::RefreshKind::ViewUpdate, kWidth,
                                                   kHeight);
        // One frame is drawn before the positions below are written, so the fixed numbers replace
        // whatever that frame left in the pointer state.
        m_pHost->Grab();
        // The heads-up slider and wind column as a frame would place them.
        TreeWindowPointerState& p = m_pWindow->GetPointerState();
        // The slider spans x 10 to 30 and y 40 to 140, with its handle in the middle at 90. The
        // track is 100 pixels high, so one pixel is 0.01 of the range.
        p.m_fLodSliderLeft = 10.0f;
        p.m_fLodSliderRight = 30.0f;
        p.m_fLodSliderBottom = 40.0f;
        p.m_fLodSliderTop = 140.0f;
        p.m_fLodSliderHandle = 90.0f;
        p.m_bWindShown = true;
        // The column starts at x 260. The tests aim at x 275 for the strength handles and at x 293
        // for the variance bar, both measured from the right edge.
        p.m_fWindColumnLeft = kWidth - 60.0f;
        // Same 40 to 140 range as the slider. The gust strength handle at 110 starts 40 pixels
        // above the strength handle at 70, and the variance band runs from 85 to 95, so y 90 hits
        // its middle.
        p.m_wind.m_fBottom = 40.0f;
        p.m_wind.m_fTop = 140.0f;
        p.m_wind.m_fStrengthHandle = 70.0f;
        p.m_wind.m_fGustStrengthHandle = 110.0f;
        p.m_wind.m_fGustFrequencyHandle = 130.0f;
        p.m_wind.m_fGustVarianceLow = 85.0f;
        p.m_wind.m_fGustVarianceHigh = 95.0f;
        // The host measures motion from the first position it saw.
        Move(kWidth / 2, kHeight / 2);
    }
    // Takes the window down with the host while the application and the settings store still
    // exist. From here on m_pWindow points at a deleted object.
    void TearDown() override { m_pHost.reset(); }

    QWidget* Widget() { return m_pHost->GetGLWidget(); }
    // Widget point of a view position (y from the bottom).
    QPoint At(int nX, int nY) const { return QPoint(nX, kHeight - nY); }
    void Move(int nX, int nY) { SendMove(nX, nY, Qt::NoButton); }
    // Index into the host's button flags: left is 0, middle is 1 and anything else counts as
    // right, 2.
    static int Kind(Qt::MouseButton eButton)
    {
        return eButton == Qt::LeftButton ? 0 : (eButton == Qt::MiddleButton ? 1 : 2);
    }
    void Press(Qt::MouseButton eButton, int nX, int nY)
    {
        // Set before the event goes out, so a handler that asks the host during the press already
        // sees the button as held.
        m_app.m_abNavigationInput[Kind(eButton)] = true;
        QTest::mousePress(Widget(), eButton, Qt::NoModifier, At(nX, nY));
    }
    void Release(Qt::MouseButton eButton, int nX, int nY)
    {
        // Cleared before the event, the mirror of Press: during the release the host already
        // reports the button as up.
        m_app.m_abNavigationInput[Kind(eButton)] = false;
        QTest::mouseRelease(Widget(), eButton, Qt::NoModifier, At(nX, nY));
    }
    // A move with the left button held (QTest's moves carry no buttons).
    void Drag(int nX, int nY) { SendMove(nX, nY, Qt::LeftButton); }
    // Local and global position come from the same point, so a handler may use either. The changed
    // button is none, as for every Qt move, and the held ones go in the buttons argument. Delivery
    // is immediate, so the tests can check state on the next line.
    void SendMove(int nX, int nY, Qt::MouseButtons buttons)
    {
        QMouseEvent event(QEvent::MouseMove, QPointF(At(nX, nY)), Widget()->mapToGlobal(QPointF(At(nX, nY))),
                          Qt::NoButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(Widget(), &event);
    }
    // Calls the window's own Drop and bypasses the widget's drag handling. The mime data lives on
    // the stack, so it exists only for the length of the call.
    void DropBytes(const QByteArray& bytes, const char* pType, int nX, int nY)
    {
        QMimeData data;
        data.setData(QString::fromLatin1(pType), bytes);
        QDropEvent event(QPointF(At(nX, nY)), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        m_pWindow->Drop(&event);
    }

    // The order matters: members are destroyed from the last to the first, so the host and the
    // window inside it go before the application and the store they use.
    SelectingHostApp m_app;
    TempSettingsStore m_store;
    MouseTreeWindow* m_pWindow = nullptr;
    std::unique_ptr<ViewTestWindow> m_pHost;
};
} // namespace

TEST_F(TreeWindowMouseTest, ARightClickOnTheSliderOpensItsMenuNeverTheContextMenu)
{
    // x 20, y 90 lies inside the slider's rectangle, right on the handle.
    Press(Qt::RightButton, 20, 90);
    Release(Qt::RightButton, 20, 90);
    EXPECT_EQ(m_pWindow->m_nLodMenus, 1);
    EXPECT_EQ(m_pWindow->m_nContextMenus, 0);
    // The centre, 160 by 120, is right of the slider and left of the wind column at 260, so this
    // click belongs to the view. The slider menu's count must stay at one while the context menu's
    // rises.
    Press(Qt::RightButton, kWidth / 2, kHeight / 2);
    Release(Qt::RightButton, kWidth / 2, kHeight / 2);
    EXPECT_EQ(m_pWindow->m_nLodMenus, 1);
    EXPECT_EQ(m_pWindow->m_nContextMenus, 1);
}

TEST_F(TreeWindowMouseTest, ASliderDragMovesOnlyInManualStyleAndFromNearTheHandle)
{
    // 15 pixels above the handle: no hover, so the press starts no drag.
    Move(20, 105);
    Press(Qt::LeftButton, 20, 105);
    Drag(20, 120);
    Release(Qt::LeftButton, 20, 120);
    EXPECT_TRUE(m_pWindow->m_vLodValues.empty());

    // Six pixels above the handle is near enough to hover. The move has to come before the press,
    // because it is the hover state that lets a press start a drag.
    Move(20, 96);
    ASSERT_TRUE(m_pWindow->GetPointerState().m_bLodSliderHover);
    Press(Qt::LeftButton, 20, 96);
    Drag(20, 121); // the handle follows to 115: a quarter from the top
    Release(Qt::LeftButton, 20, 121);
    ASSERT_FALSE(m_pWindow->m_vLodValues.empty());
    // The press was 6 pixels above the handle and that offset is kept: 121 - 6 = 115, and (140 -
    // 115) / 100 = 0.25 counted from the top. The tolerance allows for two pixels.
    EXPECT_NEAR(m_pWindow->m_vLodValues.back(), 0.25f, 0.02f);
    EXPECT_FALSE(m_pWindow->GetPointerState().m_bLodSliderDrag);

    // Another preview style: the slider does not move.
    m_pWindow->m_vLodValues.clear();
    // Only the preview style differs from the drag that worked, so an empty list afterwards comes
    // from the style and not from a missed handle.
    m_pWindow->GetTreeModel().GetRootSettings().SetLodPreviewStyle(1);
    Move(20, 92);
    Press(Qt::LeftButton, 20, 90);
    Drag(20, 60);
    Release(Qt::LeftButton, 20, 60);
    EXPECT_TRUE(m_pWindow->m_vLodValues.empty());
}

TEST_F(TreeWindowMouseTest, TheGustHandleDraggedBelowTheStrengthHandleKeepsTheFloor)
{
    CFan* pFan = m_pWindow->GetTreeModel().GetFan();
    // Gusts are switched on first, since the test needs a gust handle that answers the pointer.
    pFan->GetWindProperty(kFanGustEnabled)->SetBool(true);
    const int nX = kWidth - 45;
    // One pixel above the gust strength handle at 110, and 41 above the strength handle at 70, so
    // there is no doubt which of the two is hovered.
    Move(nX, 111);
    ASSERT_TRUE(m_pWindow->GetPointerState().m_bGustStrengthHover);
    Press(Qt::LeftButton, nX, 111);
    // Ends at 50, which is 20 pixels below the strength handle. The gust strength has to stop at
    // its small positive floor, neither reaching zero nor turning negative.
    Drag(nX, 50);
    Release(Qt::LeftButton, nX, 50);
    EXPECT_FLOAT_EQ(pFan->GetGustStrength(), 0.026f);
    EXPECT_EQ(m_pWindow->m_nContextMenus, 0);
}

TEST_F(TreeWindowMouseTest, ADoubleClickOnTheVarianceBarRestartsTheWindAndMissesTheView)
{
    CFan* pFan = m_pWindow->GetTreeModel().GetFan();
    pFan->GetWindProperty(kFanGustEnabled)->SetBool(true);
    pFan->GetWindProperty(kFanEnabled)->SetBool(true);
    // Takes over the two switches just set before the pointer is moved onto the bar.
    m_pWindow->UpdateProperties();
    // The layout is the witness for the event leaking through: had the display received the double
    // click, this number would differ at the end.
    const int nLayout = m_pWindow->GetDisplaySystem().GetLayout();
    const int nX = kWidth - 27;
    Move(nX, 90);
    ASSERT_TRUE(m_pWindow->GetPointerState().m_bGustVarianceHover);
    // Lowered just before the double click, so finding it raised afterwards can only be the double
    // click's doing.
    m_pWindow->GetTreeModel().GetCompute().GetWindState().m_bGustRestart = false;
    // A middle double click would toggle a maximised view in the display.
    QTest::mouseDClick(Widget(), Qt::MiddleButton, Qt::NoModifier, At(nX, 90));
    EXPECT_TRUE(m_pWindow->GetTreeModel().GetCompute().GetWindState().m_bGustRestart);
    EXPECT_EQ(m_pWindow->GetDisplaySystem().GetLayout(), nLayout);
}

TEST_F(TreeWindowMouseTest, AfterALightmapClickMovesDoNothingUntilTheNextPress)
{
    // The press that a lightmap-preview selection answers.
    Press(Qt::LeftButton, kWidth / 2, kHeight / 2);
    m_pWindow->GetPointerState().m_bLightmapClickDone = true;
    // Counted after the press, which may ask for an update of its own; only requests from the two
    // drags would change the number.
    const int nViews = m_app.ViewUpdateRequests();
    Drag(kWidth / 2 + 40, kHeight / 2);
    Drag(kWidth / 2 + 80, kHeight / 2 + 10);
    EXPECT_EQ(m_app.ViewUpdateRequests(), nViews);
    Release(Qt::LeftButton, kWidth / 2 + 80, kHeight / 2 + 10);
    // The flag lasts for one press and its moves: the release lowers it, so the next press starts
    // afresh.
    EXPECT_FALSE(m_pWindow->GetPointerState().m_bLightmapClickDone);
}

TEST_F(TreeWindowMouseTest, TheWheelIsIgnoredWhileAButtonIsHeld)
{
    C3dDisplaySystem& display = m_pWindow->GetDisplaySystem();
    // Sends one wheel notch (120 units in Qt) over the upper right quarter and reports whether the
    // window asked for a view update. The layout's current slot is first set to the display's, so
    // both calls start alike.
    auto WheelChangesTheView = [&]() {
        display.GetViewportLayout().SetCurrentSlot(display.GetCurrentSlot());
        const int nViews = m_app.ViewUpdateRequests();
        QWheelEvent wheel(QPointF(At(kWidth * 3 / 4, kHeight * 3 / 4)), Widget()->mapToGlobal(QPointF(At(kWidth * 3 / 4, kHeight * 3 / 4))),
                          QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Widget(), &wheel);
        return m_app.ViewUpdateRequests() != nViews;
    };
    // Index 2 is the right button. The wheel event itself says that no button is held, so the
    // refusal can only come from the host's flag.
    m_app.m_abNavigationInput[2] = true;
    EXPECT_FALSE(WheelChangesTheView());
    m_app.m_abNavigationInput[2] = false;
    // The same event at the same place now works, which shows that the first one was not simply
    // ignored for its position.
    EXPECT_TRUE(WheelChangesTheView());
}

TEST_F(TreeWindowMouseTest, ATwelveByteMeshDropFillsTheRecordElevenFillNothing)
{
    AssetDropRecord record;
    record.m_nKind = AssetDropRecord::kMesh;
    record.m_nRow = 2;
    record.m_nAssetId = 17;
    unsigned char aBytes[AssetDropRecord::kPayloadSize];
    record.ToBytes(aBytes);
    CViewPicking& picking = m_pWindow->GetDisplaySystem().GetPicking();

    // One byte short of a full record: the payload is not read, even in part, so the kind stays 0.
    // The drop pick is still requested, which means a pending pick does not prove that there is a
    // record.
    DropBytes(QByteArray(reinterpret_cast<const char*>(aBytes), 11), "KZ_Mesh", 100, 100);
    EXPECT_EQ(picking.GetDroppedAsset().m_nKind, 0);
    EXPECT_TRUE(m_pWindow->GetDisplaySystem().GetFrame().GetPickState().m_bDropPick);

    DropBytes(QByteArray(reinterpret_cast<const char*>(aBytes), 12), "KZ_Mesh", 100, 100);
    // The unary plus makes a temporary value, because EXPECT_EQ takes its arguments by reference
    // and would otherwise need the constant to have an address.
    EXPECT_EQ(picking.GetDroppedAsset().m_nKind, +AssetDropRecord::kMesh);
    EXPECT_EQ(picking.GetDroppedAsset().m_nAssetId, 17);
    EXPECT_FALSE(picking.IsHoverTracking());
    // The next frame runs the drop pick and hands the record on.
    m_pHost->Grab();
    EXPECT_FALSE(m_pWindow->GetDisplaySystem().GetFrame().GetPickState().m_bDropPick);
}

TEST_F(TreeWindowMouseTest, ALeftClickSelectsTheObjectUnderItAndOneOnTheBackgroundClears)
{
    CCollisionObject* pObject = CreateCollisionObject(&m_pWindow->GetTreeModel());
    m_pWindow->AddDisplayObject(pObject);
    // Deselected by hand, so a selected object later on must be the click's work.
    pObject->SetSelected(false);
    m_pWindow->GetWindowProperty(kTwLayout)->SetInt(0);
    m_pWindow->UpdateProperties();
    C3dDisplaySystem& display = m_pWindow->GetDisplaySystem();
    display.SetCurrentProjectionType(0, nullptr, nullptr);
    // Fits the view to the scene, whose collision object then lies under the centre of the widget,
    // where the first click goes.
    display.ZoomAll(true);
    m_pHost->Grab();

    Press(Qt::LeftButton, kWidth / 2, kHeight / 2);
    Release(Qt::LeftButton, kWidth / 2, kHeight / 2);
    // The selection is checked only after another frame has been drawn, not straight after the
    // release; the second click below follows the same order.
    const QImage image = m_pHost->Grab();
    if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
        image.save(QString(pFolder) + "/tree_window_click_select.png");
    EXPECT_TRUE(pObject->IsSelected());

    Press(Qt::LeftButton, kWidth - 20, kHeight / 2);
    Release(Qt::LeftButton, kWidth - 20, kHeight / 2);
    m_pHost->Grab();
    EXPECT_FALSE(pObject->IsSelected());
}

TEST_F(TreeWindowMouseTest, NavigatingAComputedTreeComputesNoNode)
{
    CTreeModel& model = m_pWindow->GetTreeModel();
    model.GetCompute().Compute();
    m_pHost->Grab();
    // Computing and drawing may leave a request or a dirty flag behind. Both are cleared here, so
    // anything found set at the end was raised by the navigation.
    model.GetCompute().ClearComputeRequest();
    CStartNode* pRoot = model.GetRootNode();
    ASSERT_NE(pRoot, nullptr);
    pRoot->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
    const int nCx = kWidth * 3 / 4;
    const int nCy = kHeight * 3 / 4;
    // A reference to the live view, read again at the end, while the start position is copied out
    // of it. The pointer positions at three quarters of width and height fall into this upper
    // right view.
    const RenderContext& view = *m_pWindow->GetDisplaySystem().GetView(CViewportLayout::PT_UPPER_RIGHT);
    const ZelVector3 vBefore(view.m_vecPosition[0], view.m_vecPosition[1], view.m_vecPosition[2]);
    // Orbit and pan: middle-button drags; then the wheel.
    for (Qt::Key eModifier : {Qt::Key_unknown, Qt::Key_Shift})
    {
        // The first pass drags plainly, the second with Shift. The key is reported through the
        // host's flag, as the mouse events carry no modifier.
        m_app.m_bShiftDown = eModifier == Qt::Key_Shift;
        Press(Qt::MiddleButton, nCx, nCy);
        SendMove(nCx + 20, nCy + 10, Qt::MiddleButton);
        SendMove(nCx + 40, nCy + 5, Qt::MiddleButton);
        Release(Qt::MiddleButton, nCx + 40, nCy + 5);
        // A frame follows each gesture, so a computation that only drawing would trigger is caught
        // too.
        m_pHost->Grab();
    }
    m_app.m_bShiftDown = false;
    QWheelEvent wheel(QPointF(At(nCx, nCy)), Widget()->mapToGlobal(QPointF(At(nCx, nCy))), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Widget(), &wheel);
    m_pHost->Grab();
    // The view did move.
    const ZelVector3 vAfter(view.m_vecPosition[0], view.m_vecPosition[1], view.m_vecPosition[2]);
    // Without this check the two below would also pass if every gesture had been ignored.
    EXPECT_GT(Length(vAfter - vBefore), 0.0f);
    EXPECT_FALSE(model.GetCompute().IsComputeRequested());
    EXPECT_FALSE(pRoot->Flags().IsSkeletonDirty());
}

// The light corner answers the right button only; a left press there is
// the view's (the light's gizmo sits in that corner).
TEST_F(TreeWindowMouseTest, ARightClickOnTheLightCornerOpensTheLightMenu)
{
    // x 300 and y 220 from the bottom: the upper right corner. This x also falls within the wind
    // column's width, but y is above its top at 140, so the wind menu must stay closed.
    const int nX = kWidth - 20;
    const int nY = kHeight - 20;
    Press(Qt::RightButton, nX, nY);
    Release(Qt::RightButton, nX, nY);
    EXPECT_EQ(m_pWindow->m_nLightMenus, 1);
    EXPECT_EQ(m_pWindow->m_nContextMenus, 0);
    EXPECT_EQ(m_pWindow->m_nWindMenus, 0);
    // Taken after the right click, so a difference at the end belongs to the left press and
    // release alone.
    const int nViews = m_app.ViewUpdateRequests();
    Press(Qt::LeftButton, nX, nY);
    Release(Qt::LeftButton, nX, nY);
    EXPECT_EQ(m_pWindow->m_nLightMenus, 1);
    EXPECT_NE(m_app.ViewUpdateRequests(), nViews) << "the press reached the view";
}

// A click on a triangle of the lightmap layout selects its generator, or
// its node while node editing; the rest of the selection goes unless Ctrl
// is held, and moves do nothing until the next press.
TEST_F(TreeWindowMouseTest, AClickInTheLightmapPreviewSelectsTheTrianglesOwner)
{
    CTreeModel& model = m_pWindow->GetTreeModel();
    CGenerator* pTrunk = AddFixtureTrunk(model);
    model.GetDrawState().SetRenderMode(TreeWindowFrameRules::kRenderModeLightmapDensity);
    // The layout must exist before the two references below are read. Coordinates come six to a
    // triangle, as three u, v pairs, and owner t belongs to the six values from 6 * t.
    model.GetBakeTools().EnsureLightmapUVs(false);
    const std::vector<float>& uvs = model.GetBakeTools().GetUnwrappedCoordinates();
    const std::vector<LightmapTriangleOwner>& owners = model.GetBakeTools().GetUnwrappedOwners();
    ASSERT_FALSE(owners.empty());
    // The largest triangle of the layout, at its centroid.
    const TreeWindowPointerRules::PreviewSquare square = TreeWindowPointerRules::LightmapPreviewSquare(
        kWidth, kHeight, static_cast<float>(m_pWindow->GetWindowProperty(kTwLightmapView)->GetFloat()));
    // Layout coordinates are scaled by this span and shifted by the margin. With a margin of 10
    // and an edge of 110, a coordinate of 0.5 would land on pixel 60.
    const float fSpan = square.m_fEdge - square.m_fMargin;
    size_t uiBest = 0;
    // Below any possible area, so the first triangle is taken even if it is degenerate.
    float fBestArea = -1.0f;
    for (size_t t = 0; t < owners.size(); ++t)
    {
        const float* p = &uvs[6 * t];
        // The cross product of two edges, twice the triangle's area; the factor does not matter
        // for a comparison. The corners 0,0 and 1,0 and 0,1 give 1. The absolute value makes the
        // winding irrelevant.
        const float fArea = std::fabs((p[2] - p[0]) * (p[5] - p[1]) - (p[4] - p[0]) * (p[3] - p[1]));
        if (fArea > fBestArea)
        {
            fBestArea = fArea;
            uiBest = t;
        }
    }
    const float* p = &uvs[6 * uiBest];
    // The mean of the three corners, rounded to a whole pixel. In the largest triangle the
    // rounding is least likely to leave the triangle.
    const int nX = static_cast<int>(std::lround(square.m_fMargin + fSpan * (p[0] + p[2] + p[4]) / 3.0f));
    const int nY = static_cast<int>(std::lround(square.m_fMargin + fSpan * (p[1] + p[3] + p[5]) / 3.0f));
    // Stands for the rest of the selection: it is selected before each click, and whether it stays
    // selected shows if the click replaced or extended the selection.
    ZelDisplayObject* pOther = model.GetTreeGenerator();
    // No slider in this window: the layout starts at its left edge.
    m_pWindow->GetPointerState().m_fLodSliderRight = 0.0f;

    const struct
    {
        bool bNodeEditing;
        bool bCtrl;
        ZelDisplayObject* pExpected;
        bool bOtherKept;
    } aCases[] = {{false, false, pTrunk, false},
                  {true, false, owners[uiBest].m_pObject, false},
                  {false, true, pTrunk, true}};
    for (const auto& c : aCases)
    {
        // The order counts: clearing everything first would otherwise undo the selection of the
        // witness, and would leave the expected object selected from the case before.
        model.GetEditTools().SelectAll(false);
        pOther->SetSelected(true);
        model.GetEditTools().SetNodeEditing(c.bNodeEditing);
        m_app.m_bControlDown = c.bCtrl;
        // Everything is checked between press and release, because the click acts on the press and
        // the release lowers the click-done flag again.
        Press(Qt::LeftButton, nX, nY);
        EXPECT_TRUE(c.pExpected->IsSelected()) << c.bNodeEditing << c.bCtrl;
        EXPECT_EQ(pOther->IsSelected(), c.bOtherKept) << c.bNodeEditing << c.bCtrl;
        EXPECT_TRUE(m_pWindow->GetPointerState().m_bLightmapClickDone);
        Release(Qt::LeftButton, nX, nY);
    }
    m_app.m_bControlDown = false;
    model.GetEditTools().SetNodeEditing(false);
    EXPECT_EQ(m_pWindow->m_nContextMenus, 0);
}
