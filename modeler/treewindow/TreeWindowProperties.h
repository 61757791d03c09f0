#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The tree window's property slots, in creation order (which is also the
// order of the property bar and of the saved "Property" elements). Every
// property always lives in its slot; the slots past the last one stay empty.
enum TreeWindowProperty
{
    kTwUseShaders,
    kTwFrustumCulling,
    kTwLevelOfDetail,
    kTwInitialize,
    kTwLighting,
    kTwTransparency,
    kTwAlphaTestValue,
    kTwSelectionStyle,
    kTwAnisotropicFiltering,
    kTwConserveMemory,
    kTwWireframe,
    kTwTextureMapping,
    kTwBackfaceCulling,
    kTwLineWidth,
    kTwLineSmooth,
    kTwPointSize,
    kTwPointSmooth,
    kTwAlphaTest,
    kTwBlending,
    kTwIcons,
    kTwIconScale,
    kTwSpacingStyle,
    kTwRelativeSpacing,
    kTwAbsoluteSpacing,
    kTwCurveFit,
    kTwControlPointStyle,
    kTwControlPointSize,
    kTwShadowResolution,
    kTwShadowBias,
    kTwGroundShadowWeight,
    kTwManipulatorMode,
    kTwCoordinateSystem,
    kTwManipulatorShowText,
    kTwManipulatorSmoothLines,
    kTwManipulatorSizeScale,
    kTwShowNodeManipulator,
    kTwAutomaticClip,
    kTwUpdateClipNow,
    kTwNearClipScale,
    kTwFarClipScale,
    kTwManualNearClip,
    kTwManualFarClip,
    kTwFogStart,
    kTwFogExponent,
    kTwLayout,
    kTwCameraFbxFile,
    kTwBackgroundColor,
    kTwBackgroundImage,
    kTwBackgroundImageStyle,
    kTwScribeColor,
    kTwGridLinesColor,
    kTwLabelColor,
    kTwShowLabels,
    kTwShowOverlay,
    kTwReportVertices,
    kTwShowLight,
    kTwShowHeight,
    kTwShowAxisIndicator,
    kTwShowGround,
    kTwShowGrid,
    kTwGridLineStyle,
    kTwTransSnapEnabled,
    kTwTransSnapSpacing,
    kTwGridSpacing,
    kTwRotSnapEnabled,
    kTwRotSnapUnits,
    kTwScaleSnapEnabled,
    kTwScaleSnapUnits,
    kTwApplyGridToAll,
    kTwResetViewport,
    kTwLightmapView,
    kTwHoverEnabled,
    kTwHoverObject,
    kTwHoverX,
    kTwHoverY,
    kTwHoverXPercent,
    kTwHoverYPercent,
    kTwSafeFrameShow,
    kTwSafeFrameWidth,
    kTwSafeFrameHeight,
    kTwPrintSceneGraph,
    kTwZoomBias,
    kTwCheckGlErrors,
    kTwAssistEnabled,
    kTwAssistSeed,
    kTwVariationHue,
    kTwVariationSaturation,
    kTwVariationValue,
    kTwVariationChance,
    kTwBoostHue,
    kTwBoostSaturation,
    kTwBoostValue,
    kTwBoostNormal,
    kTwUserConstant1X,
    kTwUserConstant1Y,
    kTwUserConstant1Z,
    kTwUserConstant1W,
    kTwUserConstant2X,
    kTwUserConstant2Y,
    kTwUserConstant2Z,
    kTwUserConstant2W,
    kTreeWindowPropertyCount
};

static_assert(kTreeWindowPropertyCount == 101, "the tree window has 101 properties");

// Slots of the window's property vector: six more than properties.
const int kTreeWindowSlotCount = 107;

// One row of the window's property table.
struct TreeWindowPropertySpec
{
    const char* m_pPath = "";
    uint32_t m_uiType = 0; // ZelPropertyType
    // Booleans 0/1, integers, reals and packed colours alike.
    double m_dDefault = 0.0;
    bool m_bRange = false;
    double m_dMinimum = 0.0;
    double m_dMaximum = 0.0;
    std::vector<std::pair<std::string, int>> m_vOptions;
    // Not listed by the property bar.
    bool m_bHidden = false;
    bool m_bAction = false;
    // Created with its editor disabled.
    bool m_bReadOnly = false;
    // Empty: the container's own help.
    const char* m_pHelp = "";
};

// The table, indexed by TreeWindowProperty.
const std::vector<TreeWindowPropertySpec>& GetTreeWindowPropertyTable();
