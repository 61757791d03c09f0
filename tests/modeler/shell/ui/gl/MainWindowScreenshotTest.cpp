// A picture of the main window's default layout without a model, compared
// with tests/data/shell/main_window_default.png with a per-channel
// tolerance. After a deliberate change of the layout, rewrite it under the
// test display (Xvfb 1280 x 1024) with
//   VERDAXION_REWRITE_BASELINES=1 tests/modeler_ui_gl_tests --gtest_filter='MainWindowScreenshot*'
// and look at the rewritten file before committing it.

#include "CEditorHost.h"
#include "CSplineEditorDialog.h"
#include "EditorUiFixture.h"
#include "ScreenshotBaseline.h"
#include "shell/ui/CConsoleView.h"
#include "shell/ui/CMessageService.h"
#include "shell/ui/CModelerEditorHost.h"
#include "shell/ui/MainWindow.h"
#include "gl/ZelGlRenderers.h"
#include "view/gl/ModelerGlRenderers.h"

#include <QCursor>
#include <QScreen>
#include <QTest>

#include <memory>

namespace
{
// Answers every box with OK, shows none.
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

TEST(MainWindowScreenshot, DefaultLayoutWithoutAModel)
{
    EnsureEditorUiApplication();
    // As the program does at start: the docks' views draw through these.
    InstallZelGlRenderers();
    InstallModelerGlRenderers();
    TempSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    MainWindow window(true);
    window.SetMessageService(std::make_unique<SilentMessageService>());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The test display has no window manager to honour the maximized state:
    // the window takes the screen as one would give it.
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    window.setGeometry(window.screen()->availableGeometry());
    QTest::qWait(200);
    window.textOutput->UpdateConsole();
    // Tests running beside this one move the display's one pointer: it is
    // put back over the view, where nothing shows a hover.
    QCursor::setPos(window.mapToGlobal(window.rect().center()));
    QCoreApplication::processEvents();
    ExpectMatchesBaseline(window.grab().toImage(), "shell", "main_window_default");
}
} // namespace

namespace
{
TEST(MainWindowCurveEditor, EveryOpenUsesTheOneCurveEditor)
{
    EnsureEditorUiApplication();
    TempSettingsStore store;
    ASSERT_TRUE(store.IsValid());
    MainWindow window(true);
    window.SetMessageService(std::make_unique<SilentMessageService>());
    CEditorHost* pHost = CEditorHost::Instance();
    ASSERT_EQ(pHost, static_cast<CEditorHost*>(&window.GetEditorHost()));
    ModelerEditorRequests* pModeler = CEditorHost::ModelerRequests();
    ASSERT_NE(pModeler, nullptr);
    pModeler->OpenCurveEditor({}, CSplineEditorDialog::ProfileMode, QPoint(100, 100), 0.0f, 1.0f);
    CSplineEditorDialog* pEditor = window.GetEditorHost().GetCurveEditor();
    ASSERT_NE(pEditor, nullptr);
    EXPECT_TRUE(pEditor->IsProfileMode());
    pModeler->OpenCurveEditor({}, CSplineEditorDialog::ParentMode, QPoint(120, 100), 0.0f, 1.0f);
    EXPECT_EQ(window.GetEditorHost().GetCurveEditor(), pEditor);
    EXPECT_FALSE(pEditor->IsProfileMode());
    EXPECT_EQ(window.findChildren<CSplineEditorDialog*>().size(), 1);
}
} // namespace
