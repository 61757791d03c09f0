// The tree window's forces and collision objects: creation, names, undo
// steps, the popup menus and the collision-primitive dialog.
#include "TreeWindowFixture.h"

#include "ZelSysApp.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "model/ObjectManager.h"
#include "model/SCollisionGenerationParams.h"
#include "model/TreeModel.h"
#include "treewindow/ui/CCollisionObjectDialog.h"

#include "ActivateWindow.h"
#include "CDoubleSpinBox.h"
#include "ScreenshotBaseline.h"
#include "gl/GlTestContext.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Selecting all goes to the window's model, as the Modeler's host does.
class SelectingHostApp : public TreeWindowHostApp
{
public:
    // The base class still gets the call, so whatever the fixture's host does with it is kept, and
    // the model's selection changes in addition.
    void SelectAll(bool bSelect) override
    {
        TreeWindowHostApp::SelectAll(bSelect);
        if (m_pWindow != nullptr)
            m_pWindow->GetTreeModel().GetEditTools().SelectAll(bSelect);
    }
    CTreeWindow* m_pWindow = nullptr;
};

// One entry of a menu: its text (submenus by title) and its data.
struct Entry
{
    // Text and data are copied out of the action, so a list of entries stays usable after its menu
    // has closed.
    std::string m_strText;
    QVariant m_data;
};

// Separators are kept as "-" entries, so the sizes and indices in the tests count them too: a menu
// with one force has its name at index 2, after the toggle and a separator.
std::vector<Entry> Entries(const QMenu& menu)
{
    std::vector<Entry> entries;
    for (QAction* pAction : menu.actions())
        entries.push_back({pAction->isSeparator() ? std::string("-") : pAction->text().toStdString(), pAction->data()});
    return entries;
}

// Compares the whole text, including a tab and shortcut: the toggle is found as "Toggle
// visibility\t6", not without the 6. The first match wins and null means there is none. Submenus
// are not searched; callers descend through menu().
QAction* Find(const QMenu& menu, const char* pText)
{
    for (QAction* pAction : menu.actions())
    {
        if (pAction->text() == pText)
            return pAction;
    }
    return nullptr;
}

// Menus are driven without a user. A runner takes the place of the menu's own loop, gets the
// finished menu, and can inspect it or trigger entries before the slot returns.
class TreeWindowSceneObjectsTest : public ::testing::Test
{
protected:
    TreeWindowSceneObjectsTest()
    {
        EnsureGlTestApplication();
        m_app.m_pActive = &m_window;
        m_app.m_pWindow = &m_window;
        // The model generates into the active window's view.
        m_app.m_pActiveDisplaySystem = &m_window.GetDisplaySystem();
    }

    CTreeModel& Model() { return m_window.GetTreeModel(); }

    // Opens a menu through the slot; fnChoose sees it while it runs.
    void RunMenu(void (CTreeWindowSceneObjects::*fnSlot)(), const std::function<void(QMenu&)>& fnChoose)
    {
        // The runner stays installed after the slot has returned and may hold references to the
        // caller's locals. Each later use of a menu must therefore set its own, as every call
        // through this helper does.
        m_window.GetSceneObjects().SetMenuRunner(fnChoose);
        (m_window.GetSceneObjects().*fnSlot)();
    }
    // Reads the menu while it is alive and triggers nothing, so opening it this way leaves the
    // model as it was.
    std::vector<Entry> MenuOf(void (CTreeWindowSceneObjects::*fnSlot)())
    {
        std::vector<Entry> entries;
        RunMenu(fnSlot, [&](QMenu& menu) { entries = Entries(menu); });
        return entries;
    }
    // The assertion leaves only the lambda, not the test: a missing entry is reported and not
    // triggered, and the test then goes on to its own checks.
    void Choose(void (CTreeWindowSceneObjects::*fnSlot)(), const char* pText)
    {
        RunMenu(fnSlot, [&](QMenu& menu) {
            QAction* pAction = Find(menu, pText);
            ASSERT_NE(pAction, nullptr) << pText;
            pAction->trigger();
        });
    }
    int SelectedForces()
    {
        int n = 0;
        for (CForceObject* pForce : Model().GetForces())
            n += pForce->IsSelected() ? 1 : 0;
        return n;
    }

