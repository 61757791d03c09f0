// The main window's commands that reach its tree windows, through the real
// window with the broadleaf sample open: the View menu's tree-window entries
// and their check marks, the keys and events the main window filters, the
// application services that need the view, the window properties that other
// parts read, and the "Edges" wireframe over the tree.
#include "ActivateWindow.h"
#include "SampleMainWindowFixture.h"
#include "ScreenshotBaseline.h"

#include "model/TreeBakeTools.h"
#include "model/TreeDrawState.h"
#include "model/TreeEditTools.h"
#include "model/TreeModel.h"
#include "shell/ui/CMainWindowViewCommands.h"
#include "treewindow/TreeWindowProperties.h"
#include "view/StrokeCapture.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/ViewPicking.h"
#include "wind/CFan.h"

#include "ZelProperty.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>

#include <array>
#include <cstdlib>
#include <functional>

namespace
{
using Item = HostedTreeWindow::ViewItem;

// Adds short access to the active tree window's properties. Both helpers dereference Window()
// unchecked, so a test may call them only while a tree window is open.
class MainWindowTreeWindowCommandsTest : public SampleMainWindowFixture
{
protected:
    // Returns the window's own property object, so a Set call on the result changes it in place.
    // The slot is one of the kTw constants.
    ZelProperty& Property(int nSlot) { return *Window()->GetWindowProperty(nSlot); }
    // The window's properties take effect at their next read.
    void ApplyProperties() { Window()->UpdateProperties(); }
};

} // namespace

// --- View › Tree window, Tools › Generate collision primitives ---------------------------------------------

TEST_F(MainWindowTreeWindowCommandsTest, TheTreeWindowEntriesShowTheViewsStateAndToggleIt)
{
    struct Case
    {
        // A pointer to a data member names the action without needing a window. The loop binds it
        // to the fixture's main window with the .* operator.
        QAction* MainWindow::*pAction;
        Item eItem;
    };
    const Case cases[] = {{&MainWindow::actionOverlay, Item::Overlay},
                          {&MainWindow::actionLight, Item::Light},
                          {&MainWindow::actionAxis_indicator, Item::AxisIndicator},
                          {&MainWindow::actionHeight_indicator, Item::HeightIndicator},
                          {&MainWindow::actionGround_shadow, Item::GroundShadow},
                          {&MainWindow::actionGrid, Item::Grid}};
    HostedTreeWindow* pHosted = Hosted();
    ASSERT_NE(pHosted, nullptr);
    // The sample shows its axis, height indicator, ground and grid.
    for (Item eShown : {Item::AxisIndicator, Item::HeightIndicator, Item::GroundShadow, Item::Grid})
        EXPECT_TRUE(pHosted->IsViewItemShown(eShown)) << static_cast<int>(eShown);
    for (const Case& c : cases)
    {
        QAction* pAction = (*m_pWindow).*c.pAction;
        SCOPED_TRACE(pAction->objectName().toStdString());
        ASSERT_TRUE(pAction->isEnabled());
        // The starting state is read, not assumed: Overlay and Light are missing from the check
        // above, so they may start either way. The first trigger must flip both the view and the
        // check mark, the second must bring both back, which leaves the view as it was for the
        // next case.
        const bool bShown = pHosted->IsViewItemShown(c.eItem);
        EXPECT_EQ(pAction->isChecked(), bShown);
        pAction->trigger();
        Settle();
        EXPECT_EQ(pHosted->IsViewItemShown(c.eItem), !bShown);
        EXPECT_EQ(pAction->isChecked(), !bShown);
        pAction->trigger();
        Settle();
        EXPECT_EQ(pHosted->IsViewItemShown(c.eItem), bShown);
        EXPECT_EQ(pAction->isChecked(), bShown);
    }
    // A change made in the window itself shows when the menu opens.
    const bool bGrid = pHosted->IsViewItemShown(Item::Grid);
    // This toggles the grid without going through the menu's action, so the check mark has to be
    // brought up to date separately. Emitting aboutToShow stands in for opening the menu and
    // avoids a popup that would wait for input.
    Window()->GetDisplayToggles().ToggleGrid();
    emit m_pWindow->menuTree_window->aboutToShow();
    EXPECT_EQ(m_pWindow->actionGrid->isChecked(), !bGrid);
}

