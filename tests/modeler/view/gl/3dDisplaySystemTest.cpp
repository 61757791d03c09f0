#include "model/FrameView.h"
#include "model/FrameViewSource.h"
#include "view/3dCamera.h"
#include "view/DisplaySystemOwner.h"
#include "model/RenderContext.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/Projection.h"

#include "ZelDisplayObject.h"
#include "ZelGrid.h"
#include "ZelMasterXMLInterface.h"
#include "ZelMatrix4.h"
#include "ZelMouseState.h"
#include "ZelProperty.h"
#include "ZelViewportOffset.h"

#include "RecordingSysApp.h"
#include "XmlTestHelpers.h"
#include "gl/GlTestContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The tree window as the display system sees it.
class OwnerStandIn : public CDisplaySystemOwner
{
public:
    FbxPreviewHolder* GetFbxScene() override { return nullptr; }
    void StepTimelineFrames(int) override {}
    // The text is copied into a string at once, so a record stays valid after the caller's buffer
    // is gone.
    void ReportError(const char* pText) override { m_vErrors.emplace_back(pText); }
    void ReportWarning(const char* pText) override { m_vWarnings.emplace_back(pText); }
    void SetViewCursor(Cursor eCursor) override { m_vCursors.push_back(eCursor); }
    bool IsOverlayShown() const override { return true; }
    bool IsHandDrawing() const override { return false; }
    bool IsFocusModeArmed() const override { return false; }

    std::vector<std::string> m_vErrors;
    std::vector<std::string> m_vWarnings;
    std::vector<Cursor> m_vCursors;
};

// Scene object with two switches: bFirst asks for a place in front of the list, and b3d set to
// false makes an add outside loading raise a warning.
class SceneObject : public ZelDisplayObject
{
public:
    explicit SceneObject(bool bFirst = false, bool b3d = true) : m_bFirst(bFirst), m_b3d(b3d) {}
    bool PrefersFrontOfParentList() const override { return m_bFirst; }
    bool Supports3DRendering() const override { return m_b3d; }
    ZelGuid GetClassId() const override { return ZelGuid{{1, 2, 3, 4}}; }
    const char* GetTypeName() const override { return "Test"; }

private:
    bool m_bFirst;
    bool m_b3d;
};

// Builds a mouse state from a position whose y grows upwards: in the four-view layout (100, 100)
// falls in the lower left view. Button 4 is passed unless a test names another.
ZelMouseState At(int nX, int nY, int nButton = 4)
{
    ZelMouseState state;
    state.SetPosition(static_cast<float>(nX), static_cast<float>(nY));
    state.SetCurrentButton(nButton);
    return state;
}

class DisplaySystemTest : public testing::Test
{
protected:
    DisplaySystemTest()
    {
        m_display.SetOwner(&m_owner);
        m_display.Resize(800, 600);
    }

    int TypeOf(int nSlot) const { return m_display.GetProjection(nSlot)->GetType(); }
    void SetCurrent(int nSlot) { m_display.GetViewportLayout().SetCurrentSlot(nSlot); }

    // Members are destroyed in reverse order, so the display system goes first, while the owner it
    // was given and the app still exist.
    RecordingSysApp m_app;
    OwnerStandIn m_owner;
    C3dDisplaySystem m_display;
};
} // namespace

TEST_F(DisplaySystemTest, StartsWithThePerspectiveSlotAloneAndTheFourViewsBehind)
{
    EXPECT_EQ(m_display.GetLayout(), CViewportLayout::LO_SINGLE);
    EXPECT_EQ(m_display.GetCurrentSlot(), CViewportLayout::PT_UPPER_RIGHT);
    EXPECT_EQ(m_display.GetCurrentProjectionType(), 0);
    // Slots count down the left column, then the right: upper left 0, lower left 1, upper right 2,
    // lower right 3. So the perspective type 0 sits at index 2, the slot that is current at the
    // start.
    const int aiTypes[4] = {1, 2, 0, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TypeOf(i), aiTypes[i]) << "slot " << i;
    EXPECT_EQ(m_display.GetBackgroundColor().b, 0.4f);

    m_display.SetLayout(CViewportLayout::LO_FOUR);
    EXPECT_EQ(m_display.GetCurrentSlot(), CViewportLayout::PT_UPPER_RIGHT);
    // The middle double-click over the lower left view maximises it.
    ZelMouseState state = At(100, 100, 1);
    m_display.OnMouseDoubleClick(state);
    EXPECT_EQ(m_display.GetLayout(), CViewportLayout::LO_SINGLE);
    EXPECT_EQ(m_display.GetCurrentSlot(), CViewportLayout::PT_LOWER_LEFT);
    EXPECT_EQ(m_display.GetCurrentProjectionType(), 2);
}

