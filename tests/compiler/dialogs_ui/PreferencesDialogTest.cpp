// The preferences dialog as the main window runs it, answered with real
// clicks and keys under the test display.

#include "CPropertyBar.h"
#include "CScrollableToolbox.h"
#include "DialogScreenshots.h"
#include "EditorUiFixture.h"
#include "FindWidget.h"
#include "TempSettingsStore.h"
#include "Zel3dCamera.h"
#include "app/MainWindow.h"
#include "app/MainWindowForm.h"
#include "dialogs/CAppPreferencesDialog.h"
#include "preferences/CompilerSettingsStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace
{

// Row i here and row i of kLineEdits stand for the same compiler, so both lists must keep one
// order. Row 5, for example, is PS4 in both.
const char* const kPathKeys[] = {
    "preferences/m_strShaderCompilerDX9",   "preferences/m_strShaderCompilerDX11",
    "preferences/m_strShaderCompilerXB360", "preferences/m_strShaderCompilerXBOne",
    "preferences/m_strShaderCompilerPS3",   "preferences/m_strShaderCompilerPS4",
    "preferences/m_strShaderCompilerPSVita",
};
const char* const kLineEdits[] = {
    "m_pwCompilerDX9", "m_pwCompilerDX11", "m_pwCompilerXB360", "m_pwCompilerXBOne",
    "m_pwCompilerPS3", "m_pwCompilerPS4",  "m_pwCompilerPSVita",
};

// Has to come before a Click on a control of another tab, since the controls of a hidden tab are
// not visible and Click insists on that.
void ShowTab(CAppPreferencesDialog& dialog, int nTab)
{
    QTabBar* pwBar = dialog.GetTabs()->tabBar();
    QTest::mouseClick(pwBar, Qt::LeftButton, Qt::NoModifier, pwBar->tabRect(nTab).center());
    ASSERT_EQ(dialog.GetTabs()->currentIndex(), nTab);
}

void Click(QWidget& parent, const char* pName)
{
    QAbstractButton& button = FindWidget<QAbstractButton>(parent, pName);
    ASSERT_TRUE(button.isVisible()) << pName;
    // A check box without text takes clicks on its indicator only.
    QPoint at = button.rect().center();
    if (QCheckBox* pwBox = qobject_cast<QCheckBox*>(&button))
    {
        QStyleOptionButton option;
        // Copies the box's size and state into the option, from which the style works out where
        // the indicator lies.
        option.initFrom(pwBox);
        at = pwBox->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, pwBox).center();
    }
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, at);
}

// The box's standard buttons are asked for by role, so this does not depend on their labels or on
// the language.
void Finish(CAppPreferencesDialog& dialog, QDialogButtonBox::StandardButton eButton)
{
    QTest::mouseClick(FindWidget<QDialogButtonBox>(dialog, "buttonBox").button(eButton), Qt::LeftButton);
}

void Retype(QLineEdit& edit, const QString& strText)
{
    // Clears the field first, so that an empty text is a way of emptying it.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, strText);
}

