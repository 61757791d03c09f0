// How the window properties take effect: the update steps in their fixed
// order, the two actions, the property-bar rules and the FBX camera file.
#include "treewindow/ui/CTreeWindow.h"

#include "assets/CAssets.h"
#include "model/TreeEditTools.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"
#include "treewindow/TreeWindowRules.h"
#include "view/ProjectionChoice.h"
#include "view/TransformTool.h"
#include "view/StrokeCapture.h"
#include "view/gl/NodeManipulator.h"
#include "view/gl/ViewPicking.h"
#include "view/gl/TransformManipulator.h"

#include "ZelDisplayObject.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <algorithm>

namespace
{
void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
} // namespace

ZelProperty* CTreeWindow::GetWindowProperty(int nSlot) const
{
    return (nSlot >= 0 && nSlot < static_cast<int>(m_vProperties.size())) ? m_vProperties[static_cast<size_t>(nSlot)]
                                                                           : nullptr;
}

int CTreeWindow::SlotOf(const ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return -1;
    const auto it = std::find(m_vProperties.begin(), m_vProperties.end(), pProperty);
    return it != m_vProperties.end() ? static_cast<int>(it - m_vProperties.begin()) : -1;
}

std::string CTreeWindow::NormalizedPath(int nSlot)
{
    ZelProperty* pProperty = GetWindowProperty(nSlot);
    if (pProperty == nullptr)
        return std::string();
    const std::string strText = pProperty->GetString();
    const std::string strPath = TreeWindowRules::WithForwardSlashes(strText);
    if (strPath != strText)
        pProperty->SetString(strPath);
    return strPath;
}

// --- update ------------------------------------------------------------------------------------

void CTreeWindow::UpdateFromProperties()
{
    // An update while a model file is read leaves the grids as the display
    // system read them from the "Extra" block, which comes first.
    const bool bLoading = IsLoading();
    ApplyViewSteps(bLoading);
    ApplyDisplaySteps(bLoading);
    ApplyModelSteps();
    ApplyViewportSteps();

    const TreeWindowRules::ClipEditability clip = TreeWindowRules::ClipEditabilityFor(BoolOf(kTwAutomaticClip));
    SetEditable(kTwUpdateClipNow, clip.m_bUpdateNow);
    SetEditable(kTwManualNearClip, clip.m_bManualPlanes);
    SetEditable(kTwManualFarClip, clip.m_bManualPlanes);
    SetEditable(kTwNearClipScale, clip.m_bScales);
    SetEditable(kTwFarClipScale, clip.m_bScales);

    // Every update: filtering is applied again to every material texture.
    // The library marks its filtering pending on a level change, so the
    // level passes through another value first.
    CAssets& assets = m_cTreeModel.GetAssets();
    const int nLevel = IntOf(kTwAnisotropicFiltering);
    assets.SetAnisotropyLevel(nLevel + 1);
    assets.SetAnisotropyLevel(nLevel);
    RequestViewUpdate();
}

