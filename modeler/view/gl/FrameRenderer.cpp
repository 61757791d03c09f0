/*
 * Draws a frame: the scene in each viewport of the layout with its shadow, helpers, grid and
 * manipulators, and separately a depth pass from matrices the caller has loaded. Render first
 * brings the world matrices up to date; each viewport then applies its projection, builds its cull
 * volumes from the slot's context and walks the scene. The walk is handed this renderer for its
 * questions about culling, detail and picking. The answers depend on the current slot, context and
 * depth flag, which have to be set before a walk starts. The pick state decides what a pass leaves
 * out and whether another one is requested.
 */
#include "view/gl/FrameRenderer.h"

#include "assets/CAssets.h"
#include "forces/CCollisionObject.h"
#include "model/CAxis.h"
#include "model/PreviewShaders.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "view/DisplaySystemOwner.h"
#include "view/FrameGeometry.h"
#include "model/RenderContext.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/Projection.h"
#include "view/gl/SceneHelpersGl.h"
#include "wind/CFan.h"

#include "Zel3dCamera.h"
#include "ZelDisplayObject.h"
#include "ZelFormat.h"
#include "ZelGrid.h"
#include "ZelLight.h"
#include "ZelMatrix4.h"
#include "HostServices.h"
#include "ZelSysApp.h"
#include "gl/ZelGlClipPlanes.h"
#include "gl/ZelGlTexture.h"
#include "gl/ZelGlViewport.h"
#include "gl/ZelPick.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace
{
// Render modes that show geometry data rather than the scene: no
// background image, height ruler or wind marker.
bool IsDataRenderMode(int nMode)
{
    return nMode == 1 || nMode == 6 || nMode == 7;
}

// GLEW leaves the entry point null where the driver has no shader support; calling it then would
// crash.
void UnbindProgram()
{
    if (glUseProgram != nullptr)
        glUseProgram(0);
}

// For other objects GetLocalMatrix holds the world matrix that UpdateWorldMatrices stored, not the
// transform relative to the parent.
ZelMatrix4 DrawMatrix(const ZelDisplayObject& object, bool bInsideModel)
{
    // The tree model draws its subtree in its own space.
    return bInsideModel ? ZelMatrix4() : object.GetLocalMatrix();
}

// What the forces read of the model through the view: without a model the
// context keeps its defaults.
void CopyModelDrawState(const CTreeModel* pModel, RenderContext& view)
{
    if (pModel == nullptr)
        return;
    view.m_bHideHelpers = pModel->GetDrawState().IsNavigationDegraded() ? 1 : 0;
    view.m_nSelectionStyle = pModel->GetDrawState().GetSelectionStyle();
    view.m_bShowEdges = pModel->GetDrawState().IsShowingEdges() ? 1 : 0;
    const ZelRgba& edge = pModel->GetDrawState().GetEdgeColor();
    view.m_afEdgeColor[0] = edge.r;
    view.m_afEdgeColor[1] = edge.g;
    view.m_afEdgeColor[2] = edge.b;
    view.m_afEdgeColor[3] = edge.a;
    view.m_pCurrentObject = pModel->GetHover().GetHoverObject();
}

// The first check of the process reads what GL set up before any object
// was drawn: those errors are nobody's.
bool g_bFirstErrorCheck = true;
} // namespace

CFrameRenderer::CFrameRenderer(C3dDisplaySystem& display) : m_display(display) {}

CFrameRenderer::~CFrameRenderer() = default;

// Null selects the member whose calls do nothing, so the frame can call the interaction without
// testing it.
void CFrameRenderer::SetInteraction(FrameInteraction* pInteraction)
{
    m_pInteraction = pInteraction != nullptr ? pInteraction : &m_noInteraction;
}

// A path is only a request: the file is loaded by the next viewport drawn. An empty path drops the
// current image at once.
void CFrameRenderer::SetBackgroundFile(const std::string& strPath)
{
    m_strBackgroundFile = strPath;
    if (strPath.empty())
        m_cBackgroundTexture.Unload();
}

// --- frame ----------------------------------------------------------------------------

