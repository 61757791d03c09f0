// How the window properties take effect: the update steps in their fixed
// order, the editability rules and the two actions.
#include "treewindow/ui/CTreeWindowPropertyUpdate.h"

#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "model/TreeEditTools.h"
#include "model/TreeModel.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowRules.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/TreeWindowCommandHost.h"
#include "treewindow/gl/CTreeWindowShadows.h"
#include "treewindow/ui/CTreeWindowCameras.h"
#include "view/ProjectionChoice.h"
#include "view/TransformTool.h"
#include "view/StrokeCapture.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/FrameRenderer.h"
#include "view/gl/NodeManipulator.h"
#include "view/gl/ViewPicking.h"
#include "view/gl/TransformManipulator.h"

#include "ZelDisplayObject.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "ZelSysApp.h"

#include <algorithm>
#include <array>

namespace
{
// Without an application object this does nothing, so the update steps can run before or without
// one.
void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

// Returns an empty string when there is no application object. ApplyBackgroundImage passes it on
// as it is.
std::string AppDirectory()
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr ? pApp->GetAppDirectory() : std::string();
}
} // namespace

// Keeps references to everything it drives, so those objects must live longer than this one.
CTreeWindowPropertyUpdate::CTreeWindowPropertyUpdate(CTreeDocument& document, C3dDisplaySystem& display,
                                                     const TreeWindowSettings& settings, CTreeWindowShadows& shadows,
                                                     CTreeWindowCameras& cameras, TreeWindowCommandHost& host)
    : m_document(document), m_display(display), m_settings(settings), m_shadows(shadows), m_cameras(cameras),
      m_host(host)
{
}

// Reads a path property and returns it in the form WithForwardSlashes gives. A missing property
// yields an empty path, which callers must accept.
std::string CTreeWindowPropertyUpdate::NormalizedPath(int nSlot)
{
    ZelProperty* pProperty = m_settings.GetWindowProperty(nSlot);
    if (pProperty == nullptr)
        return std::string();
    const std::string strText = pProperty->GetString();
    const std::string strPath = TreeWindowRules::WithForwardSlashes(strText);
    // Written back when the text really differs, so a path already in the right form is not set
    // again during an update.
    if (strPath != strText)
        pProperty->SetString(strPath);
    return strPath;
}

// --- update ------------------------------------------------------------------------------------

void CTreeWindowPropertyUpdate::Update()
{
    // An update while a model file is read leaves the grids as the display
    // system read them from the "Extra" block, which comes first.
    const bool bLoading = m_document.IsLoading();
    ApplyViewSteps(bLoading);
    ApplyDisplaySteps(bLoading);
    ApplyModelSteps();
    ApplyViewportSteps();

    // Recomputed on each update without an IsChanged test, so the clip rows match the automatic
    // switch even if it did not change this time.
    const TreeWindowRules::ClipEditability clip = TreeWindowRules::ClipEditabilityFor(m_settings.BoolOf(kTwAutomaticClip));
    m_settings.SetEditable(kTwUpdateClipNow, clip.m_bUpdateNow);
    m_settings.SetEditable(kTwManualNearClip, clip.m_bManualPlanes);
    m_settings.SetEditable(kTwManualFarClip, clip.m_bManualPlanes);
    m_settings.SetEditable(kTwNearClipScale, clip.m_bScales);
    m_settings.SetEditable(kTwFarClipScale, clip.m_bScales);

    // Every update: filtering is applied again to every material texture.
    // The library marks its filtering pending on a level change, so the
    // level passes through another value first.
    CAssets& assets = m_document.GetTreeModel().GetAssets();
    // With a level of 4 the calls set 5 and then 4. A single call with the unchanged 4 would be no
    // level change.
    const int nLevel = m_settings.IntOf(kTwAnisotropicFiltering);
    assets.SetAnisotropyLevel(nLevel + 1);
    assets.SetAnisotropyLevel(nLevel);
    RequestViewUpdate();
}

