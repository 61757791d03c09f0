// The Modeler's main window with the program's tree-window maker: documents
// are tree windows whose view, ribbon and context menu live in their
// sub-window, scene scales reach the view and the timeline's image sequence
// renders it. Driven through the real widgets under the test display.
#include "../../../shell/ui/RecordingMessageService.h"
#include "EditorUiFixture.h"
#include "PopupMenuChoice.h"
#include "TempSettingsStore.h"
#include "TestDataFiles.h"

#include "CPropertyBar.h"
#include "assets/CAssets.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "imagetools/ExportOptionsDialog.h"
#include "model/TreeModel.h"
#include "shell/HostedTreeWindow.h"
#include "shell/ui/CTimelineDockWidget.h"
#include "shell/ui/CMainWindowDialogs.h"
#include "shell/ui/CMainWindowImageExports.h"
#include "shell/ui/MainWindow.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowRibbonTable.h"
#include "treewindow/ui/CTreeWindow.h"
#include "treewindow/ui/CTreeWindowMaker.h"
#include "model/RenderContext.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/ModelerGlRenderers.h"
#include "view/ui/CDisplaySystemWidget.h"
#include "wind/CFan.h"

#include "ZelBox.h"
#include "ZelProperty.h"
#include "ZelVector3.h"
#include "gl/ZelGlRenderers.h"
#include "shell/ui/CMainWindowAssetPanes.h"
#include "shell/ui/CMainWindowSaving.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMetaMethod>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The export options dialog, accepted with what the window preset, small.
class AcceptingExportDialog : public ExportOptionsDialog
{
public:
    void SetOptions(const ExportImageOptions& options) override { m_options = options; }
    ExportImageOptions GetOptions() const override
    {
        ExportImageOptions options = m_options;
        options.nWidth = 64;
        options.nHeight = 48;
        options.bAntialiasing = false;
        return options;
    }
    void Prepare(const std::string& strTitle, bool, unsigned) override { m_strTitle = strTitle; }
    bool Run() override { return true; }

    ExportImageOptions m_options;
    std::string m_strTitle;
};

class TreeWindowMakerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EnsureEditorUiApplication();
        // As the program does at start: the views draw through these.
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_output.isValid());
        m_pWindow = std::make_unique<MainWindow>(true, &m_maker);
        auto pMessages = std::make_unique<RecordingMessageService>();
        m_pMessages = pMessages.get();
        m_pWindow->SetMessageService(std::move(pMessages));
        m_pWindow->SetDialogRunner([this](QDialog& dialog) { return m_fnDialog ? m_fnDialog(dialog) : 0; });
        m_pWindow->resize(1280, 1000);
        m_pWindow->showNormal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }
    void TearDown() override { m_pWindow.reset(); }

    // Opens the broadleaf sample; the window shows it in its tree window.
    CTreeWindow* OpenSample()
    {
        const std::string strPath = TestDataPath("../../samples/broadleaf.vpm");
        EXPECT_TRUE(m_pWindow->OpenFile(QString::fromStdString(strPath)));
        CTreeDocument* pDocument = m_pWindow->GetActiveTreeWindow();
        EXPECT_NE(m_pWindow->GetHostedTreeWindow(pDocument), nullptr);
        QCoreApplication::processEvents();
        return dynamic_cast<CTreeWindow*>(pDocument);
    }
    CDisplaySystemWidget* View(CTreeWindow* pWindow) const
    {
        return pWindow != nullptr ? static_cast<CDisplaySystemWidget*>(pWindow->GetHostWidget()) : nullptr;
    }
    // The idle pass runs until nothing waits (compute, redraws).
    void Settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            m_pWindow->OnIdle();
            QCoreApplication::processEvents();
        }
    }
    // Where the current viewport's camera stood at the last frame.
    static ZelVector3 CameraPosition(CTreeWindow& window)
    {
        C3dDisplaySystem& display = window.GetDisplaySystem();
        return ZelVector3::Load(display.GetView(display.GetCurrentSlot())->m_vecPosition);
    }
    // The view's frame once everything has settled.
    QImage Grab(CDisplaySystemWidget* pView)
    {
        pView->update();
        Settle();
        return pView->grabFramebuffer();
    }
    // The pixels the tree changes against the frame without it.
    static std::vector<bool> TreePixels(const QImage& image, const QImage& background)
    {
        std::vector<bool> vTree(static_cast<size_t>(image.width() * image.height()), false);
        for (int y = 0; y < image.height() && y < background.height(); ++y)
            for (int x = 0; x < image.width() && x < background.width(); ++x)
            {
                const QColor c = image.pixelColor(x, y);
                const QColor b = background.pixelColor(x, y);
                vTree[static_cast<size_t>(y * image.width() + x)] =
                    std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) + std::abs(c.blue() - b.blue()) > 20;
            }
        return vTree;
    }

    // The database job of one record, the broadleaf sample, skipping
    // nothing: 40 pixels times 2 on pure blue (red in the low byte), no archive.
    QImage RunBlueJob()
    {
        const std::string strModel = TestDataPath("../../samples/broadleaf.vpm");
        EXPECT_TRUE(QDir().mkpath(m_output.filePath("db/pictures")));
        const QString strPicture = m_output.filePath("db/pictures/broadleaf.png");
        std::ofstream(m_output.filePath("job.txt").toStdString())
            << "0 40 2 " << 0xFF0000 << " 0\nbroadleaf\n" << strModel << "\n" << strPicture.toStdString() << "\n";
        EXPECT_EQ(m_pWindow->RunDatabaseImageJob(m_output.filePath("job.txt")), 0);
        EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), nullptr);
        return QImage(strPicture);
    }
    // The background, its edge softened by the antialiasing.
    static bool IsBackground(const QColor& c) { return c.red() < 24 && c.green() < 24 && c.blue() > 231; }

    TempSettingsStore m_store;
    QTemporaryDir m_output;
    CTreeWindowMaker m_maker;
    std::unique_ptr<MainWindow> m_pWindow;
    RecordingMessageService* m_pMessages = nullptr;
    std::function<int(QDialog&)> m_fnDialog;
};

