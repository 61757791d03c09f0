// The tree window's degradation switches and its wind menu.
#include "TreeWindowFixture.h"

#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "treewindow/SceneObjectRules.h"
#include "wind/CFan.h"

#include "ZelProperty.h"
#include "gl/GlTestContext.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using SceneObjectRules::DegradationFlags;

namespace
{
// The application's fan display mode, kept as the main window keeps it.
class FanModeHostApp : public TreeWindowHostApp
{
public:
    int GetWindDisplayMode() override { return m_nFanMode; }
    void SetWindDisplayMode(int nMode) override { m_nFanMode = nMode; }
    void UpdateMainWindowState() override { ++m_nMainWindowUpdates; }

    // Position of the checked "Show fan" entry, counted from 0: 0 is "Always", 1 "When wind is
    // on", 2 "Never". This is not the entry's own data, which runs from 3 to 5.
    int m_nFanMode = 0;
    // Counts the calls. The test compares it with the count before a choice and not with a fixed
    // number, so one choice may ask for more than one update.
    int m_nMainWindowUpdates = 0;
};

class TreeWindowDegradationTest : public ::testing::Test
{
protected:
    TreeWindowDegradationTest()
    {
        EnsureGlTestApplication();
        m_app.m_pActive = &m_window;
    }

    CTreeModel& Model() { return m_window.GetTreeModel(); }
    // The root node must exist, as the pointer is not tested here.
    CStartNode& Root() { return *Model().GetRootNode(); }
    // Reads the switches back from the root node, not from a button or a menu, so a comparison
    // shows what a slot really changed. The order is degradation, interactive, low detail, the
    // same as in the brace lists of the tests.
    DegradationFlags Flags()
    {
        const DegradationSettings settings = Root().ReadDegradationSettings();
        return {settings.m_bEnabled, settings.m_bInteractiveEnabled, settings.m_bInteractiveLowDetailNavigation};
    }
    // Writes to the root node without going through the slots, so a test's starting state does not
    // depend on the code it checks.
    void SetFlags(const DegradationFlags& flags)
    {
        Root().SetDegradation(flags.m_bDegradation);
        Root().SetInteractiveDegradation(flags.m_bInteractive);
        Root().SetLowDetailNavigation(flags.m_bLowDetail);
    }
    // fnLook takes the place of showing the menu to a user and gets the menu the slot filled. The
    // slot builds it from the current state, so a test sets wind, selection and fan mode before
    // the call. The runner is not taken out here; the next call replaces it.
    void WithWindMenu(const std::function<void(QMenu&)>& fnLook)
    {
        m_window.GetSceneObjects().SetMenuRunner(fnLook);
        m_window.GetSceneObjects().SlotNewWindMenu();
    }
    // A look at a menu with its submenu open, for a person (not compared).
    static void SavePopup(QMenu& menu, QMenu& submenu, const QString& strPath)
    {
        // popup() returns at once, unlike exec(), so the code can go on to open the submenu and
        // grab both.
        menu.popup(QPoint(20, 20));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
        submenu.popup(menu.geometry().topRight());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&submenu));
        // Wide enough for both menus side by side and as tall as the taller one: 200x300 and
        // 120x90 give 320x300.
        QImage picture(menu.width() + submenu.width(), std::max(menu.height(), submenu.height()), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawImage(0, 0, menu.grab().toImage());
        // Both positions are in screen coordinates, so their difference puts the submenu at the
        // height where it really opened beside the menu.
        painter.drawImage(menu.width(), submenu.y() - menu.y(), submenu.grab().toImage());
        // The painter has to let go of the image before it is saved.
        painter.end();
        picture.save(strPath);
        submenu.hide();
        menu.hide();
    }
    // Compares the whole text, including a tab and the shortcut after it, as in "Enabled\t8". Only
    // the menu's own entries are searched; for an entry of a submenu pass that submenu. Returns
    // null when no text matches.
    static QAction* Find(const QMenu& menu, const QString& strText)
    {
        for (QAction* pAction : menu.actions())
        {
            if (pAction->text() == strText)
                return pAction;
        }
        return nullptr;
    }