void CFrameRenderer::Render()
{
    C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    if (CDisplaySystemOwner* pOwner = m_display.GetOwner())
        settings.m_bShowOverlay = pOwner->IsOverlayShown();
    glEnable(GL_DEPTH_TEST);
    // The tree model is left out here; only the depth pass updates its matrices through this
    // function.
    UpdateAllWorldMatrices(false);
    m_display.ApplyClipPlanes();
    // Refreshed ahead of the layout so that this frame is drawn with the new bounds. The block
    // after the layout tests the flag again, because drawing can change the bounds too.
    if (m_display.HaveBoundsChanged())
        m_display.RefreshSceneBounds();
    glEnable(GL_SCISSOR_TEST);
    RenderLayout();
    if (PickRuns())
    {
        // A click's pick (not a hover, press or drop pick) changed the
        // selection: the compute pass brings the panels and highlight along.
        const bool bClickPick = !m_pick.m_bHoverHandled && !m_pick.m_bClickSelect && !m_pick.m_bDropPick;
        // Both the pending flag and the projection's own request are dropped, or the next frame
        // would run the same pick again.
        m_pick.m_bPickPending = false;
        m_display.GetProjection(m_display.GetCurrentSlot())->ClearPickRequest();
        m_display.RefreshManipulators();
        if (bClickPick)
            if (HostServices* pApp = ZelSysApp::TreeModelHost())
                pApp->RequestRecompute();
    }
    if (m_display.HaveBoundsChanged())
    {
        // Cleared before the refresh, so a change flagged during the refresh is kept for the next
        // frame.
        m_display.SetBoundsChanged(false);
        m_display.RefreshSceneBounds();
    }
    // These two last for one frame. They are cleared at the end because the viewports and the
    // click test above still read them.
    m_pick.m_bClickSelect = false;
    m_pick.m_bDropPick = false;
}

void CFrameRenderer::RenderLayout()
{
    const CViewportLayout& layout = m_display.GetViewportLayout();
    CViewportLayout::Viewport aViewports[CViewportLayout::SLOT_COUNT];
    const int nCount = layout.GetViewports(aViewports);
    for (int i = 0; i < nCount; ++i)
    {
        // Remembered per viewport so that the test below catches the one that started the pick. A
        // pick already pending before the loop does not cut the layout short.
        const bool bPickBefore = m_pick.m_bPickPending;
        RenderViewport(aViewports[i], i, nCount);
        if (i == 0)
        {
            // GL counts rows from the bottom, so y plus height is the upper edge: a viewport at y
            // 300 with height 300 gives 600. It is taken before the early return below, so a
            // picking pass sets it too.
            const RenderContext& first = *m_display.GetView(aViewports[0].m_nSlot);
            m_nTopEdge = first.m_aiViewport[1] + first.m_aiViewport[3];
        }
        // The pick is taken from the viewport that ran it; the window draws
        // another pass for the rest.
        if (!bPickBefore && m_pick.m_bPickPending)
            return;
    }
    if (nCount > 1)
    {
        // The viewports have left their own rectangles and projections behind; the splitters need
        // one 2D space over the whole window.
        FrameStatesGl::Begin2D(static_cast<int>(layout.GetWidth()), static_cast<int>(layout.GetHeight()));
        FrameStatesGl::DrawSplitters(layout, m_display.GetSplitterColor());
    }
}

void CFrameRenderer::RenderViewport(const CViewportLayout::Viewport& viewport, int nOrder, int nCount)
{
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    FrameStatesGl::SetupRenderStates(settings, m_lists);
    UpdateBackgroundImage();
    CProjection& projection = *m_display.GetProjection(viewport.m_nSlot);
    // The narrow projection around the pick pixel is requested only when something will cull
    // against it: both culling settings are on and some kind of pick is under way.
    const bool bPickFrustum = settings.m_bFrustumCulling && settings.m_bPickCulling &&
                              (projection.IsPickRequested() || m_pick.m_bHoverHandled || m_pick.m_bClickSelect ||
                               m_pick.m_bDropPick);
    // Has to come before the background image, which reads the GL viewport set here, and before
    // the projection is applied.
    m_display.SetDrawingViewport(viewport, nOrder, nCount);
    // Behind everything, the plane views' grids included.
    DrawBackgroundImage(viewport.m_nSlot);
    m_display.ApplyDrawingProjection(bPickFrustum);
    RenderScene(viewport.m_nSlot);
    // The letterbox offset is static, shared by the projections, so it is reset before the next
    // slot draws. The full rectangle is restored as well, so the label is placed in the whole
    // viewport and not between the bars.
    CProjection::SetLetterboxOffset(0, 0);
    const int32_t* aiRect = viewport.m_aiRect;
    ZelSetViewport(aiRect[0], aiRect[1], aiRect[2], aiRect[3]);
    glEnable(GL_SCISSOR_TEST);
    projection.DrawLabel(viewport.m_nSlot == m_display.GetCurrentSlot(), settings.m_afLabelColor,
                         settings.m_bShowOverlay && settings.m_nLabelMode != 2);
}