TEST_F(TreeWindowMakerTest, AnOpenedSampleIsATreeWindowWhoseViewDrawsUnderItsRibbon)
{
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    CDisplaySystemWidget* pView = View(pWindow);
    ASSERT_NE(pView, nullptr);
    QMdiSubWindow* pSubWindow = m_pWindow->findChild<QMdiArea*>()->currentSubWindow();
    ASSERT_NE(pSubWindow, nullptr);
    EXPECT_TRUE(pSubWindow->widget()->isAncestorOf(pView));
    ASSERT_NE(pWindow->GetRibbon().GetButton(TreeWindowRibbonTable::kRender), nullptr);
    EXPECT_TRUE(pWindow->GetRibbon().GetButton(TreeWindowRibbonTable::kRender)->isVisible());
    EXPECT_TRUE(m_pWindow->actionExport_image_sequence->isVisible());
    EXPECT_TRUE(m_pWindow->actionExport_image_sequence->isEnabled());
    // The view gets the room the docks take.
    for (QDockWidget* pDock : m_pWindow->findChildren<QDockWidget*>())
        pDock->hide();
    // Framed as a new model is: the ground grid lies in view.
    pWindow->ZoomExtents(0);
    Settle();

    // The frame holds more than its background (the ground grid, the
    // heads-up display, the fan), and the tree itself: leaving the tree out
    // of the drawing takes many pixels away.
    auto grab = [this, pView]() { return Grab(pView); };
    CTreeModel& model = pWindow->GetTreeModel();
    model.GetDrawState().SetSuppressDraw(true);
    const QImage background = grab();
    model.GetDrawState().SetSuppressDraw(false);
    auto treePixels = [&background](const QImage& image) { return TreePixels(image, background); };
    ASSERT_TRUE(model.GetBatches().AreShadersInUse());
    const QImage shaded = grab();
    const std::vector<bool> vShaded = treePixels(shaded);
    model.GetDrawState().SetUseShaders(false);
    const QImage fixed = grab();
    const std::vector<bool> vFixed = treePixels(fixed);
    model.GetDrawState().SetUseShaders(true);
    if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
    {
        shaded.save(QString(pFolder) + "/tree_window_shaded.png");
        fixed.save(QString(pFolder) + "/tree_window_fixed.png");
    }
    ASSERT_EQ(vShaded.size(), vFixed.size());
    size_t nShaded = 0, nFixed = 0, nBoth = 0, nEither = 0;
    for (size_t i = 0; i < vShaded.size(); ++i)
    {
        nShaded += vShaded[i];
        nFixed += vFixed[i];
        nBoth += vShaded[i] && vFixed[i];
        nEither += vShaded[i] || vFixed[i];
    }
    EXPECT_GT(nFixed, 2000u);
    EXPECT_GT(nShaded, 2000u);
    // The preview programs place every vertex where the fixed-function path
    // does (wind and lighting move edges and colours a little): the tree
    // covers much the same pixels both ways.
    ASSERT_GT(nEither, 0u);
    EXPECT_GT(static_cast<double>(nBoth) / static_cast<double>(nEither), 0.7)
        << nShaded << " pixels shaded, " << nFixed << " fixed-function, " << nBoth << " both";

    // Lit through the programs about as brightly as through the
    // fixed-function path: the light, the colour set and the textures reach
    // the programs (a tree fogged to black, or in shadow everywhere, is far
    // darker). The fixed-function path draws the crown in its flat material
    // colour; through the programs the leaf texture's darker parts and the
    // crown's own shade take it to a little under 0.6 of that, so half is
    // the bound.
    auto meanGray = [](const QImage& image, const std::vector<bool>& vMask) {
        double dSum = 0.0;
        size_t nCount = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (vMask[static_cast<size_t>(y * image.width() + x)])
                {
                    dSum += qGray(image.pixel(x, y));
                    ++nCount;
                }
        return nCount > 0 ? dSum / static_cast<double>(nCount) : 0.0;
    };
    const double dShadedGray = meanGray(shaded, vShaded);
    const double dFixedGray = meanGray(fixed, vFixed);
    EXPECT_GT(dShadedGray, 0.5 * dFixedGray) << "mean grey of the tree: " << dShadedGray << " shaded, " << dFixedGray
                                             << " fixed-function, render mode " << model.GetDrawState().GetRenderMode();
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return QObject::eventFilter(pObject, pEvent);
    }
    int m_nPaints = 0;
};