    // The order of these members matters: m_window takes the address of m_shell, so the shell
    // comes first. Destruction runs the other way, so the window goes while the shell and the
    // application still exist.
    FanModeHostApp m_app;
    RecordingTreeWindowShell m_shell;
    TestTreeWindow m_window{&m_shell};
};
} // namespace

TEST_F(TreeWindowDegradationTest, ButtonSwitchesAllOffAndRestoresTheRemembered)
{
    ASSERT_NE(Model().GetRootNode(), nullptr);
    const DegradationFlags allOff{};
    const DegradationFlags cases[] = {{true, false, false}, {false, true, true}, {true, true, true}};
    for (const DegradationFlags& on : cases)
    {
        SetFlags(on);
        // True means "switch everything off": the slot remembers the three flags, then clears
        // them. False writes the remembered ones back.
        m_window.GetDegradation().SlotDegradationButton(true);
        EXPECT_EQ(Flags(), allOff);
        EXPECT_EQ(m_window.GetDegradation().GetSavedDegradation(), on.m_bDegradation);
        EXPECT_EQ(m_window.GetDegradation().GetSavedInteractiveDegradation(), on.m_bInteractive);
        EXPECT_EQ(m_window.GetDegradation().GetSavedLowDetailNavigation(), on.m_bLowDetail);
        EXPECT_FALSE(Model().IsDegradationEnabled());

        m_window.GetDegradation().SlotDegradationButton(false);
        EXPECT_EQ(Flags(), on);
        // The model's switch mirrors the interactive flag alone. After {true, false, false} is
        // restored, the root has degradation on while IsDegradationEnabled() is false.
        EXPECT_EQ(Model().IsDegradationEnabled(), on.m_bInteractive) << "the model follows the root";
    }

    // The ribbon's refresh leaves the switches alone.
    m_window.GetRibbon().SetUpdatingToolbar(true);
    m_window.GetDegradation().SlotDegradationButton(true);
    // The loop ended by restoring its last case, all three on. Had the guarded call acted, all
    // three would now be off.
    EXPECT_EQ(Flags(), cases[2]);
    m_window.GetRibbon().SetUpdatingToolbar(false);
}

TEST_F(TreeWindowDegradationTest, SwitchesFlipOneFlagAndEditSlotsFilterTheGroups)
{
    SetFlags(DegradationFlags{});
    m_window.GetDegradation().SlotToggleDegradation();
    EXPECT_EQ(Flags(), (DegradationFlags{true, false, false}));
    // This slot takes the wanted value, while the toggles flip the current one. Both act on the
    // interactive flag, so the toggle further down turns off what this call turned on.
    m_window.GetDegradation().SlotFastEdit(true);
    EXPECT_EQ(Flags(), (DegradationFlags{true, true, false}));
    m_window.GetDegradation().SlotToggleLowDetailNav();
    EXPECT_EQ(Flags(), (DegradationFlags{true, true, true}));
    m_window.GetDegradation().SlotToggleInteractiveDegradation();
    EXPECT_EQ(Flags(), (DegradationFlags{true, false, true}));

    m_window.GetDegradation().SlotEditDegradation();
    m_window.GetDegradation().SlotEditInteractiveDegradation();
    const std::vector<std::string> filters = m_app.PropertyFilters();
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0], "Degradation:");
    EXPECT_EQ(filters[1], " Degradation:");
    // The leading space belongs to the filter: "Degradation:" has 12 characters and the space
    // makes 13. Trimmed, the two filters would be the same.
    EXPECT_EQ(filters[1].size(), 13u);
    ASSERT_NE(Model().GetTreeGenerator(), nullptr);
    EXPECT_TRUE(Model().GetTreeGenerator()->IsSelected());
}

