// The tree window object: its properties as made, what their changes do,
// the held cameras, Animate and the text commands.
#include "TreeWindowFixture.h"

#include "model/CAxis.h"
#include "treewindow/TreeWindowRules.h"
#include "view/3dCamera.h"
#include "view/gl/Projection.h"
#include "view/gl/TransformManipulator.h"
#include "wind/CFan.h"

#include "TestDataFiles.h"

#include "ZelGrid.h"
#include "ZelLight.h"
#include "ZelPropertyType.h"
#include "ZelVariant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace
{
// Fixture with a window, its recording shell and host app, and one camera that is not in the scene
// until a test adds it.
class TreeWindowTest : public ::testing::Test
{
protected:
    TreeWindowTest() { m_app.m_pActive = &m_window; }

    ZelProperty& Property(int nSlot) { return *m_window.GetWindowProperty(nSlot); }
    C3dDisplaySystem& Display() { return m_window.GetDisplaySystem(); }
    // Projection type of a viewport. The tests below meet 0 after the "Perspective" command, 3
    // after "YZ plane", 4 for a camera of the scene and 5 for the camera file.
    int TypeOf(int nSlot) { return Display().GetProjection(nSlot)->GetType(); }

    TreeWindowHostApp m_app;
    C3dCamera m_camera; // outlives the window
    RecordingTreeWindowShell m_shell;
    TestTreeWindow m_window{&m_shell};
};

// Wraps a string as a command argument, in the form ExecuteCommand takes its list.
ZelVariant Text(const char* pText)
{
    return ZelVariant::FromText(ZEL_TYPE_STRING, pText);
}
} // namespace