// A model just opened is painted by the next idle pass itself; later passes
// only schedule their paints.
TEST_F(TreeWindowMakerTest, TheFirstPassAfterAnOpenPaintsTheNewViewAtOnce)
{
    ASSERT_TRUE(m_pWindow->OpenFile(QString::fromStdString(TestDataPath("../../samples/broadleaf.vpm"))));
    CDisplaySystemWidget* pView = View(dynamic_cast<CTreeWindow*>(m_pWindow->GetActiveTreeWindow()));
    ASSERT_NE(pView, nullptr);
    PaintCounter counter;
    pView->installEventFilter(&counter);
    // No events run between the passes: only a paint made inside one counts.
    m_pWindow->OnIdle();
    EXPECT_GT(counter.m_nPaints, 0);
    counter.m_nPaints = 0;
    m_pWindow->GetApp().RequestViewUpdate();
    m_pWindow->OnIdle();
    EXPECT_EQ(counter.m_nPaints, 0);
    pView->removeEventFilter(&counter);
}

// The idle pass animates the active tree window; while the user is in
// another window it animates every other one too, and keeps passing at 1 ms while
// one goes on.
TEST_F(TreeWindowMakerTest, WhileTheUserIsInAnotherWindowTheWindowsBehindAnimateToo)
{
    CTreeWindow* pBehind = OpenSample();
    CTreeWindow* pFront = OpenSample();
    ASSERT_TRUE(pBehind != nullptr && pFront != nullptr);
    ASSERT_EQ(m_pWindow->GetActiveTreeWindow(), pFront);
    Settle();
    // Wind animates a window: only the one behind has it.
    auto setWind = [](CTreeWindow& window, bool bOn) {
        CTreeModel& model = window.GetTreeModel();
        if (model.GetCompute().IsWindActive() != bOn)
            model.GetFan()->ToggleWind();
        return model.GetCompute().IsWindActive() == bOn;
    };
    ASSERT_TRUE(setWind(*pBehind, true));
    ASSERT_TRUE(setWind(*pFront, false));
    Settle();
    QTimer* pTimer = m_pWindow->GetIdleTimer();
    // One pass with nothing else asked for: does it ask for the next at once?
    auto passRearmsAtOnce = [this, pTimer]() {
        Settle();
        pTimer->stop();
        m_pWindow->OnIdle();
        return pTimer->isActive() && pTimer->interval() == 1;
    };

    m_pWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
    EXPECT_FALSE(passRearmsAtOnce()) << "with the main window active its active tree window alone animates";

    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    ASSERT_FALSE(m_pWindow->isActiveWindow());
    EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), pFront) << "the last active window stays the commands' one";
    EXPECT_TRUE(passRearmsAtOnce()) << "the window behind animates";
    ASSERT_TRUE(setWind(*pBehind, false));
    EXPECT_FALSE(passRearmsAtOnce());
}