    // The window is declared last because it takes the shell's address when it is constructed. It
    // is also destroyed first, while the host and the shell still exist.
    SelectingHostApp m_app;
    RecordingTreeWindowShell m_shell;
    TestTreeWindow m_window{&m_shell};
};
} // namespace

TEST_F(TreeWindowSceneObjectsTest, ForcesAreNamedPlacedAndRecordedForUndo)
{
    // No ray stored: the origin, whatever the tree.
    m_window.AddForceOfKind(CForceObject::kMagnet);
    // A level ray at height 7 past the (empty) tree's centre.
    const float afRay[6] = {-50.0f, 3.0f, 7.0f, 50.0f, 3.0f, 7.0f};
    // The six numbers are two points, (-50, 3, 7) and (50, 3, 7). The ray is stored in the scene
    // objects and read when the next force is made.
    m_window.GetSceneObjects().SetMouseRay(afRay);
    m_window.AddForceOfKind(CForceObject::kMagnet);

    // A reference to the model's own list, so it follows later additions and deletions.
    const std::vector<CForceObject*>& forces = Model().GetForces();
    ASSERT_EQ(forces.size(), 2u);
    EXPECT_STREQ(forces[0]->GetName(), "Magnet 1");
    EXPECT_STREQ(forces[1]->GetName(), "Magnet 2");
    EXPECT_EQ(forces[1]->GetForceType(), CForceObject::kMagnet);
    EXPECT_FLOAT_EQ(forces[0]->GetTranslation().z, 0.0f);
    // Along this ray y is 3 and z is 7 at every point, so both are known wherever on it the force
    // is put. x depends on the chosen point and is not checked.
    EXPECT_FLOAT_EQ(forces[1]->GetTranslation().z, 7.0f);
    EXPECT_FLOAT_EQ(forces[1]->GetTranslation().y, 3.0f);
    // One undo step for each force, in the order of creation and holding the force itself.
    const auto pushes = m_app.UndoPushesOf("new force");
    ASSERT_EQ(pushes.size(), 2u);
    EXPECT_EQ(pushes[0], forces[0]);
    EXPECT_EQ(pushes[1], forces[1]);

    // Deleting the first frees its number.
    ASSERT_TRUE(Model().DeleteObjects({forces[0]}, false));
    m_window.AddForceOfKind(CForceObject::kMagnet);
    // Only "Magnet 2" was left, so the lowest free number is 1. Numbering by count would give 2
    // and a second force of the same name. The new force still goes to the end of the list.
    EXPECT_STREQ(Model().GetForces().back()->GetName(), "Magnet 1");
}

TEST_F(TreeWindowSceneObjectsTest, MeshForcesTakeTheMeshNameAndId)
{
    CAssets& assets = Model().GetAssets();
    assets.AddMesh("Rock", -1);
    assets.AddMesh("Bush", -1);
    CNode::AssetList meshes;
    // Gives pairs of name and id. The expected values are taken from this list and not from the
    // order of the two AddMesh calls, so the test does not depend on how the list is sorted.
    assets.GetMeshList(meshes);
    ASSERT_EQ(meshes.size(), 2u);

    // From 9 upwards a kind means a place in the mesh list: 10 - 9 = 1, the second mesh. The
    // force's type becomes the plain mesh kind and the mesh goes into its property.
    m_window.AddForceOfKind(9 + 1);
    CForceObject* pForce = Model().GetForces().back();
    EXPECT_EQ(pForce->GetForceType(), CForceObject::kMesh);
    EXPECT_EQ(std::string(pForce->GetName()), meshes[1].first + " 1");
    EXPECT_EQ(pForce->FindProperty("Mesh:Mesh")->GetInt(), meshes[1].second);

    // Past the list: a mesh force without a mesh, named after its kind.
    m_window.AddForceOfKind(9 + 5);
    // 14 - 9 = 5 lies past a list of two. The force is made all the same, with asset id 0, and
    // takes its name from the kind because there is no mesh to name it after.
    pForce = Model().GetForces().back();
    EXPECT_EQ(pForce->GetForceType(), CForceObject::kMesh);
    EXPECT_STREQ(pForce->GetName(), "Mesh 1");
    EXPECT_EQ(pForce->GetMeshAssetId(), 0);
}