// Steps 1 to 12: shaders, grids, layout, manipulators, clipping.
void CTreeWindow::ApplyViewSteps(bool bLoading)
{
    if (IsChanged(kTwUseShaders))
        m_cTreeModel.GetDrawState().SetUseShaders(BoolOf(kTwUseShaders));
    if (IsChanged(kTwGridLineStyle) && !bLoading)
        m_cDisplaySystem.SetGridLineStyle(IntOf(kTwGridLineStyle));
    if (IsChanged(kTwShowGrid) && !bLoading)
        m_cDisplaySystem.SetGridShown(BoolOf(kTwShowGrid));
    if (IsChanged(kTwLayout) && IntOf(kTwLayout) != m_cDisplaySystem.GetLayout())
        m_cDisplaySystem.SetLayout(IntOf(kTwLayout));
    if (IsChanged(kTwManipulatorMode))
    {
        const int32_t nToolFlags = TransformTool::FlagsFromMode(IntOf(kTwManipulatorMode));
        m_cDisplaySystem.GetTransformManipulator().SetToolFlags(nToolFlags);
        SyncViewportCameras();
        m_cDisplaySystem.RefreshManipulators();
        m_cDisplaySystem.MarkLayoutChanged();
        RefreshToolbarState();
    }
    if (IsChanged(kTwCoordinateSystem))
    {
        m_cDisplaySystem.GetTransformManipulator().SetCoordinateSystem(IntOf(kTwCoordinateSystem));
        m_cDisplaySystem.RefreshManipulators();
    }
    if (IsChanged(kTwManipulatorShowText))
    {
        m_cDisplaySystem.GetTransformManipulator().SetShowText(BoolOf(kTwManipulatorShowText));
        m_cDisplaySystem.RefreshManipulators();
    }
    if (IsChanged(kTwManipulatorSmoothLines))
    {
        m_cDisplaySystem.GetTransformManipulator().SetSmoothLines(BoolOf(kTwManipulatorSmoothLines));
        m_cDisplaySystem.RefreshManipulators();
    }
    if (IsChanged(kTwManipulatorSizeScale))
    {
        m_cTreeModel.GetDrawState().SetManipulatorSize(FloatOf(kTwManipulatorSizeScale));
        m_cDisplaySystem.GetTransformManipulator().SetSizeScale(FloatOf(kTwManipulatorSizeScale));
        m_cDisplaySystem.RefreshManipulators();
    }
    C3dDisplaySystem::RenderSettings& settings = m_cDisplaySystem.GetRenderSettings();
    if (IsChanged(kTwPrintSceneGraph))
        settings.m_bPrintSceneGraph = BoolOf(kTwPrintSceneGraph);
    if (IsChanged(kTwZoomBias))
        m_cDisplaySystem.SetZoomBias(FloatOf(kTwZoomBias));
    SceneFraming::ClipPlanes& clip = m_cDisplaySystem.GetClipPlanes();
    if (IsChanged(kTwNearClipScale))
        clip.m_fNearScale = FloatOf(kTwNearClipScale);
    if (IsChanged(kTwFarClipScale))
        clip.m_fFarScale = FloatOf(kTwFarClipScale);
    if (IsChanged(kTwManualNearClip))
        clip.m_fManualNear = FloatOf(kTwManualNearClip);
    if (IsChanged(kTwManualFarClip))
        clip.m_fManualFar = FloatOf(kTwManualFarClip);
    if (IsChanged(kTwAutomaticClip))
        clip.m_bAutomatic = BoolOf(kTwAutomaticClip);
}