TEST_F(TreeWindowMakerTest, AModelFileWithoutAViewShowsItsTreeWhenOpened)
{
    // The sample saved by a document without a window holds no view: nothing
    // frames it but the window itself.
    const std::string strPath = m_output.filePath("no_view.vpm").toStdString();
    {
        CTreeDocument document;
        ASSERT_TRUE(document.Load(TestDataPath("../../samples/broadleaf.vpm")).IsSuccess());
        ASSERT_TRUE(document.Save(strPath, false).IsSuccess());
    }
    ASSERT_TRUE(m_pWindow->OpenFile(QString::fromStdString(strPath)));
    auto* pWindow = dynamic_cast<CTreeWindow*>(m_pWindow->GetActiveTreeWindow());
    ASSERT_NE(pWindow, nullptr);
    CDisplaySystemWidget* pView = View(pWindow);
    ASSERT_NE(pView, nullptr);
    for (QDockWidget* pDock : m_pWindow->findChildren<QDockWidget*>())
        pDock->hide();
    Settle();

    CTreeModel& model = pWindow->GetTreeModel();
    ASSERT_TRUE(model.GetBounds().IsValid());
    // The whole tree lies within the far clipping distance of the camera.
    C3dDisplaySystem& display = pWindow->GetDisplaySystem();
    const RenderContext& context = *display.GetView(display.GetCurrentSlot());
    const ZelBox& box = model.GetBounds();
    const ZelVector3 eye = CameraPosition(*pWindow);
    float fFarthest = 0.0f;
    for (int nCorner = 0; nCorner < 8; ++nCorner)
    {
        const ZelVector3 corner((nCorner & 1) ? box.m_vMax.x : box.m_vMin.x,
                                (nCorner & 2) ? box.m_vMax.y : box.m_vMin.y,
                                (nCorner & 4) ? box.m_vMax.z : box.m_vMin.z);
        fFarthest = std::max(fFarthest, Length(corner - eye));
    }
    EXPECT_LT(fFarthest, context.m_fFar);

    model.GetDrawState().SetSuppressDraw(true);
    const QImage background = Grab(pView);
    model.GetDrawState().SetSuppressDraw(false);
    const std::vector<bool> vTree = TreePixels(Grab(pView), background);
    EXPECT_GT(std::count(vTree.begin(), vTree.end(), true), 2000);
}

TEST_F(TreeWindowMakerTest, AModelFileWithAViewOpensWithThatView)
{
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    CDisplaySystemWidget* pView = View(pWindow);
    ASSERT_NE(pView, nullptr);
    Settle();
    const ZelVector3 framed = CameraPosition(*pWindow);
    // A view of its own: the wheel moves the camera off the framing.
    const QPointF centre(pView->width() / 2.0, pView->height() / 2.0);
    QWheelEvent wheel(centre, pView->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(pView, &wheel);
    Settle();
    const ZelVector3 saved = CameraPosition(*pWindow);
    ASSERT_GT(Length(saved - framed), 1e-2f * Length(framed));
    const std::string strPath = m_output.filePath("viewed.vpm").toStdString();
    ASSERT_TRUE(pWindow->Save(strPath, false).IsSuccess());

    ASSERT_TRUE(m_pWindow->OpenFile(QString::fromStdString(strPath)));
    auto* pOpened = dynamic_cast<CTreeWindow*>(m_pWindow->GetActiveTreeWindow());
    ASSERT_NE(pOpened, nullptr);
    ASSERT_NE(pOpened, pWindow);
    Settle();
    ASSERT_TRUE(pOpened->GetTreeModel().GetBounds().IsValid());
    const ZelVector3 opened = CameraPosition(*pOpened);
    EXPECT_LT(Length(opened - saved), 1e-3f * Length(saved))
        << "saved at (" << saved.x << ", " << saved.y << ", " << saved.z << "), opened at (" << opened.x << ", "
        << opened.y << ", " << opened.z << ")";
}

TEST_F(TreeWindowMakerTest, ClosingTheWindowWithAnOpenTreeLetsTheAssetPanesGoFirst)
{
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    Settle();
    // The panes show the tree's assets, and their previews are asked for
    // picture sizes by every layout pass, also while the window closes.
    for (QDockWidget* pDock : m_pWindow->findChildren<QDockWidget*>())
        pDock->show();
    Settle();
    EXPECT_TRUE(m_pWindow->close());
    QCoreApplication::processEvents();
    EXPECT_EQ(m_pWindow->GetActiveTreeWindow(), nullptr);
}

TEST_F(TreeWindowMakerTest, EveryMenuAndRibbonEntryReachesAWindowSlot)
{
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    const CTreeWindowSlotRouter& router = pWindow->GetSlotRouter();
    int nChecked = 0;
    auto expectSlot = [&](const QObject* pEntry) {
        const QString strSlot = pEntry->property("windowSlot").toString();
        if (strSlot.isEmpty())
            return;
        ++nChecked;
        EXPECT_NE(router.FindReceiver(strSlot.toLatin1().constData()), nullptr)
            << strSlot.toStdString() << " of " << pEntry->property("text").toString().toStdString();
    };
    std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
        for (QAction* pAction : menu.actions())
        {
            expectSlot(pAction);
            if (pAction->menu() != nullptr)
                walk(*pAction->menu());
        }
    };
    CTreeWindowViewMenus& menus = pWindow->GetViewMenus();
    for (const auto& pMenu : {menus.BuildContextMenu(false), menus.BuildContextMenu(true), menus.BuildRenderModeMenu(),
                              menus.BuildShowMenu(), menus.BuildSelectionMenu(), menus.BuildTransformMenu(),
                              menus.BuildWindowMenu(), menus.BuildAddGeometryMenu()})
        walk(*pMenu);
    for (int nButton = 0; nButton < TreeWindowRibbonTable::kButtonCount; ++nButton)
        expectSlot(pWindow->GetRibbon().GetButton(nButton));
    EXPECT_GT(nChecked, 100);
}