TEST_F(MainWindowTreeWindowCommandsTest, ExtrasAndCollisionPrimitivesActOnTheActiveTreeWindow)
{
    CTreeModel& model = Window()->GetTreeModel();
    // The whole flag word is kept. The first toggle may change any part of it, but the second has
    // to restore exactly this value.
    const uint32_t uiFlags = model.GetDrawState().GetDrawFlags();
    m_pWindow->GetViewCommands().SlotToggleExtras();
    EXPECT_NE(model.GetDrawState().GetDrawFlags(), uiFlags);
    m_pWindow->GetViewCommands().SlotToggleExtras();
    EXPECT_EQ(model.GetDrawState().GetDrawFlags(), uiFlags);

    std::vector<QString> vAsked;
    // The runner takes the place of showing the dialog: it notes the title and answers Rejected at
    // once, so no modal loop blocks the test. The size check below then proves that the command
    // asked exactly once.
    Window()->GetSceneObjects().SetDialogRunner([&vAsked](QDialog& dialog) {
        vAsked.push_back(dialog.windowTitle());
        return static_cast<int>(QDialog::Rejected);
    });
    m_pWindow->actionGenerate_collision_primitives->trigger();
    EXPECT_EQ(vAsked.size(), 1u);
}

// --- keys and events ------------------------------------------------------------------------------------------

TEST_F(MainWindowTreeWindowCommandsTest, TheOKeyOnTheViewBakesWithoutTheDialogOnlyWhenItBypassesIt)
{
    struct Case
    {
        bool bBypass;
        size_t nDialogs;
    };
    CTreeModel& model = Window()->GetTreeModel();
    // A small bake.
    model.GetBakeTools().GetAmbientOcclusionSettings().m_nSamples = 1;
    // With the preference on, O must open no dialog and leave the occlusion current. With it off,
    // one dialog must open, and the occlusion must stay out of date.
    for (const Case c : {Case{true, 0u}, Case{false, 1u}})
    {
        SCOPED_TRACE(c.bBypass);
        // Both results are reset on each pass. The first pass ends with the occlusion current, and
        // without the reset the second would find it current although its dialog was rejected.
        m_vDialogs.clear();
        model.GetBakeTools().SetAmbientOcclusionCurrent(false);
        m_pWindow->GetPreferences().m_bOBypassesAODialog = c.bBypass;
        ASSERT_TRUE(ActivateForKeys(m_pWindow.get()));
        View()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // A shortcut depends on the active window and the focused widget. Asserting the focus here
        // keeps a failed setup from looking like a shortcut that does not work.
        ASSERT_EQ(QApplication::focusWidget(), View());
        // As a user types it: the shortcut takes the press, the release follows.
        QTest::keyPress(View(), Qt::Key_O);
        QTest::keyRelease(View(), Qt::Key_O);
        Settle();
        EXPECT_EQ(m_vDialogs.size(), c.nDialogs);
        // Without the dialog the bake ran; the rejected dialog bakes nothing.
        EXPECT_EQ(model.GetBakeTools().IsAmbientOcclusionCurrent(), c.bBypass);
        // The application keeps its own record of held keys. Since the shortcut takes the press,
        // this makes sure that O does not stay marked as down after the release.
        EXPECT_FALSE(m_pWindow->GetApp().IsKeyDown('O'));
    }
}