// Steps 1 to 12: shaders, grids, layout, manipulators, clipping.
void CTreeWindowPropertyUpdate::ApplyViewSteps(bool bLoading)
{
    // The switch is stored in the model's draw state, unlike the render settings further down,
    // which belong to the display system.
    if (m_settings.IsChanged(kTwUseShaders))
        m_document.GetTreeModel().GetDrawState().SetUseShaders(m_settings.BoolOf(kTwUseShaders));
    if (m_settings.IsChanged(kTwGridLineStyle) && !bLoading)
        m_display.GetGrids().SetLineStyle(m_settings.IntOf(kTwGridLineStyle));
    if (m_settings.IsChanged(kTwShowGrid) && !bLoading)
        m_display.GetGrids().SetShown(m_settings.BoolOf(kTwShowGrid));
    // The second test matters when the layout came from the display itself. ApplyLayoutToProperty
    // has then copied it here, and setting it again would be needless work.
    if (m_settings.IsChanged(kTwLayout) && m_settings.IntOf(kTwLayout) != m_display.GetLayout())
        m_display.SetLayout(m_settings.IntOf(kTwLayout));
    // A new tool mode passes through several objects. The manipulator gets its flags first, then
    // the viewport cameras are synchronised, and the manipulators are refreshed after that. The
    // toolbar comes last, when the mode is in effect.
    if (m_settings.IsChanged(kTwManipulatorMode))
    {
        // The mode is a single number, while the manipulator works with a set of flags, so it is
        // translated first.
        const int32_t nToolFlags = TransformTool::FlagsFromMode(m_settings.IntOf(kTwManipulatorMode));
        m_display.GetTransformManipulator().SetToolFlags(nToolFlags);
        m_cameras.SyncViewportCameras();
        m_display.RefreshManipulators();
        m_display.MarkLayoutChanged();
        m_host.RefreshToolbarState();
    }
    if (m_settings.IsChanged(kTwCoordinateSystem))
    {
        m_display.GetTransformManipulator().SetCoordinateSystem(m_settings.IntOf(kTwCoordinateSystem));
        // The manipulators are refreshed after each changed setting. When several of them change
        // in one update, the refresh runs once for each.
        m_display.RefreshManipulators();
    }
    if (m_settings.IsChanged(kTwManipulatorShowText))
    {
        m_display.GetTransformManipulator().SetShowText(m_settings.BoolOf(kTwManipulatorShowText));
        m_display.RefreshManipulators();
    }
    if (m_settings.IsChanged(kTwManipulatorSmoothLines))
    {
        m_display.GetTransformManipulator().SetSmoothLines(m_settings.BoolOf(kTwManipulatorSmoothLines));
        m_display.RefreshManipulators();
    }
    if (m_settings.IsChanged(kTwManipulatorSizeScale))
    {
        // The size is kept in two places, the model's draw state and the transform manipulator.
        // Both must be set together, or they would disagree.
        m_document.GetTreeModel().GetDrawState().SetManipulatorSize(m_settings.FloatOf(kTwManipulatorSizeScale));
        m_display.GetTransformManipulator().SetSizeScale(m_settings.FloatOf(kTwManipulatorSizeScale));
        m_display.RefreshManipulators();
    }
    // Taken by reference, so the assignments below change the display's own settings directly.
    C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    if (m_settings.IsChanged(kTwPrintSceneGraph))
        settings.m_bPrintSceneGraph = m_settings.BoolOf(kTwPrintSceneGraph);
    if (m_settings.IsChanged(kTwZoomBias))
        m_display.SetZoomBias(m_settings.FloatOf(kTwZoomBias));
    // Also a reference into the display. These steps store the values and compute no planes;
    // kTwUpdateClipNow in DoAction is what asks for that.
    SceneFraming::ClipPlanes& clip = m_display.GetClipPlanes();
    if (m_settings.IsChanged(kTwNearClipScale))
        clip.m_fNearScale = m_settings.FloatOf(kTwNearClipScale);
    if (m_settings.IsChanged(kTwFarClipScale))
        clip.m_fFarScale = m_settings.FloatOf(kTwFarClipScale);
    if (m_settings.IsChanged(kTwManualNearClip))
        clip.m_fManualNear = m_settings.FloatOf(kTwManualNearClip);
    if (m_settings.IsChanged(kTwManualFarClip))
        clip.m_fManualFar = m_settings.FloatOf(kTwManualFarClip);
    // Selects between automatic and manual planes. Update uses the same property to decide which
    // clip rows can be edited.
    if (m_settings.IsChanged(kTwAutomaticClip))
        clip.m_bAutomatic = m_settings.BoolOf(kTwAutomaticClip);
}