TEST_F(TreeWindowSceneObjectsTest, NewCapsuleStandsAtTheOriginSelectedWithoutUndo)
{
    RunMenu(&CTreeWindowSceneObjects::SlotNewCollisionObjectsMenu, [](QMenu& menu) {
        QMenu* pAdd = Find(menu, "Add collision object")->menu();
        ASSERT_NE(pAdd, nullptr);
        Find(*pAdd, "Capsule")->trigger();
    });
    // The live list again: after the sphere is added further down, back() is the sphere.
    const std::vector<CCollisionObject*>& objects = Model().GetCollisionObjects();
    ASSERT_EQ(objects.size(), 1u);
    CCollisionObject* pCapsule = objects[0];
    EXPECT_STREQ(pCapsule->GetName(), "Capsule 1");
    EXPECT_TRUE(pCapsule->IsCapsule());
    EXPECT_TRUE(pCapsule->IsSelected());
    // The starting size of a new capsule: radius and height are both 5.
    EXPECT_FLOAT_EQ(pCapsule->FindProperty("Collision object:Radius")->GetFloat(), 5.0f);
    EXPECT_FLOAT_EQ(pCapsule->FindProperty("Collision object:Height")->GetFloat(), 5.0f);
    const ZelVector3 vAt = pCapsule->GetTranslation();
    EXPECT_FLOAT_EQ(vAt.x, 0.0f);
    EXPECT_FLOAT_EQ(vAt.y, 0.0f);
    EXPECT_FLOAT_EQ(vAt.z, 0.0f);
    // Unlike a new force, which pushes a step when it is made, a new collision object leaves the
    // undo list empty.
    EXPECT_TRUE(m_app.UndoPushes().empty());

    m_window.GetSceneObjects().SlotAddCollisionSphere();
    EXPECT_STREQ(objects.back()->GetName(), "Sphere 1");
    // Adding replaces the selection; the capsule was selected until the sphere came.
    EXPECT_FALSE(pCapsule->IsSelected()) << "the new object is selected alone";
}