TEST_F(MainWindowTreeWindowCommandsTest, TheSubWindowsCloseClosesTheTreeWindowAskingWhenModified)
{
    enum class How
    {
        SystemMenu,
        CtrlF4,
        CloseEvent
    };
    struct Case
    {
        const char* pName;
        How eHow;
        bool bModified;
        // The answer given to the save question. In the unchanged rows no question is expected, so
        // the value there plays no part.
        QMessageBox::StandardButton eAnswer;
        // The expected outcome: how many questions appear, and whether the tree window is gone
        // afterwards. A modified window answered with No gives 1 and true; with Cancel it gives 1
        // and false.
        size_t nQuestions;
        bool bClosed;
    };
    const Case cases[] = {
        {"system menu, unchanged", How::SystemMenu, false, QMessageBox::No, 0, true},
        {"system menu, modified, not saved", How::SystemMenu, true, QMessageBox::No, 1, true},
        {"system menu, modified, cancelled", How::SystemMenu, true, QMessageBox::Cancel, 1, false},
        {"Ctrl+F4, unchanged", How::CtrlF4, false, QMessageBox::No, 0, true},
        {"Ctrl+F4, modified, not saved", How::CtrlF4, true, QMessageBox::No, 1, true},
        {"Ctrl+F4, modified, cancelled", How::CtrlF4, true, QMessageBox::Cancel, 1, false},
        {"close event, unchanged", How::CloseEvent, false, QMessageBox::No, 0, true},
        {"close event, modified, cancelled", How::CloseEvent, true, QMessageBox::Cancel, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // A case that closed its window leaves none, so a new copy is opened. A cancelled case
        // leaves its window open and the next case uses it again: the first Ctrl+F4 row starts
        // with the window that the cancelled system menu row kept.
        if (Window() == nullptr)
        {
            ASSERT_NE(OpenSample(), nullptr);
        }
        ASSERT_EQ(SubWindowCount(), 1);
        // Set in both directions, because a window kept by a cancelled case is still marked
        // modified, and an unchanged row would then be asked a question.
        Window()->SetModified(c.bModified);
        m_pMessages->m_vMessages.clear();
        // The answer has to be in place before the close starts, since the question comes up while
        // the close is being handled.
        m_pMessages->m_eAnswer = c.eAnswer;
        QMdiSubWindow* pSubWindow = m_pWindow->findChild<QMdiArea*>()->currentSubWindow();
        ASSERT_NE(pSubWindow, nullptr);
        switch (c.eHow)
        {
        case How::CtrlF4:
        {
            // A real key press on the focused view, as a user types it.
            ASSERT_TRUE(ActivateForKeys(m_pWindow.get()));
            View()->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), View());
            QTest::keyClick(View(), Qt::Key_F4, Qt::ControlModifier);
            break;
        }
        case How::SystemMenu:
        {
            QAction* pClose = nullptr;
            // Qt builds this menu itself, so the entry is found by its text. The ampersand that
            // marks the mnemonic is part of that text and has to be in the comparison.
            for (QAction* pAction : pSubWindow->systemMenu()->actions())
                if (pAction->text() == QStringLiteral("&Close"))
                    pClose = pAction;
            ASSERT_NE(pClose, nullptr);
            pClose->trigger();
            break;
        }
        case How::CloseEvent:
        {
            QCloseEvent event;
            // sendEvent delivers before it returns and does not take ownership, so the event may
            // live on the stack. A posted event would have to be allocated on the heap.
            QCoreApplication::sendEvent(pSubWindow, &event);
            break;
        }
        }
        // Work that the close has queued must run before the windows are counted.
        Settle();
        EXPECT_EQ(m_pMessages->m_vMessages.size(), c.nQuestions)
            << (m_pMessages->m_vMessages.empty() ? std::string()
                                                 : m_pMessages->m_vMessages.front().strText.toStdString());
        EXPECT_EQ(SubWindowCount(), c.bClosed ? 0 : 1);
        EXPECT_EQ(Window() == nullptr, c.bClosed);
    }
}

