// The tree window's slots: QAction data and its defaults, the transform
// tool, the layout, zoom kinds and deleting forces and collision objects.
#include "TreeWindowFixture.h"

#include "EditorUiFixture.h"

#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "model/ObjectManager.h"
#include "nodes/start/StartNode.h"
#include "view/gl/Projection.h"

#include <QAction>
#include <QObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class TreeWindowSlotsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    // Members are complete before the constructor body runs, so the app is handed the address of a
    // finished window.
    TreeWindowSlotsTest() { m_app.m_pActive = &m_window; }

    ZelProperty& Property(int nSlot) { return *m_window.GetWindowProperty(nSlot); }
    C3dDisplaySystem& Display() { return m_window.GetDisplaySystem(); }
    bool InScene(ZelDisplayObject* pObject)
    {
        // Compares addresses only and never reads through pObject, so it can be asked about an
        // object that was just deleted.
        const std::vector<ZelDisplayObject*>& scene = *Display().GetDisplayObjects();
        return std::find(scene.begin(), scene.end(), pObject) != scene.end();
    }

    // Triggers the slot from a menu entry carrying the data.
    template <typename Slot> void Trigger(Slot slot, const QVariant& data)
    {
        QAction action;
        action.setData(data);
        // Going through a real signal makes the action the slot's sender, which a plain call of
        // the slot lacks. Both objects live in the same thread, so the slot has finished by the
        // time trigger() returns, and the connection ends with the local action.
        QObject::connect(&action, &QAction::triggered, &m_window.GetNavigation(), slot);
        action.trigger();
    }

    // The declaration order matters: members are destroyed in reverse, so the window goes first,
    // while the shell it was given and the app still exist.
    TreeWindowHostApp m_app;
    RecordingTreeWindowShell m_shell;
    TestTreeWindow m_window{&m_shell};
};
} // namespace

TEST_F(TreeWindowSlotsTest, ChoosingTheActiveToolAgainSelectsAndAnotherToolSwitchesStraightToIt)
{
    m_window.GetNavigation().SlotSelect();
    ASSERT_EQ(Property(kTwManipulatorMode).GetInt(), 0);
    const int nRefreshes = m_window.m_nToolbarRefreshes;
    m_window.GetNavigation().SlotTranslate();
    EXPECT_EQ(Property(kTwManipulatorMode).GetInt(), 1);
    // The tool is already active (mode 1), so this second call falls back to selecting, mode 0.
    m_window.GetNavigation().SlotTranslate();
    EXPECT_EQ(Property(kTwManipulatorMode).GetInt(), 0);
    // Makes translate active again, so that rotate starts from another tool and must go from 1 to
    // 2 without stopping at 0.
    m_window.GetNavigation().SlotTranslate();
    m_window.GetNavigation().SlotRotate();
    EXPECT_EQ(Property(kTwManipulatorMode).GetInt(), 2);
    m_window.GetNavigation().SlotScale();
    EXPECT_EQ(Property(kTwManipulatorMode).GetInt(), 3);
    m_window.GetNavigation().SlotSelect();
    EXPECT_EQ(Property(kTwManipulatorMode).GetInt(), 0);
    // Six slot calls follow the reading of nRefreshes and seven were made in total. Both checks
    // are lower bounds, so additional refreshes do not fail the test.
    EXPECT_GE(m_window.m_nToolbarRefreshes, nRefreshes + 5);
    EXPECT_GE(m_app.TreeWindowRefreshRequests(), 6);
}

TEST_F(TreeWindowSlotsTest, SlotsThatNeedAMenuEntryDoNothingWithoutOne)
{
    m_window.UpdateProperties();
    // Splits away from the middle make an unwanted centring visible: 0.3 would turn into 0.5.
    Display().GetViewportLayout().SetSplits(0.3f, 0.7f);
    const int nLayout = Property(kTwLayout).GetInt();
    const int nSlot = Display().GetCurrentSlot();
    const int nType = Display().GetProjection(nSlot)->GetType();
    // Read after the setup, so that requests caused by the update above are not counted against
    // the slots.
    const int nViews = m_app.ViewUpdateRequests();
    // Called directly, these slots have no action to take data from. They must leave layout,
    // splits and projection alone and not even ask for a view.
    m_window.GetNavigation().SlotLayout();
    m_window.GetNavigation().SlotViewport();
    m_window.GetNavigation().SlotCamera();
    m_window.GetNavigation().SlotNavigation();
    m_window.GetEditing().SlotSelectAction();
    EXPECT_EQ(Property(kTwLayout).GetInt(), nLayout);
    EXPECT_FLOAT_EQ(Display().GetViewportLayout().GetSplitX(), 0.3f);
    EXPECT_EQ(Display().GetProjection(nSlot)->GetType(), nType);
    EXPECT_EQ(m_app.ViewUpdateRequests(), nViews);

    // "Center window splitter" centres the bars and keeps the layout.
    Trigger(&CTreeWindowNavigation::SlotLayout, -1);
    EXPECT_FLOAT_EQ(Display().GetViewportLayout().GetSplitX(), 0.5f);
    EXPECT_EQ(Property(kTwLayout).GetInt(), nLayout);
    // The value must reach both the property and the display within the slot, as no
    // UpdateProperties call follows.
    Trigger(&CTreeWindowNavigation::SlotLayout, 2);
    EXPECT_EQ(Property(kTwLayout).GetInt(), 2);
    EXPECT_EQ(Display().GetLayout(), 2);

    // A small number is taken as the projection type itself, so 3 becomes the type of the current
    // viewport.
    Trigger(&CTreeWindowNavigation::SlotViewport, 3);
    EXPECT_EQ(Display().GetProjection(Display().GetCurrentSlot())->GetType(), 3);
    // A camera past the (absent) camera file: only a view update.
    const int nBefore = m_app.ViewUpdateRequests();
    Trigger(&CTreeWindowNavigation::SlotViewport, 7);
    EXPECT_EQ(Display().GetProjection(Display().GetCurrentSlot())->GetType(), 3);
    EXPECT_GT(m_app.ViewUpdateRequests(), nBefore);

    Trigger(&CTreeWindowNavigation::SlotSelectionStyleResult, 4);
    EXPECT_EQ(Property(kTwSelectionStyle).GetInt(), 4);
}