// Steps 13 to 22: colours, grid snapping, icons, render states, shadows, ground.
void CTreeWindow::ApplyDisplaySteps(bool bLoading)
{
    if (IsChanged(kTwBackgroundColor))
        m_cDisplaySystem.SetBackgroundColor(TreeWindowRules::ColorToFloats(ColorOf(kTwBackgroundColor)).data());
    C3dDisplaySystem::RenderSettings& settings = m_cDisplaySystem.GetRenderSettings();
    if (IsChanged(kTwLabelColor))
    {
        const std::array<float, 4> afLabel = TreeWindowRules::ColorToFloats(ColorOf(kTwLabelColor));
        std::copy(afLabel.begin(), afLabel.end(), settings.m_afLabelColor);
    }
    if (IsChanged(kTwGridLinesColor))
        m_cDisplaySystem.SetGridColor(TreeWindowRules::ColorToFloats(ColorOf(kTwGridLinesColor)).data());
    if (!bLoading)
    {
        if (IsChanged(kTwTransSnapEnabled))
            m_cDisplaySystem.SetTransSnapEnabled(BoolOf(kTwTransSnapEnabled));
        if (IsChanged(kTwTransSnapSpacing))
            m_cDisplaySystem.SetTransSnapSpacing(FloatOf(kTwTransSnapSpacing));
        if (IsChanged(kTwGridSpacing))
            m_cDisplaySystem.SetGridSpacing(IntOf(kTwGridSpacing));
        if (IsChanged(kTwRotSnapEnabled))
            m_cDisplaySystem.SetRotSnapEnabled(BoolOf(kTwRotSnapEnabled));
        if (IsChanged(kTwRotSnapUnits))
            m_cDisplaySystem.SetRotSnapUnits(FloatOf(kTwRotSnapUnits));
        if (IsChanged(kTwScaleSnapEnabled))
            m_cDisplaySystem.SetScaleSnapEnabled(BoolOf(kTwScaleSnapEnabled));
        if (IsChanged(kTwScaleSnapUnits))
            m_cDisplaySystem.SetScaleSnapUnits(FloatOf(kTwScaleSnapUnits));
    }
    if (IsChanged(kTwApplyGridToAll))
        m_cDisplaySystem.SetApplyGridToAll(BoolOf(kTwApplyGridToAll));
    if (IsChanged(kTwIcons))
        m_cDisplaySystem.SetIconMode(IntOf(kTwIcons));
    if (IsChanged(kTwIconScale))
        m_cDisplaySystem.SetIconScale(FloatOf(kTwIconScale));
    if (IsChanged(kTwFrustumCulling))
        settings.m_bFrustumCulling = BoolOf(kTwFrustumCulling);
    if (IsChanged(kTwLevelOfDetail))
        settings.m_bScreenSizeLod = BoolOf(kTwLevelOfDetail);
    if (IsChanged(kTwInitialize))
        settings.m_nStateInitMode = IntOf(kTwInitialize);
    // Blending and the alpha test stay as the display system keeps them:
    // the frame chooses transparency from "General Rendering:Transparency".
    if (IsChanged(kTwLighting))
        settings.m_bLighting = BoolOf(kTwLighting);
    if (IsChanged(kTwWireframe))
        settings.m_bWireframe = BoolOf(kTwWireframe);
    if (IsChanged(kTwTextureMapping))
        settings.m_bTextureMapping = BoolOf(kTwTextureMapping);
    if (IsChanged(kTwBackfaceCulling))
        settings.m_bBackfaceCulling = BoolOf(kTwBackfaceCulling);
    if (IsChanged(kTwLineWidth))
        settings.m_fLineWidth = FloatOf(kTwLineWidth);
    if (IsChanged(kTwLineSmooth))
        settings.m_bLineSmooth = BoolOf(kTwLineSmooth);
    if (IsChanged(kTwPointSize))
        settings.m_fPointSize = FloatOf(kTwPointSize);
    if (IsChanged(kTwPointSmooth))
        settings.m_bPointSmooth = BoolOf(kTwPointSmooth);
    if (IsChanged(kTwAlphaTestValue))
        settings.m_fAlphaTestValue = FloatOf(kTwAlphaTestValue);
    if (IsChanged(kTwShadowResolution))
        m_shadows.MarkShadowBufferDirty();
    if (IsChanged(kTwShowGround))
        settings.m_bShowGround = BoolOf(kTwShowGround);
}

