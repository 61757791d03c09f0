// The Modeler's preferences dialog as the main window runs it, answered
// with real clicks under the test display, and pictures of its six pages
// compared with tests/data/shell/preferences_<page>.png (per-channel
// tolerance). After a deliberate change of the dialog, rewrite them with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='MainWindowPreferences*'
// and look at the rewritten files before committing them.

#include "ActivateWindow.h"
#include "CConsoleView.h"
#include "CEditorHost.h"
#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"
#include "Zel3dCamera.h"
#include "assets/CAssets.h"
#include "assets/MeshImportSettings.h"
#include "document/TreeDocument.h"
#include "shell/ui/CMessageService.h"
#include "shell/ui/CModelerPreferencesDialog.h"
#include "shell/ui/CMainWindowAutoSave.h"
#include "shell/ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <omp.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace
{
using Dialog = CModelerPreferencesDialog;

// Answers at once with Ok, so no message box opens and blocks a test that runs without a user.
class SilentMessageService : public CMessageService
{
public:
    QMessageBox::StandardButton Show(QWidget* pParent, const SMessage& message) override
    {
        (void)pParent;
        (void)message;
        return QMessageBox::Ok;
    }
};

// The button has to be visible, so its page must be in front: call ShowPage first unless the page
// is already open. A failed check leaves only this helper, and the calling test goes on.
void ClickButton(QAbstractButton* pwButton)
{
    ASSERT_NE(pwButton, nullptr);
    ASSERT_TRUE(pwButton->isVisible()) << pwButton->objectName().toStdString();
    // A check box without text takes clicks on its indicator only.
    QPoint at = pwButton->rect().center();
    if (auto* pwBox = qobject_cast<QCheckBox*>(pwButton))
    {
        // initFrom copies the box's rectangle, state and layout direction into the option; the
        // style needs them to work out where the indicator lies.
        QStyleOptionButton option;
        option.initFrom(pwBox);
        at = pwBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, pwBox).center();
    }
    QTest::mouseClick(pwButton, Qt::LeftButton, Qt::NoModifier, at);
}

// Goes through a real click on the tab and checks that the page came to the front, since
// ClickButton depends on it.
void ShowPage(Dialog& dialog, int nPage)
{
    QTabBar* pwBar = dialog.m_pwTabs->tabBar();
    QTest::mouseClick(pwBar, Qt::LeftButton, Qt::NoModifier, pwBar->tabRect(nPage).center());
    ASSERT_EQ(dialog.m_pwTabs->currentIndex(), nPage);
}

// Selecting everything first makes the typed digits replace the old value; typing 1 into 2048
// would otherwise add a digit to it.
void TypeInto(QSpinBox* pwSpin, const char* pText)
{
    pwSpin->selectAll();
    QTest::keyClicks(pwSpin, pText);
}

// Pressing Ok or Cancel ends the dialog, so this is the last step of an answer.
void Finish(Dialog& dialog, QDialogButtonBox::StandardButton eButton)
{
    auto* pwBox = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(pwBox, nullptr);
    QTest::mouseClick(pwBox->button(eButton), Qt::LeftButton);
}

// Every preferences key as the record would store it.
std::map<QString, QVariant> Stored(const SAppPreferences& preferences)
{
    QSettings store;
    // Clearing first leaves exactly the keys that Save writes. The settings keep them afterwards,
    // so calling this also overwrites what was stored before.
    store.clear();
    preferences.Save(store);
    std::map<QString, QVariant> values;
    for (const QString& strKey : store.allKeys())
        values[strKey] = store.value(strKey);
    return values;
}