// Drives the real main window over a temporary settings store, so a test can compare three places:
// the controls, the window's preferences and the stored values.
class PreferencesDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureEditorUiApplication(); }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        // The window themes the whole application and leaves the theme
        // behind: later tests' pictures are of the plain look.
        m_strStyleSheet = qApp->styleSheet();
        m_pWindow = std::make_unique<MainWindow>(nullptr, true, false);
    }
    void TearDown() override
    {
        // The window goes first, and only then is the style sheet it put on the application taken
        // back.
        m_pWindow.reset();
        qApp->setStyleSheet(m_strStyleSheet);
        // The navigation flags are global and outlive the window, so a test that reverses them
        // would change the next one.
        ZelSetReverseNavigation(false, false, false);
    }

    // Runs the window's command and answers its dialog once it is up; a
    // dialog the answer leaves open is cancelled.
    void Edit(const std::function<void(CAppPreferencesDialog&)>& answer)
    {
        // EditPreferences returns only when its dialog is closed, so the answer is queued before
        // the call and runs inside the dialog's event loop. The flag shows that it did run;
        // otherwise a command that opened no dialog would pass unnoticed.
        bool bAnswered = false;
        QTimer::singleShot(0, m_pWindow.get(), [&]() {
            // The answer may close the dialog and so lead to its destruction. QPointer then turns
            // null, which makes the check after the answer possible.
            QPointer<CAppPreferencesDialog> pDialog = m_pWindow->findChild<CAppPreferencesDialog*>();
            ASSERT_TRUE(pDialog && pDialog->isVisible());
            bAnswered = true;
            answer(*pDialog);
            if (pDialog && pDialog->isVisible())
                pDialog->reject();
        });
        m_pWindow->EditPreferences();
        EXPECT_TRUE(bAnswered);
        EXPECT_EQ(m_pWindow->findChild<CAppPreferencesDialog*>(), nullptr) << "the dialog lives only while it runs";
    }
    static QVariant Stored(const char* pKey)
    {
        // Opens the store anew for each value, so the tests see what was written and not a copy
        // the window holds. A missing key gives an invalid QVariant.
        return OpenCompilerSettingsStore()->value(pKey);
    }
    SCompilerPreferences& Preferences() { return m_pWindow->GetPreferences(); }

    TempSettingsStore m_store;
    QString m_strStyleSheet;
    std::unique_ptr<MainWindow> m_pWindow;
};

