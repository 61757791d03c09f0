// The tree window's keys, view popups, ribbon and context menu through a
// real view widget: keys go to the GL widget as a user types them, menus are
// read from their builders before exec and chosen by triggering entries.
#include "TreeWindowFixture.h"

#include "view/ViewTestWindow.h"

#include "EditorUiFixture.h"

#include "document/XmlClipboard.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "treewindow/TreeWindowRibbonTable.h"
#include "treewindow/ui/CTemplateMenuBuilder.h"
#include "view/gl/ModelerGlRenderers.h"
#include "view/3dCamera.h"
#include "view/gl/Projection.h"

#include "gl/ZelGlRenderers.h"

#include "PopupMenuChoice.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
using Ribbon = TreeWindowRibbonTable::Button;

// The generation editor's template menu as a test needs it.
class FakeTemplateMenuBuilder : public CTemplateMenuBuilder
{
public:
    // The tests read the popup in this order: the submenu first and the file entry last, so
    // actions().back() on a popup without defaults is "From file...".
    void BuildTemplateMenu(QMenu* pMenu, const QString& strFolder) override
    {
        pMenu->addMenu("Branches")->addAction("Oak.xml");
        if (strFolder.isEmpty())
            pMenu->addAction("From file...");
    }
    // Nothing is connected. The number stored in the action's data is kept instead, so a test can
    // count the defaults the menu asked for and see with which number they start.
    void ConnectAddDefault(QAction* pAction) override { m_vDefaults.push_back(pAction->data().toUInt()); }

    std::vector<unsigned> m_vDefaults;
};

// A host application for the fixture that can refuse to go on with a long operation and that
// passes a selection command on to the model under test.
class CancellingHostApp : public TreeWindowHostApp
{
public:
    // False tells the caller to stop. The flag is not reset here, so once it is set each later
    // step is refused as well, starting with the first one.
    bool StepProgress(int nStep, const char* pMessage) override
    {
        (void)nStep;
        (void)pMessage;
        return !m_bCancel;
    }
    // As the Modeler does: the active window's model.
    void SelectAll(bool bSelect) override
    {
        TreeWindowHostApp::SelectAll(bSelect);
        // The pointer is null outside the span between SetUp and TearDown, so a call that arrives
        // while the window is being destroyed does not reach its model.
        if (m_pModel != nullptr)
            m_pModel->GetEditTools().SelectAll(bSelect);
    }
    bool m_bCancel = false;
    // Not owned. The model belongs to the window, so this has to be cleared before the window
    // goes.
    CTreeModel* m_pModel = nullptr;
};

// A copy of what a menu entry showed. The tests often build a menu as a temporary inside the call
// to EntriesOf, so the values must outlive the menu and its actions.
struct Entry
{
    QString strText;
    QVariant data;
    bool bCheckable = false;
    bool bChecked = false;
    bool bEnabled = true;
};

// The entries of a menu, separators as empty texts, submenus by their titles.
std::vector<Entry> EntriesOf(const QMenu& menu)
{
    std::vector<Entry> entries;
    // A separator's own text is dropped for an empty one, so an expected list can mark its place
    // with "" and the position of each group is compared too.
    for (QAction* pAction : menu.actions())
        entries.push_back({pAction->isSeparator() ? QString() : pAction->text(), pAction->data(),
                           pAction->isCheckable(), pAction->isChecked(), pAction->isEnabled()});
    return entries;
}

// Compares the whole text, including the tab and the shortcut: "Cut\tCtrl+X" is found, "Cut" alone
// is not. Looks at one level only, returns the first match, and null if there is none.
QAction* Find(const QMenu& menu, const QString& strText)
{
    for (QAction* pAction : menu.actions())
    {
        if (pAction->text() == strText)
            return pAction;
    }
    return nullptr;
}

// Null has two meanings here: no entry has that title, or the entry exists but opens no submenu.
// Tests use the null result to show that a submenu is not offered.
QMenu* Submenu(const QMenu& menu, const QString& strTitle)
{
    QAction* pAction = Find(menu, strTitle);
    return pAction != nullptr ? pAction->menu() : nullptr;
}