// Each test runs the dialog from a window of its own with its own settings store, answered through
// Edit.
class MainWindowPreferencesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        m_pWindow = std::make_unique<MainWindow>(true);
        m_pWindow->SetMessageService(std::make_unique<SilentMessageService>());
    }
    void TearDown() override
    {
        m_pWindow.reset();
        // The navigation flags are set through free functions and outlive the window, so they are
        // put back for the tests that follow.
        ZelSetReverseNavigation(false, false, false);
    }

    // Runs the command and answers the dialog once it is up; a dialog the
    // answer leaves open is cancelled.
    void Edit(const std::function<void()>& command, const std::function<void(Dialog&)>& answer)
    {
        bool bAnswered = false;
        // The command blocks in the dialog's own event loop, so the answer has to be scheduled
        // before it starts; the timer then fires inside that loop. Capturing by reference works
        // because command() returns before these locals end.
        QTimer::singleShot(0, m_pWindow.get(),
                           [&]()
                           {
                               // A guarded pointer turns null if the answer leads to the dialog
                               // being deleted, so the check after the answer does not touch a
                               // dead object.
                               QPointer<Dialog> pDialog = m_pWindow->findChild<Dialog*>();
                               ASSERT_TRUE(pDialog && pDialog->isVisible());
                               bAnswered = true;
                               answer(*pDialog);
                               if (pDialog && pDialog->isVisible())
                                   pDialog->reject();
                           });
        command();
        // A command that opened no dialog would otherwise pass with none of the answer's
        // expectations ever run.
        EXPECT_TRUE(bAnswered);
        EXPECT_EQ(m_pWindow->findChild<Dialog*>(), nullptr) << "the dialog lives only while it runs";
    }
    // Opens the dialog through the window's slot without naming a page.
    void Edit(const std::function<void(Dialog&)>& answer)
    {
        Edit([this]() { m_pWindow->slotPreferences(); }, answer);
    }
    SAppPreferences& Preferences() { return m_pWindow->GetPreferences(); }

    TempSettingsStore m_store;
    std::unique_ptr<MainWindow> m_pWindow;
};

TEST_F(MainWindowPreferencesTest, TheMenuOpensGeneralAndThePropertyBarItsOwnPage)
{
    Edit([this]() { m_pWindow->actionPreferences->trigger(); },
         [](Dialog& dialog)
         {
             EXPECT_EQ(dialog.objectName(), "AppPreferences");
             EXPECT_EQ(dialog.windowTitle(), "Preferences");
             EXPECT_EQ(dialog.size(), QSize(460, 300));
             // Equal limits mean the dialog cannot be resized.
             EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
             EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
             EXPECT_TRUE(dialog.isModal());
             EXPECT_EQ(dialog.m_pwTabs->currentWidget()->objectName(), "General");
         });
    // The property bar's own command has to land on page 2, unlike the menu, which opens General.
    Edit([this]() { m_pWindow->GetPropertyBar()->Prefs(); },
         [](Dialog& dialog)
         {
             EXPECT_EQ(dialog.m_pwTabs->currentIndex(), 2);
             EXPECT_EQ(dialog.m_pwTabs->tabText(2), "Property Bar");
         });
}