TEST_F(DisplaySystemTest, PointerAndSplittersGoThroughTheWindow)
{
    m_display.SetLayout(CViewportLayout::LO_FOUR);
    int x = 0;
    int y = 0;
    // The result is relative to the current slot, upper right, whose corner lies 3 pixels past the
    // middle: 400 - 403 and 300 - 303 both give -3. A pointer outside the view gives negative
    // values and is not clamped.
    m_display.ConvertMouseToProjectionCoordinates(At(400, 300), x, y);
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, -3);
    EXPECT_EQ(m_display.DetermineProjection(At(399, 299)), CViewportLayout::PT_LOWER_LEFT);

    // The crossing, the vertical bar at x 400 and the horizontal bar at y 300 are hit in turn, and
    // each hit sends one cursor. The cursor names follow the drag direction: the vertical bar
    // gives CURSOR_SPLIT_HORIZONTAL. The miss is asked with false and adds none.
    EXPECT_TRUE(m_display.HitTestSplitter(At(400, 300), true));
    EXPECT_TRUE(m_display.HitTestSplitter(At(400, 100), true));
    EXPECT_TRUE(m_display.HitTestSplitter(At(100, 300), true));
    EXPECT_FALSE(m_display.HitTestSplitter(At(100, 100), false));
    const std::vector<CDisplaySystemOwner::Cursor> expected = {CDisplaySystemOwner::CURSOR_SIZE_ALL,
                                                               CDisplaySystemOwner::CURSOR_SPLIT_HORIZONTAL,
                                                               CDisplaySystemOwner::CURSOR_SPLIT_VERTICAL};
    EXPECT_EQ(m_owner.m_vCursors, expected);

    // A slot the layout does not show leaves the pointer and says so.
    m_display.SetLayout(CViewportLayout::LO_TWO_VERTICAL);
    SetCurrent(CViewportLayout::PT_LOWER_RIGHT);
    x = 7;
    m_display.ConvertMouseToProjectionCoordinates(At(500, 10), x, y);
    EXPECT_EQ(x, 7);
    ASSERT_EQ(m_owner.m_vErrors.size(), 1u);
    EXPECT_EQ(m_owner.m_vErrors[0], "Default reached in ConvertMouseToProjectionCoordinates( ) (LO_TWO_VERTICAL)\n");

    // 9 is no known layout. SetLayout takes it without a message; DetermineProjection then reports
    // and falls back to the upper right slot, and the conversion reports too, which makes three
    // errors in all.
    m_display.SetLayout(9);
    EXPECT_EQ(m_display.DetermineProjection(At(1, 1)), CViewportLayout::PT_UPPER_RIGHT);
    m_display.ConvertMouseToProjectionCoordinates(At(1, 1), x, y);
    const std::vector<std::string> errors = {
        "Default reached in ConvertMouseToProjectionCoordinates( ) (LO_TWO_VERTICAL)\n",
        "Default reached in DetermineProjection( )\n", "Default reached in ConvertMouseToProjectionCoordinates( )\n"};
    EXPECT_EQ(m_owner.m_vErrors, errors);
}