// Gives each test a fresh tree window in a real view widget with its ribbon built. The host
// application, settings store and template builder are declared before the view's host, so they
// are still alive when TearDown destroys the window that uses them.
class TreeWindowKeysMenusTest : public ::testing::Test
{
protected:
    // Qt needs its application object before the first widget is created, so this runs once ahead
    // of all tests in the suite.
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        const char* pData = std::getenv("VERDAXION_TEST_DATA");
        // Has to be set before the ribbon is built, since the pictures are looked up from this
        // directory at that time. Without the environment variable the lookup starts from the
        // parent of the working directory.
        m_app.m_strAppDirectory = std::string(pData != nullptr ? pData : ".") + "/..";
        // Both sets of renderers are installed before the view widget exists, because the views
        // draw through them.
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        m_pWindow = new CTreeWindow(); // owned by the view widget
        // The window gets a plain pointer to a fixture member, which stays valid because the
        // window is destroyed in TearDown and the member only after it.
        m_pWindow->GetViewMenus().SetTemplateMenuBuilder(&m_templates);
        m_app.m_pModel = &m_pWindow->GetTreeModel();
        m_pHost = std::make_unique<ViewTestWindow>(m_pWindow, ZelDisplaySystemHost::RefreshKind::ViewUpdate, 480, 200);
        // The ribbon is built into the group of the host window, so this can only follow the
        // creation of the host.
        m_pWindow->GetRibbon().Build(&m_pHost->GetGroup());
        m_pWindow->RefreshToolbarState();
        // Setting up the window may itself ask for updates. Dropping those records lets the tests
        // compare request counts with zero.
        m_app.ClearRecords();
    }
    void TearDown() override
    {
        // The order matters: the host application forgets the model first, then the view widget
        // goes and takes the window and its model with it.
        m_app.m_pModel = nullptr;
        m_pHost.reset();
    }

    CTreeModel& Model() { return m_pWindow->GetTreeModel(); }
    // Sends the key to the GL widget with the modifiers in two places, the key event and the host
    // application's own state, so code that asks either one sees the same. For Shift+W the event
    // carries Shift, m_bShiftDown is true and m_bControlDown false. Both flags are false
    // afterwards, so a test that needs Shift held while a menu is built has to set it itself.
    void Press(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_app.m_bShiftDown = (modifiers & Qt::ShiftModifier) != 0;
        m_app.m_bControlDown = (modifiers & Qt::ControlModifier) != 0;
        QTest::keyClick(m_pHost->GetGLWidget(), static_cast<Qt::Key>(nKey), modifiers);
        m_app.m_bShiftDown = false;
        m_app.m_bControlDown = false;
    }
    QPushButton* Button(Ribbon eButton) { return m_pWindow->GetRibbon().GetButton(eButton); }

    CancellingHostApp m_app;
    TempSettingsStore m_store;
    FakeTemplateMenuBuilder m_templates;
    CTreeWindow* m_pWindow = nullptr;
    std::unique_ptr<ViewTestWindow> m_pHost;
};
} // namespace

// --- keys -----------------------------------------------------------------------------------------------