// A drag that leaves or drops ends without its button's release reaching
// anyone: the main window gets a left-button release in its place.
TEST_F(MainWindowTreeWindowCommandsTest, ADragLeaveOrDropReleasesTheLeftButtonAtTheMainWindow)
{
    // Watches the mouse releases addressed to the object it is installed on. Releases that go to
    // that object's child widgets do not pass through it.
    class ReleaseRecorder : public QObject
    {
    public:
        bool eventFilter(QObject* pObject, QEvent* pEvent) override
        {
            (void)pObject;
            if (pEvent->type() == QEvent::MouseButtonRelease)
            {
                const auto* pMouse = static_cast<QMouseEvent*>(pEvent);
                // The values are copied out because the event need not outlive its delivery. The
                // position is relative to the receiving widget.
                m_vReleases.push_back({pMouse->button(), pMouse->buttons(), pMouse->position().toPoint(),
                                       pMouse->modifiers()});
            }
            // Returning false lets the event travel on, so recording does not change how the
            // window handles it.
            return false;
        }
        struct Release
        {
            Qt::MouseButton eButton;
            // The buttons still held after the release, as opposed to the one that changed.
            // Releasing the left button with no other held gives NoButton here.
            Qt::MouseButtons eButtons;
            QPoint ptAt;
            Qt::KeyboardModifiers eModifiers;
        };
        std::vector<Release> m_vReleases;
    };
    // A drag the main window takes (a model file that does not exist), left
    // or dropped on the view.
    QMimeData model;
    model.setUrls({QUrl::fromLocalFile(QStringLiteral("/nowhere/tree.vpm"))});
    // Sends the enter and reports whether it was accepted. Delivery is synchronous, so the answer
    // can be read from the event straight after sending.
    auto enter = [&model](QWidget* pTarget) {
        QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &model, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pTarget, &event);
        return event.isAccepted();
    };
    // Qt hands the leave and the drop to the widget that took the enter.
    const std::pair<const char*, std::function<void(QWidget*)>> events[] = {
        {"drag leave",
         [](QWidget* pTarget) {
             QDragLeaveEvent leave;
             QCoreApplication::sendEvent(pTarget, &leave);
         }},
        {"drop",
         [&model](QWidget* pTarget) {
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &model, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(pTarget, &drop);
         }},
    };
    for (const auto& [pName, fnSend] : events)
    {
        SCOPED_TRACE(pName);
        ReleaseRecorder recorder;
        // The filter sits on the main window while the drag events go to the view, so a recorded
        // release has really reached the main window. It is installed before the enter, so a
        // release sent too early would make the count 2 and fail the check.
        m_pWindow->installEventFilter(&recorder);
        ASSERT_TRUE(enter(View()));
        fnSend(View());
        m_pWindow->removeEventFilter(&recorder);
        ASSERT_EQ(recorder.m_vReleases.size(), 1u);
        const ReleaseRecorder::Release& release = recorder.m_vReleases.front();
        EXPECT_EQ(release.eButton, Qt::LeftButton);
        EXPECT_EQ(release.eButtons, Qt::NoButton);
        EXPECT_EQ(release.ptAt, QPoint(0, 0));
        EXPECT_EQ(release.eModifiers, Qt::NoModifier);
    }
}

// --- services -----------------------------------------------------------------------------------------------------

TEST_F(MainWindowTreeWindowCommandsTest, MakeCurrentAndTheSwapCountdownUseTheActiveView)
{
    // Another widget's context is current, as after a preview drew.
    QOpenGLWidget* pOther = nullptr;
    // Any other widget with an initialized context will do; the loop keeps the last one it finds.
    // An invalid widget has no context that could be made current.
    for (QOpenGLWidget* pWidget : m_pWindow->findChildren<QOpenGLWidget*>())
        if (pWidget != View() && pWidget->isValid())
            pOther = pWidget;
    ASSERT_NE(pOther, nullptr);
    pOther->makeCurrent();
    // Without this the check after MakeCurrent could pass even if the call did nothing.
    ASSERT_NE(QOpenGLContext::currentContext(), View()->context());
    m_pWindow->GetApp().MakeCurrent();
    EXPECT_EQ(QOpenGLContext::currentContext(), View()->context());

    // After a progress dialog the view is updated until its paints counted
    // down, then it presents by itself.
    Hosted()->SetSwapCountdown(2);
    // The paints that run here must take the count from 2 past 0 to -1.
    Settle();
    EXPECT_EQ(Hosted()->GetSwapCountdown(), -1);
}

TEST_F(MainWindowTreeWindowCommandsTest, TheWindDisplayModeChecksItsFanEntry)
{
    // The numbers run against the wording: 2 is never, 1 is when the wind is on, 0 is always.
    const std::pair<int, QAction* MainWindow::*> cases[] = {{2, &MainWindow::actionNever},
                                                            {1, &MainWindow::actionWhen_wind_is_on},
                                                            {0, &MainWindow::actionAlways}};
    for (const auto& [nMode, pAction] : cases)
    {
        m_pWindow->GetApp().SetWindDisplayMode(nMode);
        EXPECT_EQ(m_pWindow->GetApp().GetWindDisplayMode(), nMode);
        EXPECT_TRUE(((*m_pWindow).*pAction)->isChecked()) << nMode;
    }
}