// Steps 23 to 29: hand drawing and what the tree model takes.
void CTreeWindow::ApplyModelSteps()
{
    if (IsChanged(kTwSpacingStyle))
    {
        const bool bAbsolute = IntOf(kTwSpacingStyle) == 1;
        SetEditable(kTwRelativeSpacing, !bAbsolute);
        SetEditable(kTwAbsoluteSpacing, bAbsolute);
    }
    // The strokes drawn from now on take the bar's spacing.
    if (IsChanged(kTwSpacingStyle) || IsChanged(kTwRelativeSpacing) || IsChanged(kTwAbsoluteSpacing))
        m_cDisplaySystem.GetPicking().GetStroke().SetSpacing(TreeWindowRules::StrokeSpacingFor(
            IntOf(kTwSpacingStyle), FloatOf(kTwRelativeSpacing), FloatOf(kTwAbsoluteSpacing)));
    // A running stroke is fitted again with the new fit and style.
    if (IsChanged(kTwCurveFit) || IsChanged(kTwControlPointStyle))
    {
        TreeEditTools& tools = m_cTreeModel.GetEditTools();
        tools.SetStrokeFit(FloatOf(kTwCurveFit), IntOf(kTwControlPointStyle));
        const CStrokeCapture& stroke = m_cDisplaySystem.GetPicking().GetStroke();
        if (stroke.IsDrawing())
            tools.ApplyHandDrawnStroke(stroke.GetPoints());
    }
    std::array<float, 8> afConstants = m_cTreeModel.GetDrawState().GetUserShaderConstants();
    bool bConstantsChanged = false;
    for (int i = 0; i < 8; ++i)
    {
        if (IsChanged(kTwUserConstant1X + i))
        {
            afConstants[static_cast<size_t>(i)] = FloatOf(kTwUserConstant1X + i);
            bConstantsChanged = true;
        }
    }
    if (bConstantsChanged)
        m_cTreeModel.GetDrawState().SetUserShaderConstants(afConstants);
    if (IsChanged(kTwScribeColor))
    {
        // The scribe colour is the colour of the "Edges" wireframe.
        const std::array<float, 4> afScribe = TreeWindowRules::ColorToFloats(ColorOf(kTwScribeColor));
        m_cTreeModel.GetDrawState().SetEdgeColor(ZelRgba(afScribe[0], afScribe[1], afScribe[2], afScribe[3]));
        RequestViewUpdate();
    }
    if (IsChanged(kTwConserveMemory))
    {
        m_sRenderState.m_bConserveGraphicsMemory = BoolOf(kTwConserveMemory);
        if (CStartNode* pRoot = m_cTreeModel.GetRootNode())
        {
            pRoot->MarkChildrenDirty();
            RequestViewUpdate();
        }
    }
    // The frame rebuilds the batches and programs when the switch differs
    // from the last frame's.
    if (IsChanged(kTwAssistEnabled))
        RequestViewUpdate();
}

// Steps 30 to 42: labels, checks, hover, indicators, selection, camera file, background.
void CTreeWindow::ApplyViewportSteps()
{
    C3dDisplaySystem::RenderSettings& settings = m_cDisplaySystem.GetRenderSettings();
    if (IsChanged(kTwShowLabels))
        settings.m_nLabelMode = IntOf(kTwShowLabels);
    if (IsChanged(kTwCheckGlErrors))
        settings.m_bCheckGlErrors = BoolOf(kTwCheckGlErrors);
    if (IsChanged(kTwHoverEnabled))
        m_cDisplaySystem.GetPicking().SetHoverTracking(BoolOf(kTwHoverEnabled));
    if (IsChanged(kTwShowLight))
        settings.m_bPickLights = BoolOf(kTwShowLight);
    if (IsChanged(kTwShowNodeManipulator))
        m_cDisplaySystem.GetNodeManipulator().SetEnabled(BoolOf(kTwShowNodeManipulator));
    if (IsChanged(kTwShowOverlay))
        SetEditable(kTwReportVertices, BoolOf(kTwShowOverlay));
    if (IsChanged(kTwShowHeight))
        settings.m_bShowHeight = BoolOf(kTwShowHeight);
    if (IsChanged(kTwShowAxisIndicator))
        settings.m_bDrawAxis = BoolOf(kTwShowAxisIndicator);
    if (IsChanged(kTwSelectionStyle))
        m_cTreeModel.GetDrawState().SetSelectionStyle(IntOf(kTwSelectionStyle));
    if (IsChanged(kTwCameraFbxFile))
        LoadCameraFbxFile(NormalizedPath(kTwCameraFbxFile));
    if (IsChanged(kTwBackgroundImage))
        ApplyBackgroundImage();
    if (IsChanged(kTwBackgroundImageStyle))
        settings.m_nBackgroundStyle = IntOf(kTwBackgroundImageStyle);
    if (IsChanged(kTwFogStart))
        settings.m_fFogStart = FloatOf(kTwFogStart);
    if (IsChanged(kTwFogExponent))
        settings.m_fFogExponent = FloatOf(kTwFogExponent);
}