void CFrameRenderer::RenderScene(int nSlot)
{
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    CProjection& projection = *m_display.GetProjection(nSlot);
    RenderContext& view = *m_display.GetView(nSlot);
    const bool bCurrent = nSlot == m_display.GetCurrentSlot();
    // The callbacks of the walk read these three members instead of taking parameters, so they are
    // set before anything is measured or drawn.
    m_nSlot = nSlot;
    m_pView = &view;
    m_bDepthPass = false;
    WriteFogRegisters(view);
    const bool bTrace = settings.m_bPrintSceneGraph && bCurrent;
    if (bTrace)
        ZelPrintf(ZelSysApp::Instance(), "----Scene graph begin----\n");
    view.m_bCurrent = bCurrent ? 1 : 0;
    view.m_pCamera = projection.GetCamera();
    view.m_bNavigating = settings.m_bNavigating ? 1 : 0;
    view.m_pHovered = m_display.GetHotObject();
    view.m_bDepthPass = 0;
    CopyModelDrawState(m_display.GetModel(), view);
    // Comes before the cull volumes and the tests below, since this call decides whether the
    // viewport picks at all.
    m_pInteraction->BeginViewportPick(view, bCurrent);
    // The context's matrices are those of the projection applied just before this call; building
    // the volume any earlier would cull against another view.
    m_cViewCull.SetFromMatrices(view.m_adModelview, view.m_adProjection);
    if (settings.m_bPickCulling && PickRuns())
        m_cPickCull.SetFromMatrices(view.m_adModelview, view.m_adPickProjection);
    // A picking pass leaves out the shadow, the ruler and the wind marker, so one more pass is
    // requested to draw the full picture.
    if (m_pick.m_bPickPending || m_pick.m_bDropPick)
    {
        if (HostServices* pApp = ZelSysApp::TreeModelHost())
            pApp->RequestAnotherPass();
    }
    if (!m_pick.m_bPickPending)
        DrawGroundShadow(view);
    const bool bColorPicked = m_pInteraction->PickByColor(view);
    BindWindNoise();
    CTreeModel* pModel = m_display.GetModel();
    // The picking draw records the material drawn under the pointer for a
    // drop to read.
    if (pModel != nullptr && m_pick.m_bPickPending)
    {
        pModel->GetDrawState().SetPickPass(true);
        pModel->GetAssets().GetDrawState().SetRecordingPick(true);
    }
    // The tree model is skipped when the colour pick has already handled it, and for a click
    // select.
    TraverseScene(nSlot, view, bColorPicked || m_pick.m_bClickSelect);
    if (pModel != nullptr)
    {
        // Switched off without a condition, so a picking pass cannot leave the model recording
        // during later draws.
        pModel->GetDrawState().SetPickPass(false);
        pModel->GetAssets().GetDrawState().SetRecordingPick(false);
    }
    // The model's collision objects draw a second, see-through pass over the
    // scene.
    if (pModel != nullptr)
        for (CCollisionObject* pCollision : pModel->GetCollisionObjects())
            pCollision->Draw(SceneTraversal::kFullDetail, false, &view);
    if (!m_pick.m_bPickPending)
    {
        DrawHeightIndicator(nSlot, view);
        DrawWindMarker();
    }
    // What follows is drawn without the shader that the last object may have left bound.
    UnbindProgram();
    if (view.m_pCamera != nullptr)
        view.m_pCamera->DrawViewOverlay(&view);
    m_pInteraction->ResolveViewportPick(view);
    // The section planes cut the scene only; the grid and the manipulators are drawn whole.
    ZelDisableClipPlanes();
    projection.DrawGrid();
    m_pInteraction->DrawManipulators(view, bCurrent);
}