// Steps 13 to 22: colours, grid snapping, icons, render states, shadows, ground.
void CTreeWindowPropertyUpdate::ApplyDisplaySteps(bool bLoading)
{
    // The array from ColorToFloats is a temporary that lives until the end of this statement, so
    // its data pointer must not be kept beyond the call.
    if (m_settings.IsChanged(kTwBackgroundColor))
        m_display.SetBackgroundColor(TreeWindowRules::ColorToFloats(m_settings.ColorOf(kTwBackgroundColor)).data());
    C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    if (m_settings.IsChanged(kTwLabelColor))
    {
        // Held in a local because the copy needs both ends of the same array. Four floats are
        // written, so the target must have room for four.
        const std::array<float, 4> afLabel = TreeWindowRules::ColorToFloats(m_settings.ColorOf(kTwLabelColor));
        std::copy(afLabel.begin(), afLabel.end(), settings.m_afLabelColor);
    }
    if (m_settings.IsChanged(kTwGridLinesColor))
        m_display.GetGrids().SetColor(TreeWindowRules::ColorToFloats(m_settings.ColorOf(kTwGridLinesColor)).data());
    // The snapping and spacing of the grids are skipped while a file loads, because the grids
    // already hold what was read from it. Applying the properties here would overwrite those
    // values.
    if (!bLoading)
    {
        if (m_settings.IsChanged(kTwTransSnapEnabled))
            m_display.GetGrids().SetTransSnapEnabled(m_settings.BoolOf(kTwTransSnapEnabled));
        if (m_settings.IsChanged(kTwTransSnapSpacing))
            m_display.GetGrids().SetTransSnapSpacing(m_settings.FloatOf(kTwTransSnapSpacing));
        if (m_settings.IsChanged(kTwGridSpacing))
            m_display.GetGrids().SetSpacing(m_settings.IntOf(kTwGridSpacing));
        if (m_settings.IsChanged(kTwRotSnapEnabled))
            m_display.GetGrids().SetRotSnapEnabled(m_settings.BoolOf(kTwRotSnapEnabled));
        if (m_settings.IsChanged(kTwRotSnapUnits))
            m_display.GetGrids().SetRotSnapUnits(m_settings.FloatOf(kTwRotSnapUnits));
        if (m_settings.IsChanged(kTwScaleSnapEnabled))
            m_display.GetGrids().SetScaleSnapEnabled(m_settings.BoolOf(kTwScaleSnapEnabled));
        if (m_settings.IsChanged(kTwScaleSnapUnits))
            m_display.GetGrids().SetScaleSnapUnits(m_settings.FloatOf(kTwScaleSnapUnits));
    }
    // Stands outside the loading test, so this grid setting is applied during a load as well.
    if (m_settings.IsChanged(kTwApplyGridToAll))
        m_display.GetGrids().SetApplyToAll(m_settings.BoolOf(kTwApplyGridToAll));
    if (m_settings.IsChanged(kTwIcons))
        m_display.SetIconMode(m_settings.IntOf(kTwIcons));
    if (m_settings.IsChanged(kTwIconScale))
        m_display.SetIconScale(m_settings.FloatOf(kTwIconScale));
    // From here on, most values are plain copies into the render settings.
    if (m_settings.IsChanged(kTwFrustumCulling))
        settings.m_bFrustumCulling = m_settings.BoolOf(kTwFrustumCulling);
    if (m_settings.IsChanged(kTwLevelOfDetail))
        settings.m_bScreenSizeLod = m_settings.BoolOf(kTwLevelOfDetail);
    if (m_settings.IsChanged(kTwInitialize))
        settings.m_nStateInitMode = m_settings.IntOf(kTwInitialize);
    // Blending and the alpha test stay as the display system keeps them:
    // the frame chooses transparency from "General Rendering:Transparency".
    if (m_settings.IsChanged(kTwLighting))
        settings.m_bLighting = m_settings.BoolOf(kTwLighting);
    if (m_settings.IsChanged(kTwWireframe))
        settings.m_bWireframe = m_settings.BoolOf(kTwWireframe);
    if (m_settings.IsChanged(kTwTextureMapping))
        settings.m_bTextureMapping = m_settings.BoolOf(kTwTextureMapping);
    if (m_settings.IsChanged(kTwBackfaceCulling))
        settings.m_bBackfaceCulling = m_settings.BoolOf(kTwBackfaceCulling);
    if (m_settings.IsChanged(kTwLineWidth))
        settings.m_fLineWidth = m_settings.FloatOf(kTwLineWidth);
    if (m_settings.IsChanged(kTwLineSmooth))
        settings.m_bLineSmooth = m_settings.BoolOf(kTwLineSmooth);
    if (m_settings.IsChanged(kTwPointSize))
        settings.m_fPointSize = m_settings.FloatOf(kTwPointSize);
    if (m_settings.IsChanged(kTwPointSmooth))
        settings.m_bPointSmooth = m_settings.BoolOf(kTwPointSmooth);
    if (m_settings.IsChanged(kTwAlphaTestValue))
        settings.m_fAlphaTestValue = m_settings.FloatOf(kTwAlphaTestValue);
    // The new resolution is not applied at this point. The buffer is marked dirty, which leaves
    // the rebuilding to the shadow code.
    if (m_settings.IsChanged(kTwShadowResolution))
        m_shadows.MarkShadowBufferDirty();
    if (m_settings.IsChanged(kTwShowGround))
        settings.m_bShowGround = m_settings.BoolOf(kTwShowGround);
}