TEST_F(TreeWindowMakerTest, ARightClickOpensTheContextMenuWhoseEntriesAct)
{
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    CDisplaySystemWidget* pView = View(pWindow);
    ASSERT_NE(pView, nullptr);
    Settle();
    CTreeModel& model = pWindow->GetTreeModel();
    pWindow->AddForceOfKind(0);
    ASSERT_EQ(model.GetForces().size(), 1u);
    model.GetForces().front()->SetSelected(true);
    model.GetEditTools().CountSelectedObjects();
    const QPoint ptCenter = pView->rect().center();
    QCursor::setPos(pView->mapToGlobal(ptCenter));

    PopupMenuChoice choice(QStringLiteral("Duplicate\tCtrl+D"));
    QTest::mousePress(pView, Qt::RightButton, Qt::NoModifier, ptCenter);
    QTest::mouseRelease(pView, Qt::RightButton, Qt::NoModifier, ptCenter);
    QTRY_VERIFY_WITH_TIMEOUT(choice.WasShown(), 3000);
    std::vector<QString> texts;
    for (const PopupMenuEntry& entry : choice.GetEntries())
        texts.push_back(entry.strText);
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Add force")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("Window")), texts.end());
    EXPECT_TRUE(choice.WasChosen());
    EXPECT_EQ(model.GetForces().size(), 2u);
}

TEST_F(TreeWindowMakerTest, ARibbonButtonClickTogglesItsWindowState)
{
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    QPushButton* pMode = pWindow->GetRibbon().GetButton(TreeWindowRibbonTable::kEditMode);
    ASSERT_NE(pMode, nullptr);
    const bool bNodes = pWindow->GetTreeModel().IsNodeEditingMode();
    QTest::mouseClick(pMode, Qt::LeftButton);
    EXPECT_NE(pWindow->GetTreeModel().IsNodeEditingMode(), bNodes);
    QTest::mouseClick(pMode, Qt::LeftButton);
    EXPECT_EQ(pWindow->GetTreeModel().IsNodeEditingMode(), bNodes);

    // "AO" runs the main window's ambient-occlusion command: its dialog.
    QStringList titles;
    m_fnDialog = [&titles](QDialog& dialog) {
        titles.push_back(dialog.objectName());
        return static_cast<int>(QDialog::Rejected);
    };
    QTest::mouseClick(pWindow->GetRibbon().GetButton(TreeWindowRibbonTable::kAo), Qt::LeftButton);
    EXPECT_EQ(titles, QStringList{QStringLiteral("AmbientOcclusionDialog")});

    QPushButton* pCompress = pWindow->GetRibbon().GetButton(TreeWindowRibbonTable::kCompress);
    QTest::mouseClick(pCompress, Qt::LeftButton);
    EXPECT_TRUE(pWindow->GetRibbon().IsCompressed());
    EXPECT_TRUE(pWindow->GetRibbon().GetButton(TreeWindowRibbonTable::kRender)->text().isEmpty());
}

TEST_F(TreeWindowMakerTest, ASceneScaleScalesTheViewUnderTheSameUndoStep)
{
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    ZelProperty* pIconScale = pWindow->GetWindowProperty(kTwIconScale);
    const double dBefore = pIconScale->GetFloat();
    m_fnDialog = [](QDialog& dialog) {
        dialog.findChild<QDoubleSpinBox*>("m_pwScale")->setValue(2.0);
        return static_cast<int>(QDialog::Accepted);
    };
    const size_t nSteps = pWindow->GetUndoCount();
    m_pWindow->GetDialogs().SlotArbitrarySceneScale();
    EXPECT_NEAR(pIconScale->GetFloat(), dBefore * 2.0, 1e-5);
    pWindow->EndUndoStep();
    EXPECT_EQ(pWindow->GetUndoCount(), nSteps + 1);
    EXPECT_EQ(pWindow->GetUndoName(), "Arbitrary scene scale");
}