void CFrameRenderer::TraverseScene(int nSlot, RenderContext& view, bool bSkipModel)
{
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    SceneTraversal::Options options;
    // A depth pass neither traces nor picks, and in a normal pass only the current slot does
    // either.
    options.m_bDepthPass = m_bDepthPass;
    options.m_bTrace = !m_bDepthPass && settings.m_bPrintSceneGraph && nSlot == m_display.GetCurrentSlot();
    options.m_bPicking = !m_bDepthPass && PickRuns() && nSlot == m_display.GetCurrentSlot();
    options.m_bPickCulling = settings.m_bPickCulling;
    options.m_bSkipOverrides = m_pick.m_bPickPending;
    SceneTraversal traversal(*this, &view, options);
    const ZelDisplayObject* pModel = m_display.GetModel();
    // A copy: drawing may add or remove scene objects.
    const std::vector<ZelDisplayObject*> scene = *m_display.GetDisplayObjects();
    for (ZelDisplayObject* pObject : scene)
    {
        const bool bModel = pObject == pModel;
        if (bModel && bSkipModel)
            continue;
        // The second argument tells the walk that this object is the tree model, whose subtree is
        // drawn in the model's own space.
        traversal.Traverse(*pObject, bModel);
    }
}

// Borrows the upper right slot's context and projection to draw the scene into an nSize by nSize
// area. The caller has to load the light's projection and modelview into GL first.
void CFrameRenderer::RenderDepthPass(int nSize)
{
    C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    settings.m_bDepthPass = true;
    m_bDepthPass = true;
    // The tree model is included this time, so its matrices are current before it is drawn from
    // the light.
    UpdateAllWorldMatrices(true);
    const int nSlot = CViewportLayout::PT_UPPER_RIGHT;
    m_display.SetDrawingSlot(nSlot);
    RenderContext& view = *m_display.GetView(nSlot);
    CProjection& projection = *m_display.GetProjection(nSlot);
    view.m_nOrderIndex = 0;
    view.m_nViewportCount = 1;
    view.m_bDepthPass = 1;
    m_nSlot = nSlot;
    m_pView = &view;
    CProjection::SetLetterboxOffset(0, 0);
    ZelSetViewport(0, 0, nSize, nSize);
    glEnable(GL_SCISSOR_TEST);
    // Clamped before the cast: -1 would otherwise become 4294967295 as a 32-bit unsigned size.
    projection.SetViewportSize(static_cast<unsigned>(std::max(nSize, 0)), static_cast<unsigned>(std::max(nSize, 0)));
    // The caller loaded the light's matrices: applying the viewport's camera
    // here would draw the map from the camera. The context takes the loaded
    // view, so objects that read it see the light too.
    projection.CaptureView(false);
    TraverseScene(nSlot, view, false);
    // The flags are taken back in all three places that hold them; one left set would make the
    // next normal frame behave as a depth pass.
    view.m_bDepthPass = 0;
    m_bDepthPass = false;
    settings.m_bDepthPass = false;
}