TEST_F(TreeWindowSceneObjectsTest, ForcesMenuGrowsWithTheForcesAndSelectsOne)
{
    // With no forces there is nothing to toggle, list or select, so the submenu for adding is the
    // only entry.
    std::vector<Entry> entries = MenuOf(&CTreeWindowSceneObjects::SlotNewForcesMenu);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_strText, "Add force");

    m_window.AddForceOfKind(CForceObject::kDirection);
    entries = MenuOf(&CTreeWindowSceneObjects::SlotNewForcesMenu);
    // A lower bound, so the indexing below stays in range; what matters here is the order of the
    // first five. With a single force there is no "Select all".
    ASSERT_GE(entries.size(), 5u);
    EXPECT_EQ(entries[0].m_strText, "Toggle visibility\t6");
    EXPECT_EQ(entries[1].m_strText, "-");
    EXPECT_EQ(entries[2].m_strText, "Direction 1");
    EXPECT_EQ(entries[3].m_strText, "-");
    EXPECT_EQ(entries[4].m_strText, "Add force");

    m_window.AddForceOfKind(CForceObject::kTwist);
    Model().GetAssets().AddMesh("Rock", -1);
    Model().GetAssets().AddMesh("Bush", -1);
    RunMenu(&CTreeWindowSceneObjects::SlotNewForcesMenu, [&](QMenu& menu) {
        const std::vector<Entry> all = Entries(menu);
        // Toggle, separator, "Select all", separator, the two forces, separator, "Add force":
        // eight. "Select all" appears from the second force on.
        ASSERT_EQ(all.size(), 8u);
        EXPECT_EQ(all[2].m_strText, "Select all");
        EXPECT_EQ(all[2].m_data.toInt(), 0);
        EXPECT_EQ(all[4].m_strText, "Direction 1");
        EXPECT_EQ(all[5].m_strText, "Twist 1");
        QMenu* pAdd = Find(menu, "Add force")->menu();
        std::vector<std::string> kinds;
        for (const Entry& entry : Entries(*pAdd))
            kinds.push_back(entry.m_strText);
        // The comparison covers the order as well as the names; the mesh kind comes last and is
        // itself a submenu.
        EXPECT_EQ(kinds, (std::vector<std::string>{"Direction", "Magnet", "Gnarl", "Twist", "Curl", "Planar",
                                                   "Return", "Season light", "Mesh"}));
        const std::vector<Entry> mesh = Entries(*Find(*pAdd, "Mesh")->menu());
        ASSERT_EQ(mesh.size(), 4u);
        EXPECT_EQ(mesh[0].m_strText, "No specified mesh");
        // The data is the kind handed on when an entry is chosen: 6 for a mesh force without a
        // mesh, and 9 plus the place in the mesh list for the two meshes, hence 9 and 10. The
        // separator between them carries none that is checked.
        EXPECT_EQ(mesh[0].m_data.toInt(), 6);
        EXPECT_EQ(mesh[1].m_strText, "-");
        EXPECT_EQ(mesh[2].m_data.toInt(), 9);
        EXPECT_EQ(mesh[3].m_data.toInt(), 10);
    });

    // Choosing one leaves it alone selected.
    for (CForceObject* pForce : Model().GetForces())
        pForce->SetSelected(true);
    // Every force was selected just before, so a count of one shows that the others were dropped
    // and not merely that this one was added.
    Choose(&CTreeWindowSceneObjects::SlotNewForcesMenu, "Twist 1");
    EXPECT_EQ(SelectedForces(), 1);
    EXPECT_TRUE(Model().GetForces()[1]->IsSelected());
    Choose(&CTreeWindowSceneObjects::SlotNewForcesMenu, "Select all");
    EXPECT_EQ(SelectedForces(), 2);
}

TEST_F(TreeWindowSceneObjectsTest, AnEntryWhoseForceWasDeletedIsSkipped)
{
    m_window.AddForceOfKind(CForceObject::kCurl);
    m_window.AddForceOfKind(CForceObject::kCurl);
    RunMenu(&CTreeWindowSceneObjects::SlotNewForcesMenu, [&](QMenu& menu) {
        QAction* pFirst = Find(menu, "Curl 1");
        ASSERT_NE(pFirst, nullptr);
        // Deletes the force while the menu that lists it is still open, so the entry outlives its
        // force. Triggering it must neither touch the deleted object nor fail.
        ASSERT_TRUE(Model().DeleteObjects({Model().GetForces()[0]}, false));
        pFirst->trigger();
    });
    ASSERT_EQ(Model().GetForces().size(), 1u);
    // The remaining force must not be selected in place of the deleted one, as would happen if the
    // entry held a position in the list.
    EXPECT_EQ(SelectedForces(), 0);
}