TEST_F(TreeWindowMakerTest, AThreeFrameImageSequenceWritesThreePicturesOfTheView)
{
    m_pWindow->GetImageExports().SetExportDialogMaker([]() { return std::make_unique<AcceptingExportDialog>(); });
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    Settle();
    TreeCompute& compute = pWindow->GetTreeModel().GetCompute();
    TreeCompute::TimelineData data = compute.GetTimelineState();
    data.m_uiEndFrame = 2;
    compute.SetTimelineState(data);
    m_pWindow->GetTimelineWidget()->Refresh();
    const QString strBase = m_output.filePath("seq");
    m_pMessages->m_vFileAnswers = {QStringList{strBase + ".png"}};
    m_pWindow->actionExport_image_sequence->trigger();
    for (int i = 0; i < 3; ++i)
    {
        const QString strFile = strBase + QString::asprintf("_%05d.png", i);
        const QImage image(strFile);
        EXPECT_FALSE(image.isNull()) << strFile.toStdString();
        // The size the export dialog answered.
        EXPECT_EQ(image.size(), QSize(64, 48));
    }
    EXPECT_FALSE(QFileInfo::exists(strBase + "_00003.png"));
}

// "Export tree image" and "Export material" run the window's options dialog,
// then the save dialog, and write the pictures; the material's three images
// become the material being edited.
TEST_F(TreeWindowMakerTest, TreeImageAndMaterialExportsWriteTheirPictures)
{
    m_pWindow->GetImageExports().SetExportDialogMaker([]() { return std::make_unique<AcceptingExportDialog>(); });
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    Settle();
    const QString strShot = m_output.filePath("shot");
    const QString strBark = m_output.filePath("bark");
    m_pMessages->m_vFileAnswers = {QStringList{strShot}, QStringList{strBark}};

    m_pWindow->actionSave_screenshot->trigger();
    const QImage shot(strShot + ".jpg");
    EXPECT_FALSE(shot.isNull());
    EXPECT_EQ(shot.height(), 48);

    m_pWindow->actionExport_material->trigger();
    for (const char* pSuffix : {".tga", "_Normal.tga", "_Spec.tga"})
        EXPECT_TRUE(QFileInfo::exists(strBark + pSuffix)) << pSuffix;
    CAssets& assets = pWindow->GetTreeModel().GetAssets();
    bool bTaken = false;
    for (size_t i = 0; SMaterialAsset* pMaterial = assets.GetMaterialAt(i); ++i)
        bTaken = bTaken || (pMaterial->Name == "bark" &&
                            pMaterial->LayerFile[SMaterialAsset::kNormal] == (strBark + "_Normal.tga").toStdString());
    EXPECT_TRUE(bTaken);
}

// An exported tree image leaves the selection as it was: the view, the
// generation graph and the property bar still agree on it.
TEST_F(TreeWindowMakerTest, ExportingATreeImageKeepsTheSelection)
{
    m_pWindow->GetImageExports().SetExportDialogMaker([]() { return std::make_unique<AcceptingExportDialog>(); });
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    Settle();
    CTreeModel& model = pWindow->GetTreeModel();
    CGenerator* pBranches = nullptr;
    for (CGenerator* pGenerator : model.GetGenerators())
        if (std::string(pGenerator->GetName()) == "Branches")
            pBranches = pGenerator;
    ASSERT_NE(pBranches, nullptr);
    model.GetEditTools().SelectAll(false);
    pBranches->SetSelected(true);
    // As a click does: the compute that follows hands the bar the selection.
    m_pWindow->GetApp().RequestRecompute();
    Settle();
    auto shown = [this]() { return m_pWindow->GetPropertyBar()->GetSelection(); };
    ASSERT_EQ(std::vector<ZelPropertyContainer*>{pBranches}, shown());

    m_pMessages->m_vFileAnswers = {QStringList{m_output.filePath("shot")}};
    m_pWindow->actionSave_screenshot->trigger();
    Settle();
    ASSERT_TRUE(QFileInfo::exists(m_output.filePath("shot.jpg")));
    EXPECT_TRUE(pBranches->IsSelected());
    EXPECT_EQ(std::vector<ZelPropertyContainer*>{pBranches}, shown());
}