TEST_F(DisplaySystemTest, ProjectionTypeRequestsOnTheCurrentSlot)
{
    // The same plane type again changes nothing.
    SetCurrent(CViewportLayout::PT_LOWER_LEFT);
    // The address is kept to tell a projection left alone from one that was rebuilt with the same
    // type.
    CProjection* pXZ = m_display.GetProjection(CViewportLayout::PT_LOWER_LEFT);
    // Switched off here so that the fallback from type 4 below can show that it carries the
    // setting over.
    pXZ->SetShowBackground(false);
    m_display.SetCurrentProjectionType(2, nullptr, nullptr);
    EXPECT_EQ(m_display.GetProjection(CViewportLayout::PT_LOWER_LEFT), pXZ);

    // A camera view asked for without cameras: a perspective view, framed,
    // keeping the background switch.
    const int nUpdates = m_app.ViewUpdateRequests();
    m_display.SetCurrentProjectionType(4, nullptr, nullptr);
    EXPECT_EQ(m_display.GetCurrentProjectionType(), 0);
    EXPECT_FALSE(m_display.GetProjection(CViewportLayout::PT_LOWER_LEFT)->IsShowingBackground());
    EXPECT_GT(m_app.ViewUpdateRequests(), nUpdates);

    // With cameras in the scene a camera view stays as it is.
    C3dCamera camera;
    camera.SetName("Cam");
    m_display.AddDisplayObject(&camera);
    // Names are matched with case: 'cam' does not find 'Cam', and the view keeps type 0.
    m_display.SelectCameraByName("cam");
    EXPECT_EQ(m_display.GetCurrentProjectionType(), 0);
    ASSERT_EQ(m_owner.m_vErrors.size(), 1u);
    EXPECT_EQ(m_owner.m_vErrors[0], "Camera 'cam' not found (projection unchanged)\n");
    m_display.SelectCameraByName("Cam");
    EXPECT_EQ(m_display.GetCurrentProjectionType(), 4);
    EXPECT_EQ(m_display.GetCurrentCamera(), &camera);
    CProjection* pCameraView = m_display.GetProjection(CViewportLayout::PT_LOWER_LEFT);
    m_display.SetCurrentProjectionType(4, nullptr, nullptr);
    EXPECT_EQ(m_display.GetProjection(CViewportLayout::PT_LOWER_LEFT), pCameraView);

    C3dCamera stranger;
    m_display.SelectCameraByPointer(&stranger);
    EXPECT_EQ(m_owner.m_vErrors.back(), "Camera not found (projection unchanged)\n");
    std::vector<Zel3dCamera*> cameras;
    m_display.CollectProjectionCameras(cameras);
    EXPECT_EQ(cameras, std::vector<Zel3dCamera*>{&camera});

    // Removing the camera gives the view back to a perspective one.
    m_display.RemoveDisplayObject(&camera);
    // The view looked through this camera, so the removal has to change the view as well as the
    // list; otherwise the view would go on using an object that is no longer in the scene.
    EXPECT_EQ(m_display.GetCurrentProjectionType(), 0);
    EXPECT_TRUE(m_display.GetDisplayObjects()->empty());
}

TEST_F(DisplaySystemTest, FrozenAndLockedCamerasDecideWhetherNavigationLeavesTheirView)
{
    C3dCamera camera;
    camera.SetName("Shot");
    m_display.AddDisplayObject(&camera);
    ZelMatrix4 placed;
    placed.m_af[12] = 3.0f;
    placed.m_af[13] = -7.0f;
    placed.m_af[14] = 2.0f;
    camera.SetMatrix(placed);
    m_display.SelectCameraByPointer(&camera);
    ASSERT_EQ(m_display.GetCurrentProjectionType(), 4);

    EXPECT_TRUE(m_display.LeaveCameraViewForNavigation());
    EXPECT_EQ(m_display.GetCurrentProjectionType(), 4);
    // With 2 the answer is false and the view stays. This case has to come before 1, because 1
    // leaves the camera view and nothing would be left to refuse.
    camera.Property(C3dCamera::PROP_FROZEN)->SetInt(2);
    EXPECT_FALSE(m_display.LeaveCameraViewForNavigation());
    EXPECT_EQ(m_display.GetCurrentProjectionType(), 4);

    camera.Property(C3dCamera::PROP_FROZEN)->SetInt(1);
    EXPECT_TRUE(m_display.LeaveCameraViewForNavigation());
    // Needed before the position check: in a camera view GetCurrentCamera returns the scene
    // camera, whose position would match without anything having been copied.
    ASSERT_EQ(m_display.GetCurrentProjectionType(), 0);
    ZelMatrix4 own;
    m_display.GetCurrentCamera()->GetMatrix(own);
    EXPECT_NEAR(own.m_af[12], 3.0f, 1e-4f);
    EXPECT_NEAR(own.m_af[13], -7.0f, 1e-4f);
    EXPECT_NEAR(own.m_af[14], 2.0f, 1e-4f);
}

