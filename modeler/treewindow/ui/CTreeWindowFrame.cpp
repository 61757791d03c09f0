// The tree window's frame: the ordered steps of Draw that turn the window's
// properties and the model's state into GL state and shader registers, the
// GL life cycle, the scene forwarding and the light and fan drags.

#include "treewindow/ui/CTreeWindow.h"

#include "model/CAxis.h"
#include "shaders/SceneLightConstants.h"
#include "treewindow/TreeWindowFrameRules.h"
#include "treewindow/TreeWindowRules.h"
#include "treewindow/gl/TreeWindowFrameGl.h"
#include "view/PickResolver.h"
#include "view/TransformTool.h"
#include "view/gl/NodeManipulator.h"
#include "view/gl/TransformManipulator.h"
#include "view/gl/ViewPicking.h"
#include "view/gl/ViewTransformTool.h"
#include "wind/CFan.h"

#include "ZelLight.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <cmath>

namespace
{
const int kShadowRegister = 37;
const int kShadowMatrixRegister = 6;
const int kScreenshotRegister = 40;
const int kFogRegister = 65;

void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

// A pick on an object that turns switched the transform tool: the window's
// tool property and the property bar follow it.
void WriteBackPickedTool(C3dDisplaySystem& display, ZelProperty* pMode)
{
    PickResolver& resolver = display.GetPicking().GetResolver();
    if (!resolver.HasToolChanged())
        return;
    resolver.SetToolChanged(false);
    if (pMode != nullptr)
        pMode->SetInt(TransformTool::ModeFromFlags(display.GetTransformManipulator().GetToolFlags()));
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RefreshPropertyBar(true, false);
}
} // namespace

// --- GL life cycle ---------------------------------------------------------------------------------

void CTreeWindow::OnHostCreated()
{
    const float afGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    m_cDisplaySystem.SetSplitterColor(afGrey);
}

void CTreeWindow::InitializeGL()
{
    if (ZelLight* pLight = m_cTreeModel.GetLight())
        pLight->LoadDisplayResources();
    if (CFan* pFan = m_cTreeModel.GetFan())
        pFan->LoadDisplayResources();
    if (CAxis* pAxis = m_cTreeModel.GetAxis())
        pAxis->LoadDisplayResources();
    m_cTreeModel.LoadDisplayResources();
    SetAnotherPassRequested(true);
}

void CTreeWindow::ReleaseGLResources()
{
    m_shadows.DeleteShadowFramebuffer();
    m_cDisplaySystem.ReleaseGLResources();
}

void CTreeWindow::Recompute()
{
    // A drag under way keeps what it holds: attaching again would restart it
    // from where the objects are now.
    const ViewTransformTool* pTool = m_cDisplaySystem.GetPicking().GetTransformTool();
    const bool bDragging =
        (pTool != nullptr && pTool->HasActiveHandle()) || m_cDisplaySystem.GetNodeManipulator().IsDragging();
    if (!bDragging)
        m_cDisplaySystem.RefreshManipulators();
    m_cTreeModel.GetDrawState().MarkBatchesDirty();
}

void CTreeWindow::CancelInteraction()
{
    m_cDisplaySystem.GetTransformManipulator().Cancel();
    m_cDisplaySystem.GetNodeManipulator().EndDrag();
}

void CTreeWindow::SelectAll(bool bSelected)
{
    for (ZelDisplayObject* pObject : {static_cast<ZelDisplayObject*>(m_cTreeModel.GetLight()),
                                      static_cast<ZelDisplayObject*>(m_cTreeModel.GetFan()),
                                      static_cast<ZelDisplayObject*>(m_cTreeModel.GetAxis())})
    {
        if (pObject != nullptr)
            pObject->SetSelected(bSelected);
    }
    m_cTreeModel.GetEditTools().SelectAll(bSelected);
}

// --- the frame ---------------------------------------------------------------------------------------

void CTreeWindow::Draw()
{
    // Changed properties reach the display system before it draws. Only
    // then: the full update re-applies texture filtering to every material
    // and asks for another view update, which made every frame pay for it
    // and kept the view repainting.
    if (NeedsUpdate())
        UpdateProperties();
    // The store process (saving a batch of trees with pictures) steps here.
    if (m_shots.GetStoreProcessStep() > 0)
        m_shots.StepStoreProcess();
    if (m_frameRequests.IsSequenceRendering())
        return;
    SetAnotherPassRequested(m_frameRequests.TakeAnotherPass());
    ApplyScreenshotAssist();
    if (m_cTreeModel.GetCompute().WasRecomputed())
    {
        m_cDisplaySystem.GetNodeManipulator().RequestRefresh();
        // A model file without a view shows its tree once it has a box.
        m_cDisplaySystem.FrameIfViewStateWasMissing();
    }

    TreeWindowFrameGl::ResetClipAndStencil();
    ApplyLight();
    ApplyTransparency();

    const bool bGridBefore = m_cDisplaySystem.GetGrids().IsShown();
    m_cDisplaySystem.GetGrids().SetShown(
        TreeWindowFrameRules::IsGridShownForFrame(BoolOf(kTwShowGrid), m_cTreeModel.GetDrawState().GetRenderMode()));

    m_cTreeModel.GetCompute().UploadWindConstants(false);
    m_cTreeModel.UpdateForDraw(&m_cDisplaySystem);

    // The target waits while shaders are off: asking for passes then would
    // repaint for ever.
    if (m_shadows.IsShadowBufferDirty() && m_cTreeModel.GetBatches().AreShadersInUse())
    {
        SetAnotherPassRequested(true);
        m_shadows.CreateShadowFramebuffer();
    }
    ApplyShadowConstants();

    m_cDisplaySystem.Render();
    if (m_shadows.IsShadowBufferDirty())
        m_cTreeModel.GetDrawState().MarkBatchesDirty();

    CShaderManager& manager = m_cTreeModel.GetBatches().GetShaderManager();
    manager.SetConstant3(kFogRegister, 0.0f, 0.0f, 1.0f);
    DrawHud();
    WriteBackPickedTool(m_cDisplaySystem, GetWindowProperty(kTwManipulatorMode));

    m_cDisplaySystem.GetGrids().SetShown(bGridBefore);
    m_hud.ClearHudMessages();
    if (GetRenderState().m_bManipulatorRefreshRequested)
    {
        GetRenderState().m_bManipulatorRefreshRequested = false;
        m_cDisplaySystem.RefreshManipulators();
        SetAnotherPassRequested(true);
    }
    ResolvePostDrawAction();
}