TEST_F(PreferencesDialogTest, ResettingTheCompilersStoresNothingUntilOk)
{
    for (QString* pPath : {&Preferences().m_strShaderCompilerDX9, &Preferences().m_strShaderCompilerPS4,
                           &Preferences().m_strShaderCompilerPSVita})
        *pPath = "/custom/compiler";
    // Puts the custom paths into the store, so that the cancelled reset below has something it
    // could wrongly overwrite.
    Preferences().Save();

    Edit([](CAppPreferencesDialog& dialog) {
        EXPECT_EQ(dialog.GetTabs()->currentIndex(), 0);
        EXPECT_EQ(FindWidget<QLineEdit>(dialog, "m_pwCompilerPS4").text(), "/custom/compiler");
        Click(dialog, "m_pwResetShaderCompilers");
        // No Windows path as a Linux default: empty, and it says so.
        EXPECT_EQ(FindWidget<QLineEdit>(dialog, "m_pwCompilerPS4").text(), "");
        EXPECT_FALSE(FindWidget<QLineEdit>(dialog, "m_pwCompilerPS4").placeholderText().isEmpty());
        Finish(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(Stored("preferences/m_strShaderCompilerDX9").toString(), "/custom/compiler");
    EXPECT_EQ(Stored("preferences/m_strShaderCompilerPSVita").toString(), "/custom/compiler");
    // Cancel must leave the window's own copy alone too, not only the store.
    EXPECT_EQ(Preferences().m_strShaderCompilerPS4, "/custom/compiler");

    Edit([](CAppPreferencesDialog& dialog) {
        Click(dialog, "m_pwResetShaderCompilers");
        Finish(dialog, QDialogButtonBox::Ok);
    });
    const SCompilerPreferences defaults;
    // A default-constructed record supplies the expected values. The order follows kPathKeys,
    // because the loop compares them by index.
    const QString* const apDefaults[] = {
        &defaults.m_strShaderCompilerDX9,  &defaults.m_strShaderCompilerDX11, &defaults.m_strShaderCompilerXB360,
        &defaults.m_strShaderCompilerXBOne, &defaults.m_strShaderCompilerPS3,  &defaults.m_strShaderCompilerPS4,
        &defaults.m_strShaderCompilerPSVita,
    };
    for (size_t i = 0; i < std::size(kPathKeys); ++i)
        EXPECT_EQ(Stored(kPathKeys[i]).toString(), *apDefaults[i]) << kPathKeys[i];
}

TEST_F(PreferencesDialogTest, ThePropertyBarAndNavigationResetsChangeOnlyTheirControls)
{
    // These values are the opposite of what the resets give, so a control that a reset misses is
    // noticed.
    Preferences().m_bUseGroupStacking = false;
    Preferences().m_bSmoothScrolling = false;
    Preferences().m_iGroupClick = 1;
    Preferences().m_bReversePanning = true;
    Preferences().m_bReverseRotating = true;
    Preferences().m_bReverseZooming = true;
    // A path on another tab, which neither reset may touch. It is checked in the dialog and again
    // after OK.
    Preferences().m_strShaderCompilerDX11 = "/kept/fxc";
    Preferences().Save();

    Edit([](CAppPreferencesDialog& dialog) {
        ShowTab(dialog, 1);
        EXPECT_EQ(FindWidget<QComboBox>(dialog, "m_pwGroupClick").currentText(), "Slams to top");
        Click(dialog, "m_pwResetPropertyBar");
        // Entry 1 of the list is "Slams to top" and entry 0 is "Reveals"; the stored number is
        // that index.
        EXPECT_EQ(FindWidget<QComboBox>(dialog, "m_pwGroupClick").currentText(), "Reveals");
        EXPECT_TRUE(FindWidget<QCheckBox>(dialog, "m_pwSmoothScrolling").isChecked());
        EXPECT_TRUE(FindWidget<QCheckBox>(dialog, "m_pwUseGroupStacking").isChecked());
        ShowTab(dialog, 2);
        EXPECT_TRUE(FindWidget<QCheckBox>(dialog, "m_pwReverseRotating").isChecked());
        Click(dialog, "m_pwResetNavigation");
        for (const char* pBox : {"m_pwReversePanning", "m_pwReverseRotating", "m_pwReverseZooming"})
            EXPECT_FALSE(FindWidget<QCheckBox>(dialog, pBox).isChecked()) << pBox;
        EXPECT_EQ(FindWidget<QLineEdit>(dialog, "m_pwCompilerDX11").text(), "/kept/fxc");
        Finish(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(Stored("preferences/m_iGroupClick").toInt(), 1);
    EXPECT_FALSE(Stored("preferences/m_bUseGroupStacking").toBool());
    EXPECT_TRUE(Stored("preferences/m_bReverseZooming").toBool());

    // The first round was cancelled, so this dialog opens with the custom values again and the
    // resets have work to do.
    Edit([](CAppPreferencesDialog& dialog) {
        ShowTab(dialog, 1);
        Click(dialog, "m_pwResetPropertyBar");
        ShowTab(dialog, 2);
        Click(dialog, "m_pwResetNavigation");
        Finish(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(Stored("preferences/m_iGroupClick").toInt(), 0);
    EXPECT_TRUE(Stored("preferences/m_bUseGroupStacking").toBool());
    EXPECT_TRUE(Stored("preferences/m_bSmoothScrolling").toBool());
    for (const char* pKey :
         {"preferences/m_bReversePanning", "preferences/m_bReverseRotating", "preferences/m_bReverseZooming"})
        EXPECT_FALSE(Stored(pKey).toBool()) << pKey;
    EXPECT_EQ(Stored("preferences/m_strShaderCompilerDX11").toString(), "/kept/fxc");
}

TEST_F(PreferencesDialogTest, PathsAreStoredExactlyAsTyped)
{
    struct SCase
    {
        int m_nRow;
        const char* m_pTyped;
    };
    // The rows cover an empty path, names between percent signs that must not be expanded, and
    // blanks and backslashes that must not be trimmed or turned.
    const SCase kCases[] = {
        {0, ""},
        {2, "%XEDK%/Bin/win32/fxc.exe"},
        {5, "%SCE_ORBIS_SDK_DIR%/host_tools/bin/orbis-psslc.exe"},
        {6, "  C:\\Tools\\psp2cgc.exe  "},
    };
    for (const SCase& c : kCases)
    {
        Edit([&](CAppPreferencesDialog& dialog) {
            Retype(FindWidget<QLineEdit>(dialog, kLineEdits[c.m_nRow]), QString::fromLatin1(c.m_pTyped));
            Finish(dialog, QDialogButtonBox::Ok);
        });
        EXPECT_EQ(Stored(kPathKeys[c.m_nRow]).toString(), QString::fromLatin1(c.m_pTyped)) << c.m_pTyped;
        // An absent key would also read as an empty text. For the empty row only this check shows
        // that the key was really written.
        EXPECT_TRUE(Stored(kPathKeys[c.m_nRow]).isValid()) << c.m_pTyped;
    }
}

TEST_F(PreferencesDialogTest, AfterOkThePropertyBarAndTheNavigationFollowAtOnce)
{
    CPropertyBar* pBar = m_pWindow->GetForm().dockPropertyBar;
    ASSERT_NE(pBar, nullptr);
    // Both modes have to be on at the start, or the checks that they are off after OK would prove
    // nothing.
    ASSERT_TRUE(pBar->GetToolbox()->IsGroupStacking());
    ASSERT_TRUE(pBar->GetToolbox()->IsRevealMode());

    Edit([](CAppPreferencesDialog& dialog) {
        ShowTab(dialog, 1);
        Click(dialog, "m_pwUseGroupStacking");
        QComboBox& groupClick = FindWidget<QComboBox>(dialog, "m_pwGroupClick");
        // One step down from "Reveals" selects "Slams to top", which turns the reveal mode off.
        QTest::keyClick(&groupClick, Qt::Key_Down);
        ShowTab(dialog, 2);
        Click(dialog, "m_pwReversePanning");
        Click(dialog, "m_pwReverseZooming");
        Finish(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_FALSE(pBar->GetToolbox()->IsGroupStacking());
    // The bar's own action has to follow the preference, or its check mark would contradict the
    // toolbox.
    EXPECT_FALSE(pBar->GetStackingAction()->isChecked());
    EXPECT_FALSE(pBar->GetToolbox()->IsRevealMode());
    // Each flag starts as the opposite of the value expected, so a call that left them unset would
    // fail.
    bool bPanning = false, bRotating = true, bZooming = false;
    ZelGetReverseNavigation(bPanning, bRotating, bZooming);
    EXPECT_TRUE(bPanning);
    EXPECT_FALSE(bRotating);
    EXPECT_TRUE(bZooming);
    EXPECT_EQ(Preferences().m_iGroupClick, 1);
    EXPECT_FALSE(Stored("preferences/m_bUseGroupStacking").toBool());

    // Cancel changes nothing that is in effect.
    Edit([](CAppPreferencesDialog& dialog) {
        ShowTab(dialog, 2);
        Click(dialog, "m_pwResetNavigation");
        Finish(dialog, QDialogButtonBox::Cancel);
    });
    ZelGetReverseNavigation(bPanning, bRotating, bZooming);
    EXPECT_TRUE(bPanning);
    EXPECT_TRUE(bZooming);
}

TEST_F(PreferencesDialogTest, AGroupClickTheListDoesNotHaveShowsAsReveals)
{
    // Set in memory and not saved: the dialog takes its values from the window's preferences. As
    // the list has no entry 7, it shows entry 0, and OK then stores that.
    Preferences().m_iGroupClick = 7;
    Edit([](CAppPreferencesDialog& dialog) { Finish(dialog, QDialogButtonBox::Ok); });
    EXPECT_EQ(Preferences().m_iGroupClick, 0);
}

TEST_F(PreferencesDialogTest, EachTabLooksAsRecorded)
{
    // The dialog is made directly with a default record, so the pictures do not depend on what a
    // store holds.
    CAppPreferencesDialog dialog(nullptr);
    dialog.ShowPreferences(SCompilerPreferences());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.size(), QSize(607, 300));
    // Follows the order of the tabs, since the tab's index picks the picture's name.
    const char* const apNames[] = {"preferences_shader_compilers", "preferences_property_bar",
                                   "preferences_navigation"};
    for (int nTab = 0; nTab < 3; ++nTab)
    {
        ShowTab(dialog, nTab);
        // Gives the new page time to be laid out and painted before its picture is taken.
        QTest::qWait(20);
        ExpectDialogMatchesBaseline(dialog, apNames[nTab]);
    }
}

} // namespace