TEST_F(TreeWindowTest, NewWindowHasItsIdentityTableAndSceneHelpers)
{
    EXPECT_STREQ(m_window.GetName(), "New Verdaxion");
    EXPECT_STREQ(m_window.GetTypeName(), "Tree Window");
    const ZelGuid guid{{0xC6A2B3BFu, 0x4BB1A274u, 0x16F07182u, 0x29262DB2u}};
    EXPECT_TRUE(m_window.GetClassId() == guid);

    const auto& table = GetTreeWindowPropertyTable();
    const std::vector<ZelProperty*>& list = m_window.GetPropertyList();
    // The container may hold more properties than the table describes, hence a lower bound and not
    // equality.
    ASSERT_GE(list.size(), table.size());
    int nHidden = 0;
    int nHelp = 0;
    // Starts below the first valid index, so a property at position 0 passes the strict comparison
    // in the loop.
    std::ptrdiff_t nPrevious = -1;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const TreeWindowPropertySpec& spec = table[i];
        ZelProperty* pProperty = m_window.GetWindowProperty(static_cast<int>(i));
        ASSERT_NE(pProperty, nullptr);
        // The container's list keeps the table's order.
        const auto nAt = std::find(list.begin(), list.end(), pProperty) - list.begin();
        EXPECT_GT(nAt, nPrevious) << spec.m_pPath;
        nPrevious = nAt;
        EXPECT_STREQ(pProperty->GetName(), spec.m_pPath);
        EXPECT_EQ(pProperty->GetType(), spec.m_uiType) << spec.m_pPath;
        // The table keeps its defaults as doubles whatever the type. Booleans are tested against
        // zero, integers are cast, and colours are 32-bit values, which a double holds exactly.
        switch (spec.m_uiType)
        {
        case ZEL_TYPE_BOOLEAN:
            EXPECT_EQ(pProperty->GetBool(), spec.m_dDefault != 0.0) << spec.m_pPath;
            break;
        case ZEL_TYPE_INTEGER:
            EXPECT_EQ(pProperty->GetInt(), static_cast<int>(spec.m_dDefault)) << spec.m_pPath;
            break;
        case ZEL_TYPE_REAL:
            // Compared as floats, so that a default rounded to single precision on its way into
            // the property still matches.
            EXPECT_FLOAT_EQ(static_cast<float>(pProperty->GetFloat()), static_cast<float>(spec.m_dDefault))
                << spec.m_pPath;
            break;
        case ZEL_TYPE_COLOR:
            EXPECT_EQ(pProperty->GetColor(), static_cast<uint32_t>(spec.m_dDefault)) << spec.m_pPath;
            break;
        default:
            // For the remaining types the numeric default is not consulted; such a property starts
            // as an empty string.
            EXPECT_EQ(pProperty->GetString(), "") << spec.m_pPath;
            break;
        }
        // Adds up the properties that report themselves as not enabled and those with a help text.
        // The totals are checked after the loop, so a table entry added or removed can require new
        // totals there.
        nHidden += m_window.IsPropertyEnabled(pProperty) ? 0 : 1;
        nHelp += m_window.GetPropertyHelp(pProperty).empty() ? 0 : 1;
        EXPECT_EQ(m_window.IsActionProperty(pProperty), spec.m_bAction) << spec.m_pPath;
    }
    EXPECT_EQ(nHidden, 46);
    EXPECT_EQ(nHelp, 51);
    EXPECT_FALSE(IsEditable(&Property(kTwHoverX)));
    EXPECT_FALSE(IsEditable(&Property(kTwHoverObject)));
    EXPECT_TRUE(IsEditable(&Property(kTwHoverEnabled)));
    EXPECT_EQ(m_window.GetPropertyHelp(&Property(kTwHoverObject)), "The object under the pointer");

    // The model's light, wind object and axis gizmo are in the scene list.
    const std::vector<ZelDisplayObject*>& scene = *Display().GetDisplayObjects();
    CTreeModel& model = m_window.GetTreeModel();
    for (ZelDisplayObject* pObject : {static_cast<ZelDisplayObject*>(model.GetLight()),
                                      static_cast<ZelDisplayObject*>(model.GetFan()),
                                      static_cast<ZelDisplayObject*>(model.GetAxis())})
        EXPECT_EQ(std::count(scene.begin(), scene.end(), pObject), 1);
    EXPECT_TRUE(m_window.GetDegradation().GetSavedLowDetailNavigation());
    const CTreeWindowDegradation& degradation = m_window.GetDegradation();
    EXPECT_FALSE(degradation.GetSavedInteractiveDegradation() || degradation.GetSavedDegradation());
    EXPECT_EQ(m_window.GetDisplayToggles().GetSavedExtras(), 32u);
}