TEST_F(TreeWindowKeysMenusTest, ControlDigitsSetRenderModesAndWireframeToggles)
{
    // The index is the digit and the value the render mode expected for it: Ctrl+0 gives 12,
    // Ctrl+1 gives 11, Ctrl+9 gives 6. The -1 marks 5, which toggles the wireframe instead of
    // choosing a fixed mode and is tested below.
    const int anModes[10] = {12, 11, 10, 8, 4, -1, 3, 7, 1, 6};
    for (int nDigit = 0; nDigit < 10; ++nDigit)
    {
        if (anModes[nDigit] < 0)
            continue;
        // Qt numbers the digit keys consecutively, so adding the digit to Key_0 gives the right
        // key.
        Press(Qt::Key_0 + nDigit, Qt::ControlModifier);
        EXPECT_EQ(Model().GetDrawState().GetRenderMode(), anModes[nDigit]) << "Ctrl+" << nDigit;
    }
    // The loop ends in mode 6. Going to 11 first gives the toggle a known mode to come back to:
    // Ctrl+5 leads from 11 to 0, and the second Ctrl+5 from 0 to 11.
    Press(Qt::Key_1, Qt::ControlModifier);
    Press(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(Model().GetDrawState().GetRenderMode(), 0);
    Press(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(Model().GetDrawState().GetRenderMode(), 11);
    // Shift+W is a second way to the same toggle, so it takes the same path from 11 to 0 and back.
    Press(Qt::Key_W, Qt::ShiftModifier);
    EXPECT_EQ(Model().GetDrawState().GetRenderMode(), 0);
    Press(Qt::Key_W, Qt::ShiftModifier);
    EXPECT_EQ(Model().GetDrawState().GetRenderMode(), 11);
}

TEST_F(TreeWindowKeysMenusTest, KeysOutsideTheirTableOrDuringADragDoNothing)
{
    const uint32_t uiFlags = Model().GetDrawState().GetDrawFlags();
    Press(Qt::Key_S, Qt::ShiftModifier);
    Press(Qt::Key_A, Qt::ShiftModifier);
    // A held navigation input stands for a drag in progress. It is released again before the
    // checks, so only the key press falls inside the drag.
    m_app.m_abNavigationInput[0] = true;
    Press(Qt::Key_W);
    m_app.m_abNavigationInput[0] = false;
    EXPECT_EQ(m_app.ViewUpdateRequests(), 0);
    EXPECT_EQ(Model().GetDrawState().GetDrawFlags(), uiFlags);
    // No step of this test sets a mode, so 11 is the one a new window starts in.
    EXPECT_EQ(Model().GetDrawState().GetRenderMode(), 11);
}

TEST_F(TreeWindowKeysMenusTest, TabAndF11SwitchWithoutAViewUpdate)
{
    // The key adds no update of its own: it asks for as many as the model's
    // operation called directly.
    const bool bFrozen = Model().GetCompute().IsComputeFrozen();
    Press(Qt::Key_F11);
    EXPECT_NE(Model().GetCompute().IsComputeFrozen(), bFrozen);
    const int nByKey = m_app.ViewUpdateRequests();
    // Calls the operation directly to measure what it asks for by itself. If the key led to one
    // request, the total must now be two, and the difference equals the first count. It also puts
    // the freeze state back.
    Model().GetCompute().ToggleComputeFreeze();
    EXPECT_EQ(m_app.ViewUpdateRequests() - nByKey, nByKey);

    // The count for Tab has to start from zero, or the requests made for F11 would be compared
    // too.
    m_app.ClearRecords();
    Press(Qt::Key_Tab);
    EXPECT_TRUE(Model().IsNodeEditingMode());
    EXPECT_TRUE(Button(TreeWindowRibbonTable::kEditMode)->isChecked());
    EXPECT_EQ(Button(TreeWindowRibbonTable::kEditMode)->text(), "Nodes");
    const int nByTab = m_app.ViewUpdateRequests();
    Model().GetEditTools().ToggleNodeEditing();
    EXPECT_EQ(m_app.ViewUpdateRequests() - nByTab, nByTab);

    // The digit keys trigger the ribbon's draw-flag actions.
    const uint32_t uiFlags = Model().GetDrawState().GetDrawFlags();
    Press(Qt::Key_3);
    // The exclusive or holds whichever way the flag stood before: bit 4 must have flipped and
    // every other bit must be unchanged.
    EXPECT_EQ(Model().GetDrawState().GetDrawFlags(), uiFlags ^ 4u);
}

// --- render-mode menu -----------------------------------------------------------------------------------

TEST_F(TreeWindowKeysMenusTest, RenderMenuOrderChecksAndPreviousMode)
{
    const QStringList expected = {"Realistic\tCtrl+1", "Realistic (no shadows)\tCtrl+2", "Unlit\tCtrl+3",
                                  "Untextured\tCtrl+4", "", "Wireframe\tCtrl+5", "Ambient occlusion/dimming\tCtrl+6",
                                  "Normal map\tCtrl+7", "Geometry normal map\tCtrl+8",
                                  "Overdraw visualization\tCtrl+9", "", "Lightmap density\tCtrl+0"};
    // None of these three modes has an entry in the menu, so the list must keep its full order and
    // show no check at all, not fall back to some default entry.
    for (int nMode : {2, 5, 9})
    {
        Model().GetDrawState().SetRenderMode(nMode);
        const std::vector<Entry> entries = EntriesOf(*m_pWindow->GetViewMenus().BuildRenderModeMenu());
        // The sizes must agree before the loop below uses one index for both lists.
        ASSERT_EQ(entries.size(), static_cast<size_t>(expected.size()));
        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_EQ(entries[i].strText, expected[static_cast<int>(i)]);
            EXPECT_FALSE(entries[i].bChecked) << "mode " << nMode;
        }
    }
    // Two steps are needed to get a known history: after them the current mode is 8 and the
    // previous one 4.
    Model().GetDrawState().SetRenderMode(4);
    Model().GetDrawState().SetRenderMode(8);
    auto pMenu = m_pWindow->GetViewMenus().BuildRenderModeMenu();
    QAction* pUnlit = Find(*pMenu, "Unlit\tCtrl+3");
    ASSERT_NE(pUnlit, nullptr);
    EXPECT_TRUE(pUnlit->isChecked());
    // Chooses the mode that is already current. The previous mode has to stay 4; if the choice
    // were recorded like a change, it would become 8 and the way back would be lost.
    pUnlit->trigger();
    EXPECT_EQ(Model().GetDrawState().GetRenderMode(), 8);
    EXPECT_EQ(Model().GetDrawState().GetPreviousRenderMode(), 4);
    EXPECT_GT(m_app.ViewUpdateRequests(), 0);
}

TEST_F(TreeWindowKeysMenusTest, CancelledLightmapLeavesRealisticWithTheOldModeAsPrevious)
{
    Model().GetDrawState().SetRenderMode(4);
    // Must be set before the entry is triggered, as the progress is asked for while the mode is
    // being entered.
    m_app.m_bCancel = true;
    auto pMenu = m_pWindow->GetViewMenus().BuildRenderModeMenu();
    Find(*pMenu, "Lightmap density\tCtrl+0")->trigger();
    EXPECT_EQ(Model().GetDrawState().GetRenderMode(), 11);
    // The fallback to mode 11 must not count as a step of its own: the previous mode is still 4,
    // the one in use before the lightmap entry was chosen.
    EXPECT_EQ(Model().GetDrawState().GetPreviousRenderMode(), 4);
}

// --- extras and draw flags ----------------------------------------------------------------------------

TEST_F(TreeWindowKeysMenusTest, ExtrasToggleRemembersUntilADrawFlagChanges)
{
    // All bits set except 0x1E0, which is 32, 64, 128 and 256, the four flags the extras toggle is
    // checked on. The extras therefore start hidden while everything else is shown.
    const uint32_t uiFresh = 0xFFFFFE1Fu;
    Model().GetDrawState().SetDrawFlags(uiFresh);
    m_pWindow->GetDisplayToggles().SlotToggleExtras(true);
    // With no extras shown and none remembered from an earlier toggle, showing them turns on 32
    // alone.
    EXPECT_EQ(Model().GetDrawState().GetDrawFlags() & 0x1E0u, 32u);

    Model().GetDrawState().SetDrawFlags(uiFresh | 32u | 256u);
    m_pWindow->GetDisplayToggles().SlotToggleExtras(true);
    // Any extra that is on makes the toggle hide them all, so 32 and 256 both go and the flags are
    // back at the starting value.
    EXPECT_EQ(Model().GetDrawState().GetDrawFlags(), uiFresh);
    m_pWindow->GetDisplayToggles().SlotToggleExtras();
    // The second toggle brings back exactly the pair that was hidden, 32 and 256, and not just the
    // default 32.
    EXPECT_EQ(Model().GetDrawState().GetDrawFlags(), uiFresh | 32u | 256u);

    // Hides the pair once more, so that 32 and 256 are remembered when the Leaves entry is used
    // next.
    m_pWindow->GetDisplayToggles().SlotToggleExtras(true);
    auto pShow = m_pWindow->GetViewMenus().BuildShowMenu();
    QAction* pLeaves = Find(*pShow, "Leaves\t1");
    ASSERT_NE(pLeaves, nullptr);
    pLeaves->trigger();
    // The second trigger undoes the first, so the flags end where they were and only the
    // remembered extras can differ. The next toggle must then give 32 alone, not 32 and 256.
    pLeaves->trigger();
    m_pWindow->GetDisplayToggles().SlotToggleExtras(true);
    EXPECT_EQ(Model().GetDrawState().GetDrawFlags() & 0x1E0u, 32u);

    // Leaves with one of its bits set swaps them.
    Model().GetDrawState().SetDrawFlags((Model().GetDrawState().GetDrawFlags() & ~3u) | 1u);
    pLeaves->trigger();
    // The two low bits are inverted together: 1 becomes 2, not 0 or 3.
    EXPECT_EQ(Model().GetDrawState().GetDrawFlags() & 3u, 2u);
    EXPECT_GT(m_app.TreeWindowRefreshRequests(), 0);
}

// --- ribbon --------------------------------------------------------------------------------------------

TEST_F(TreeWindowKeysMenusTest, RibbonButtonsCompressionAndTheStoredSetting)
{
    for (const TreeWindowRibbonTable::ButtonRow& row : TreeWindowRibbonTable::Rows())
    {
        QPushButton* pButton = Button(row.m_eButton);
        ASSERT_NE(pButton, nullptr);
        EXPECT_EQ(pButton->text(), QString(row.m_pText));
        EXPECT_EQ(pButton->toolTip(), QString(row.m_pTooltip));
        EXPECT_EQ(pButton->isFlat(), row.m_bFlat);
        EXPECT_FALSE(pButton->icon().isNull()) << row.m_pText;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Button(TreeWindowRibbonTable::kCompress)->property("iconFile").toString(), "arrow_left.png");

    QTest::mouseClick(Button(TreeWindowRibbonTable::kCompress), Qt::LeftButton);
    int nEmpty = 0;
    // The cast relies on the button values running from 0 to kButtonCount - 1 without a gap.
    for (int i = 0; i < TreeWindowRibbonTable::kButtonCount; ++i)
        nEmpty += Button(static_cast<Ribbon>(i))->text().isEmpty() ? 1 : 0;
    EXPECT_EQ(nEmpty, 16); // the fifteen emptied and the collapse button's own
    EXPECT_EQ(Button(TreeWindowRibbonTable::kCompress)->property("iconFile").toString(), "arrow_right.png");
    // The click stores the state at once, which the second window below depends on.
    EXPECT_TRUE(QSettings().value("preferences/m_bCompressedToolbar").toBool());
    QCoreApplication::processEvents();

    // A second window shows that the state comes from the settings and is not carried over by the
    // first one. Its view widget owns it, so it is not deleted here.
    auto* pSecond = new CTreeWindow();
    ViewTestWindow second(pSecond, ZelDisplaySystemHost::RefreshKind::ViewUpdate, 200, 120);
    pSecond->GetRibbon().Build(&second.GetGroup());
    EXPECT_TRUE(pSecond->GetRibbon().IsCompressed());
    EXPECT_TRUE(pSecond->GetRibbon().GetButton(TreeWindowRibbonTable::kRender)->text().isEmpty());
}

TEST_F(TreeWindowKeysMenusTest, AStoredValueThatIsNotABooleanReadsAsExpanded)
{
    // QVariant turns any text other than an empty one, "0" or "false" into true, so a plain toBool
    // would read this value as compressed. It must be stored before the second ribbon is built,
    // because that is when the setting is read.
    QSettings().setValue("preferences/m_bCompressedToolbar", "sometimes");
    auto* pSecond = new CTreeWindow();
    ViewTestWindow second(pSecond, ZelDisplaySystemHost::RefreshKind::ViewUpdate, 200, 120);
    pSecond->GetRibbon().Build(&second.GetGroup());
    EXPECT_FALSE(pSecond->GetRibbon().IsCompressed());
    EXPECT_EQ(pSecond->GetRibbon().GetButton(TreeWindowRibbonTable::kRender)->text(), "Render");
}

TEST_F(TreeWindowKeysMenusTest, RefreshShowsToolAndFastEditWithoutSignals)
{
    QPushButton* pFast = Button(TreeWindowRibbonTable::kFastEdit);
    QSignalSpy toggles(pFast, &QPushButton::toggled);
    // Sets the model to the opposite of what the button shows, so the refresh has a real change to
    // carry over.
    Model().GetCompute().SetInteractiveDegradation(!pFast->isChecked());
    m_pWindow->RefreshToolbarState();
    EXPECT_EQ(pFast->isChecked(), Model().GetCompute().GetComputeState().m_bDegradationEnabled);
    // The button has to follow the model silently. A toggled signal would look like a click by the
    // user to whatever listens to it.
    EXPECT_EQ(toggles.count(), 0);

    struct Case
    {
        int nMode;
        const char* pIcon;
    };
    // Modes 0 to 3 have their pictures; 9 lies outside that range and must show the same one as 0.
    for (const Case& c : {Case{0, "selection_only.png"}, Case{1, "translate.png"}, Case{2, "rotate.png"},
                          Case{3, "scale.png"}, Case{9, "selection_only.png"}})
    {
        m_pWindow->GetWindowProperty(kTwManipulatorMode)->SetInt(c.nMode);
        m_pWindow->RefreshToolbarState();
        EXPECT_EQ(Button(TreeWindowRibbonTable::kTool)->property("iconFile").toString(), c.pIcon) << c.nMode;
    }
    // One leaf bit checks Leaves.
    Model().GetDrawState().SetDrawFlags((Model().GetDrawState().GetDrawFlags() & ~3u) | 2u);
    m_pWindow->RefreshToolbarState();
    EXPECT_TRUE(m_pWindow->GetRibbon().GetQuickAction(0)->isChecked());
}

// --- context menu ------------------------------------------------------------------------------------------

TEST_F(TreeWindowKeysMenusTest, ContextMenuAddGeometryFollowsTheSelection)
{
    CGenerator* pTree = Model().GetTreeGenerator();
    ASSERT_NE(pTree, nullptr);
    EXPECT_FALSE(pTree->IsSelected());
    {
        // The inner block destroys the menu before the selection is looked at again. Building the
        // menu with nothing selected selects the tree generator, so that new geometry has
        // something to be added to.
        auto pMenu = m_pWindow->GetViewMenus().BuildContextMenu(false);
        QMenu* pAdd = Submenu(*pMenu, "Add geometry");
        ASSERT_NE(pAdd, nullptr);
        EXPECT_NE(Find(*pAdd, "From file..."), nullptr);
    }
    // Kept after the menu went away.
    EXPECT_TRUE(pTree->IsSelected());

    Model().GetEditTools().SelectAll(false);
    auto* pForce = new CForceObject(&Model().GetForceModel());
    Model().GetForceRegistry().AddForce(pForce, "Gravity");
    pTree->SetSelected(true);
    pForce->SetSelected(true);
    std::vector<ZelDisplayObject*> selected;
    Model().GetEditTools().GatherSelection(selected, false);
    auto pMixed = m_pWindow->GetViewMenus().BuildContextMenu(false);
    // With a generator and a force selected together neither of the two entries is offered, while
    // the clipboard entries still work for the force.
    EXPECT_EQ(Submenu(*pMixed, "Add geometry"), nullptr);
    EXPECT_EQ(Submenu(*pMixed, "Add geometry to selected"), nullptr);
    // A force selected: the clipboard entries are on; Paste waits for a copy.
    EXPECT_TRUE(Find(*pMixed, "Cut\tCtrl+X")->isEnabled());
    EXPECT_TRUE(Find(*pMixed, "Duplicate\tCtrl+D")->isEnabled());
    // Compared with the clipboard itself instead of a fixed value, because what the clipboard
    // holds when the test starts is not up to the test.
    EXPECT_EQ(Find(*pMixed, "Paste\tCtrl+V")->isEnabled(), XmlClipboard().IsOpen());
    QMenu* pForces = Submenu(*Submenu(*pMixed, "Select"), "Forces");
    ASSERT_NE(pForces, nullptr);
    EXPECT_EQ(pForces->actions().front()->text(), "All");
    // The force added above is the last entry of the list and is checked because it is selected.
    EXPECT_TRUE(pForces->actions().back()->isChecked());
}

TEST_F(TreeWindowKeysMenusTest, ContextMenuLabelVariantViewportsAndMeshes)
{
    const std::vector<Entry> label = EntriesOf(*m_pWindow->GetViewMenus().BuildContextMenu(true));
    // Guards the fixed positions used below: the viewports come first, the demo camera is at index
    // 4 and the background entry is last.
    ASSERT_GE(label.size(), 7u);
    EXPECT_EQ(label[0].strText, "Perspective");
    EXPECT_EQ(label[4].strText, "Demo camera");
    EXPECT_FALSE(label[4].bChecked);
    EXPECT_EQ(label.back().strText, "Disable background image");
    for (const Entry& entry : label)
    {
        EXPECT_NE(entry.strText, "Navigation");
        EXPECT_NE(entry.strText, "Properties...");
    }

    auto pFull = m_pWindow->GetViewMenus().BuildContextMenu(false);
    QMenu* pMesh = Submenu(*Submenu(*pFull, "Add force"), "Mesh");
    ASSERT_NE(pMesh, nullptr);
    EXPECT_EQ(pMesh->actions().front()->text(), "No specified mesh");
    // The entry's data carries the kind of force to add; 6 is also what Force:Type holds for a
    // mesh force.
    EXPECT_EQ(pMesh->actions().front()->data().toInt(), 6);
    // Nothing selected: the clipboard entries that need a force are off.
    EXPECT_FALSE(Find(*pFull, "Copy\tCtrl+C")->isEnabled());

    // An orthographic view: camera and navigation entries are off.
    C3dDisplaySystem& display = m_pWindow->GetDisplaySystem();
    // Type 1 is the view whose "XY Plane" entry must be checked at the end. It needs neither a
    // camera nor a name, so both are null.
    display.SetCurrentProjectionType(1, nullptr, nullptr);
    auto pOrtho = m_pWindow->GetViewMenus().BuildContextMenu(false);
    QMenu* pZoom = Submenu(*pOrtho, "Zoom");
    for (const char* pText : {"Copy camera", "Paste camera", "Reset camera\t>"})
        EXPECT_FALSE(Find(*pZoom, pText)->isEnabled()) << pText;
    QMenu* pNavigation = Submenu(*Submenu(*pOrtho, "Window"), "Navigation");
    for (QAction* pAction : pNavigation->actions())
        EXPECT_FALSE(pAction->isEnabled());
    QMenu* pViewport = Submenu(*Submenu(*pOrtho, "Window"), "Viewport");
    EXPECT_TRUE(Find(*pViewport, "XY Plane")->isChecked());
}

TEST_F(TreeWindowKeysMenusTest, ContextMenuIsShownAtTheCursor)
{
    // Has to exist before the menu is shown: a popup run through exec holds the caller until it
    // closes, so nothing after the next call could deal with it.
    PopupMenuChoice choice{QString()};
    m_pWindow->GetViewMenus().ShowContextMenu();
    EXPECT_TRUE(choice.WasShown());
}

TEST_F(TreeWindowKeysMenusTest, MissingPicturesLeaveTextsAndTheArrowCursor)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Changed before the second window is created, so only that one looks for its pictures in an
    // empty place.
    m_app.m_strAppDirectory = empty.path().toStdString() + "/bin";
    auto* pSecond = new CTreeWindow();
    ViewTestWindow second(pSecond, ZelDisplaySystemHost::RefreshKind::ViewUpdate, 200, 120);
    pSecond->GetRibbon().Build(&second.GetGroup());
    QPushButton* pRender = pSecond->GetRibbon().GetButton(TreeWindowRibbonTable::kRender);
    ASSERT_NE(pRender, nullptr);
    EXPECT_EQ(pRender->text(), "Render");
    EXPECT_TRUE(pRender->icon().isNull());
    ASSERT_NE(pSecond->GetRibbon().GetFocusCursor(), nullptr);
    EXPECT_EQ(pSecond->GetRibbon().GetFocusCursor()->shape(), Qt::ArrowCursor);
    // The first ribbon was built while the pictures could be found, and it keeps its bitmap cursor
    // although the directory has changed since.
    EXPECT_EQ(m_pWindow->GetRibbon().GetFocusCursor()->shape(), Qt::BitmapCursor);
}