TEST_F(MainWindowPreferencesTest, PagesRowsChoicesAndHiddenRows)
{
    // The dialog is only built here, never run or shown, which is enough for its texts, ranges and
    // hidden rows.
    Dialog dialog(m_pWindow.get());
    const struct
    {
        const char* pTitle;
        const char* pObject;
        const char* pLayout;
    } kPages[] = {{"General", "General", "gridLayout"},   {"Tree Window", "TreeWindow", "gridLayout_2"},
                  {"Property Bar", "PropertyBar", "formLayout_3"}, {"Render", "Render", "formLayout_4"},
                  {"Navigation", "Navigation", "formLayout_2"},   {"Autosave", "Autosave", "formLayout"}};
    ASSERT_EQ(dialog.m_pwTabs->count(), 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(dialog.m_pwTabs->tabText(i), kPages[i].pTitle);
        QWidget* pwPage = dialog.m_pwTabs->widget(i);
        EXPECT_EQ(pwPage->objectName(), kPages[i].pObject);
        // The search starts at the page, so the layout has to belong to this page and not just
        // exist somewhere in the dialog.
        EXPECT_NE(pwPage->findChild<QLayout*>(kPages[i].pLayout), nullptr) << kPages[i].pLayout;
    }
    const struct
    {
        QComboBox* pwCombo;
        QStringList choices;
    } kCombos[] = {
        {dialog.m_pwUpdates, {"Daily", "Weekly", "Monthly", "Manually"}},
        {dialog.m_pwFanOptions, {"Always", "When wind is on", "Never"}},
        {dialog.m_pwGroupClick, {"Reveals", "Slams to top"}},
        {dialog.m_pwNumSamples, {"Disabled", "2x", "4x", "8x"}},
        {dialog.m_pwNumShadowSamples, {"1", "5", "9", "17", "25"}},
        {dialog.m_pwControlScheme, {"Default", "Autodesk Maya", "Autodesk 3ds Max"}},
    };
    for (const auto& combo : kCombos)
    {
        QStringList items;
        for (int i = 0; i < combo.pwCombo->count(); ++i)
            items << combo.pwCombo->itemText(i);
        EXPECT_EQ(items, combo.choices) << combo.pwCombo->objectName().toStdString();
    }
    for (QDoubleSpinBox* pwSpin : {dialog.m_pwHeightIndicatorSize, dialog.m_pwAutosaveInterval})
    {
        EXPECT_EQ(pwSpin->minimum(), 0.0);
        EXPECT_EQ(pwSpin->maximum(), 1000.0);
        EXPECT_EQ(pwSpin->singleStep(), 0.1);
        EXPECT_EQ(pwSpin->decimals(), 2);
    }
    for (const char* pHidden : {"m_pwContextHelpLabel", "m_pwShowHelp", "m_pwSlidersLabel", "m_pwUseSliders",
                                "m_pwFileAssociationsLabel", "m_pwCheckFileAssociations", "m_pwUpdatesLabel",
                                "m_pwUpdates"})
    {
        QWidget* pwHidden = dialog.findChild<QWidget*>(pHidden);
        ASSERT_NE(pwHidden, nullptr) << pHidden;
        // isHidden asks whether the widget itself was hidden. isVisible would not do, as it is
        // false for every widget of a dialog that is not shown.
        EXPECT_TRUE(pwHidden->isHidden()) << pHidden;
    }
    EXPECT_EQ(dialog.m_pwCheckFileAssociations->text(), "(requires administrator privileges)");
}

TEST_F(MainWindowPreferencesTest, OkStoresTheSameValuesAndRestartsTheTimerCancelChangesNothing)
{
    const std::map<QString, QVariant> before = Stored(Preferences());
    // The timer is stopped by hand, so finding it active afterwards proves that Ok started it.
    m_pWindow->GetAutoSave().GetAutoSaveTimer()->stop();
    Edit([](Dialog& dialog) { Finish(dialog, QDialogButtonBox::Ok); });
    EXPECT_EQ(Stored(Preferences()), before);
    EXPECT_TRUE(m_pWindow->GetAutoSave().GetAutoSaveTimer()->isActive());
    // In milliseconds: 5 minutes * 60 * 1000 = 300000, matching the interval of 5.0 that the
    // Autosave reset gives further down.
    EXPECT_EQ(m_pWindow->GetAutoSave().GetAutoSaveTimer()->interval(), 300000);

    // Every reset and a changed box, then Cancel.
    m_pWindow->GetAutoSave().GetAutoSaveTimer()->stop();
    // Moves one value away from its default, so that the Render reset really changes something in
    // the dialog and Cancel has a difference to throw away.
    Preferences().m_nSamples = 0;
    const std::map<QString, QVariant> changed = Stored(Preferences());
    Edit(
        [](Dialog& dialog)
        {
            // In page order, so the index serves both the tab and its reset button;
            // pResetGeneral_2 is the one on the Navigation page.
            const char* const kResets[] = {"pResetGeneral",   "m_pResetTreeWindow", "pResetPropertyBar",
                                           "pResetRender",    "pResetGeneral_2",    "pResetAutosave"};
            for (int i = 0; i < 6; ++i)
            {
                ShowPage(dialog, i);
                ClickButton(dialog.findChild<QPushButton*>(kResets[i]));
            }
            // The loop has ended on the Autosave page, so this box is in front and can be clicked.
            ClickButton(dialog.m_pwEnableAutosave);
            // The widget already shows the default, index 2 for "4x", while the stored 0 must
            // survive Cancel.
            EXPECT_EQ(dialog.m_pwNumSamples->currentIndex(), 2);
            Finish(dialog, QDialogButtonBox::Cancel);
        });
    EXPECT_EQ(Stored(Preferences()), changed);
    EXPECT_FALSE(m_pWindow->GetAutoSave().GetAutoSaveTimer()->isActive());
}