TEST_F(TreeWindowTest, UpdateStepsClampLockSyncAndSkipGridsWhileLoading)
{
    // Works off the state left by construction first, so that the steps below start from a settled
    // window.
    m_window.UpdateProperties();
    // The far plane's floor is the near plane's default plus 0.0001.
    Property(kTwManualFarClip).SetFloat(0.05);
    // With a near default of 0.1 the floor is 0.1 + 0.0001 = 0.1001, so 0.05 is raised to it. This
    // happens while the value is set: no update is run before the property and the display are
    // read.
    EXPECT_FLOAT_EQ(static_cast<float>(Property(kTwManualFarClip).GetFloat()), 0.1001f);
    EXPECT_FLOAT_EQ(Display().GetClipPlanes().m_fManualFar, 0.1001f);

    // Automatic clipping: the scales and the action editable, the manual
    // planes not; turned off, the reverse at the next update.
    EXPECT_TRUE(IsEditable(&Property(kTwNearClipScale)) && IsEditable(&Property(kTwUpdateClipNow)));
    EXPECT_FALSE(IsEditable(&Property(kTwManualNearClip)) || IsEditable(&Property(kTwManualFarClip)));
    Property(kTwAutomaticClip).SetBool(false);
    m_window.UpdateProperties();
    EXPECT_FALSE(IsEditable(&Property(kTwFarClipScale)) || IsEditable(&Property(kTwUpdateClipNow)));
    EXPECT_TRUE(IsEditable(&Property(kTwManualNearClip)) && IsEditable(&Property(kTwManualFarClip)));
    EXPECT_FALSE(Display().GetClipPlanes().m_bAutomatic);

    // "Absolute" spacing locks the relative spacing, "Relative" the absolute one.
    EXPECT_FALSE(IsEditable(&Property(kTwRelativeSpacing)));
    // Style 0 is the relative one. The locks change places only once the update has run.
    Property(kTwSpacingStyle).SetInt(0);
    m_window.UpdateProperties();
    EXPECT_TRUE(IsEditable(&Property(kTwRelativeSpacing)));
    EXPECT_FALSE(IsEditable(&Property(kTwAbsoluteSpacing)));

    // Manipulator mode 0 clears the tools, still re-syncs the held cameras
    // (and the layout property) and refreshes the ribbon.
    m_camera.SetName("Cam");
    Display().AddDisplayObject(&m_camera);
    Display().SelectCameraByName("Cam");
    // Set on the display directly, so the window's layout property is out of date until the camera
    // sync copies the value back.
    Display().SetLayout(CViewportLayout::LO_FOUR);
    const int nRibbon = m_window.m_nToolbarRefreshes;
    Property(kTwManipulatorMode).SetInt(0);
    m_window.UpdateProperties();
    EXPECT_EQ(Display().GetTransformManipulator().GetToolFlags(), 0);
    // One refresh for the whole update, not one for each thing the manipulator step touches.
    EXPECT_EQ(m_window.m_nToolbarRefreshes, nRibbon + 1);
    EXPECT_EQ(m_window.GetCameras().GetHeldCameras(), std::vector<ZelBase*>{&m_camera});
    // Here the value travels from the display to the property, the reverse of a layout chosen
    // through the property.
    EXPECT_EQ(Property(kTwLayout).GetInt(), CViewportLayout::LO_FOUR);
    EXPECT_TRUE(m_window.IsHolding(&m_camera));

    // A grid spacing changed while a file is read stays away from the grids,
    // and its flag is cleared all the same; after loading it reaches them.
    ZelGrid& grid = *Display().GetGrids().GetGrid(Display().GetCurrentSlot());
    ASSERT_EQ(grid.GetSpacing(), 10);
    m_window.SetLoading(true);
    // The value 20 is consumed without effect: the grid keeps 10, and because the changed flag is
    // cleared the spacing is not applied later by itself.
    Property(kTwGridSpacing).SetInt(20);
    m_window.UpdateProperties();
    EXPECT_EQ(grid.GetSpacing(), 10);
    EXPECT_FALSE(Property(kTwGridSpacing).IsChanged());
    m_window.SetLoading(false);
    // A new value is needed to raise the flag again; the end of loading alone would not bring the
    // grid up to date.
    Property(kTwGridSpacing).SetInt(30);
    m_window.UpdateProperties();
    EXPECT_EQ(grid.GetSpacing(), 30);
}

TEST_F(TreeWindowTest, EveryUpdateMarksFilteringAndAsksForAView)
{
    CAssets& assets = m_window.GetTreeModel().GetAssets();
    m_window.UpdateProperties();
    EXPECT_EQ(assets.GetAnisotropyLevel(), 4);
    EXPECT_TRUE(assets.HaveTexturesChanged());
    // Whatever changed, even a property no step reads.
    for (int nSlot : {kTwShadowBias, kTwAssistSeed, kTwLayout})
    {
        // Taken anew for each property, so that every pass has to produce a request of its own.
        const int nViews = m_app.ViewUpdateRequests();
        ZelProperty& property = Property(nSlot);
        // Raising the present value by one guarantees a real change, whichever of the two numeric
        // types the property has.
        if (property.GetType() == ZEL_TYPE_INTEGER)
            property.SetInt(property.GetInt() + 1);
        else
            property.SetFloat(property.GetFloat() + 1.0);
        m_window.UpdateProperties();
        EXPECT_GT(m_app.ViewUpdateRequests(), nViews) << nSlot;
        EXPECT_TRUE(assets.HaveTexturesChanged());
    }
    // The last pass raised the layout property from 0 to 1, and the update handed it on to the
    // display.
    EXPECT_EQ(Display().GetLayout(), 1);
}