TEST_F(TreeWindowKeysMenusTest, AddGeometryMenuOffersDefaultsOnlyWithShift)
{
    auto pPlain = m_pWindow->GetViewMenus().BuildAddGeometryMenu();
    EXPECT_NE(Submenu(*pPlain, "Branches"), nullptr);
    EXPECT_EQ(pPlain->actions().back()->text(), "From file...");
    EXPECT_TRUE(m_templates.m_vDefaults.empty());

    // Set directly, as no key is pressed here: the builder looks at the Shift state while it makes
    // the menu. It is taken back at once so that later menus are plain.
    m_app.m_bShiftDown = true;
    auto pShift = m_pWindow->GetViewMenus().BuildAddGeometryMenu();
    m_app.m_bShiftDown = false;
    const size_t nTemplates = Model().GetNodeTemplates().GetCount();
    ASSERT_GT(nTemplates, 1u);
    // Template 0 gets no default entry. With five templates there would be four entries, numbered
    // from 1, and they follow the entries of the template menu.
    ASSERT_EQ(m_templates.m_vDefaults.size(), nTemplates - 1);
    EXPECT_EQ(m_templates.m_vDefaults.front(), 1u);
    EXPECT_TRUE(pShift->actions().back()->text().startsWith("Add default "));

    // Without a generation editor the popup is empty.
    m_pWindow->GetViewMenus().SetTemplateMenuBuilder(nullptr);
    EXPECT_TRUE(m_pWindow->GetViewMenus().BuildAddGeometryMenu()->actions().isEmpty());
}