TEST_F(TreeWindowSceneObjectsTest, ToggleShowsAllWhenAnyIsHiddenThenHidesAll)
{
    m_window.AddForceOfKind(CForceObject::kGnarl);
    m_window.AddForceOfKind(CForceObject::kGnarl);
    const std::vector<CForceObject*>& forces = Model().GetForces();
    // One hidden and one visible: the mixed state, in which the toggle has to show everything
    // first.
    forces[0]->SetHidden(true);
    m_window.GetSceneObjects().SlotToggleForces(true);
    EXPECT_FALSE(forces[0]->IsHidden());
    EXPECT_FALSE(forces[1]->IsHidden());
    // The same argument as the call before but the opposite result: what happens depends on the
    // forces' present state and not on the value passed.
    m_window.GetSceneObjects().SlotToggleForces(true);
    EXPECT_TRUE(forces[0]->IsHidden());
    EXPECT_TRUE(forces[1]->IsHidden());

    // The ribbon's refresh leaves them alone.
    m_window.GetRibbon().SetUpdatingToolbar(true);
    // While the ribbon is being refreshed its buttons change state and fire their slots. Such a
    // call is ignored, so the forces stay hidden.
    m_window.GetSceneObjects().SlotToggleForces(false);
    EXPECT_TRUE(forces[0]->IsHidden());
    // Lowered again, or the toggle below might be taken for part of a refresh as well.
    m_window.GetRibbon().SetUpdatingToolbar(false);

    m_window.GetSceneObjects().SlotAddCollisionSphere();
    m_window.GetSceneObjects().SlotAddCollisionCapsule();
    RunMenu(&CTreeWindowSceneObjects::SlotNewCollisionObjectsMenu, [](QMenu& menu) {
        const std::vector<Entry> all = Entries(menu);
        // Two objects give ten entries, with separators at 1, 3, 6 and 8. The objects are listed
        // in the order in which they were added.
        ASSERT_EQ(all.size(), 10u);
        EXPECT_EQ(all[0].m_strText, "Toggle visibility\t7");
        EXPECT_EQ(all[2].m_strText, "Select all");
        EXPECT_EQ(all[4].m_strText, "Sphere 1");
        EXPECT_EQ(all[5].m_strText, "Capsule 1");
        EXPECT_EQ(all[7].m_strText, "Add collision object");
        EXPECT_EQ(all[9].m_strText, "Generate collision primitives...");
        // Both objects are visible at this point, so one toggle hides them all.
        Find(menu, "Toggle visibility\t7")->trigger();
    });
    for (CCollisionObject* pObject : Model().GetCollisionObjects())
        EXPECT_TRUE(pObject->IsHidden());
}