TEST_F(TreeWindowTest, TheLayoutTheDisplayAlreadyHasIsNotSetAgain)
{
    m_window.UpdateProperties();
    // Changes the display behind the property's back, so that the property is the one to catch up.
    Display().SetLayout(2);
    ASSERT_EQ(Display().GetPreviousLayout(), 0);
    Property(kTwLayout).SetInt(2);
    m_window.UpdateProperties();
    // The previous layout serves as the probe. It still reads 0, the layout before the direct
    // change, so the update did not pass the same 2 on as a new change.
    EXPECT_EQ(Display().GetPreviousLayout(), 0);
}

TEST_F(TreeWindowTest, ViewportResetSetsItsValuesAndKeepsLayoutAndImage)
{
    // Layout and background image are given values to recognise afterwards, as the reset must
    // spare them. The other properties are moved to values the reset has to replace.
    Property(kTwLayout).SetInt(1);
    Property(kTwBackgroundImage).SetString("/home/u/sky.png");
    Property(kTwBackgroundColor).SetColor(0xFF112233u);
    Property(kTwGridSpacing).SetInt(3);
    Property(kTwShowGrid).SetBool(false);
    Property(kTwRotSnapUnits).SetFloat(45.0);
    Property(kTwShowOverlay).SetBool(false);
    Property(kTwLabelColor).SetColor(0xFF000000u);
    // The property works as a button: setting it to true runs the reset at once, without
    // UpdateProperties.
    Property(kTwResetViewport).SetBool(true);
    const auto& table = GetTreeWindowPropertyTable();
    for (const TreeWindowRules::ResetValue& value : TreeWindowRules::ViewportResetValues())
    {
        ZelProperty& property = Property(value.m_nSlot);
        // Colours are read as their packed number, the other types through GetFloat, so that one
        // comparison with the double in the reset table serves both.
        const double dNow = table[static_cast<size_t>(value.m_nSlot)].m_uiType == ZEL_TYPE_COLOR
                                ? static_cast<double>(property.GetColor())
                                : property.GetFloat();
        EXPECT_FLOAT_EQ(static_cast<float>(dNow), static_cast<float>(value.m_dValue)) << property.GetFullName();
    }
    EXPECT_EQ(Property(kTwLayout).GetInt(), 1);
    EXPECT_EQ(Property(kTwBackgroundImage).GetString(), "/home/u/sky.png");
}

TEST_F(TreeWindowTest, DeletingACameraTwoViewportsUseDropsBothHolds)
{
    m_camera.SetName("Shot");
    m_window.AddDisplayObject(&m_camera);
    // Four viewports are needed, since the same camera is to be shown in two of them at once.
    Display().SetLayout(CViewportLayout::LO_FOUR);
    for (int nSlot : {CViewportLayout::PT_UPPER_LEFT, CViewportLayout::PT_LOWER_RIGHT})
    {
        // The command acts on the current viewport, so the slot has to be chosen before it is run.
        Display().GetViewportLayout().SetCurrentSlot(nSlot);
        EXPECT_TRUE(m_window.ExecuteCommand("SetCameraByName", {Text("Shot")}));
        EXPECT_EQ(TypeOf(nSlot), 4);
    }
    m_window.GetCameras().SyncViewportCameras();
    // One hold per viewport and not per camera, so the same address stands in the list twice. A
    // release that dropped only the first match would leave one behind.
    ASSERT_EQ(m_window.GetCameras().GetHeldCameras(), (std::vector<ZelBase*>{&m_camera, &m_camera}));

    // Deleting must undo both holds, return both viewports to type 0 and take the camera out of
    // the scene. Afterwards the test uses the camera only by its address.
    m_camera.Delete();
    EXPECT_TRUE(m_window.GetCameras().GetHeldCameras().empty());
    EXPECT_FALSE(m_window.IsHolding(&m_camera));
    EXPECT_EQ(TypeOf(CViewportLayout::PT_UPPER_LEFT), 0);
    EXPECT_EQ(TypeOf(CViewportLayout::PT_LOWER_RIGHT), 0);
    const std::vector<ZelDisplayObject*>& scene = *Display().GetDisplayObjects();
    EXPECT_EQ(std::count(scene.begin(), scene.end(), &m_camera), 0);
}