// --- actions and the property bar ---------------------------------------------------------------

bool CTreeWindow::IsActionProperty(ZelProperty* pProperty) const
{
    const int nSlot = SlotOf(pProperty);
    return nSlot >= 0 && nSlot < kTreeWindowPropertyCount &&
           GetTreeWindowPropertyTable()[static_cast<size_t>(nSlot)].m_bAction;
}

void CTreeWindow::DoAction(ZelProperty* pProperty)
{
    switch (SlotOf(pProperty))
    {
    case kTwUpdateClipNow:
        m_cDisplaySystem.UpdateAutomaticClipPlanes();
        RequestViewUpdate();
        break;
    case kTwResetViewport:
        ApplyViewportReset();
        break;
    default:
        break;
    }
}

void CTreeWindow::ApplyViewportReset()
{
    const std::vector<TreeWindowPropertySpec>& table = GetTreeWindowPropertyTable();
    for (const TreeWindowRules::ResetValue& value : TreeWindowRules::ViewportResetValues())
    {
        ZelProperty* pProperty = GetWindowProperty(value.m_nSlot);
        if (pProperty == nullptr)
            continue;
        switch (table[static_cast<size_t>(value.m_nSlot)].m_uiType)
        {
        case ZEL_TYPE_BOOLEAN:
            pProperty->SetBool(value.m_dValue != 0.0);
            break;
        case ZEL_TYPE_INTEGER:
            pProperty->SetInt(static_cast<int32_t>(value.m_dValue));
            break;
        case ZEL_TYPE_COLOR:
            pProperty->SetColor(static_cast<uint32_t>(value.m_dValue));
            break;
        default:
            pProperty->SetFloat(value.m_dValue);
            break;
        }
    }
}

bool CTreeWindow::IsPropertyEnabled(ZelProperty* pProperty) const
{
    const int nSlot = SlotOf(pProperty);
    if (nSlot < 0 || nSlot >= kTreeWindowPropertyCount)
        return true;
    return !GetTreeWindowPropertyTable()[static_cast<size_t>(nSlot)].m_bHidden;
}

std::string CTreeWindow::GetPropertyHelp(ZelProperty* pProperty) const
{
    const int nSlot = SlotOf(pProperty);
    if (nSlot >= 0 && nSlot < kTreeWindowPropertyCount)
    {
        const char* pHelp = GetTreeWindowPropertyTable()[static_cast<size_t>(nSlot)].m_pHelp;
        if (pHelp[0] != '\0')
            return pHelp;
    }
    return CTreeDocument::GetPropertyHelp(pProperty);
}

// --- FBX camera file ----------------------------------------------------------------------------

void CTreeWindow::LoadCameraFbxFile(const std::string& strPath)
{
    FbxPreviewDelete(m_pFbxCameraScene);
    if (!strPath.empty())
    {
        FbxPreviewCreate(m_pFbxCameraScene, strPath.c_str());
        // A file that cannot be read leaves no scene and the viewports as they are.
        if (!m_pFbxCameraScene || !m_pFbxCameraScene->LoadFile())
        {
            PrintError("Failed to load '%s'\n", strPath.c_str());
            FbxPreviewDelete(m_pFbxCameraScene);
        }
        else
        {
            CFbxScenePreview& scene = *m_pFbxCameraScene;
            if (scene.GetCameraNodeCount() > 0)
            {
                const std::string strCamera = scene.GetCameraNodeName(0);
                scene.SetCurrentCamera(strCamera.c_str());
                m_cDisplaySystem.SetCurrentProjectionType(PROJECTION_FBX_CAMERA, &m_cDemoCamera, strCamera.c_str());
                if (scene.GetAnimStackCount() > 0)
                    scene.SetCurrentAnimStack(0);
            }
        }
    }
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RefreshTimeline();
}