void CFrameRenderer::LoadDisplayResources()
{
    // The GLEW flag is filled in by glewInit, so a current context with GLEW initialised is needed
    // before this call.
    m_lists.m_bSeparateSpecular = GLEW_EXT_separate_specular_color != 0;
    m_cText.SetAlignment(10);
    m_cText.SetScale(8.0f);
    HostServices* pApp = ZelSysApp::TreeModelHost();
    const std::string strPath = (pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + "/../app_data/man.tga";
    ZelLoadTexture(m_cFigureTexture, strPath.c_str(), true);
}

void CFrameRenderer::ReleaseGLResources()
{
    FrameStatesGl::ReleaseResetLists(m_lists);
}

// --- world matrices ----------------------------------------------------------------------

void CFrameRenderer::UpdateAllWorldMatrices(bool bIncludeModel)
{
    const ZelDisplayObject* pModel = m_display.GetModel();
    int nSelected = 0;
    const ZelMatrix4 identity;
    // Top-level objects start from the identity. The selected count covers the objects visited, so
    // it depends on whether the model is included.
    for (ZelDisplayObject* pObject : *m_display.GetDisplayObjects())
    {
        if (bIncludeModel || pObject != pModel)
            UpdateWorldMatrices(*pObject, identity, nSelected);
    }
    m_display.SetSelectedCount(nSelected);
}

// Multiplies the parent's world matrix by the object's own and stores the product with
// SetLocalMatrix: a parent moved by (10, 0, 0) and a child by (0, 5, 0) put the child at (10, 5,
// 0). The own transform is read through GetMatrix each time; starting from the stored product
// would add the parent's movement again every frame.
void CFrameRenderer::UpdateWorldMatrices(ZelDisplayObject& object, const ZelMatrix4& parent, int& nSelected)
{
    if (object.IsSelected())
        ++nSelected;
    ZelMatrix4 local;
    object.GetMatrix(local);
    ZelMatrix4 world;
    parent.Multiply(world, local);
    object.SetLocalMatrix(world);
    // An object that overrides the traversal looks after its own children: their matrices are not
    // touched here and their selection is not counted.
    if (object.OverridesTraversal())
        return;
    for (ZelDisplayObject* pChild : object.GetChildren())
        UpdateWorldMatrices(*pChild, world, nSelected);
}

// --- background and helpers -----------------------------------------------------------------

void CFrameRenderer::UpdateBackgroundImage()
{
    if (m_strBackgroundFile.empty())
        return;
    // A file that fails to load leaves the texture empty: nothing is drawn.
    ZelLoadTexture(m_cBackgroundTexture, m_strBackgroundFile.c_str(), true);
    // Cleared whether or not the load worked, so a bad file is tried once and not in every
    // viewport of every frame.
    m_strBackgroundFile.clear();
}

void CFrameRenderer::DrawBackgroundImage(int nSlot)
{
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    if (settings.m_nBackgroundStyle == FrameGeometry::BG_NONE || !m_cBackgroundTexture.IsLoaded() ||
        !m_display.GetProjection(nSlot)->IsShowingBackground() || IsRenderModeWithoutHelpers())
        return;
    // The viewport just set: the inner rectangle of a letterbox.
    GLint aiViewport[4];
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    FrameStatesGl::DrawBackgroundImage(m_cBackgroundTexture, settings.m_nBackgroundStyle, aiViewport[2],
                                       aiViewport[3]);
}

bool CFrameRenderer::IsRenderModeWithoutHelpers() const
{
    const CTreeModel* pModel = m_display.GetModel();
    return pModel != nullptr && IsDataRenderMode(pModel->GetDrawState().GetRenderMode());
}

// Written for each viewport, because the constants depend on that view's far distance. The three
// fog values go into the first components of register 65 and the background colour into register
// 66.
void CFrameRenderer::WriteFogRegisters(const RenderContext& view)
{
    CTreeModel* pModel = m_display.GetModel();
    if (pModel == nullptr)
        return;
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    float afFog[3];
    FrameGeometry::ComputeFogConstants(view.m_fFar, settings.m_fFogStart, settings.m_fFogExponent, afFog);
    CShaderManager& manager = pModel->GetBatches().GetShaderManager();
    for (int i = 0; i < 3; ++i)
        manager.SetConstantComponent(65, i, afFog[i]);
    // The fog thickens to the background colour; nothing else writes it.
    const ZelRgba background = m_display.GetBackgroundColor();
    manager.SetConstant4(66, background.r, background.g, background.b, background.a);
}

// Done once per viewport ahead of the walk; without a fan, or before the shader preview is ready,
// nothing is bound.
void CFrameRenderer::BindWindNoise()
{
    CTreeModel* pModel = m_display.GetModel();
    if (pModel == nullptr || pModel->GetFan() == nullptr || !pModel->GetBatches().IsShaderPreviewReady())
        return;
    pModel->GetBatches().GetShaderManager().BindTexture(pModel->GetFan()->GetNoiseTexture(), 6);
}

void CFrameRenderer::DrawGroundShadow(const RenderContext& view)
{
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    CTreeModel* pModel = m_display.GetModel();
    // Both ground settings have to be on, and the model's shaders ready, since the shadow is drawn
    // with the model's shadow matrix and shader manager.
    if (!settings.m_bGroundShadowAllowed || !settings.m_bShowGround || pModel == nullptr ||
        !pModel->GetBatches().IsShaderPreviewReady())
        return;
    CShader* pShader = pModel->GetBatches().GetPreviewShaders().Get(PreviewShaders::kGroundPlane);
    if (pShader == nullptr)
        return;
    SceneHelpersGl::DrawGroundShadow(m_cGroundBounds, view, pModel->GetDrawState().GetShadowViewProjection(),
                                     pModel->GetBatches().GetShaderManager(), *pShader);
}

void CFrameRenderer::DrawHeightIndicator(int nSlot, const RenderContext& view)
{
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    const CTreeModel* pModel = m_display.GetModel();
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pModel == nullptr || IsRenderModeWithoutHelpers() || pModel->GetVisibility().IsIsolationActive() ||
        (pApp != nullptr && pApp->IsRenderingScreenshot()) || !settings.m_bShowHeight)
        return;
    const CProjection& projection = *m_display.GetProjection(nSlot);
    // The ruler stands in the XZ plane: nothing to see looking down on it.
    if (projection.GetType() == 1 || !pModel->GetBounds().IsValid())
        return;
    // The grid of the current slot, not of the slot being drawn, so the ruler has the same spacing
    // and colour in every viewport.
    const ZelGrid& grid = *m_display.GetGrids().GetGrid(m_display.GetCurrentSlot());
    SceneHelpersGl::HeightRuler ruler;
    ruler.m_bounds = pModel->GetBounds();
    ruler.m_fSpacing = static_cast<float>(grid.GetSpacing());
    ruler.m_color = grid.GetGridColor();
    ruler.m_fFigureHeight = pApp != nullptr ? pApp->GetOverlaySize() : 0.0f;
    ruler.m_pFigure = &m_cFigureTexture;
    ruler.m_pText = &m_cText;
    ruler.m_uiWidth = projection.GetWidth();
    ruler.m_uiHeight = projection.GetHeight();
    SceneHelpersGl::DrawHeightIndicator(ruler, view);
}