TEST_F(TreeWindowDegradationTest, WindMenuEntriesDataAndEnabling)
{
    CFan* pFan = Model().GetFan();
    ASSERT_NE(pFan, nullptr);
    pFan->FindProperty("Settings:Enabled")->SetBool(false);
    WithWindMenu([&](QMenu& menu) {
        std::vector<std::pair<std::string, int>> entries;
        for (QAction* pAction : menu.actions())
        {
            // Separators are left out, and -1 marks an entry that opens a submenu, whose data is
            // not compared.
            if (!pAction->isSeparator())
                entries.emplace_back(pAction->text().toStdString(),
                                     pAction->menu() != nullptr ? -1 : pAction->data().toInt());
        }
        // Fixes the order and the numbers together; the numbers do not follow the order. 3 to 5
        // are absent because the "Show fan" submenu uses them.
        const std::vector<std::pair<std::string, int>> expected = {{"Enabled\t8", 0},
                                                                   {"Gusting", 6},
                                                                   {"Wind wizard...", 9},
                                                                   {"Set conditions", -1},
                                                                   {"Copy", 7},
                                                                   {"Paste", 8},
                                                                   {"Edit global wind properties", 1},
                                                                   {"Edit selected object's wind properties", 2},
                                                                   {"Show fan", -1}};
        EXPECT_EQ(entries, expected);
        std::vector<std::pair<std::string, int>> conditions;
        for (QAction* pAction : Find(menu, "Set conditions")->menu()->actions())
            conditions.emplace_back(pAction->text().toStdString(), pAction->data().toInt());
        EXPECT_EQ(conditions, (std::vector<std::pair<std::string, int>>{{"Breezy", 100},
                                                                        {"Calm, occasional gusts", 101},
                                                                        {"Calm, occasional breezes", 102},
                                                                        {"Calm", 103},
                                                                        {"Stormy", 104}}));
        EXPECT_FALSE(Find(menu, "Enabled\t8")->isChecked());
        EXPECT_FALSE(Find(menu, "Gusting")->isEnabled()) << "greyed while wind is off";
        EXPECT_FALSE(Find(menu, "Paste")->isEnabled());
        EXPECT_FALSE(Find(menu, "Edit selected object's wind properties")->isEnabled());
        // Copy comes last because it fills the clipboard, and the check above needs "Paste" still
        // greyed.
        Find(menu, "Copy")->trigger();
    });
    // Asked of the class, not of this fan. The second look at the menu depends on it, so the test
    // stops here if nothing was copied.
    ASSERT_TRUE(CFan::HasWindClipboard());

    // Wind on, a generator selected: gusting, paste and the selection entry open.
    pFan->FindProperty("Settings:Enabled")->SetBool(true);
    Model().GetTreeGenerator()->SetSelected(true);
    WithWindMenu([&](QMenu& menu) {
        EXPECT_TRUE(Find(menu, "Enabled\t8")->isChecked());
        EXPECT_TRUE(Find(menu, "Gusting")->isEnabled());
        EXPECT_TRUE(Find(menu, "Paste")->isEnabled());
        EXPECT_TRUE(Find(menu, "Edit selected object's wind properties")->isEnabled());
        Find(menu, "Edit selected object's wind properties")->trigger();
    });
    EXPECT_EQ(m_app.PropertyFilters().back(), "Wind");

    // Only a force selected: no generators or nodes, the entry is greyed.
    Model().GetTreeGenerator()->SetSelected(false);
    m_window.AddForceOfKind(0);
    // The force just added is expected at the end of the list.
    Model().GetForces().back()->SetSelected(true);
    WithWindMenu([&](QMenu& menu) {
        EXPECT_FALSE(Find(menu, "Edit selected object's wind properties")->isEnabled());
        // Compared with the value before, so the check holds whether gusting was on or off. Wind
        // is still on from the step above, which keeps this entry open.
        const bool bGusting = pFan->FindProperty("Gusting:Enabled")->GetBool();
        Find(menu, "Gusting")->trigger();
        EXPECT_NE(pFan->FindProperty("Gusting:Enabled")->GetBool(), bGusting);
    });
}