TEST_F(TreeWindowTest, AnimateAnswersOnceForAOneShotRedraw)
{
    // Without a request there is nothing to animate. This also shows that the true answer below
    // comes from the one-shot request.
    EXPECT_FALSE(m_window.Animate());
    m_window.GetFrameRequests().RequestRedrawOnce();
    EXPECT_TRUE(m_window.Animate());
    // The first true answer used the request up, so a single redraw cannot turn into continuous
    // animation.
    EXPECT_FALSE(m_window.Animate());
}

TEST_F(TreeWindowTest, BackgroundColourFollowsTheRenderMode)
{
    CTreeModel& model = m_window.GetTreeModel();
    // Taken with the window as made, so this is the default background colour, with red 111 and
    // blue 142 out of 255.
    const ZelRgba plain = m_window.GetBackgroundColor();
    EXPECT_FLOAT_EQ(plain.r, 111.0f / 255.0f);
    EXPECT_FLOAT_EQ(plain.b, 142.0f / 255.0f);
    // From here the render mode decides: mode 6 gives a fixed colour with full green and no red,
    // whatever the background property holds.
    model.GetDrawState().SetRenderMode(6);
    ZelRgba color = m_window.GetBackgroundColor();
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(color.g, 1.0f);
    for (int nMode : {1, 7})
    {
        model.GetDrawState().SetRenderMode(nMode);
        color = m_window.GetBackgroundColor();
        EXPECT_FLOAT_EQ(color.r, 127.0f / 255.0f);
        EXPECT_FLOAT_EQ(color.b, 1.0f);
    }
    // Back to a mode that uses the background property, otherwise the colour set next would not
    // show.
    model.GetDrawState().SetRenderMode(0);
    Property(kTwBackgroundColor).SetColor(0xFFD5D4FFu);
    // A running simulation brightens the background. Green 0xD4 is 212 and comes out as 254, just
    // short of full, while the channels holding 0xD5 and 0xFF both end at exactly 1.0, so
    // brightening does not go past the maximum.
    m_window.GetFrameRequests().SetSimulationRunning(true);
    color = m_window.GetBackgroundColor();
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 254.0f / 255.0f);
    EXPECT_EQ(color.b, 1.0f);
}