TEST_F(MainWindowTreeWindowCommandsTest, SaveAndExitSavesTheActiveModelAtTheNextIdlePass)
{
    // With the old file gone, its existence later proves that a new save took place.
    QFile::remove(SamplePath());
    Window()->SetModified(true);
    // The slot is called by name through Qt's meta-object system. It runs at once in this thread
    // but must only note the request: no exit code may appear until Settle lets the event loop
    // run.
    QMetaObject::invokeMethod(m_pWindow.get(), "SaveAndExit");
    EXPECT_TRUE(m_vExitCodes.empty());
    Settle();
    EXPECT_TRUE(QFileInfo::exists(SamplePath()));
    EXPECT_FALSE(Window()->IsModified());
    // Comparing the whole vector also catches a second exit request.
    EXPECT_EQ(m_vExitCodes, std::vector<int>{-1});
}

// --- window properties that other parts read -----------------------------------------------------------------

TEST_F(MainWindowTreeWindowCommandsTest, WindowPropertiesReachTheirReaders)
{
    CTreeWindow& window = *Window();
    CTreeModel& model = window.GetTreeModel();
    const CStrokeCapture& stroke = window.GetDisplaySystem().GetPicking().GetStroke();
    // The shown window applied its defaults: "Absolute", 0.01.
    EXPECT_TRUE(stroke.GetSpacingRule().m_bAbsolute);
    EXPECT_FLOAT_EQ(stroke.GetSpacingRule().m_fAbsolute, 0.01f);
    // Opaque black wireframe edges.
    EXPECT_FLOAT_EQ(model.GetDrawState().GetEdgeColor().a, 1.0f);

    struct Case
    {
        const char* pName;
        std::function<void()> fnSet;
        std::function<bool()> fnArrived;
    };
    // The rows run in order on one window and their settings add up. The first switches the
    // spacing to relative, so the second has to bring absolute back, with 0.5 in place of the
    // default 0.01. The getters are called again inside each check and therefore see the state
    // after the update.
    const Case cases[] = {
        {"relative spacing", [&] { Property(kTwSpacingStyle).SetInt(0); Property(kTwRelativeSpacing).SetFloat(0.2); },
         [&] { return !stroke.GetSpacingRule().m_bAbsolute && stroke.GetSpacingRule().m_fRelative == 0.2f; }},
        {"absolute spacing", [&] { Property(kTwSpacingStyle).SetInt(1); Property(kTwAbsoluteSpacing).SetFloat(0.5); },
         [&] { return stroke.GetSpacingRule().m_bAbsolute && stroke.GetSpacingRule().m_fAbsolute == 0.5f; }},
        {"hover", [&] { Property(kTwHoverEnabled).SetBool(true); },
         [&] { return window.GetDisplaySystem().GetPicking().IsHoverTracking(); }},
        {"manipulator size", [&] { Property(kTwManipulatorSizeScale).SetFloat(2.5); },
         [&] { return model.GetDrawState().GetManipulatorSize() == 2.5f; }},
        {"scribe colour", [&] { Property(kTwScribeColor).SetColor(0xFF0000FFu); },
         [&] {
             const ZelRgba& c = model.GetDrawState().GetEdgeColor();
             // Red and alpha are both full in the value set above, so this proves that the colour
             // arrives, whichever of the two the top byte holds.
             return c.r == 1.0f && c.g == 0.0f && c.a == 1.0f;
         }},
        {"user constants",
         [&] {
             Property(kTwUserConstant1Y).SetFloat(3.0);
             Property(kTwUserConstant2W).SetFloat(-4.0);
         },
         [&] {
             const std::array<float, 8>& a = model.GetDrawState().GetUserShaderConstants();
             // The eight values are two groups of four in the order X, Y, Z, W. Constant 1 Y lands
             // at index 1 and constant 2 W at 4 + 3 = 7. Index 0 is not set here and must still
             // hold 1.
             return a[0] == 1.0f && a[1] == 3.0f && a[7] == -4.0f;
         }},
    };
    for (const Case& c : cases)
    {
        c.fnSet();
        // Setting a property is not enough for its reader; the update passes the new value on, so
        // it has to come between the set and the check.
        ApplyProperties();
        EXPECT_TRUE(c.fnArrived()) << c.pName;
    }
}

