// The application services' requests as they reach the real main window with
// the broadleaf sample open: the generation editor's layout after undo and
// after a stroke, a stroke fitted again while it is drawn, the timeline under
// the wheel of a camera-file view, a reloaded texture, the links read at open,
// the bake before a save, the asset preview's record and the manipulators'
// refresh.
// Before any header that pulls in gl.h.
#include <GL/glew.h>

#include "SampleMainWindowFixture.h"

#include "assets/CAssets.h"
#include "assets/SMaterialAsset.h"
#include "assetpanes/ui/CAssetMaterialPane.h"
#include "assetpanes/ui/COpenGLPreview.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "generation_editor/GenerationEditorLayout.h"
#include "generation_editor/ui/CGenerationEditor.h"
#include "generation_editor/ui/CGenerationEditorDockWidget.h"
#include "model/RenderContext.h"
#include "model/TreeEditTools.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "node/HandDrawnRecord.h"
#include "shell/ui/CMainWindowAppServices.h"
#include "shell/ui/CMainWindowAssetPanes.h"
#include "shell/ui/CMainWindowSaving.h"
#include "shell/ui/CTimelineDockWidget.h"
#include "treewindow/TreeWindowProperties.h"
#include "view/StrokeCapture.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/TransformManipulator.h"
#include "view/gl/ViewPicking.h"
#include "view/ui/CDisplaySystemGroupWidget.h"

#include "ZelProperty.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <fstream>
#include <map>
#include <tuple>

namespace
{
// Drives the real main window through the entry points a user or service would reach (menu
// actions, undo slots, property updates, wheel events, saving) and then reads the outcome back
// from the model, the editor layout, the undo count or OpenGL itself. Model() goes through
// Window() on each call instead of being kept, so a test that opens a second file reads the model
// of the window returned then. Settle() and explicit repaints separate an action from its check,
// because part of the work happens only when a view draws. The layout helpers compare what the
// editor shows with a layout built from scratch on the same model.
class MainWindowServicesReachTest : public SampleMainWindowFixture
{
protected:
    CGenerationEditor& Editor() { return *m_pWindow->generationEditorDock->GetEditor(); }
    CTreeModel& Model() { return Window()->GetTreeModel(); }