TEST_F(TreeWindowTest, GradientPreferenceKeepsUsersImageAndDropsTheGradient)
{
    m_app.m_strAppDirectory = "/opt/v/bin";
    // The path is the application directory with a relative tail, and the ".." is kept as it is.
    // The property is compared as text, so a normalised path would not match.
    const std::string strGradient = "/opt/v/bin/../app_data/background_gradient.png";
    m_app.m_bGradientBackground = true;
    Property(kTwBackgroundImage).SetString("/home/u/sky.png");
    // With the preference on, an image is already set and wins; the gradient only fills an empty
    // background.
    m_window.ApplyGradientBackground();
    EXPECT_EQ(Property(kTwBackgroundImage).GetString(), "/home/u/sky.png");
    m_window.GetDisplayToggles().SlotClearBackgroundImage();
    m_window.ApplyGradientBackground();
    EXPECT_EQ(Property(kTwBackgroundImage).GetString(), strGradient);
    EXPECT_EQ(Property(kTwBackgroundImageStyle).GetInt(), 2);
    // Turning the preference off removes the image because it is the gradient's own, and leaves
    // the name empty.
    m_app.m_bGradientBackground = false;
    m_window.ApplyGradientBackground();
    EXPECT_EQ(Property(kTwBackgroundImage).GetString(), "");

    // The picker: a cancelled dialog changes nothing, a chosen file is taken.
    Property(kTwBackgroundImage).SetString("/home/u/sky.png");
    // The shell has no answer yet, which stands for a cancelled dialog.
    m_window.GetDisplayToggles().SlotSelectBackgroundImage();
    EXPECT_EQ(Property(kTwBackgroundImage).GetString(), "/home/u/sky.png");
    m_shell.m_strAnswer = "/home/u/dusk.png";
    m_window.GetDisplayToggles().SlotSelectBackgroundImage();
    EXPECT_EQ(Property(kTwBackgroundImage).GetString(), "/home/u/dusk.png");
    // The cancelled dialog counts too, so two captions were recorded.
    ASSERT_EQ(m_shell.m_vCaptions.size(), 2u);
    EXPECT_EQ(m_shell.m_vCaptions[0], "Background image");
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the filter and leaves the rest open.
    EXPECT_EQ(m_shell.m_vFilters[0].rfind("Images (*.tga *.png", 0), 0u);

    // Only a call with true, or with the default argument, brings the window properties up; false
    // must not count as a request.
    m_window.GetDisplayToggles().SlotWindowProperties(false);
    EXPECT_EQ(m_app.m_nShowWindowProperties, 0);
    m_window.GetDisplayToggles().SlotWindowProperties();
    EXPECT_EQ(m_app.m_nShowWindowProperties, 1);
    m_window.GetDisplayToggles().SlotEditBackground();
    EXPECT_EQ(m_app.PropertyFilters(), std::vector<std::string>{"Background"});
}

TEST_F(TreeWindowTest, TextCommandsAnswerAndAlwaysAskForAView)
{
    const std::vector<std::string>& commands = m_window.GetCommandList();
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[0], "SetCameraByName (string)");
    EXPECT_EQ(commands[7], "Zoom selected");

    // Read again before the commands that are checked, since even a command that fails has to ask
    // for a view.
    int nViews = m_app.ViewUpdateRequests();
    EXPECT_FALSE(m_window.ExecuteCommand("zoom all", {}));
    EXPECT_EQ(m_app.CountConsole("Command not recognized ('zoom all').\n"), 1u);
    EXPECT_GT(m_app.ViewUpdateRequests(), nViews);

    Display().GetViewportLayout().SetCurrentSlot(CViewportLayout::PT_UPPER_LEFT);
    ASSERT_EQ(TypeOf(CViewportLayout::PT_UPPER_LEFT), 1);
    nViews = m_app.ViewUpdateRequests();
    // Surplus arguments are ignored and the projection does change to 0, so the false returned
    // here does not mean that the command failed.
    EXPECT_FALSE(m_window.ExecuteCommand("Perspective", {Text("a"), Text("b")}));
    EXPECT_EQ(TypeOf(CViewportLayout::PT_UPPER_LEFT), 0);
    EXPECT_GT(m_app.ViewUpdateRequests(), nViews);
    EXPECT_FALSE(m_window.ExecuteCommand("YZ plane", {}));
    EXPECT_EQ(TypeOf(CViewportLayout::PT_UPPER_LEFT), 3);

    nViews = m_app.ViewUpdateRequests();
    // The argument count is checked before anything else changes: the viewport keeps type 3 from
    // the command above, and the message names the 0 arguments received.
    EXPECT_FALSE(m_window.ExecuteCommand("SetCameraByName", {}));
    EXPECT_EQ(m_app.CountConsole("SetCameraByName expects one argument (0 were passed in).\n"), 1u);
    EXPECT_EQ(TypeOf(CViewportLayout::PT_UPPER_LEFT), 3);
    EXPECT_GT(m_app.ViewUpdateRequests(), nViews);

    // The pointer command compares the value's 32 bits with the cameras'
    // addresses; an unknown value keeps the view.
    m_camera.SetName("Cam");
    m_window.AddDisplayObject(&m_camera);
    // Keeps the low 32 bits of the address, as an integer variant has no room for more. The detour
    // through int32_t preserves the bits, even when the number turns negative.
    const uint32_t uiBits = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&m_camera));
    EXPECT_TRUE(m_window.ExecuteCommand("SetCameraByPointer", {ZelVariant::FromInt(static_cast<int32_t>(uiBits))}));
    EXPECT_EQ(TypeOf(CViewportLayout::PT_UPPER_LEFT), 4);
    // Eight bytes past the camera's address matches no camera in the scene. The command still
    // answers true; only the console message and the unchanged type tell that nothing was found.
    EXPECT_TRUE(m_window.ExecuteCommand("SetCameraByPointer", {ZelVariant::FromInt(static_cast<int32_t>(uiBits + 8))}));
    EXPECT_EQ(TypeOf(CViewportLayout::PT_UPPER_LEFT), 4);
    EXPECT_EQ(m_app.CountConsole("Camera not found (projection unchanged)\n"), 1u);
}