TEST_F(MainWindowPreferencesTest, ResetsFillTheWidgetsOnlyAndHiddenRowsStillGoBack)
{
    // Off the defaults everywhere the resets reach, and out of range where the widgets cannot show it.
    SAppPreferences& preferences = Preferences();
    preferences.m_iCheckForUpdates = 3;
    preferences.m_bUseSliders = false;
    preferences.m_fSizeIndicator = 1500.0f;
    preferences.m_fAutosaveInterval = 2.345f;
    preferences.m_nShadowSamples = 7;
    preferences.m_eControlScheme = 2;
    Edit(
        [](Dialog& dialog)
        {
            // The box ends at 1000, so 1500 is cut to that. A shadow count of 7 is none of the
            // choices 1, 5, 9, 17 and 25, so the list has no current entry.
            EXPECT_EQ(dialog.m_pwHeightIndicatorSize->value(), 1000.0);
            EXPECT_EQ(dialog.m_pwNumShadowSamples->currentIndex(), -1);
            EXPECT_EQ(dialog.m_pwControlScheme->currentIndex(), 2);
            ClickButton(dialog.findChild<QPushButton*>("pResetGeneral"));
            Finish(dialog, QDialogButtonBox::Ok);
        });
    EXPECT_EQ(preferences.m_iCheckForUpdates, 0) << "reset to Daily although the row is hidden";
    // The General reset does not reach this value, so false has to come through the hidden widget
    // and back unchanged.
    EXPECT_FALSE(preferences.m_bUseSliders) << "a hidden row gives its value back";
    // Ok writes back what the widgets hold and not what was loaded: 1500 returns as 1000, 2.345 as
    // 2.35 because the box has two decimals, and the unmatched shadow count as -1.
    EXPECT_EQ(preferences.m_fSizeIndicator, 1000.0f);
    EXPECT_EQ(preferences.m_fAutosaveInterval, 2.35f);
    EXPECT_EQ(preferences.m_nShadowSamples, -1);
    EXPECT_EQ(preferences.m_eControlScheme, 2);

    // The second run resets the five pages the first one left alone and does so out of page order.
    // It starts from the values stored above, so each expectation below shows a change made by a
    // reset.
    Edit(
        [](Dialog& dialog)
        {
            ShowPage(dialog, Dialog::PropertyBar);
            ClickButton(dialog.findChild<QPushButton*>("pResetPropertyBar"));
            ShowPage(dialog, Dialog::Navigation);
            ClickButton(dialog.findChild<QPushButton*>("pResetGeneral_2"));
            ShowPage(dialog, Dialog::Autosave);
            ClickButton(dialog.findChild<QPushButton*>("pResetAutosave"));
            ShowPage(dialog, Dialog::TreeWindow);
            ClickButton(dialog.findChild<QPushButton*>("m_pResetTreeWindow"));
            ShowPage(dialog, Dialog::Render);
            ClickButton(dialog.findChild<QPushButton*>("pResetRender"));
            Finish(dialog, QDialogButtonBox::Ok);
        });
    EXPECT_TRUE(preferences.m_bUseSliders);
    EXPECT_EQ(preferences.m_eControlScheme, 0);
    EXPECT_EQ(preferences.m_fAutosaveInterval, 5.0f);
    EXPECT_EQ(preferences.m_fSizeIndicator, 6.0f);
    EXPECT_EQ(preferences.m_nShadowSamples, 1);
    EXPECT_EQ(preferences.m_nSamples, 2);
}