// Steps 23 to 29: hand drawing and what the tree model takes.
void CTreeWindowPropertyUpdate::ApplyModelSteps()
{
    if (m_settings.IsChanged(kTwSpacingStyle))
    {
        // Style 1 is absolute spacing, and other values count as relative. One of the two spacing
        // rows can be edited at a time, so the bar shows which value counts.
        const bool bAbsolute = m_settings.IntOf(kTwSpacingStyle) == 1;
        m_settings.SetEditable(kTwRelativeSpacing, !bAbsolute);
        m_settings.SetEditable(kTwAbsoluteSpacing, bAbsolute);
    }
    // The strokes drawn from now on take the bar's spacing.
    if (m_settings.IsChanged(kTwSpacingStyle) || m_settings.IsChanged(kTwRelativeSpacing) || m_settings.IsChanged(kTwAbsoluteSpacing))
        m_display.GetPicking().GetStroke().SetSpacing(TreeWindowRules::StrokeSpacingFor(
            m_settings.IntOf(kTwSpacingStyle), m_settings.FloatOf(kTwRelativeSpacing), m_settings.FloatOf(kTwAbsoluteSpacing)));
    // A running stroke is fitted again with the new fit and style.
    if (m_settings.IsChanged(kTwCurveFit) || m_settings.IsChanged(kTwControlPointStyle))
    {
        TreeEditTools& tools = m_document.GetTreeModel().GetEditTools();
        // The new fit must be in place before the running stroke is applied again, otherwise the
        // stroke would be fitted with the old one.
        tools.SetStrokeFit(m_settings.FloatOf(kTwCurveFit), m_settings.IntOf(kTwControlPointStyle));
        const CStrokeCapture& stroke = m_display.GetPicking().GetStroke();
        // Finished strokes are left alone; a stroke still being drawn is redone from the points
        // captured so far.
        if (stroke.IsDrawing())
            tools.ApplyHandDrawnStroke(stroke.GetPoints());
    }
    // Works on a local copy of the eight constants. Those that did not change keep their present
    // values when the array is written back as a whole.
    std::array<float, 8> afConstants = m_document.GetTreeModel().GetDrawState().GetUserShaderConstants();
    bool bConstantsChanged = false;
    for (int i = 0; i < 8; ++i)
    {
        // The eight slots must follow one another from kTwUserConstant1X in the order of the
        // array. For i = 3, the slot three after the first fills element 3.
        if (m_settings.IsChanged(kTwUserConstant1X + i))
        {
            afConstants[static_cast<size_t>(i)] = m_settings.FloatOf(kTwUserConstant1X + i);
            bConstantsChanged = true;
        }
    }
    // Written once after the loop and not per element, and skipped when nothing changed.
    if (bConstantsChanged)
        m_document.GetTreeModel().GetDrawState().SetUserShaderConstants(afConstants);
    if (m_settings.IsChanged(kTwScribeColor))
    {
        // The scribe colour is the colour of the "Edges" wireframe.
        const std::array<float, 4> afScribe = TreeWindowRules::ColorToFloats(m_settings.ColorOf(kTwScribeColor));
        m_document.GetTreeModel().GetDrawState().SetEdgeColor(ZelRgba(afScribe[0], afScribe[1], afScribe[2], afScribe[3]));
        // Asks for a redraw itself, although Update requests one at its end as well.
        RequestViewUpdate();
    }
    if (m_settings.IsChanged(kTwConserveMemory))
    {
        // The switch is stored before the children are marked dirty, so that whatever rebuilds
        // them finds the new value. Without a root node there is nothing to mark.
        m_document.GetRenderState().m_bConserveGraphicsMemory = m_settings.BoolOf(kTwConserveMemory);
        if (CStartNode* pRoot = m_document.GetTreeModel().GetRootNode())
        {
            pRoot->MarkChildrenDirty();
            RequestViewUpdate();
        }
    }
    // The frame rebuilds the batches and programs when the switch differs
    // from the last frame's.
    if (m_settings.IsChanged(kTwAssistEnabled))
        RequestViewUpdate();
}