void CTreeWindow::ApplyScreenshotAssist()
{
    const float afRecord[12] = {BoolOf(kTwAssistEnabled) ? 1.0f : 0.0f,
                                FloatOf(kTwVariationHue) * 0.5f,
                                FloatOf(kTwVariationSaturation),
                                FloatOf(kTwVariationValue),
                                FloatOf(kTwBoostHue),
                                FloatOf(kTwBoostSaturation),
                                FloatOf(kTwBoostValue),
                                FloatOf(kTwBoostNormal),
                                static_cast<float>(IntOf(kTwAssistSeed)) / 0.47f,
                                FloatOf(kTwVariationChance),
                                0.0f,
                                0.0f};
    m_cTreeModel.GetBatches().SetScreenshotAssist(afRecord);
    if (m_cTreeModel.GetBatches().AreShadersDirty() || afRecord[0] != m_fPreviousAssistEnabled)
    {
        // The switch is compiled into the programs.
        m_cTreeModel.GetBatches().RebuildDrawBatches();
        m_cTreeModel.GetBatches().LoadShaders();
        SetAnotherPassRequested(true);
    }
    m_fPreviousAssistEnabled = afRecord[0];
}

void CTreeWindow::ApplyLight()
{
    if (ZelLight* pLight = m_cTreeModel.GetLight())
        LoadSceneLight(*pLight, m_cTreeModel.GetBatches().GetShaderManager());
}

void CTreeWindow::ApplyTransparency()
{
    const int nStyle = IntOf(kTwTransparency);
    m_cTreeModel.GetDrawState().SetTransparencyStyle(nStyle);
    const TreeWindowFrameRules::TransparencyStates states = TreeWindowFrameRules::TransparencyStatesFor(nStyle);
    TreeWindowFrameGl::ApplyAlphaToCoverage(states.m_bEnableAlphaToCoverage, states.m_bDisableAlphaToCoverage);
    C3dDisplaySystem::RenderSettings& settings = m_cDisplaySystem.GetRenderSettings();
    settings.m_bAlphaTest = states.m_bAlphaTest;
    settings.m_bBlending = states.m_bBlending;
    settings.m_bWireframe = false;
}

void CTreeWindow::ApplyShadowConstants()
{
    CShaderManager& manager = m_cTreeModel.GetBatches().GetShaderManager();
    C3dDisplaySystem::RenderSettings& settings = m_cDisplaySystem.GetRenderSettings();
    const bool bUsable = m_cTreeModel.GetBatches().AreShadersInUse();
    const int nMode = m_cTreeModel.GetDrawState().GetRenderMode();
    const bool bRealistic =
        nMode == TreeWindowFrameRules::kRenderModeRealistic || nMode == TreeWindowFrameRules::kRenderModeShadowed;
    if (bUsable && bRealistic)
    {
        if (m_shadows.AreDepthShadowsAvailable())
            m_shadows.RenderShadowMap(m_frameRequests.IsSequenceRendering());
        settings.m_bGroundShadowAllowed = true;
        manager.SetConstantComponent(kScreenshotRegister, 3, FloatOf(kTwGroundShadowWeight));
    }
    else if (bUsable)
    {
        const std::array<float, 4> afShadow =
            TreeWindowFrameRules::ShadowParameters(FloatOf(kTwShadowBias), m_shadows.GetShadowResolution(), nMode);
        manager.SetConstantVec4(kShadowRegister, afShadow.data());
        if (!m_shadows.AreDepthShadowsAvailable())
            manager.SetConstantComponent(kShadowRegister, 1, 0.0f);
        // No ground shadow in a mode without shadows: without the map the
        // patch would lie on the ground as a black disc as wide as the tree
        // is tall, under bounds no shadow pass keeps up to date.
        settings.m_bGroundShadowAllowed = false;
    }
    if (m_shadows.AreDepthShadowsAvailable() && bUsable)
        manager.SetConstantMatrix(kShadowMatrixRegister, m_cTreeModel.GetDrawState().GetShadowViewProjection());
    if (m_cTreeModel.GetBatches().AreShadersDirty())
        m_shadows.MarkShadowBufferDirty();
}

void CTreeWindow::ResolvePostDrawAction()
{
    const int nMode = m_focus.TakeResolved();
    if (nMode == 1)
    {
        m_cDisplaySystem.LookAtPickPoint();
        RequestViewUpdate();
    }
    else if (nMode == 2)
        m_cDisplaySystem.IsolatePickedNode();
}