TEST_F(TreeWindowSceneObjectsTest, CollisionDialogCancelKeepsAndOkWritesBack)
{
    // A reference to the model's parameters, so the checks after each dialog see what was written
    // back, or that nothing was.
    SCollisionGenerationParams& params = Model().GetCollisionGenerationParams();
    // One object to begin with: it has to survive the cancelled dialog and disappear with the
    // accepted one.
    m_window.GetSceneObjects().SlotAddCollisionSphere();
    // Cancel after edits: nothing changes, nothing generated.
    m_window.GetSceneObjects().SetDialogRunner([](QDialog& dialog) {
        auto& form = static_cast<CCollisionObjectDialog&>(dialog);
        // The boxes are filled from the model's parameters before the runner gets the dialog.
        // Counts are held in double boxes, hence the comparison with 3.0.
        EXPECT_EQ(form.m_pwNumCapsules->value(), 3.0);
        EXPECT_DOUBLE_EQ(form.m_pwCapsulePercentage->value(), 0.75);
        EXPECT_DOUBLE_EQ(form.m_pwSpherePercentage->value(), 0.5);
        // Both edits differ from the stored values, so a write-back despite the cancel would show
        // in the two checks on the parameters.
        form.m_pwClear->setChecked(false);
        form.m_pwNumSpheres->setValue(9.0);
        return static_cast<int>(QDialog::Rejected);
    });
    m_window.GetSceneObjects().GenerateCollisionPrimitives();
    EXPECT_TRUE(params.m_bClearExisting);
    EXPECT_EQ(params.m_nLeafSpheres, 3);
    EXPECT_EQ(Model().GetCollisionObjects().size(), 1u);

    // OK with both groups off and clearing on: every object goes, none comes.
    m_window.GetSceneObjects().SetDialogRunner([](QDialog& dialog) {
        auto& form = static_cast<CCollisionObjectDialog&>(dialog);
        EXPECT_EQ(dialog.objectName(), "CollisionObjectDialog");
        EXPECT_EQ(dialog.windowTitle(), "Generate Collision Primitives");
        form.m_pwCapsules->setChecked(false);
        form.m_pwSpheres->setChecked(false);
        form.m_pwLeaves->setChecked(false);
        form.m_pwNumCapsules->setValue(20000.0); // clamped by the box
        form.m_pwNumSpheres->setValue(7.0);
        form.m_pwCapsulePercentage->setValue(0.3);
        form.m_pwSpherePercentage->setValue(1.5); // clamped by the box
        // Clicks the real button, so the dialog's own accept path runs, and then returns the
        // result it left, as a modal run would.
        form.buttonBox->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    });
    m_window.GetSceneObjects().GenerateCollisionPrimitives();
    // Clearing does not depend on anything being generated: with both groups off, the sphere is
    // still removed.
    EXPECT_TRUE(Model().GetCollisionObjects().empty());
    EXPECT_FALSE(params.m_bCapsules);
    EXPECT_FALSE(params.m_bSpheres);
    EXPECT_FALSE(params.m_bSphereLeaves);
    // Left alone in the dialog, so it keeps its value although the sphere group it belongs to was
    // switched off.
    EXPECT_TRUE(params.m_bSphereForces);
    // The limits are those of the boxes: 20000 arrives as 10000 and, below, 1.5 arrives as 1.0.
    // The values 7 and 0.3 lie inside the range and pass unchanged.
    EXPECT_EQ(params.m_nBranchCapsules, 10000);
    EXPECT_EQ(params.m_nLeafSpheres, 7);
    EXPECT_FLOAT_EQ(params.m_fEncompassPercentage, 0.3f);
    EXPECT_FLOAT_EQ(params.m_fLeafEncompassPercentage, 1.0f);
}

// The dialog as it opens on a new model's parameters. After a deliberate
// change of its look, rewrite the picture under the test display with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='*CollisionDialogPicture*'
// and look at it before committing it.
TEST_F(TreeWindowSceneObjectsTest, CollisionDialogPictureMatchesItsBaseline)
{
    // The checks sit inside the runner. If the dialog never opened they would be skipped without a
    // word, and this flag turns that into a failure.
    bool bShown = false;
    m_window.GetSceneObjects().SetDialogRunner([&](QDialog& dialog) {
        // Shown without a loop of its own, so the runner has to wait for it: first until the
        // window is exposed, then for activation, then 50 ms for pending events, so that the
        // picture is taken of a finished dialog.
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ActivateForKeys(&dialog);
        QTest::qWait(50);
        // 317 x 262 as made; the layout's minimum may add height in this font.
        EXPECT_EQ(dialog.width(), 317);
        EXPECT_GE(dialog.height(), 262);
        const QImage image = dialog.grab().toImage();
        ExpectMatchesBaseline(image, "treewindow", "collision_object_dialog");
        bShown = true;
        // Rejected, so taking the picture generates nothing.
        return static_cast<int>(QDialog::Rejected);
    });
    m_window.GetSceneObjects().GenerateCollisionPrimitives();
    EXPECT_TRUE(bShown);
}

namespace
{
// The host application and the path helper come from the base fixture. Here the window has no
// shell and the host no link for selecting all, as the file test needs neither.
class TreeWindowCollisionFileTest : public ModelFileTest
{
protected:
    TreeWindowCollisionFileTest()
    {
        EnsureGlTestApplication();
        m_app.m_pActive = &m_window;
    }
    TestTreeWindow m_window;
};
} // namespace