// --- View › Edges -------------------------------------------------------------------------------------------------

TEST_F(MainWindowTreeWindowCommandsTest, EdgesDrawTheWireframeOverTheWholeTree)
{
    CTreeWindow& window = *Window();
    // The pictures below are compared pixel by pixel, so whatever affects the view's size, camera
    // or motion is settled before the first grab. Hiding the docks also keeps their widths out of
    // the stored picture.
    for (QDockWidget* pDock : m_pWindow->findChildren<QDockWidget*>())
        pDock->hide();
    // A still picture: no wind, no heads-up display, a small view.
    if (CFan* pFan = window.GetTreeModel().GetFan(); pFan != nullptr && pFan->IsWindEnabled())
        pFan->ToggleWind();
    Property(kTwShowOverlay).SetBool(false);
    m_pWindow->resize(700, 600);
    // Framing the tree comes after the resize, because the fit depends on the size of the view.
    window.ZoomExtents(0);
    Settle();
    auto grab = [this]() {
        View()->update();
        Settle();
        return View()->grabFramebuffer();
    };
    CTreeModel& model = window.GetTreeModel();
    // A picture without the tree serves as the reference that tells tree pixels from background.
    // Drawing must be switched on again before the next grab.
    model.GetDrawState().SetSuppressDraw(true);
    const QImage background = grab();
    model.GetDrawState().SetSuppressDraw(false);
    const QImage shaded = grab();
    m_pWindow->actionEdges->trigger();
    ASSERT_TRUE(m_pWindow->actionEdges->isChecked());
    const QImage edged = grab();
    // Saving the pictures is optional and has no influence on the result.
    if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
    {
        shaded.save(QString(pFolder) + "/edges_off.png");
        edged.save(QString(pFolder) + "/edges_on.png");
    }
    // The tree covers about as many pixels with its edges as without (the
    // fault left one branch), and the black lines darken it.
    auto treeStats = [&background](const QImage& image) {
        size_t nPixels = 0;
        double dGray = 0.0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                const QColor b = background.pixelColor(x, y);
                // A pixel belongs to the tree when its three channel differences add up to more
                // than 20. Against a background of 100, 100, 100 the colour 107, 107, 107 gives 21
                // and counts, while 106, 107, 107 gives 20 and does not.
                if (std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) + std::abs(c.blue() - b.blue()) > 20)
                {
                    ++nPixels;
                    dGray += qGray(image.pixel(x, y));
                }
            }
        // The mean gray covers tree pixels alone, so the background does not dilute it. An image
        // without any yields 0 instead of a division by zero.
        return std::make_pair(nPixels, nPixels != 0 ? dGray / static_cast<double>(nPixels) : 0.0);
    };
    const auto [nShaded, dShadedGray] = treeStats(shaded);
    const auto [nEdged, dEdgedGray] = treeStats(edged);
    // A minimum size for the tree gives the ratio below a meaning. With 10000 shaded pixels, the
    // edged picture needs more than 9000.
    EXPECT_GT(nShaded, 2000u);
    EXPECT_GT(static_cast<double>(nEdged), 0.9 * static_cast<double>(nShaded));
    // Means are compared, not sums, so a slightly different pixel count does not decide the
    // result.
    EXPECT_LT(dEdgedGray, dShadedGray);
    // The checks above compare pictures from the same run; this one holds the edged picture
    // against the stored one.
    ExpectMatchesBaseline(edged, "treewindow", "edges_broadleaf");

    // The second trigger must clear both the check mark and the model's draw state.
    m_pWindow->actionEdges->trigger();
    EXPECT_FALSE(m_pWindow->actionEdges->isChecked());
    EXPECT_FALSE(model.GetDrawState().IsShowingEdges());
}