TEST_F(TreeWindowSlotsTest, ScreenshotSettingsBeforeAnyDialogAndShellServices)
{
    EXPECT_EQ(m_window.GetShots().GetScreenshotFrameRate(), 30);
    EXPECT_FALSE(m_window.GetShots().GetScreenshotIncludeWind());
    // Without a view widget nothing waits for the mesh-force popup.
    EXPECT_FALSE(m_window.AskToAddMeshForce());
    EXPECT_FLOAT_EQ(m_window.GetControlPointSize(), static_cast<float>(Property(kTwControlPointSize).GetFloat()));

    const float fScale = static_cast<float>(Property(kTwIconScale).GetFloat());
    // The text is the label of the undo step. The factor multiplies the present icon scale, and
    // the window itself is the single container pushed for undo.
    m_window.ScaleViewForScene(2.0f, "scale scene");
    EXPECT_FLOAT_EQ(static_cast<float>(Property(kTwIconScale).GetFloat()), fScale * 2.0f);
    EXPECT_EQ(m_app.UndoPushesOf("scale scene"), std::vector<ZelPropertyContainer*>{&m_window});
}

TEST_F(TreeWindowSlotsTest, AnUnknownZoomKindIsReportedAndChangesNothing)
{
    const int nViews = m_app.ViewUpdateRequests();
    m_window.ZoomExtents(2);
    EXPECT_EQ(m_app.CountConsole("Invalid zoom type (navigation state unchanged)\n"), 1u);
    EXPECT_EQ(m_app.ViewUpdateRequests(), nViews);
    // The counterpart with a known kind shows that the request counter does move, which gives the
    // unchanged count above its meaning.
    m_window.ZoomExtents(0);
    EXPECT_GT(m_app.ViewUpdateRequests(), nViews);
}

TEST_F(TreeWindowSlotsTest, DeletingAForceRecomputesACollisionObjectDoesNot)
{
    CTreeModel& model = m_window.GetTreeModel();
    CStartNode* pRoot = model.GetRootNode();
    ASSERT_NE(pRoot, nullptr);

    CCollisionObject* pCollision = CreateCollisionObject(&model);
    m_window.AddDisplayObject(pCollision);
    // Clears the selection first, so that the deletion can only concern the object selected on the
    // next line.
    model.GetEditTools().SelectAll(false);
    pCollision->SetSelected(true);
    model.GetCompute().ClearComputeRequest();
    // Adding the object may have marked the skeleton, so the flag is cleared by hand and checked.
    // If it is set after the deletion, the deletion set it.
    pRoot->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
    ASSERT_FALSE(pRoot->Flags().IsSkeletonDirty());
    m_app.ClearRecords();
    m_window.GetEditing().SlotDelete();
    EXPECT_TRUE(model.GetCollisionObjects().empty());
    EXPECT_FALSE(InScene(pCollision));
    EXPECT_FALSE(pRoot->Flags().IsSkeletonDirty());
    EXPECT_EQ(m_app.UndoPushesOf("object deletion").size(), 1u);
    // Counted since the window was made, so neither adding nor selecting the object may refresh
    // the toolbar; the deletion accounts for the one refresh.
    EXPECT_EQ(m_window.m_nToolbarRefreshes, 1);

    CForceObject* pForce = CreateForceObject(&model);
    m_window.AddDisplayObject(pForce);
    model.GetEditTools().SelectAll(false);
    pForce->SetSelected(true);
    // Drops a request left by creating the force, so that the one found below comes from deleting
    // it.
    model.GetCompute().ClearComputeRequest();
    m_app.ClearRecords();
    m_window.GetEditing().SlotDelete();
    EXPECT_TRUE(model.GetForces().empty());
    EXPECT_FALSE(InScene(pForce));
    EXPECT_TRUE(model.GetCompute().IsComputeRequested());
    EXPECT_TRUE(pRoot->Flags().IsSkeletonDirty());
    // Searches for the force instead of counting, because a force deletion may push further
    // containers under the same label.
    const std::vector<ZelPropertyContainer*> pushed = m_app.UndoPushesOf("object deletion");
    EXPECT_NE(std::find(pushed.begin(), pushed.end(), pForce), pushed.end());
}