TEST_F(TreeWindowCollisionFileTest, DialogParametersSurviveSaveAndLoad)
{
    // The values set here differ from those of a new model, so finding them again after loading
    // cannot be due to defaults. Zero is a value of its own and must not come back as the default
    // of 3.
    m_window.GetSceneObjects().SetDialogRunner([](QDialog& dialog) {
        auto& form = static_cast<CCollisionObjectDialog&>(dialog);
        form.m_pwClear->setChecked(false);
        form.m_pwZones->setChecked(false);
        form.m_pwNumSpheres->setValue(0.0);
        form.m_pwNumCapsules->setValue(0.0);
        // Returns the accepted code without clicking OK. The write-back therefore has to happen in
        // the caller, after the runner has returned, and not in the dialog's button handler.
        return static_cast<int>(QDialog::Accepted);
    });
    m_window.GetSceneObjects().GenerateCollisionPrimitives();
    const std::string strPath = PathOf("collision.vpm");
    ASSERT_TRUE(m_window.Save(strPath, false).Report(ZelSysApp::Instance()));

    // A second window with a fresh model. It is made the active one before loading, so that the
    // host refers to the window that receives the file.
    TestTreeWindow loaded;
    m_app.m_pActive = &loaded;
    ASSERT_TRUE(loaded.Load(strPath).Report(ZelSysApp::Instance()));
    bool bShown = false;
    loaded.GetSceneObjects().SetDialogRunner([&](QDialog& dialog) {
        auto& form = static_cast<CCollisionObjectDialog&>(dialog);
        EXPECT_FALSE(form.m_pwClear->isChecked());
        EXPECT_FALSE(form.m_pwZones->isChecked());
        // Not edited before saving: an untouched switch has to come through as it was, too.
        EXPECT_TRUE(form.m_pwLeaves->isChecked());
        EXPECT_EQ(form.m_pwNumSpheres->value(), 0.0);
        bShown = true;
        return static_cast<int>(QDialog::Rejected);
    });
    loaded.GetSceneObjects().GenerateCollisionPrimitives();
    EXPECT_TRUE(bShown);
    // The loaded window is destroyed at the end of this test body, before the fixture, so the host
    // must not keep pointing at it.
    m_app.m_pActive = &m_window;
}

TEST_F(TreeWindowSceneObjectsTest, SceneObjectMenuAddsForcesAndCollisionObjects)
{
    RunMenu(&CTreeWindowSceneObjects::SlotAddSceneObject, [](QMenu& menu) {
        const std::vector<Entry> all = Entries(menu);
        // Just the two submenus: the toggle, the selection and the lists of existing objects
        // belong to the other two menus.
        ASSERT_EQ(all.size(), 2u);
        QMenu* pForces = Find(menu, "Add force")->menu();
        ASSERT_NE(pForces, nullptr);
        // The assertion text names the entry, since the loop would otherwise not tell which one
        // carried an icon.
        for (QAction* pAction : pForces->actions())
            EXPECT_TRUE(pAction->icon().isNull()) << pAction->text().toStdString();
        // Both entries are triggered during one run of the menu. Each must act by itself, so the
        // model ends up with one force and one collision object.
        Find(*Find(*pForces, "Mesh")->menu(), "No specified mesh")->trigger();
        Find(*Find(menu, "Add collision object")->menu(), "Sphere")->trigger();
    });
    ASSERT_EQ(Model().GetForces().size(), 1u);
    EXPECT_EQ(Model().GetForces()[0]->GetForceType(), CForceObject::kMesh);
    EXPECT_STREQ(Model().GetForces()[0]->GetName(), "Mesh 1");
    ASSERT_EQ(Model().GetCollisionObjects().size(), 1u);
    EXPECT_FALSE(Model().GetCollisionObjects()[0]->IsCapsule());
    EXPECT_STREQ(Model().GetCollisionObjects()[0]->GetName(), "Sphere 1");
}