TEST_F(MainWindowPreferencesTest, OkAppliesNavigationThreadsPropertyBarAndTheActiveBackground)
{
    // Each reverse box reaches its own navigation flag.
    const char* const kBoxes[] = {"m_pwReversePanning", "m_pwReverseRotating", "m_pwReverseZooming"};
    for (int i = 0; i < 3; ++i)
    {
        Edit(
            [&](Dialog& dialog)
            {
                ShowPage(dialog, Dialog::Navigation);
                // Each round starts from the reset state, because the box set in the round before
                // is still stored. Without this the second round would end with two boxes on.
                ClickButton(dialog.findChild<QPushButton*>("pResetGeneral_2"));
                ClickButton(dialog.findChild<QCheckBox*>(kBoxes[i]));
                Finish(dialog, QDialogButtonBox::Ok);
            });
        bool abFlags[3] = {};
        ZelGetReverseNavigation(abFlags[0], abFlags[1], abFlags[2]);
        // Only the flag with the box's own number may be set, so swapped wiring shows up as two
        // failures in one round.
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(abFlags[j], i == j) << kBoxes[i] << " flag " << j;
    }

    Edit(
        [](Dialog& dialog)
        {
            // The dialog opens on General, so no ShowPage is needed. The click switches
            // multithreading off, which leaves OpenMP one thread.
            ClickButton(dialog.m_pwMultithreading);
            ShowPage(dialog, Dialog::PropertyBar);
            ClickButton(dialog.m_pwUseGroupStacking);
            // Index 1 is "Slams to top", so the toolbox must leave reveal mode.
            dialog.m_pwGroupClick->setCurrentIndex(1);
            ShowPage(dialog, Dialog::Render);
            // Index 3 is "8x" and ends up as 8 samples in the format, not as the index.
            dialog.m_pwNumSamples->setCurrentIndex(3);
            Finish(dialog, QDialogButtonBox::Ok);
        });
    EXPECT_EQ(omp_get_max_threads(), 1);
    CScrollableToolbox* pToolbox = m_pWindow->GetPropertyBar()->GetToolbox();
    EXPECT_FALSE(pToolbox->IsGroupStacking());
    EXPECT_FALSE(pToolbox->IsRevealMode());
    EXPECT_EQ(m_pWindow->GetGLFormat().samples(), 8) << "for views made from now on";
    Edit([](Dialog& dialog)
         {
             ClickButton(dialog.m_pwMultithreading);
             Finish(dialog, QDialogButtonBox::Ok);
         });
    // The same click switches it on again, with one thread per processor. This also gives the
    // process its threads back for later tests.
    EXPECT_EQ(omp_get_max_threads(), omp_get_num_procs());

    // A changed background redraws the active tree window only.
    m_pWindow->fileNew();
    CTreeDocument* pOther = m_pWindow->GetActiveTreeWindow();
    m_pWindow->fileNew();
    CTreeDocument* pActive = m_pWindow->GetActiveTreeWindow();
    const auto uncheckGradient = [](Dialog& dialog)
    {
        ShowPage(dialog, Dialog::TreeWindow);
        ClickButton(dialog.m_pwGradientBackground);
        Finish(dialog, QDialogButtonBox::Ok);
    };
    // New documents may already be waiting for a redraw, so both flags are cleared first and a set
    // one can only come from the dialog.
    pOther->ClearRedraw();
    pActive->ClearRedraw();
    Edit(uncheckGradient);
    EXPECT_FALSE(Preferences().m_bGradientBackground);
    EXPECT_TRUE(pActive->NeedsRedraw());
    EXPECT_FALSE(pOther->NeedsRedraw());
}