void CFrameRenderer::DrawWindMarker()
{
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    CTreeModel* pModel = m_display.GetModel();
    // The marker follows the height setting as well, and it appears only while the fan is selected
    // and its wind is on.
    if (pModel == nullptr || IsRenderModeWithoutHelpers() || !settings.m_bShowHeight ||
        !pModel->GetBounds().IsValid())
        return;
    const CFan* pFan = pModel->GetFan();
    if (pFan == nullptr || !pFan->IsSelected() || !pFan->IsWindEnabled())
        return;
    ZelVector3 vEnd;
    pModel->GetCompute().GetWindState().GetAnchorPosition(vEnd);
    SceneHelpersGl::DrawWindMarker(vEnd);
}

bool CFrameRenderer::ShouldDrawWindObject() const
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    // Mode 2 hides the wind object, mode 1 shows it only while the wind is on, and other values
    // show it. Without a host the mode counts as 0, so it is shown.
    const int nMode = pApp != nullptr ? pApp->GetWindDisplayMode() : 0;
    if (nMode == 2)
        return false;
    if (nMode == 1)
    {
        const CTreeModel* pModel = m_display.GetModel();
        return pModel != nullptr && pModel->GetFan() != nullptr && pModel->GetFan()->IsWindEnabled();
    }
    return true;
}

// --- the walk ---------------------------------------------------------------------------------