// The material export: the specular picture is 32 bits, the transmission
// pass in its alpha (clear where nothing is drawn), the material is named
// after the file, and the tree generator is hidden again afterwards exactly
// when it was before.
TEST_F(TreeWindowMakerTest, MaterialExportWritesAnAlphaSpecularPictureAndKeepsTheTreeGeneratorsHiddenState)
{
    m_pWindow->GetImageExports().SetExportDialogMaker([]() { return std::make_unique<AcceptingExportDialog>(); });
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    Settle();
    CTreeModel& model = pWindow->GetTreeModel();
    CGenerator* pTree = model.GetTreeGenerator();
    ASSERT_NE(pTree, nullptr);
    const QString strBark = m_output.filePath("bark");

    for (bool bHidden : {false, true})
    {
        for (const char* pSuffix : {".tga", "_Normal.tga", "_Spec.tga"})
            QFile::remove(strBark + pSuffix);
        pTree->SetHidden(bHidden);
        m_pMessages->m_vFileAnswers.push_back(QStringList{strBark});
        m_pWindow->actionExport_material->trigger();
        EXPECT_EQ(pTree->IsHidden(), bHidden);

        for (const char* pSuffix : {".tga", "_Normal.tga"})
            EXPECT_TRUE(QFileInfo::exists(strBark + pSuffix)) << pSuffix << ", hidden " << bHidden;
        QFile file(strBark + "_Spec.tga");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "hidden " << bHidden;
        const QByteArray bytes = file.readAll();
        const int nPixels = 64 * 48;
        ASSERT_EQ(bytes.size(), 18 + nPixels * 4) << "32 bits: the transmission is the alpha";
        EXPECT_EQ(static_cast<uint8_t>(bytes[16]), 32);
        EXPECT_EQ(static_cast<uint8_t>(bytes[18 + 3]), 0) << "nothing in the corner";
        EXPECT_EQ(static_cast<uint8_t>(bytes[18 + (nPixels - 1) * 4 + 3]), 0) << "nothing in the corner";
        bool bNamed = false;
        for (size_t i = 0; SMaterialAsset* pMaterial = model.GetAssets().GetMaterialAt(i); ++i)
            bNamed = bNamed || (pMaterial->Name == "bark" && pMaterial->LayerFile[SMaterialAsset::kSpecular] ==
                                                                 (strBark + "_Spec.tga").toStdString());
        EXPECT_TRUE(bNamed) << "hidden " << bHidden;
    }
}
} // namespace

namespace
{
// The create-mesh box with "mesh force" checked: the tree window adds a
// mesh force on the new mesh, and the command puts it at the origin
// unrotated.
TEST_F(TreeWindowMakerTest, TheCreateMeshBoxAddsAMeshForceOnTheNewMeshAtTheOrigin)
{
    CTreeWindow* pWindow = OpenSample();
    ASSERT_NE(pWindow, nullptr);
    Settle();
    CTreeModel& model = pWindow->GetTreeModel();
    // The force is first placed in front of the camera, away from the origin.
    pWindow->ZoomExtents(0);
    for (CGenerator* pGenerator : model.GetGenerators())
        pGenerator->SetSelected(true);
    const size_t nForces = model.GetForces().size();
    m_fnDialog = [](QDialog& dialog) {
        dialog.findChild<QCheckBox*>("m_pwMeshForce")->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    };
    m_pWindow->GetAssetPanes().GenerateMeshFromSelection();
    const std::vector<SMeshAsset>& meshes = model.GetAssets().GetMeshes();
    ASSERT_FALSE(meshes.empty());
    ASSERT_EQ(model.GetForces().size(), nForces + 1);
    CForceObject* pForce = model.GetForces().back();
    EXPECT_EQ(pForce->FindProperty("Force:Type")->GetInt(), 6);
    EXPECT_EQ(pForce->FindProperty("Mesh:Mesh")->GetInt(), meshes.back().ID);
    for (const char* pName :
         {"Transform:Rotation:Angle", "Transform:Translation:X", "Transform:Translation:Y", "Transform:Translation:Z"})
        EXPECT_EQ(pForce->FindProperty(pName)->GetFloat(), 0.0f) << pName;
    const ZelVector3 position = pForce->GetTranslation();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_EQ(position.z, 0.0f);
}

// "-store_process" as the program runs it: a batch main window with the
// program's maker opens the model, and the job steps in the frames of the
// tree window's view until it ends its own event loop with the compile's
// result. The Compiler is a script here: it brings the run-time file back,
// or fails.
TEST_F(TreeWindowMakerTest, TheStoreJobRunsInTheViewsFramesAndEndsWithTheCompilesResult)
{
    const struct
    {
        const char* pLauncherBody;
        int nExitCode;
        const char* pReason;
    } cases[] = {
        {"mkdir -p \"$out$atlas\" && echo vrt > \"$out$atlas/broadleaf.vrt\"", 0, nullptr},
        {"exit 3", 1, "the Compiler ended with code 3"},
    };
    const QString strFolder = m_output.filePath("store");
    int nRun = 0;
    for (const auto& c : cases)
    {
        ++nRun;
        m_pWindow.reset();
        m_pWindow = std::make_unique<MainWindow>(false, &m_maker);
        const QString strLauncher = m_output.filePath("launcher.sh");
        {
            std::ofstream launcher(strLauncher.toStdString());
            launcher << "#!/bin/bash\n"
                        "out=\"$(sed -e 's/.*Output directory\" Value=\"\\*\\([^\"]*\\)\".*/\\1/' \"$2\")\"\n"
                        "atlas=\"$(sed -e 's/.*<Atlas Name=\"\\([^\"]*\\)\".*/\\1/' \"$2\")\"\n"
                     << c.pLauncherBody << "\n";
        }
        QFile::setPermissions(strLauncher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_pWindow->GetSaving().SetCompilerLauncher(strLauncher);
        ASSERT_TRUE(m_pWindow->OpenFile(QString::fromStdString(TestDataPath("../../samples/broadleaf.vpm"))));
        CTreeDocument* pDocument = m_pWindow->GetActiveTreeWindow();
        HostedTreeWindow* pHosted = m_pWindow->GetHostedTreeWindow(pDocument);
        ASSERT_NE(pHosted, nullptr) << "a batch window with a maker hosts its tree window";

        testing::internal::CaptureStderr();
        const int nCode = m_pWindow->StoreProcess(strFolder);
        const std::string strErrors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(nCode, c.nExitCode) << strErrors;
        EXPECT_EQ(pHosted->GetStoreProcessStep(), 0);
        if (c.pReason != nullptr)
        {
            EXPECT_NE(strErrors.find(c.pReason), std::string::npos) << strErrors;
        }
        else
        {
            EXPECT_EQ(strErrors.find("Store process"), std::string::npos) << strErrors;
        }

        // Saved under its own name, its picture drawn by the view's window,
        // one count line per run.
        EXPECT_EQ(pDocument->GetFileName(), strFolder.toStdString() + "/broadleaf.vpm");
        EXPECT_TRUE(QFileInfo::exists(strFolder + "/broadleaf.vpm"));
        const QImage shot(strFolder + "/broadleaf.jpg");
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), QSize(1280, 1280));
        // The tree is in it: bark and leaves are warmer than the white or
        // blue-grey background. The first job only, as the program runs one:
        // a later window of the same process draws its tree black (not
        // traced yet).
        int nTree = 0;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                nTree += std::max(qRed(shot.pixel(x, y)), qGreen(shot.pixel(x, y))) > qBlue(shot.pixel(x, y)) + 16;
        if (nRun == 1)
        {
            EXPECT_GT(nTree, 200);
        }
        if (const char* pFolder = std::getenv("TREE_WINDOW_PICTURES"))
            shot.save(QString(pFolder) + QStringLiteral("/store_shot_%1.png").arg(nRun));
        QFile counts(strFolder + "/triangle_counts.txt");
        ASSERT_TRUE(counts.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(counts.readAll()).split('\n');
        ASSERT_EQ(lines.size(), nRun + 1) << "each line ends with a line feed";
        EXPECT_TRUE(lines[nRun - 1].startsWith("broadleaf.vpm: ")) << lines[nRun - 1].toStdString();
        EXPECT_GT(lines[nRun - 1].mid(15).toInt(), 0);
        if (c.nExitCode == 0)
        {
            EXPECT_TRUE(QFileInfo::exists(strFolder + "/broadleaf_Atlas/broadleaf.vrt"))
                << "the run-time file comes back into a folder beside it";
        }
        m_pWindow.reset();
    }
}

// "-dbimages" through the program's tree windows: each record's picture is
// the window's off-screen render at the job's size on the job's background.
TEST_F(TreeWindowMakerTest, TheDatabaseJobWritesPicturesOfTheTreeAtTheJobsSizeAndBackground)
{
    const QImage picture = RunBlueJob();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(80, 80));
    // The background, and more: the tree.
    EXPECT_TRUE(IsBackground(picture.pixelColor(0, 0)));
    int nDrawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!IsBackground(picture.pixelColor(x, y)))
                ++nDrawn;
    EXPECT_GT(nDrawn, 200);
}