TEST_F(TreeWindowDegradationTest, GuardedWindToggleWaitsForTheRibbon)
{
    CFan* pFan = Model().GetFan();
    ASSERT_NE(pFan, nullptr);
    const bool bBefore = pFan->IsWindEnabled();
    m_window.GetRibbon().SetUpdatingToolbar(true);
    m_window.GetSceneObjects().SlotToggleWind(true);
    EXPECT_EQ(pFan->IsWindEnabled(), bBefore);
    m_window.GetRibbon().SetUpdatingToolbar(false);
    // Read after the guard is lifted, so that requests made up to here are not credited to the
    // slot.
    const int nRefreshes = m_app.TreeWindowRefreshRequests();
    m_window.GetSceneObjects().SlotToggleWind(true);
    EXPECT_GT(m_app.TreeWindowRefreshRequests(), nRefreshes);
}

// Both "Show fan" submenus (the wind menu's and the window menu's) check the
// application's mode, and each entry sets its mode for every document.
TEST_F(TreeWindowDegradationTest, ShowFanEntriesFollowAndSetTheApplicationsMode)
{
    using Entries = std::vector<std::pair<std::string, int>>;
    const Entries expected = {{"Always", 3}, {"When wind is on", 4}, {"Never", 5}};
    auto lookAt = [&](QMenu& fanMenu, int nMode, int nChoose) {
        Entries entries;
        std::vector<bool> checked;
        for (QAction* pAction : fanMenu.actions())
        {
            entries.emplace_back(pAction->text().toStdString(), pAction->data().toInt());
            EXPECT_TRUE(pAction->isCheckable());
            checked.push_back(pAction->isChecked());
        }
        EXPECT_EQ(entries, expected);
        // Exactly one entry may be checked: mode 1 wants {false, true, false}.
        std::vector<bool> wanted(3, false);
        wanted[static_cast<size_t>(nMode)] = true;
        EXPECT_EQ(checked, wanted) << "mode " << nMode;
        // Triggered last, since the choice changes the mode that the checks above compare with.
        fanMenu.actions()[nChoose]->trigger();
    };
    for (int nMode = 0; nMode < 3; ++nMode)
    {
        // Always another mode than the current one (0 to 1, 1 to 2, 2 to 0), so a choice that did
        // nothing would show.
        const int nChoose = (nMode + 1) % 3;
        m_app.m_nFanMode = nMode;
        const int nUpdates = m_app.ViewUpdateRequests();
        const int nMainWindowUpdates = m_app.m_nMainWindowUpdates;
        WithWindMenu([&](QMenu& menu) {
            // A failed ASSERT leaves only this lambda. The test goes on, and the mode check after
            // the call then fails too, as nothing was chosen.
            ASSERT_NE(Find(menu, "Show fan"), nullptr);
            // Pictures are made only when this variable is set; otherwise no menu is popped up on
            // the screen.
            if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
                SavePopup(menu, *Find(menu, "Show fan")->menu(), QString(pFolder) + "/wind_menu_fan_mode_" +
                                                                     QString::number(nMode) + ".png");
            lookAt(*Find(menu, "Show fan")->menu(), nMode, nChoose);
        });
        EXPECT_EQ(m_app.m_nFanMode, nChoose);
        EXPECT_GT(m_app.ViewUpdateRequests(), nUpdates);
        EXPECT_GT(m_app.m_nMainWindowUpdates, nMainWindowUpdates) << "the main window's fan entries follow";

        // The choice in the wind menu moved the mode to nChoose; it is put back so the window menu
        // is checked from the same start.
        m_app.m_nFanMode = nMode;
        std::unique_ptr<QMenu> pWindowMenu = m_window.GetViewMenus().BuildWindowMenu();
        ASSERT_NE(Find(*pWindowMenu, "Show fan"), nullptr);
        if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
            SavePopup(*pWindowMenu, *Find(*pWindowMenu, "Show fan")->menu(),
                      QString(pFolder) + "/window_menu_fan_mode_" + QString::number(nMode) + ".png");
        lookAt(*Find(*pWindowMenu, "Show fan")->menu(), nMode, nChoose);
        EXPECT_EQ(m_app.m_nFanMode, nChoose);
    }
}