void CFrameRenderer::Measure(ZelDisplayObject& object, bool bInsideModel)
{
    // The result is kept for this object so that the pick test and the detail can reuse it. Centre
    // and radius start at zero, and a depth pass leaves them so: nothing is culled there.
    m_pMeasured = &object;
    m_bCulled = false;
    m_afCentre[0] = m_afCentre[1] = m_afCentre[2] = 0.0f;
    m_fRadius = 0.0f;
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    if (m_bDepthPass)
        return;
    if (settings.m_bScreenSizeLod)
    {
        // Measured at the origin, grown by the scales down the hierarchy.
        float fScale = 1.0f;
        // The largest scale of each level is multiplied up to the root: scales of 2 and 1.5 turn a
        // radius of 4 into 12. The centre is thrown away, so with frustum culling off the size is
        // judged at the origin.
        for (ZelDisplayObject* pLevel = &object; pLevel != nullptr; pLevel = pLevel->GetParent())
            fScale *= pLevel->GetMaxScale();
        float afUnused[3];
        FrameGeometry::ComputeBoundingSphere(object.GetBounds(), afUnused, m_fRadius);
        m_fRadius *= fScale;
    }
    if (!settings.m_bFrustumCulling)
        return;
    ZelBox box = object.GetBounds();
    // An object without valid bounds is not culled, as there is nothing to test. The zero radius
    // also discards the one found for the screen size.
    if (!box.IsValid())
    {
        m_fRadius = 0.0f;
        return;
    }
    box.Transform(DrawMatrix(object, bInsideModel));
    // Replaces the radius computed above: this box has already been transformed, so the scales are
    // not applied a second time.
    FrameGeometry::ComputeBoundingSphere(box, m_afCentre, m_fRadius);
    m_bCulled = m_cViewCull.IsCulled(m_afCentre, m_fRadius);
}

bool CFrameRenderer::IsCulled(ZelDisplayObject& object, bool bInsideModel)
{
    // Measures every time, even for the same object, because the view or the matrices may have
    // changed since the last walk.
    Measure(object, bInsideModel);
    return m_bCulled;
}

bool CFrameRenderer::IsOutsidePick(ZelDisplayObject& object, bool bInsideModel)
{
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    // While the space bar draws strokes only nodes that take them are picked.
    if (const CDisplaySystemOwner* pOwner = m_display.GetOwner(); pOwner != nullptr && pOwner->IsHandDrawing())
    {
        const auto* pNode = CNode::FromObject(&object);
        if (pNode != nullptr && !pNode->GetKindTraits().m_bSupportsHandDrawn)
            return true;
    }
    if (m_pMeasured != &object)
        Measure(object, bInsideModel);
    // Culling by the pick volume counts only in the hover slot while a pick runs. A zero radius
    // means that the object was not measured, and it stays pickable.
    if (!settings.m_bPickCulling || m_nSlot != m_pick.m_nHoverSlot || !PickRuns() || m_fRadius <= 0.0f)
        return false;
    return m_cPickCull.IsCulled(m_afCentre, m_fRadius);
}

bool CFrameRenderer::IsViewingCamera(const ZelDisplayObject& object) const
{
    const Zel3dCamera* pCamera = m_display.GetProjection(m_nSlot)->GetCamera();
    return pCamera != nullptr && static_cast<const ZelDisplayObject*>(pCamera) == &object;
}

bool CFrameRenderer::IsShown(const ZelDisplayObject& object) const
{
    const C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    // Lights follow this setting for being shown at all: while it is off, the walk is told that
    // they are hidden.
    if (!settings.m_bPickLights && dynamic_cast<const ZelLight*>(&object) != nullptr)
        return false;
    const CTreeModel* pModel = m_display.GetModel();
    if (pModel == nullptr)
        return true;
    // Without an axis the pointer is null and matches no object, so no separate test is needed.
    if (!settings.m_bDrawAxis && static_cast<const ZelDisplayObject*>(pModel->GetAxis()) == &object)
        return false;
    if (static_cast<const ZelDisplayObject*>(pModel->GetFan()) == &object)
        return ShouldDrawWindObject();
    return true;
}

int CFrameRenderer::GetDetail(ZelDisplayObject& object)
{
    if (!m_display.GetRenderSettings().m_bScreenSizeLod)
        return SceneTraversal::kFullDetail;
    if (m_pMeasured != &object)
        Measure(object, false);
    // The detail is the projected radius in whole pixels, so 37.8 becomes 37. With the setting
    // off, the full-detail constant is used instead.
    return static_cast<int>(ComputeScreenSize(m_afCentre, m_fRadius));
}