TEST_F(DisplaySystemTest, SceneListKeepsOneEntryAndPutsFirstObjectsInFront)
{
    SceneObject a;
    SceneObject b;
    SceneObject light(true);
    m_display.AddDisplayObject(&a);
    m_display.AddDisplayObject(&a);
    m_display.AddDisplayObject(&b);
    m_display.AddDisplayObject(&light);
    // The second add of a is dropped, and light, although added last, stands before a and b.
    EXPECT_EQ(*m_display.GetDisplayObjects(), (std::vector<ZelDisplayObject*>{&light, &a, &b}));

    m_display.RemoveDisplayObject(&light);
    // While a model file loads, the add order wins over the wish for the front, so light goes to
    // the end.
    m_app.m_bLoadingModelFile = true;
    m_display.AddDisplayObject(&light);
    EXPECT_EQ(m_display.GetDisplayObjects()->back(), &light);

    SceneObject flat(false, false);
    flat.SetName("Flat");
    m_display.AddDisplayObject(&flat);
    EXPECT_TRUE(m_owner.m_vWarnings.empty());
    m_app.m_bLoadingModelFile = false;
    m_display.RemoveDisplayObject(&flat);
    m_display.AddDisplayObject(&flat);
    ASSERT_EQ(m_owner.m_vWarnings.size(), 1u);
    EXPECT_EQ(m_owner.m_vWarnings[0], "'Flat' does not support 3D rendering but has been added to a scene graph renderer\n");

    std::vector<ZelDisplayObject*> copy;
    EXPECT_EQ(m_display.GetSceneObjects(copy), 4);
    m_display.ForgetObject(&a);
    EXPECT_EQ(m_display.GetDisplayObjects()->size(), 3u);
}

TEST_F(DisplaySystemTest, GridSettingsReachAllGridsOrTheCurrentOne)
{
    // Applying to all grids is the starting mode, so the units reach all four. Setting units does
    // not switch the snap on.
    m_display.GetGrids().SetScaleSnapUnits(0.25f);
    for (int i = 0; i < 4; ++i)
    {
        // Both outputs start with values the checks reject, so a getter that wrote nothing would
        // fail.
        bool bOn = true;
        float fUnits = 0.0f;
        m_display.GetGrids().GetGrid(i)->GetScaleSnap(bOn, fUnits);
        EXPECT_FALSE(bOn);
        EXPECT_FLOAT_EQ(fUnits, 0.25f) << "grid " << i;
    }
    // From here on settings go to the current slot's grid, upper right; the other three keep
    // spacing 10 and rotation snap off.
    m_display.GetGrids().SetApplyToAll(false);
    m_display.GetGrids().SetSpacing(4);
    m_display.GetGrids().SetRotSnapEnabled(true);
    for (int i = 0; i < 4; ++i)
    {
        const bool bCurrent = i == CViewportLayout::PT_UPPER_RIGHT;
        EXPECT_EQ(m_display.GetGrids().GetGrid(i)->GetSpacing(), bCurrent ? 4 : 10) << "grid " << i;
        bool bOn = false;
        float fUnits = 0.0f;
        m_display.GetGrids().GetGrid(i)->GetRotSnap(bOn, fUnits);
        EXPECT_EQ(bOn, bCurrent);
        EXPECT_FLOAT_EQ(fUnits, 5.0f);
    }
}