// The five weather entries apply their conditions in table order and start
// the wind; "Calm" turns gusting off and leaves the gust values alone.
TEST_F(TreeWindowDegradationTest, WeatherPresetsApplyTheirConditions)
{
    CFan* pFan = Model().GetFan();
    ASSERT_NE(pFan, nullptr);
    // Wind starts switched off, so the first entry has to start it by itself.
    pFan->FindProperty("Settings:Enabled")->SetBool(false);
    struct Case
    {
        const char* m_pText;
        bool m_bGusting;
        float m_fStrength;
        float m_fFrequency; // kept from the entry before when negative
        float m_fRise;
    };
    const Case cases[] = {
        {"Breezy", true, 0.25f, 1.0f, 1.0f},
        {"Calm, occasional gusts", true, 0.15f, 0.35f, 0.75f},
        {"Calm, occasional breezes", true, 0.15f, 0.35f, 1.0f},
        {"Calm", false, 0.15f, -1.0f, -1.0f},
        {"Stormy", true, 0.65f, 1.0f, 0.75f},
    };
    float fFrequency = 0.0f;
    float fRise = 0.0f;
    for (const Case& c : cases)
    {
        WithWindMenu([&](QMenu& menu) { Find(*Find(menu, "Set conditions")->menu(), c.m_pText)->trigger(); });
        EXPECT_EQ(pFan->FindProperty("Gusting:Enabled")->GetBool(), c.m_bGusting) << c.m_pText;
        EXPECT_FLOAT_EQ(pFan->FindProperty("Settings:Strength")->GetFloat(), c.m_fStrength) << c.m_pText;
        // A negative value keeps the expectation of the entry before: "Calm" still expects
        // frequency 0.35 and rise 1.0 from "Calm, occasional breezes". The zeros above are never
        // compared, because "Breezy" sets both.
        fFrequency = c.m_fFrequency >= 0.0f ? c.m_fFrequency : fFrequency;
        fRise = c.m_fRise >= 0.0f ? c.m_fRise : fRise;
        EXPECT_FLOAT_EQ(pFan->FindProperty("Gusting:Frequency")->GetFloat(), fFrequency) << c.m_pText;
        EXPECT_FLOAT_EQ(pFan->FindProperty("Gusting:Response Scalars:Rise")->GetFloat(), fRise) << c.m_pText;
        EXPECT_TRUE(Model().GetCompute().IsWindActive()) << "a condition starts the wind: " << c.m_pText;
    }
}

// F11's switch: a frozen model takes no compute; thawing marks the tree for
// the compute it missed.
TEST_F(TreeWindowDegradationTest, DisableComputeFreezesAndThawsTheModel)
{
    ASSERT_FALSE(Model().IsComputeFrozen());
    m_window.GetDegradation().SlotToggleDisableCompute();
    EXPECT_TRUE(Model().IsComputeFrozen());
    // Cleared by hand while frozen, so a dirty flag seen after the second toggle was set by the
    // thaw.
    Root().Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
    const int nUpdates = m_app.ViewUpdateRequests();
    m_window.GetDegradation().SlotToggleDisableCompute();
    EXPECT_FALSE(Model().IsComputeFrozen());
    EXPECT_TRUE(Root().Flags().IsSkeletonDirty()) << "the tree computes again after the thaw";
    EXPECT_GT(m_app.ViewUpdateRequests(), nUpdates);
}