// The import rows on the General page: shown from the limits every import
// is held to, taken on OK, stored for the next start, and reset with the
// page.
TEST_F(MainWindowPreferencesTest, ImportLimitsAreShownAppliedStoredAndReset)
{
    Edit([](Dialog& dialog) {
        EXPECT_EQ(dialog.m_pwImportMegabytes->value(), 2048);
        EXPECT_EQ(dialog.m_pwImportVertices->value(), 50000000);
        EXPECT_EQ(dialog.m_pwImportFaces->value(), 100000000);
        EXPECT_EQ(dialog.m_pwImportSeconds->value(), 600);
        // Only two of the four limits are changed, so the expectations below can also show that an
        // untouched one keeps its value.
        TypeInto(dialog.m_pwImportMegabytes, "1");
        TypeInto(dialog.m_pwImportSeconds, "30");
        Finish(dialog, QDialogButtonBox::Ok);
    });
    // The row counts in units of 1 << 20, so 1 becomes 1048576 bytes.
    EXPECT_EQ(GetMeshImportLimits().MaxFileBytes, uint64_t{1} << 20);
    EXPECT_EQ(GetMeshImportLimits().MaxVertices, 50000000u);
    EXPECT_EQ(GetMeshImportLimits().MaxSeconds, 30.0);

    // A mesh file one byte past a MiB no longer loads, and the refusal names the limit.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string strPath = folder.filePath("big.obj").toStdString();
    {
        const std::string strSquare = "v 0 0 0\nv 2 0 0\nv 2 2 0\nf 1 2 3\n#";
        // The file is a small valid mesh followed by a comment line of x, so its size is the only
        // reason to refuse it: 1048576 + 1 minus the length of the start gives 1048577 bytes in
        // all. Binary mode keeps line ends from changing that count, and the temporary stream is
        // closed at the end of the statement, before the load.
        std::ofstream(strPath, std::ios::binary)
            << strSquare << std::string((size_t{1} << 20) + 1 - strSquare.size(), 'x');
    }
    CAssets assets(nullptr);
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Mesh", -1));
    mesh.Lods[0].FileName = strPath;
    assets.LoadMeshLod(mesh, 0);
    EXPECT_TRUE(mesh.Lods[0].Vertices.empty());
    m_pWindow->textOutput->UpdateConsole();
    EXPECT_NE(m_pWindow->textOutput->toPlainText().toStdString().find(
                  "the file has 1048577 bytes, beyond the import limit of 1048576 bytes"),
              std::string::npos);

    // The next start reads the stored limits.
    m_pWindow.reset();
    // The limits live outside the window and would still hold the values from before. Setting them
    // back to the defaults makes sure that the 1 and 30 seen below were read from the settings.
    SetMeshImportLimits(SImportLimits());
    m_pWindow = std::make_unique<MainWindow>(true);
    m_pWindow->SetMessageService(std::make_unique<SilentMessageService>());
    EXPECT_EQ(GetMeshImportLimits().MaxFileBytes, uint64_t{1} << 20);
    EXPECT_EQ(GetMeshImportLimits().MaxSeconds, 30.0);
    Edit([](Dialog& dialog) {
        EXPECT_EQ(dialog.m_pwImportMegabytes->value(), 1);
        ClickButton(dialog.findChild<QPushButton*>("pResetGeneral"));
        // The reset shows in the row at once, but the limits themselves follow only with Ok.
        EXPECT_EQ(dialog.m_pwImportMegabytes->value(), 2048);
        Finish(dialog, QDialogButtonBox::Ok);
    });
    // 2048 units of 1 << 20 are 2 << 30, or 2147483648 bytes; that does not fit a signed 32-bit
    // int, hence the uint64_t.
    EXPECT_EQ(GetMeshImportLimits().MaxFileBytes, uint64_t{2} << 30);
    EXPECT_EQ(GetMeshImportLimits().MaxSeconds, 600.0);
}

// One picture per page, through the window's own command.
TEST_F(MainWindowPreferencesTest, PagePictures)
{
    // In page order, since the same index picks the page and the picture's name: page 0 is
    // compared with preferences_general.
    const char* const kNames[] = {"general", "tree_window", "property_bar", "render", "navigation", "autosave"};
    for (int i = 0; i < 6; ++i)
        Edit([this, i]() { m_pWindow->slotPreferences(i); },
             [&](Dialog& dialog)
             {
                 ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
                 // An active and an inactive window can be drawn differently, so the dialog is
                 // activated before its picture is taken, with a short wait for the repaint.
                 ActivateForKeys(&dialog);
                 QTest::qWait(50);
                 const QImage image = dialog.grab().toImage();
                 ExpectMatchesBaseline(image, "shell", (std::string("preferences_") + kNames[i]).c_str());
             });
}
} // namespace