TEST_F(TreeWindowKeysMenusTest, SelectionStyleEntriesFollowTheModel)
{
    // Nothing may be selected, as the highlighting entry is expected to be off in each of the
    // three styles below.
    Model().GetEditTools().SelectAll(false);
    std::vector<ZelDisplayObject*> selected;
    Model().GetEditTools().GatherSelection(selected, false);
    for (int nStyle : {1, 2, 4})
    {
        Model().GetDrawState().SetSelectionStyle(nStyle);
        auto pMenu = m_pWindow->GetViewMenus().BuildSelectionMenu();
        EXPECT_FALSE(Find(*pMenu, "Toggle highlighting\t~")->isEnabled());
        int nChecked = 0;
        for (QAction* pAction : pMenu->actions())
            nChecked += pAction->isChecked() ? 1 : 0;
        // Exactly one entry may be checked, so a style that matches none and one that matches two
        // both fail. The same is counted below for the copy of the styles inside the show menu.
        EXPECT_EQ(nChecked, 1) << nStyle;
        auto pShow = m_pWindow->GetViewMenus().BuildShowMenu();
        QMenu* pStyles = Submenu(*pShow, "Selection style");
        ASSERT_NE(pStyles, nullptr);
        nChecked = 0;
        for (QAction* pAction : pStyles->actions())
            nChecked += pAction->isChecked() ? 1 : 0;
        EXPECT_EQ(nChecked, 1) << nStyle;
    }
}