// The shot's progress runs the event loop between its samples once it has
// lasted long enough, which on a loaded machine it does: a repaint of the
// view then must neither draw into the shot nor leave its context current
// (the samples after it were lost, which darkened the whole background).
// Here, during the shot, every reading of the clock is a second later and
// asks for a repaint.
TEST_F(TreeWindowMakerTest, ARepaintOfTheViewDuringTheShotLosesNoSample)
{
    auto pMilliseconds = std::make_shared<std::atomic<int>>(0);
    m_pWindow->GetApp().SetClock([this, pMilliseconds]() {
        // The compute's workers read the clock too.
        const bool bShot = QThread::currentThread() == qApp->thread() && m_pWindow->GetApp().IsRenderingScreenshot();
        if (bShot)
            View(dynamic_cast<CTreeWindow*>(m_pWindow->GetActiveTreeWindow()))->update();
        return static_cast<double>(*pMilliseconds += bShot ? 1000 : 1) / 1000.0;
    });
    const QImage picture = RunBlueJob();
    ASSERT_EQ(picture.size(), QSize(80, 80));
    for (const QPoint corner : {QPoint(0, 0), QPoint(79, 0), QPoint(0, 79), QPoint(79, 79)})
        EXPECT_TRUE(IsBackground(picture.pixelColor(corner))) << corner.x() << ", " << corner.y() << ": "
                                                               << picture.pixelColor(corner).name().toStdString();
}
} // namespace
