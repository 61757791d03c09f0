// The window itself: first start, layout reset, shortcuts, theme, help,
// the host's boxes and the dock tabs.

#include "WindowFixture.h"

#include "ActivateWindow.h"

#include "CConsoleView.h"
#include "CPropertyBar.h"
#include "ZelProperty.h"
#include "app/CActionBar.h"
#include "settings_bar/CSettingsBar.h"
#include "app/ElideMiddle.h"
#include "atlas_view/CAtlasPane.h"
#include "settings/CSettingsTree.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

namespace
{
// A window writes these keys when it is destroyed, which is why the reset test below looks for
// them only after m_pWindow.reset().
const char* const kLayoutKeys[] = {"MainWindow/Geometry", "MainWindow/Width", "MainWindow/Height",
                                   "MainWindow/Maximized"};

// Separators become "-", so one string comparison covers the order, the grouping and the mnemonics
// of a menu.
QStringList MenuTexts(const QMenu* pMenu)
{
    QStringList texts;
    for (const QAction* pAction : pMenu->actions())
        texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    return texts;
}

TEST_F(CompilerWindowTest, FirstStartShowsTheFormsLayoutWithTheBanner)
{
    ShowWindow();
    // Without a stored layout the size comes from the form itself.
    EXPECT_EQ(m_pWindow->size(), QSize(851, 562));
    EXPECT_FALSE(m_pWindow->isMaximized());
    EXPECT_EQ(m_pWindow->windowTitle(), "Verdaxion v7.0.1 Compiler Orvane");
    // The Output dock too, so that a compile's report is seen.
    for (QDockWidget* pDock : {static_cast<QDockWidget*>(Form().dockActions), static_cast<QDockWidget*>(Form().dockSettings),
                               static_cast<QDockWidget*>(Form().dockPropertyBar), Form().dockOutput})
        EXPECT_TRUE(pDock->isVisible()) << pDock->objectName().toStdString();
    EXPECT_EQ(m_pWindow->dockWidgetArea(Form().dockOutput), Qt::BottomDockWidgetArea);
    EXPECT_EQ(Form().m_pwView->parentWidget(), Form().centralWidget);
    EXPECT_TRUE(Form().actionOutput->isChecked());
    EXPECT_TRUE(Form().actionProperties->isChecked());

    EXPECT_EQ(MenuTexts(Form().menuFile).join('|'),
              "&New|&Open...|-|&Save|Sa&ve incremental|S&ave as...|-|&Recent Files|-|E&xit");
    // With no undo recorded yet, the two entries say so instead of naming a step.
    EXPECT_EQ(MenuTexts(Form().menuEdit).join('|'), "Nothing to undo|Nothing to redo|-|&Preferences...");
    EXPECT_EQ(MenuTexts(Form().menuWindow).join('|'), "Actions|&Properties|&Settings|&Output|-|&Reset layout...");
    EXPECT_EQ(Form().m_pwCompile->text(), "Compile");
    EXPECT_EQ(Form().m_pwExportMesh->text(), "Export meshes");
    EXPECT_EQ(Form().m_pwSkipImageCreation->text(), "Skip image creation");

    Form().m_pwOutputText->UpdateConsole();
    const QStringList lines = Form().m_pwOutputText->toPlainText().split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // Only the end of each line is compared, so whatever the console puts before the text is left
    // out.
    EXPECT_TRUE(lines[0].trimmed().endsWith(QString::fromUtf8("Verdaxion\u00AE v7.0.1 Compiler Orvane")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].trimmed().endsWith("Ready.")) << lines[1].toStdString();
}

TEST_F(CompilerWindowTest, AConfirmedLayoutResetDropsTheStoredLayoutAtExitCancelKeepsIt)
{
    for (const QMessageBox::StandardButton eAnswer : {QMessageBox::Ok, QMessageBox::Cancel})
    {
        // A stored layout to begin with.
        MakeWindow();
        // Destroying the window stores its layout, which gives the reset below something to drop.
        m_pWindow.reset();
        for (const char* pKey : kLayoutKeys)
            ASSERT_TRUE(CompilerStore().contains(pKey)) << pKey;
        // A second window with a fresh recorder, so the message counts start from zero for each
        // answer.
        MakeWindow();
        m_pMessages->m_eAnswer = eAnswer;
        Form().m_pwMenuResetLayout->trigger();
        const bool bReset = eAnswer == QMessageBox::Ok;
        // Ok brings the question and then the restart note, two messages; Cancel brings the
        // question alone.
        ASSERT_EQ(m_pMessages->m_vMessages.size(), bReset ? 2u : 1u);
        EXPECT_EQ(m_pMessages->m_vMessages[0].strTitle, "Reset Layout");
        if (bReset)
        {
            EXPECT_EQ(m_pMessages->m_vMessages[1].strText, "Restart the application for the changes to take effect.");
        }
        // This destruction would normally store the layout again, as the first one did. After Ok
        // the keys must still be missing, so the reset has to suppress that save as well as remove
        // what was stored.
        m_pWindow.reset();
        for (const char* pKey : kLayoutKeys)
            EXPECT_EQ(CompilerStore().contains(pKey), !bReset) << pKey << " answer " << eAnswer;
    }
}

TEST_F(CompilerWindowTest, CtrlYAndCtrlShiftZBothRedo)
{
    ShowWindow();
    // Shortcuts work only in the active window, so without activation the key sequences would do
    // nothing.
    ASSERT_TRUE(ActivateForKeys(m_pWindow.get()));
    ZelProperty* pSize = m_pWindow->GetDocument().GetGeneral().FindProperty("General:Size scalar");
    // The pointer is used across undo and redo, which change the property's value in place.
    ASSERT_NE(pSize, nullptr);
    const float fBefore = pSize->GetFloat();
    for (const QKeySequence& keys : {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")})
    {
        m_pWindow->OnIdle();
        // Records the state before the change. Pushed after SetFloat, the undo would bring back
        // the new value instead of fBefore.
        m_pWindow->PushUndo(nullptr, "size", false);
        pSize->SetFloat(fBefore + 1.0f);
        m_pWindow->EditUndo();
        ASSERT_FLOAT_EQ(pSize->GetFloat(), fBefore);
        ASSERT_TRUE(m_pWindow->GetUndo().CanRedo());
        QTest::keySequence(m_pWindow.get(), keys);
        EXPECT_FLOAT_EQ(pSize->GetFloat(), fBefore + 1.0f) << keys.toString().toStdString();
        // The redo is used up, which shows that the keys ran one step and not merely changed the
        // value.
        EXPECT_FALSE(m_pWindow->GetUndo().CanRedo()) << keys.toString().toStdString();
        // Put back by hand so that the second key sequence starts from the same value.
        pSize->SetFloat(fBefore);
    }
}

TEST_F(CompilerWindowTest, TheThemeSlotLoadsTheStyleSheetOrKeepsTheCurrentOneSilently)
{
    // The working folder and the style sheet belong to the whole process. Both are set again at
    // the end, so that the tests after this one do not inherit them.
    const QString strCurrentFolder = QDir::currentPath();
    // The shipped one is in place after construction.
    EXPECT_TRUE(qApp->styleSheet().contains("QDockWidget::title")) << qApp->styleSheet().left(80).toStdString();

    // An application folder without the style sheet beside it.
    class RelocatedWindow : public MainWindow
    {
    public:
        explicit RelocatedWindow(const std::string& strFolder) : MainWindow(nullptr, true, false), m_strFolder(strFolder) {}
        // While the base constructor runs, a virtual call still reaches MainWindow's own version.
        // This folder counts only for calls made afterwards, such as the slot's.
        std::string GetAppDirectory() override { return m_strFolder; }

    private:
        std::string m_strFolder;
    };
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("bin"));
    m_pWindow.reset();
    auto pWindow = std::make_unique<RelocatedWindow>(folder.filePath("bin").toStdString());
    // Set after the window was built, because construction loads the shipped style sheet and would
    // replace this one.
    qApp->setStyleSheet("QPushButton { color: #123456; }");
    // Removed so that the 1 found below can only have been written by the slot.
    CompilerStore().remove("preferences/Style");
    pWindow->SlotWindowChangeTheme();
    // The missing file leaves the current sheet as it was instead of clearing it; the choice of
    // theme is stored even so.
    EXPECT_EQ(qApp->styleSheet(), "QPushButton { color: #123456; }");
    EXPECT_EQ(CompilerStore().value("preferences/Style").toInt(), 1);
    pWindow.reset();
    qApp->setStyleSheet(QString());
    QDir::setCurrent(strCurrentFolder);
}

TEST_F(CompilerWindowTest, HelpOpensThePagesOfTheManualAndOfAProperty)
{
    // The tree belongs to no document. Its type alone selects the page, compiler_tree, and the
    // property's name becomes the anchor: "Billboard Size" turns into billboard_size.
    CSettingsTree tree;
    m_pWindow->ShowPropertyHelp(&tree, "Billboard Size");
    Form().actionUser_manual->trigger();
    Form().actionAbout_Verdaxion_Compiler->trigger();
    // Three requests but two pages: About opens a box of its own, counted in m_nAbouts.
    ASSERT_EQ(m_pMessages->m_vUrls.size(), 2u);
    // Only the end is compared, which leaves the address of the manual's site out of the test.
    EXPECT_TRUE(m_pMessages->m_vUrls[0].endsWith("/doku.php?id=compiler_tree#billboard_size"))
        << m_pMessages->m_vUrls[0].toStdString();
    EXPECT_TRUE(m_pMessages->m_vUrls[1].endsWith("/doku.php?id=compiler")) << m_pMessages->m_vUrls[1].toStdString();
    EXPECT_EQ(m_pMessages->m_nAbouts, 1);
    EXPECT_TRUE(m_pMessages->m_vMessages.empty());

    // Without a browser the window says so, for either page.
    m_pMessages->m_bBrowserStarts = false;
    // The order is the reverse of the first round: the manual, then the property.
    Form().actionUser_manual->trigger();
    m_pWindow->ShowPropertyHelp(&tree, "Billboard Size");
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 2u);
    for (size_t nMessage = 0; nMessage < 2; ++nMessage)
    {
        const CMessageBoxService::SMessage& message = m_pMessages->m_vMessages[nMessage];
        EXPECT_EQ(message.strText.toStdString(), "No web browser could be started to show the page.");
        // Failed attempts are recorded too. The first round left entries 0 and 1, so message 0
        // belongs to page 2 and message 1 to page 3.
        EXPECT_EQ(message.strInformative, m_pMessages->m_vUrls[nMessage + 2]);
    }
}

TEST_F(CompilerWindowTest, TheHostsBoxesGoThroughTheMessageServiceAndTheCheckBoxSkipsImages)
{
    ShowWindow();
    EXPECT_FALSE(m_pWindow->IsImageCreationSkipped());
    // A check box reacts only over its mark and text, not over its whole width. Six pixels from
    // the left at half height lands on the mark.
    QTest::mouseClick(Form().m_pwSkipImageCreation, Qt::LeftButton, Qt::NoModifier,
                      QPoint(6, Form().m_pwSkipImageCreation->height() / 2));
    EXPECT_TRUE(m_pWindow->IsImageCreationSkipped());
    // The compiler asks through the current host, which must be this window and give the same
    // answer.
    EXPECT_TRUE(CCompilerHost::Current().IsImageCreationSkipped());

    CCompilerHost::Current().ShowLodWarning("Oak");
    CCompilerHost::Current().ShowInformation("Summary", "All packed");
    ASSERT_EQ(m_pMessages->m_vMessages.size(), 2u);
    EXPECT_EQ(m_pMessages->m_vMessages[0].strTitle, "LOD Warning");
    EXPECT_TRUE(m_pMessages->m_vMessages[0].strText.startsWith("The tree \"Oak\" has a different number of LODs"));
    EXPECT_EQ(m_pMessages->m_vMessages[1].strTitle, "Summary");
    EXPECT_EQ(m_pMessages->m_vMessages[1].strText, "All packed");

    // A batch window shows no box and has no check box.
    m_pWindow.reset();
    // This window is given no recorder; the two calls below need only return without waiting for a
    // user.
    MainWindow batch(nullptr, false, false);
    batch.ShowLodWarning("Oak");
    batch.ShowInformation("Summary", "All packed");
    EXPECT_FALSE(batch.IsImageCreationSkipped());
}

TEST_F(CompilerWindowTest, ElideMiddleShortensInTheMiddleOnlyWhatIsTooWide)
{
    const QFontMetrics metrics(QApplication::font());
    const QString strShort = "C:/oak.vqs";
    // A text exactly as wide as the limit counts as fitting and comes back unchanged.
    EXPECT_EQ(ElideMiddle(strShort, metrics.horizontalAdvance(strShort), metrics), strShort);
    const QString strLong = "C:/Trees/Broadleaf/Temperate/European/oak_with_a_long_name.vqs";
    // Half the full width forces a cut while leaving room for the dots and some text at both ends.
    const int nMax = metrics.horizontalAdvance(strLong) / 2;
    const QString strElided = ElideMiddle(strLong, nMax, metrics);
    EXPECT_LT(metrics.horizontalAdvance(strElided), nMax);
    EXPECT_TRUE(strElided.contains("...")) << strElided.toStdString();
    // The part before the first dots must begin the original path and the part after them must end
    // it, so nothing but the middle was taken out.
    EXPECT_TRUE(strLong.startsWith(strElided.section("...", 0, 0))) << strElided.toStdString();
    EXPECT_TRUE(strLong.endsWith(strElided.section("...", 1))) << strElided.toStdString();
    // Nothing fits: unchanged.
    EXPECT_EQ(ElideMiddle(strLong, 1, metrics), strLong);
}

TEST_F(CompilerWindowTest, AMovedDockTabReordersTheDocksAfterTheButtonIsUp)
{
    ShowWindow();
    // Tabbing the second dock onto the first gives the order Settings, Properties.
    m_pWindow->tabifyDockWidget(Form().dockSettings, Form().dockPropertyBar);
    m_pWindow->UpdateMainWindowState();
    QTabBar* pBar = nullptr;
    // Other tab bars may exist in the window. The one for the docks is a direct child of it,
    // visible and with two tabs.
    for (QTabBar* pCandidate : m_pWindow->findChildren<QTabBar*>())
        if (pCandidate->parent() == m_pWindow.get() && pCandidate->count() == 2 && pCandidate->isVisible())
            pBar = pCandidate;
    ASSERT_NE(pBar, nullptr);
    EXPECT_TRUE(pBar->isMovable());
    EXPECT_EQ(pBar->tabText(0), "Settings");
    // Properties is made current, so that the end of the test can tell whether the rebuild keeps
    // the current tab.
    pBar->setCurrentIndex(1);
    // The user drags the first tab behind the second.
    m_pWindow->GetInputState().SetButton(CInputState::MOUSE_LEFT, true);
    pBar->moveTab(0, 1);
    QTest::qWait(30);
    EXPECT_EQ(pBar->tabText(0), "Properties") << "the bar shows the move at once";
    m_pWindow->GetInputState().SetButton(CInputState::MOUSE_LEFT, false);
    // With the button up, a later pass of the event loop reorders the docks.
    QTest::qWait(50);
    // Rebuilt by the window in the new order, the same tab current.
    QStringList tabs;
    QString strCurrent;
    // The bar is searched for again instead of using pBar, as the rebuild may have replaced it.
    for (QTabBar* pCandidate : m_pWindow->findChildren<QTabBar*>())
        if (pCandidate->parent() == m_pWindow.get() && pCandidate->count() == 2 && pCandidate->isVisible())
        {
            tabs = QStringList{pCandidate->tabText(0), pCandidate->tabText(1)};
            strCurrent = pCandidate->tabText(pCandidate->currentIndex());
        }
    EXPECT_EQ(tabs.join('|'), "Properties|Settings");
    // Compared by name and not by index: Properties was at index 1 before the move and is at 0
    // now.
    EXPECT_EQ(strCurrent, "Properties");
}
} // namespace