TEST_F(TreeWindowTest, DeletionReleasesHoldsAndTheWindowResetsTheBar)
{
    {
        // The shell lives in the outer block so that it is still there to be read after the window
        // has been destroyed.
        RecordingTreeWindowShell shell;
        {
            CTreeWindow window(&shell);
        }
        EXPECT_EQ(shell.m_nPropertyBarResets, 1);
    }
    m_camera.SetName("Cam");
    m_window.AddDisplayObject(&m_camera);
    Display().SelectCameraByName("Cam");
    // Selecting a camera on the display does not make the window hold it by itself here; the sync
    // collects the cameras the viewports use.
    m_window.GetCameras().SyncViewportCameras();
    ASSERT_TRUE(m_window.IsHolding(&m_camera));
    // Gives up the holds without deleting the camera, so the list must be empty and the window
    // must no longer count as a holder.
    m_window.GetCameras().ReleaseViewportCameras();
    EXPECT_FALSE(m_window.IsHolding(&m_camera));
    EXPECT_TRUE(m_window.GetCameras().GetHeldCameras().empty());
}

TEST_F(TreeWindowTest, CameraFileDrivesTheCurrentViewAndAFailedOneChangesNothing)
{
    // Runs the pending first update before the timeline count is read, so that the exact
    // differences below belong to the file changes.
    m_window.UpdateProperties();
    const int nSlot = Display().GetCurrentSlot();
    const int nTimeline = m_shell.m_nTimelineRefreshes;
    Property(kTwCameraFbxFile).SetString(TestDataPath("scenes/yup_scene.fbx"));
    // The file is read in the update, not when its name is set.
    m_window.UpdateProperties();
    ASSERT_TRUE(m_window.GetCameras().GetFbxCameraScene());
    EXPECT_EQ(TypeOf(nSlot), 5);
    EXPECT_EQ(m_shell.m_nTimelineRefreshes, nTimeline + 1);

    // An empty name drops the scene and still refreshes the timeline.
    Property(kTwCameraFbxFile).SetString("");
    m_window.UpdateProperties();
    EXPECT_FALSE(m_window.GetCameras().GetFbxCameraScene());
    EXPECT_EQ(m_shell.m_nTimelineRefreshes, nTimeline + 2);

    // A file that cannot be read: an error, no scene, the views as they were.
    Display().SetCurrentProjectionType(1, nullptr, nullptr);
    Property(kTwCameraFbxFile).SetString("/nowhere/shot.fbx");
    m_window.UpdateProperties();
    EXPECT_FALSE(m_window.GetCameras().GetFbxCameraScene());
    EXPECT_EQ(m_app.CountConsole("Failed to load '/nowhere/shot.fbx'"), 1u);
    // The name that could not be read stays in the property, so the user still sees what was asked
    // for.
    EXPECT_EQ(Property(kTwCameraFbxFile).GetString(), "/nowhere/shot.fbx");
    EXPECT_EQ(TypeOf(nSlot), 1);
}