// Steps 30 to 42: labels, checks, hover, indicators, selection, camera file, background.
void CTreeWindowPropertyUpdate::ApplyViewportSteps()
{
    C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    if (m_settings.IsChanged(kTwShowLabels))
        settings.m_nLabelMode = m_settings.IntOf(kTwShowLabels);
    if (m_settings.IsChanged(kTwCheckGlErrors))
        settings.m_bCheckGlErrors = m_settings.BoolOf(kTwCheckGlErrors);
    // Takes effect at once, but the next mouse move decides again from the setting, the focus mode
    // and the space bar.
    if (m_settings.IsChanged(kTwHoverEnabled))
        m_display.GetPicking().SetHoverTracking(m_settings.BoolOf(kTwHoverEnabled));
    if (m_settings.IsChanged(kTwShowLight))
        settings.m_bPickLights = m_settings.BoolOf(kTwShowLight);
    // Enables the node manipulator, which is separate from the transform manipulator set up in
    // ApplyViewSteps.
    if (m_settings.IsChanged(kTwShowNodeManipulator))
        m_display.GetNodeManipulator().SetEnabled(m_settings.BoolOf(kTwShowNodeManipulator));
    // Changes nothing in the display: it opens or locks the vertex report row, which depends on
    // the overlay being shown.
    if (m_settings.IsChanged(kTwShowOverlay))
        m_settings.SetEditable(kTwReportVertices, m_settings.BoolOf(kTwShowOverlay));
    if (m_settings.IsChanged(kTwShowHeight))
        settings.m_bShowHeight = m_settings.BoolOf(kTwShowHeight);
    if (m_settings.IsChanged(kTwShowAxisIndicator))
        settings.m_bDrawAxis = m_settings.BoolOf(kTwShowAxisIndicator);
    if (m_settings.IsChanged(kTwSelectionStyle))
        m_document.GetTreeModel().GetDrawState().SetSelectionStyle(m_settings.IntOf(kTwSelectionStyle));
    // The path may come back empty, either because it was cleared or because the property is
    // missing. LoadCameraFbxFile receives it in that case too.
    if (m_settings.IsChanged(kTwCameraFbxFile))
        m_cameras.LoadCameraFbxFile(NormalizedPath(kTwCameraFbxFile));
    if (m_settings.IsChanged(kTwBackgroundImage))
        ApplyBackgroundImage();
    // Separate from the image step above, so changing the style does not set the background file
    // again.
    if (m_settings.IsChanged(kTwBackgroundImageStyle))
        settings.m_nBackgroundStyle = m_settings.IntOf(kTwBackgroundImageStyle);
    if (m_settings.IsChanged(kTwFogStart))
        settings.m_fFogStart = m_settings.FloatOf(kTwFogStart);
    if (m_settings.IsChanged(kTwFogExponent))
        settings.m_fFogExponent = m_settings.FloatOf(kTwFogExponent);
}