    // What a layout decides: the bounds and, per generator, its place, order
    // and leaf-only flag.
    struct SLayout
    {
        ZelRect bounds;
        // Keyed by generator address, so two snapshots can be compared only if they come from the
        // same model and no generator was added or removed between them.
        std::map<const CGenerator*, std::tuple<float, float, int, bool>> generators;
    };
    // The places are read from the generators' own editor state, not from a layout object; only
    // the bounds come from the caller. A snapshot therefore holds copies of whatever the latest
    // layout left in the generators.
    static SLayout LayoutOf(const CTreeModel& model, const ZelRect& bounds)
    {
        SLayout layout;
        layout.bounds = bounds;
        for (const CGenerator* pGenerator : model.GetGenerators())
            layout.generators[pGenerator] = {
                pGenerator->GetEditorState().GetEditorTarget().x, pGenerator->GetEditorState().GetEditorTarget().y,
                pGenerator->GetEditorState().GetOrderValue(), pGenerator->HasOnlyLeavesBelow()};
        return layout;
    }
    // The editor's layout next to the one a fresh editor makes of the same model.
    void ExpectFreshLayout()
    {
        // Taken before the fresh layout is built: both snapshots read the same generators, so
        // taking this one later would compare the fresh layout with itself.
        const SLayout shown = LayoutOf(Model(), Editor().GetLayout().GetBounds());
        GenerationEditorLayout fresh;
        fresh.SetModel(&Model());
        const SLayout expected = LayoutOf(Model(), fresh.GetBounds());
        EXPECT_EQ(shown.bounds.left, expected.bounds.left);
        EXPECT_EQ(shown.bounds.right, expected.bounds.right);
        EXPECT_EQ(shown.bounds.top, expected.bounds.top);
        EXPECT_EQ(shown.bounds.bottom, expected.bounds.bottom);
        // The floats in the tuple are compared exactly, which works because the same model should
        // give the same layout twice. Both maps were filled from one unchanged generator list, so
        // at() finds each key.
        for (const auto& [pGenerator, place] : expected.generators)
            EXPECT_EQ(shown.generators.at(pGenerator), place) << pGenerator->GetName();
    }
    // The Add Geometry entry of that template.
    QAction* AddGeometryEntry(const QString& strText)
    {
        // The whole text has to match, and only the menu's direct entries are searched. Without a
        // match the result is null, which the caller must check before triggering it.
        for (QAction* pAction : m_pWindow->menuGeometry->actions())
            if (pAction->text() == strText)
                return pAction;
        return nullptr;
    }
    // Compares the characters of the names, not the pointers, and returns the first match or null.
    // The pointer belongs to the current model, so look it up again after anything that rebuilds
    // the generators.
    CGenerator* FindGenerator(const char* pName)
    {
        for (CGenerator* pGenerator : Model().GetGenerators())
            if (std::string(pGenerator->GetName()) == pName)
                return pGenerator;
        return nullptr;
    }
};

TEST_F(MainWindowServicesReachTest, UndoingAddGeometryLaysTheEditorOutAfreshAndForgetsTheHoveredGenerator)
{
    // ExpectFreshLayout() sets the editor's bounds against a layout of Model(), which means
    // something only while the editor shows that same model.
    ASSERT_EQ(Editor().GetModel(), &Model());
    QAction* pTrunk = AddGeometryEntry(QStringLiteral("Trunk"));
    ASSERT_NE(pTrunk, nullptr);
    const size_t nBefore = Model().GetGenerators().size();
    pTrunk->trigger();
    Settle();
    // Only growth is required, so the test does not depend on how many generators the template
    // adds. Undo below must return to the exact earlier count.
    ASSERT_GT(Model().GetGenerators().size(), nBefore);
    // The pointer rests on the new trunk.
    Editor().GetLayout().SetHoveredGenerator(Model().GetGenerators().back());

    m_pWindow->SlotUndo();
    ASSERT_EQ(Model().GetGenerators().size(), nBefore);
    // The hovered generator was the last in the list and has left the model with the undo, so a
    // pointer kept here would be used by the repaint below.
    EXPECT_EQ(Editor().GetLayout().GetHoveredGenerator(), nullptr);
    ExpectFreshLayout();
    // The editor paints what is left (the sanitizers watch the hovered generator).
    m_pWindow->generationEditorDock->GetGroupWidget()->GetGLWidget()->repaint();
    Settle();

    m_pWindow->SlotRedo();
    ASSERT_GT(Model().GetGenerators().size(), nBefore);
    ExpectFreshLayout();
}

TEST_F(MainWindowServicesReachTest, AStrokeThatMakesAGeneratorLaysTheEditorOutAfreshWithTheBarsFit)
{
    CGenerator* pTrunk = FindGenerator("Trunk");
    ASSERT_NE(pTrunk, nullptr);
    ASSERT_FALSE(pTrunk->GetNodes().empty());
    // The window's curve fit and control-point style reach the strokes drawn from now on.
    CTreeWindow& window = *Window();
    window.GetWindowProperty(kTwCurveFit)->SetFloat(3.0f);
    window.GetWindowProperty(kTwControlPointStyle)->SetInt(1);
    // The two values are set first and passed on together by this call. It has to come before the
    // stroke begins, since this test checks what a new stroke picks up.
    window.UpdateProperties();

    const size_t nBefore = Model().GetGenerators().size();
    TreeEditTools& tools = Model().GetEditTools();
    // The parent is set before the node is begun, so that the stroke grows from the trunk's first
    // node.
    tools.SetHandDrawParent(pTrunk->GetNodes().front());
    tools.BeginHandDrawnNode(0.5f, 0.25f, 0);
    CNode* pStroke = tools.GetStrokeNode();
    ASSERT_NE(pStroke, nullptr);
    ASSERT_GT(Model().GetGenerators().size(), nBefore);
    ExpectFreshLayout();

    tools.ApplyHandDrawnStroke({ZelVector3(0, 0, 0), ZelVector3(0, 0, 1), ZelVector3(0, 1, 2), ZelVector3(0, 1, 3)});
    ASSERT_NE(pStroke->m_pHandDrawn, nullptr);
    const float fClassSpacing = pStroke->GetHandDrawnEditing().GetControlPointSpacing();
    const float fDrawnSpacing = pStroke->GetHandDrawnEditing().GetHandDrawnPointSpacing();
    // With class spacing C, drawn spacing D and default fit F, the scalar should be 3D / (C * F).
    // Both sides are multiplied by C here, which avoids dividing by the class spacing. A fit equal
    // to the default would give D / C.
    EXPECT_FLOAT_EQ(pStroke->m_pHandDrawn->m_fControlPointScalar * fClassSpacing,
                    fDrawnSpacing * 3.0f / TreeEditTools::kDefaultCurveFit);
    // The loop below would pass without checking anything if there were no styles, so an empty
    // list has to fail first.
    ASSERT_FALSE(pStroke->m_pHandDrawn->m_vControlPointStyles.empty());
    for (int32_t nStyle : pStroke->m_pHandDrawn->m_vControlPointStyles)
        EXPECT_EQ(nStyle, 1);
    tools.EndHandDrawnStroke();
}

TEST_F(MainWindowServicesReachTest, AStrokeBeingDrawnIsFittedAgainWhenTheBarsFitOrStyleChanges)
{
    CGenerator* pTrunk = FindGenerator("Trunk");
    ASSERT_NE(pTrunk, nullptr);
    ASSERT_FALSE(pTrunk->GetNodes().empty());
    CTreeWindow& window = *Window();
    C3dDisplaySystem& display = window.GetDisplaySystem();
    ASSERT_NE(display.GetCurrentView(), nullptr);
    const RenderContext& view = *display.GetCurrentView();
    CStrokeCapture& stroke = display.GetPicking().GetStroke();
    TreeEditTools& tools = Model().GetEditTools();

    // A press with the space bar held picks for a stroke in the next frame,
    // which hands the stroke the window's model.
    const QPoint ptCentre = View()->rect().center();
    // The key state is set on the application directly, and the repaint runs the frame that
    // handles the pick while the button is still down. Button and key are released afterwards so
    // that neither affects the stroke started by hand below.
    m_pWindow->GetApp().SetKeyDown(Qt::Key_Space, true);
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, ptCentre);
    View()->repaint();
    Settle();
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, ptCentre);
    m_pWindow->GetApp().SetKeyDown(Qt::Key_Space, false);
    Settle();
    // Counted after the press and release above, so a generator made by that pick cannot be
    // mistaken for the one the stroke makes.
    const size_t nGenerators = Model().GetGenerators().size();
    // A stroke from the trunk, dragged across the view as the pointer would: the
    // pick meets the plane across the view through the trunk.
    ASSERT_TRUE(stroke.Start(pTrunk->GetNodes().front(), ZelVector3(0.0f, 0.0f, 1.0f), view));
    // The viewport holds x, y, width and height. For {0, 0, 800, 600} the centre is (400, 300),
    // and the four moves below go to (415, 325), (430, 350), (445, 375) and (460, 400).
    const int nX = view.m_aiViewport[0] + view.m_aiViewport[2] / 2;
    const int nY = view.m_aiViewport[1] + view.m_aiViewport[3] / 2;
    for (int i = 1; i <= 4; ++i)
        stroke.Continue(view, nX + 15 * i, nY + 25 * i);
    ASSERT_TRUE(stroke.IsDrawing());
    ASSERT_GE(stroke.GetPoints().size(), 3u);
    EXPECT_GT(Model().GetGenerators().size(), nGenerators) << "the stroke made its hand-drawn generator";
    CNode* pDrawn = tools.GetStrokeNode();
    ASSERT_NE(pDrawn, nullptr);
    ASSERT_NE(pDrawn->m_pHandDrawn, nullptr);
    const float fClassSpacing = pDrawn->GetHandDrawnEditing().GetControlPointSpacing();
    const float fDrawnSpacing = pDrawn->GetHandDrawnEditing().GetHandDrawnPointSpacing();

    // The bar changes while the button is still down: the same points are fitted again.
    struct FitCase
    {
        float fFit;
        int nStyle;
    } cases[] = {{3.0f, 1}, {0.3f, 2}};
    // The two fits differ by a factor of ten and the styles differ as well, so a result left over
    // from the first pass cannot satisfy the second.
    for (const FitCase& c : cases)
    {
        SCOPED_TRACE(c.nStyle);
        window.GetWindowProperty(kTwCurveFit)->SetFloat(c.fFit);
        window.GetWindowProperty(kTwControlPointStyle)->SetInt(c.nStyle);
        window.UpdateProperties();
        // The refit has to keep the node being drawn. Its hand-drawn record is read again through
        // the node on each pass, so the checks do not rely on the record staying at one address.
        ASSERT_EQ(tools.GetStrokeNode(), pDrawn);
        ASSERT_NE(pDrawn->m_pHandDrawn, nullptr);
        EXPECT_FLOAT_EQ(pDrawn->m_pHandDrawn->m_fControlPointScalar * fClassSpacing,
                        fDrawnSpacing * c.fFit / TreeEditTools::kDefaultCurveFit);
        ASSERT_FALSE(pDrawn->m_pHandDrawn->m_vControlPointStyles.empty());
        for (int32_t nStyle : pDrawn->m_pHandDrawn->m_vControlPointStyles)
            EXPECT_EQ(nStyle, c.nStyle);
    }
    // Once the stroke stops, the edit tools must no longer hold its node. Until then the changes
    // above act on an open stroke.
    stroke.Stop();
    EXPECT_EQ(tools.GetStrokeNode(), nullptr);

}