TEST_F(TreeWindowTest, RemovingListedObjectsSkipsThoseThatAreNoDisplayObjects)
{
    m_camera.SetName("Cam");
    m_window.AddDisplayObject(&m_camera);
    // The window itself is in the list as an object of another kind. It has to be passed over
    // while the camera next to it is still removed.
    m_window.RemoveDisplayObjects({&m_camera, &m_window});
    const std::vector<ZelDisplayObject*>& scene = *Display().GetDisplayObjects();
    EXPECT_EQ(std::count(scene.begin(), scene.end(), &m_camera), 0);
    // What remains are the light, the wind object and the axis gizmo that a new window puts into
    // its scene.
    EXPECT_EQ(scene.size(), 3u);
}

// Edits that rebuild the selected objects (a control point's curve) first
// make the window's manipulators let go of them.
TEST_F(TreeWindowTest, DroppingManipulatorTargetsDetachesTheTransformManipulator)
{
    m_window.AddDisplayObject(&m_camera);
    m_camera.SetSelected(true);
    Property(kTwManipulatorMode).SetInt(1);
    // With tool mode 1 and a selected camera in the scene, the update attaches the manipulator to
    // that one object.
    m_window.UpdateProperties();
    ASSERT_EQ(Display().GetTransformManipulator().GetAttached().size(), 1u);
    // Detaches without changing the selection or the tool mode, both of which are still set at
    // this point.
    m_window.DropManipulatorTargets();
    EXPECT_TRUE(Display().GetTransformManipulator().GetAttached().empty());
    m_camera.SetSelected(false);
}

TEST_F(TreeWindowTest, DeletingTheHoveredObjectClearsTheReadoutAndTheHotObject)
{
    m_camera.SetName("Hovered");
    m_window.AddDisplayObject(&m_camera);
    // Three separate references to the camera are set up: the display's hot object, the readout
    // property and the window's hold. Deletion has to clear every one of them, or a pointer to a
    // deleted object would stay in use.
    Display().SetHotObject(&m_camera);
    Property(kTwHoverObject).SetObject(&m_camera);
    m_window.Hold(&m_camera);
    m_camera.Delete();
    EXPECT_EQ(Display().GetHotObject(), nullptr);
    EXPECT_EQ(Property(kTwHoverObject).GetValue().GetObject(), nullptr);
    EXPECT_FALSE(m_window.IsHolding(&m_camera));
    const std::vector<ZelDisplayObject*>& scene = *Display().GetDisplayObjects();
    EXPECT_EQ(std::count(scene.begin(), scene.end(), &m_camera), 0);
}

TEST_F(TreeWindowTest, TheClippingActionFollowsTheSceneAndAsksForAView)
{
    // Gives the model a known extent, 50 units high, so that the clipping has something to fit
    // itself to.
    m_window.GetTreeModel().SetBounds(ZelBox(-1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 50.0f));
    m_window.AddDisplayObject(&m_window.GetTreeModel());
    // Read after the model was added, so a difference later is due to the action and not to the
    // larger scene.
    const float fFar = Display().GetClipPlanes().m_fAutoFar;
    const int nViews = m_app.ViewUpdateRequests();
    // This property is an action as well: the planes are recomputed and a view is asked for while
    // it is being set, with no update call.
    Property(kTwUpdateClipNow).SetBool(true);
    // Only a change is required, not a particular distance, so the test does not depend on the
    // fitting formula.
    EXPECT_NE(Display().GetClipPlanes().m_fAutoFar, fFar);
    EXPECT_GT(m_app.ViewUpdateRequests(), nViews);
}