// Takes the slot of an action row. Slots without an action are ignored, so the caller need not
// filter them.
void CTreeWindowPropertyUpdate::DoAction(int nSlot)
{
    switch (nSlot)
    {
    case kTwUpdateClipNow:
        // Computes the planes on request, followed by a redraw to show them.
        m_display.UpdateAutomaticClipPlanes();
        RequestViewUpdate();
        break;
    case kTwResetViewport:
        ApplyViewportReset();
        break;
    default:
        break;
    }
}

// Writes the reset values into the properties and nowhere else. The display follows when Update
// runs and finds those slots changed.
void CTreeWindowPropertyUpdate::ApplyViewportReset()
{
    // The table is indexed by slot number, so its order must match the slots, and each reset slot
    // must lie inside it.
    const std::vector<TreeWindowPropertySpec>& table = GetTreeWindowPropertyTable();
    for (const TreeWindowRules::ResetValue& value : TreeWindowRules::ViewportResetValues())
    {
        ZelProperty* pProperty = m_settings.GetWindowProperty(value.m_nSlot);
        // A slot without a property is passed over, and the remaining values are still reset.
        if (pProperty == nullptr)
            continue;
        // Reset values are stored as doubles whatever the property's type. The table's type
        // decides how they are converted: for a boolean, 0.0 gives false and 1.0 gives true.
        switch (table[static_cast<size_t>(value.m_nSlot)].m_uiType)
        {
        case ZEL_TYPE_BOOLEAN:
            pProperty->SetBool(value.m_dValue != 0.0);
            break;
        case ZEL_TYPE_INTEGER:
            // The cast cuts off a fraction, so an integer slot should be given a whole number.
            pProperty->SetInt(static_cast<int32_t>(value.m_dValue));
            break;
        case ZEL_TYPE_COLOR:
            // A double holds 32-bit integers exactly, so a packed colour survives the trip. The
            // value must be between 0 and 4294967295 for the cast to be defined.
            pProperty->SetColor(static_cast<uint32_t>(value.m_dValue));
            break;
        default:
            // Other types are handled as floating point, so a new kind of property in the reset
            // list needs its own case above.
            pProperty->SetFloat(value.m_dValue);
            break;
        }
    }
}

void CTreeWindowPropertyUpdate::ApplyBackgroundImage()
{
    // The property's path is normalised first, then BackgroundImagePath combines it with the
    // application directory. The property itself keeps the user's path, not the combined one.
    const std::string strPath = TreeWindowRules::BackgroundImagePath(NormalizedPath(kTwBackgroundImage), AppDirectory());
    // An empty path unloads the image at once.
    m_display.GetFrame().SetBackgroundFile(strPath);
}