TEST_F(MainWindowServicesReachTest, TheWheelOverACameraFileViewStepsTheTimelineByItsNotches)
{
    CTimelineDockWidget& timeline = *m_pWindow->GetTimelineWidget();
    Window()->GetWindowProperty(kTwCameraFbxFile)->SetString(TestDataPath("scenes/yup_scene.fbx"));
    Window()->UpdateProperties();
    // The wheel drives the timeline only for a view with a camera file, so a scene that failed to
    // load has to stop the test here.
    ASSERT_TRUE(Window()->GetCameras().GetFbxCameraScene());
    Settle();
    // Leaves room in the frame range for the three steps forward, so that its end does not cut the
    // count short.
    ASSERT_GT(timeline.GetFrames().GetEnd(), 3u);
    const uint32_t uiStart = timeline.GetFrames().GetCurrent();

    const QPointF centre(View()->width() / 2, View()->height() / 2);
    // Qt reports 120 units of angle delta for a usual wheel notch, so 360 is three notches forward
    // and the later -120 is one back: start + 3, then start + 2. The pixel delta stays empty, and
    // sendEvent() delivers at once, so the frame can be read right after it.
    QWheelEvent wheel(centre, View()->mapToGlobal(centre), QPoint(), QPoint(0, 360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(View(), &wheel);
    EXPECT_EQ(timeline.GetFrames().GetCurrent(), uiStart + 3);
    QWheelEvent back(centre, View()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(View(), &back);
    EXPECT_EQ(timeline.GetFrames().GetCurrent(), uiStart + 2);
}

// The move manipulator follows the selection after each compute; an object
// selected behind the view's back (no pick, no compute) is taken up at the
// view's next draw once a refresh is asked.
TEST_F(MainWindowServicesReachTest, TheManipulatorFollowsTheSelectionAfterAComputeAndOnARefreshRequest)
{
    CTreeWindow& window = *Window();
    window.GetWindowProperty(kTwManipulatorMode)->SetInt(1);
    window.UpdateProperties();
    // A magnet: the sample has nothing the move manipulator can take.
    window.GetSceneObjects().AddForceOfKind(CForceObject::kMagnet);
    m_pWindow->GetApp().SelectAll(false);
    Settle();
    C3dDisplaySystem& display = window.GetDisplaySystem();
    const CTransformManipulator& manipulator = display.GetTransformManipulator();
    EXPECT_TRUE(manipulator.GetAttached().empty()) << "the compute after Select None lets the new magnet go";
    ZelDisplayObject* pMovable = nullptr;
    // Takes the first unselected object that can be moved, skipping null entries. It must be
    // unselected, or setting the selection below would change nothing.
    for (ZelDisplayObject* pObject : *display.GetDisplayObjects())
        if (pObject != nullptr && pObject->HasTranslation() && !pObject->IsSelected())
        {
            pMovable = pObject;
            break;
        }
    ASSERT_NE(pMovable, nullptr);
    pMovable->SetSelected(true);
    // This draw without a request is the control: if the manipulator attached here already, the
    // check after the refresh request would prove nothing.
    View()->repaint();
    EXPECT_TRUE(manipulator.GetAttached().empty()) << "nothing told the view";

    // The request alone attaches nothing yet; the selection is taken up in the draw that follows.
    m_pWindow->GetApp().RequestManipulatorRefresh();
    View()->repaint();
    ASSERT_EQ(manipulator.GetAttached().size(), 1u);
    EXPECT_EQ(manipulator.GetAttached()[0].m_pObject, pMovable);
    pMovable->SetSelected(false);
}

TEST_F(MainWindowServicesReachTest, AReloadedTextureShowsTheFilesNewPixels)
{
    CAssets& assets = Model().GetAssets();
    SMaterialAsset* pBark = nullptr;
    // A null material marks the end of the list. The file name is compared by its ending, so a
    // path in front of it does not matter.
    for (size_t i = 0; pBark == nullptr && assets.GetMaterialAt(i) != nullptr; ++i)
        if (QString::fromStdString(assets.GetMaterialAt(i)->LayerFile[0]).endsWith("broadleaf_bark.tga"))
            pBark = assets.GetMaterialAt(i);
    ASSERT_NE(pBark, nullptr);
    // Drawing first makes sure the old image is loaded, so that the reload has a texture to
    // replace.
    View()->repaint();
    Settle();
    ASSERT_NE(pBark->LayerTexture[0].GetName(), 0u);

    // The file changes on disk: one pure red texel.
    {
        // The inner scope closes the stream, which writes the bytes out before the reload reads
        // the file. Truncating drops the rest of the old, longer image.
        std::ofstream out(m_folder.filePath("broadleaf_bark.tga").toStdString(), std::ios::binary | std::ios::trunc);
        const uint8_t abFile[18 + 3] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 255};
        out.write(reinterpret_cast<const char*>(abFile), sizeof(abFile));
    }
    m_pWindow->ReloadTexture(QString::fromStdString(pBark->LayerFile[0]));
    View()->repaint();
    Settle();

    // The name is asked for again after the reload, as the new image may live in a different
    // texture object.
    const uint32_t uiName = pBark->LayerTexture[0].GetName();
    ASSERT_NE(uiName, 0u);
    // The raw OpenGL calls below need the view's context to be current.
    View()->makeCurrent();
    glBindTexture(GL_TEXTURE_2D, uiName);
    GLint nWidth = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &nWidth);
    // Holds 256 rows of four-byte texels: 1024 bytes for a width of 1, 16384 for the widest image
    // read below, 16. A wider image is not read at all and fails the width check instead. A width
    // query that fails leaves 0 and also skips the read.
    std::vector<uint8_t> texels(static_cast<size_t>(std::max(nWidth, 1)) * 4 * 256, 0);
    if (nWidth > 0 && nWidth <= 16)
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Unbinding and releasing the context come before the checks, because a failing ASSERT leaves
    // the test at once and would skip them.
    glBindTexture(GL_TEXTURE_2D, 0);
    View()->doneCurrent();
    ASSERT_EQ(nWidth, 1) << "the old image is still bound";
    EXPECT_EQ(texels[0], 255);
    EXPECT_EQ(texels[1], 0);
    EXPECT_EQ(texels[2], 0);
}

TEST_F(MainWindowServicesReachTest, OpeningAModelMarksTheGeneratorsThatHaveLinksWhateverTheFileSays)
{
    // A model saved with every flag off.
    std::map<std::string, bool> expected;
    // The expected flag is worked out from the links alone: a generator counts as linked if it is
    // the source of at least one. Results are stored by name because the reopened model has other
    // generator objects. The flag itself is then cleared, so the saved file cannot supply the
    // right answer.
    for (CGenerator* pGenerator : Model().GetGenerators())
    {
        bool bLinked = false;
        for (const CLink* pLink : Model().GetLinks())
            bLinked = bLinked || pLink->GetSource() == pGenerator;
        expected[pGenerator->GetName()] = bLinked;
        pGenerator->SetHasDescendants(false);
    }
    // Without at least one linked generator, every expected flag would be false and the cleared
    // file would pass unaided.
    ASSERT_NE(std::count_if(expected.begin(), expected.end(), [](const auto& entry) { return entry.second; }), 0);
    const QString strCopy = m_folder.filePath(QStringLiteral("flags.vpm"));
    ASSERT_TRUE(static_cast<bool>(Window()->Save(strCopy.toStdString(), false)));

    ASSERT_TRUE(m_pWindow->OpenFile(strCopy));
    Settle();
    // Model() now means the reopened copy. A name that was not in the first model makes at()
    // throw, which fails the test.
    for (const CGenerator* pGenerator : Model().GetGenerators())
        EXPECT_EQ(pGenerator->HasDescendants(), expected.at(pGenerator->GetName())) << pGenerator->GetName();
}

TEST_F(MainWindowServicesReachTest, AmbientOcclusionOnSaveBakesOnceAndNotAgainWhileValid)
{
    m_pWindow->GetPreferences().m_bAoOnSave = true;
    CTreeModel& model = Model();
    // One sample is enough, as the test looks at the valid flag and the undo entries and not at
    // the baked values.
    model.GetBakeTools().GetAmbientOcclusionSettings().m_nSamples = 1;
    model.GetBakeTools().SetAmbientOcclusionCurrent(false);
    // The undo count serves as the bake counter: each bake on save is expected to add one entry,
    // and a save without a bake none.
    const size_t nUndo = Window()->GetUndoCount();

    ASSERT_TRUE(m_pWindow->GetSaving().Save());
    Settle();
    EXPECT_TRUE(model.GetBakeTools().IsAmbientOcclusionCurrent());
    ASSERT_EQ(Window()->GetUndoCount(), nUndo + 1);
    EXPECT_EQ(Window()->GetUndoName(), "ambient occlusion");

    // Valid still: neither a second Save nor Save Incremental bakes again.
    ASSERT_TRUE(m_pWindow->GetSaving().Save());
    Settle();
    m_pWindow->GetSaving().SlotSaveIncremental();
    Settle();
    EXPECT_EQ(Window()->GetUndoCount(), nUndo + 1);

    // A recompute makes it stale: the next save bakes again.
    model.GetBakeTools().SetAmbientOcclusionCurrent(false);
    // The flag was cleared directly, without running a compute. This time the incremental save has
    // to bake by itself, taking the count from nUndo + 1 to nUndo + 2.
    m_pWindow->GetSaving().SlotSaveIncremental();
    Settle();
    EXPECT_EQ(Window()->GetUndoCount(), nUndo + 2);
    EXPECT_TRUE(model.GetBakeTools().IsAmbientOcclusionCurrent());
}

TEST_F(MainWindowServicesReachTest, TheAssetPreviewFollowsItsRecordWhenTheLibraryGrowsBeforeARefresh)
{
    m_pWindow->GetAssetPanes().GetMaterialPane()->raise();
    CAssetMaterialPane& pane = *m_pWindow->GetAssetPanes().GetAssetMaterialPane();
    // The preview may not exist yet right after the pane is raised, so the test runs the event
    // loop until it does or the wait times out.
    ASSERT_TRUE(QTest::qWaitFor([&pane]() { return pane.GetPreview() != nullptr; }));
    pane.Refresh();
    COpenGLPreview& preview = *pane.GetPreview();
    CAssets& assets = Model().GetAssets();
    const int nShown = pane.GetCurrentIndex();
    ASSERT_GE(nShown, 0);
    ASSERT_EQ(preview.Record(), assets.GetMaterialAt(static_cast<size_t>(nShown)));
    // The ID is kept as a value because growing the list moves the records, after which a pointer
    // taken now would no longer be valid.
    const int nId = assets.GetMaterialAt(static_cast<size_t>(nShown))->ID;

    // The list grows past its capacity (its records move); the pane has not refreshed yet.
    const size_t nGrown = assets.GetMaterials().capacity() + 8;
    while (assets.GetMaterials().size() < nGrown)
        assets.AddMaterial("grown", -1);
    // The material is looked up anew by its index, so a preview still holding the old address
    // fails here. The ID check below confirms that it is the same material as before.
    EXPECT_EQ(preview.Record(), assets.GetMaterialAt(static_cast<size_t>(nShown)));
    EXPECT_EQ(static_cast<SMaterialAsset*>(preview.Record())->ID, nId);
    // Draws while the pane still has not refreshed, so painting has to cope with the moved records
    // as well.
    preview.repaint();
    QCoreApplication::processEvents();
}
} // namespace