float CFrameRenderer::ComputeScreenSize(const float afCentre[3], float fRadius) const
{
    // Exactly what Measure leaves when it finds nothing: such an object has no size on the screen.
    if (afCentre[0] == 0.0f && afCentre[1] == 0.0f && afCentre[2] == 0.0f && fRadius == 0.0f)
        return 0.0f;
    const RenderContext& view = *m_pView;
    // The view's up axis in world space: a radius seen across the screen.
    const double* m = view.m_adModelview;
    // Elements 1, 5 and 9 are the second row of the column-major matrix. With Z up on the screen
    // they are (0, 0, 1), so a centre at (0, 0, 10) with radius 2 gives the edge point (0, 0, 12).
    const double adEdge[3] = {afCentre[0] + fRadius * m[1], afCentre[1] + fRadius * m[5],
                              afCentre[2] + fRadius * m[9]};
    double adA[3];
    double adB[3];
    if (gluProject(afCentre[0], afCentre[1], afCentre[2], view.m_adModelview, view.m_adProjection, view.m_aiViewport,
                   &adA[0], &adA[1], &adA[2]) != GL_TRUE ||
        gluProject(adEdge[0], adEdge[1], adEdge[2], view.m_adModelview, view.m_adProjection, view.m_aiViewport,
                   &adB[0], &adB[1], &adB[2]) != GL_TRUE)
        return 0.0f;
    // Centre (400, 300) and edge (400, 345) give 45 pixels. The cap keeps a point close to the eye
    // from producing a value too large for the int in GetDetail.
    const double dDistance = std::hypot(adB[0] - adA[0], adB[1] - adA[1]);
    return static_cast<float>(std::min(dDistance, 1000000.0));
}

// Each push needs one PopObject. Inside the model no matrix is multiplied in, because the model
// has set up its own space.
void CFrameRenderer::PushObject(ZelDisplayObject& object, bool bInsideModel)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (!bInsideModel)
        glMultMatrixf(object.GetLocalMatrix().m_af);
}

void CFrameRenderer::PopObject()
{
    // Selected again because drawing the object may have left another matrix stack active, and the
    // pop would then hit the wrong one.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CFrameRenderer::DrawSelectionBounds(ZelDisplayObject& object, int nDetail, bool bCulled)
{
    glMatrixMode(GL_MODELVIEW);
    // Starts from the view matrix and not from the top of the stack, as the stored matrix is
    // already in world space. The current modelview is overwritten, not saved.
    glLoadMatrixd(m_pView->m_adModelview);
    glMultMatrixf(object.GetLocalMatrix().m_af);
    object.DrawBounds(nDetail, bCulled, m_pView);
}

void CFrameRenderer::TestPick(ZelDisplayObject& object)
{
    // The pointer belongs to the current slot, so the other viewports do not test their objects
    // against it.
    if (m_nSlot != m_display.GetCurrentSlot())
        return;
    UnbindProgram();
    ZelTestPick(&object);
}

void CFrameRenderer::AfterObject(ZelDisplayObject& object)
{
    // A GL sync per object: only while "Check for OpenGL errors on each
    // object" is on.
    if (m_bDepthPass || !m_display.GetRenderSettings().m_bCheckGlErrors)
        return;
    // The first check still empties the error queue but reports nothing, so old errors are not
    // blamed on the first object drawn.
    const bool bReport = !g_bFirstErrorCheck;
    g_bFirstErrorCheck = false;
    // Bounded: a lost context may answer errors for ever.
    for (int i = 0; i < 32; ++i)
    {
        const GLenum eError = glGetError();
        if (eError == GL_NO_ERROR)
            break;
        // Goes on reading instead of stopping, since GL may hold several errors and any left over
        // would be charged to the next object.
        if (!bReport)
            continue;
        const char* pText = reinterpret_cast<const char*>(gluErrorString(eError));
        // gluErrorString gives null for a code it does not know, and null must not reach the %s.
        m_display.Report(true, ZelFormat("OpenGL error 0x%x [%s] detected after rendering [%s]\n", eError,
                                         pText != nullptr ? pText : "", object.GetName())
                                   .c_str());
    }
}