TEST_F(TreeWindowKeysMenusTest, DemoCameraIsCheckedOnlyForTheDemoCamera)
{
    C3dDisplaySystem& display = m_pWindow->GetDisplaySystem();
    C3dCamera camera;
    // Type 4 with a camera of another name: the entry must not be checked by the projection type
    // alone.
    display.SetCurrentProjectionType(4, &camera, "Other");
    // If the display had refused the camera, the unchecked entry below would prove nothing.
    ASSERT_EQ(display.GetCurrentProjectionType(), 4);
    const std::vector<Entry> entries = EntriesOf(*m_pWindow->GetViewMenus().BuildContextMenu(true));
    EXPECT_EQ(entries[4].strText, "Demo camera");
    EXPECT_FALSE(entries[4].bChecked);
    // The four plain viewports must not be checked either, so no entry claims a view that has none
    // in this menu.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(entries[i].bChecked) << i;
    // The camera goes before the window.
    display.SetCurrentProjectionType(0, nullptr, nullptr);
}

TEST_F(TreeWindowKeysMenusTest, ArrowsMoveTheSelectionAndTwoGeneratorsAddToSelected)
{
    // Builds a chain for the arrow keys: the tree generator, then pA, then pB below it.
    CGenerator* pA = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    pA->SetLevel(1);
    CreateLink(&Model(), Model().GetTreeGenerator(), pA);
    CGenerator* pB = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
    pB->SetLevel(1);
    CreateLink(&Model(), pA, pB);
    Model().GetEditTools().SelectAll(false);
    pA->SetSelected(true);
    // Up moves the selection from pA to its child pB, and Down moves it back to the parent. The
    // selection is moved, not extended, so the generator left behind is no longer selected.
    Press(Qt::Key_Up);
    EXPECT_TRUE(pB->IsSelected());
    EXPECT_FALSE(pA->IsSelected());
    Press(Qt::Key_Down);
    EXPECT_TRUE(pA->IsSelected());
    EXPECT_FALSE(pB->IsSelected());

    // Down left pA selected, so this makes two generators. With more than one of them the entry
    // for the whole selection takes the place of the single one.
    pB->SetSelected(true);
    std::vector<ZelDisplayObject*> selected;
    Model().GetEditTools().GatherSelection(selected, false);
    auto pMenu = m_pWindow->GetViewMenus().BuildContextMenu(false);
    EXPECT_NE(Submenu(*pMenu, "Add geometry to selected"), nullptr);
    EXPECT_EQ(Submenu(*pMenu, "Add geometry"), nullptr);
}