TEST_F(DisplaySystemTest, ZoomAllWhileLoadingKeepsTheClippingAndZoomSelectedUpdatesIt)
{
    SceneObject object;
    object.SetBounds(ZelBox(0, 0, 0, 6, 8, 0));
    m_display.AddDisplayObject(&object);
    m_app.m_bLoadingModelFile = true;
    m_display.ZoomAll(true);
    EXPECT_FLOAT_EQ(m_display.GetClipPlanes().m_fAutoFar, 100.0f);

    // Nothing selected: nothing changes.
    m_display.ZoomSelected(false);
    EXPECT_FLOAT_EQ(m_display.GetClipPlanes().m_fAutoFar, 100.0f);

    object.SetSelected(true);
    // The loading flag is still on: it holds back the clip update of ZoomAll, not the one of
    // ZoomSelected.
    m_display.ZoomSelected(false);
    // The box is 6 by 8 with no height, and the height enters as 0.2, squared 0.04. The diagonal
    // is about 10.002, and 12 times that puts the far plane near 120.02.
    const float fDiagonal = std::sqrt(36.0f + 64.0f + 0.04f);
    EXPECT_NEAR(m_display.GetClipPlanes().m_fAutoFar, 12.0f * fDiagonal, 1e-3f);

    m_app.m_bLoadingModelFile = false;
    m_display.GetClipPlanes().m_bAutomatic = false;
    m_display.GetClipPlanes().m_fManualNear = 0.5f;
    // A scale of 3 would turn 0.5 into 1.5; the view gets 0.5, so a manual near plane is taken
    // unscaled. View 0 is checked although the single layout does not show it.
    m_display.GetClipPlanes().m_fNearScale = 3.0f;
    m_display.ApplyClipPlanes();
    EXPECT_FLOAT_EQ(m_display.GetView(0)->m_fNear, 0.5f);
}

TEST_F(DisplaySystemTest, ViewStateRoundTrips)
{
    // The values set here differ from the starting ones (type 1, spacing 10, upper right slot), so
    // a read that did nothing would be noticed.
    m_display.SetProjectionType(CViewportLayout::PT_UPPER_LEFT, 3);
    m_display.GetGrids().GetGrid(CViewportLayout::PT_LOWER_RIGHT)->SetSpacing(7);
    SetCurrent(CViewportLayout::PT_LOWER_LEFT);
    m_display.GetClipPlanes().m_fAutoNear = 0.25f;
    m_display.GetClipPlanes().m_fAutoFar = 250.0f;
    ZelMasterXMLInterface xml;
    xml.New("Window");
    m_display.WriteXml(xml);

    C3dDisplaySystem read;
    read.SetOwner(&m_owner);
    xml.ToTop();
    read.ReadXml(xml);
    // front() is evaluated only when the expectation fails, that is when the list has an entry.
    EXPECT_TRUE(m_owner.m_vErrors.empty()) << m_owner.m_vErrors.front();
    EXPECT_EQ(read.GetProjection(0)->GetType(), 3);
    EXPECT_EQ(read.GetProjection(2)->GetType(), 0);
    EXPECT_EQ(read.GetGrids().GetGrid(CViewportLayout::PT_LOWER_RIGHT)->GetSpacing(), 7);
    EXPECT_EQ(read.GetCurrentSlot(), CViewportLayout::PT_LOWER_LEFT);
    EXPECT_EQ(read.GetViewportLayout().GetSingleSlot(), CViewportLayout::PT_LOWER_LEFT);
    EXPECT_FLOAT_EQ(read.GetClipPlanes().m_fAutoNear, 0.25f);
    EXPECT_FLOAT_EQ(read.GetClipPlanes().m_fAutoFar, 250.0f);
}

TEST_F(DisplaySystemTest, ViewStateReportsEveryMissingElementAndKeepsItsPart)
{
    m_display.SetProjectionType(CViewportLayout::PT_LOWER_RIGHT, 1);
    SetCurrent(CViewportLayout::PT_UPPER_LEFT);
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, "<Window><Near_Clip>0.5</Near_Clip></Window>"));
    m_display.ReadXml(xml);
    // The list follows the read order. The absent current slot is not reported: it ends up at
    // upper right, and the far plane stands at 100.
    const std::vector<std::string> expected = {
        "Failed to locate node 'Projection_Types'\n",       "Failed to locate node 'Grid_Upper_Left'\n",
        "Failed to locate node 'Grid_Lower_Left'\n",        "Failed to locate node 'Grid_Upper_Right'\n",
        "Failed to locate node 'Grid_Lower_Right'\n",       "Failed to locate node 'Projection_Upper_Left'\n",
        "Failed to locate node 'Projection_Lower_Left'\n",  "Failed to locate node 'Projection_Upper_Right'\n",
        "Failed to locate node 'Projection_Lower_Right'\n"};
    EXPECT_EQ(m_owner.m_vErrors, expected);
    EXPECT_EQ(TypeOf(CViewportLayout::PT_LOWER_RIGHT), 1);
    EXPECT_EQ(m_display.GetCurrentSlot(), CViewportLayout::PT_UPPER_RIGHT);
    EXPECT_FLOAT_EQ(m_display.GetClipPlanes().m_fAutoNear, 0.5f);
    EXPECT_FLOAT_EQ(m_display.GetClipPlanes().m_fAutoFar, 100.0f);
}

TEST_F(DisplaySystemTest, StrayTypesAndSlotsInAFileNeverReachTheSlotArrays)
{
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, "<Window><Projection_Types><PT_UPPER_LEFT>9</PT_UPPER_LEFT>"
                                 "<PT_LOWER_LEFT>-1</PT_LOWER_LEFT><PT_UPPER_RIGHT>1</PT_UPPER_RIGHT>"
                                 "</Projection_Types><Current_Projection>7</Current_Projection></Window>"));
    // 9 and -1 are no valid types, so those slots keep 1 and 2; the valid 1 replaces the
    // perspective type, and the lower right slot, absent from the file, keeps 3. Slot 7 is out of
    // range and leaves upper right current.
    m_display.ReadXml(xml);
    EXPECT_EQ(TypeOf(CViewportLayout::PT_UPPER_LEFT), 1);
    EXPECT_EQ(TypeOf(CViewportLayout::PT_LOWER_LEFT), 2);
    EXPECT_EQ(TypeOf(CViewportLayout::PT_UPPER_RIGHT), 1);
    EXPECT_EQ(TypeOf(CViewportLayout::PT_LOWER_RIGHT), 3);
    EXPECT_EQ(m_display.GetCurrentSlot(), CViewportLayout::PT_UPPER_RIGHT);

    // While an undo applies the types stay.
    m_app.m_bApplyingUndo = true;
    ASSERT_TRUE(LoadXmlText(xml, "<Window><Projection_Types><PT_UPPER_RIGHT>0</PT_UPPER_RIGHT></Projection_Types>"
                                 "<Current_Projection>0</Current_Projection></Window>"));
    // The undo flag holds back the types but not the slot: upper right keeps 1 against the 0 in
    // the file, while the current slot 0 is taken.
    m_display.ReadXml(xml);
    EXPECT_EQ(TypeOf(CViewportLayout::PT_UPPER_RIGHT), 1);
    EXPECT_EQ(m_display.GetCurrentSlot(), CViewportLayout::PT_UPPER_LEFT);
}

TEST_F(DisplaySystemTest, DescribesTheViewOfTheFrameOnlyOnceDrawn)
{
    FrameView view;
    EXPECT_FALSE(DescribeFrameView(&m_display, view));

    GlTestContext context(64, 48);
    REQUIRE_GL_CONTEXT(context);
    // The offset is set through a free function and does not belong to the display system. It is
    // given the 64 by 48 window before the resize and cleared once the viewport is prepared, so it
    // does not carry over into other tests.
    ZelSetViewportOffset(0, 0, 64, 48, 64, 48);
    m_display.Resize(64, 48);
    CViewportLayout::Viewport aViewports[4];
    ASSERT_EQ(m_display.GetViewportLayout().GetViewports(aViewports), 1);
    m_display.PrepareViewport(aViewports[0], 0, 1, false);
    ZelSetViewportOffset(0, 0, 0, 0, 0, 0);

    ASSERT_TRUE(DescribeFrameView(&m_display, view));
    const RenderContext& drawn = *m_display.GetCurrentView();
    EXPECT_EQ(view.m_aiViewport[2], 64);
    EXPECT_EQ(view.m_aiViewport[3], 48);
    ZelMatrix4 camera;
    m_display.GetCurrentCamera()->GetMatrix(camera);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(view.m_afCameraPosition[i], camera.m_af[12 + i], 1e-3f) << i;
        EXPECT_FLOAT_EQ(view.m_afCameraDirection[i], drawn.m_vecDirection[i]);
    }
    for (int i = 0; i < 16; ++i)
    {
        // Exact comparison: the description hands on the frame's matrices without recomputing them
        // or narrowing them to float.
        EXPECT_EQ(view.m_adModelview[i], drawn.m_adModelview[i]) << i;
        EXPECT_EQ(view.m_adProjection[i], drawn.m_adProjection[i]) << i;
    }
    EXPECT_FALSE(view.m_bPicking);
}
