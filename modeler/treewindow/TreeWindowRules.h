#pragma once

#include "view/StrokeCapture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The tree window's rules that need neither GL nor widgets: defaults that
// other rules derive from, what the update steps compute from property
// values, the background colour and image rules and the "Extra" mask.
namespace TreeWindowRules
{
const float kManualNearDefault = 0.1f;
// Opaque (111, 126, 142), packed alpha<<24 | blue<<16 | green<<8 | red.
const uint32_t kDefaultBackgroundColor = 0xFF8E7E6Fu;
// Black with alpha 28.
const uint32_t kDefaultGridColor = 0x1C000000u;
// The render modes the background follows.
const int kRenderModeGeometryNormalMap = 1;
const int kRenderModeOverdraw = 6;
const int kRenderModeNormalMap = 7;
// The extras draw-flag bits a saved "RestoreExtras" may carry.
const uint32_t kExtrasMask = 0x1E0u;
const char* const kGradientFileName = "background_gradient.png";

// The far plane's floor: the near plane's default plus 0.0001.
float ManualFarMinimum();
// White at alpha 0.35, packed as the property stores floats.
uint32_t DefaultLabelColor();
// A 0..1 component as the property packs it (times 255, truncated).
uint32_t ComponentToByte(float fComponent);
// The four bytes of a packed colour as floats 0..1, red first.
std::array<float, 4> ColorToFloats(uint32_t uiColor);


// Which clipping properties are editable under "Frustum:Automatic clipping planes".
struct ClipEditability
{
    bool m_bUpdateNow = false;
    bool m_bManualPlanes = false;
    bool m_bScales = false;
};
ClipEditability ClipEditabilityFor(bool bAutomatic);

// The strokes' spacing from "Hand Drawing:Spacing style" (1 "Absolute")
// and the two spacing values.
CStrokeCapture::Spacing StrokeSpacingFor(int nStyle, float fRelative, float fAbsolute);

// One value "Viewport:Reset to defaults" sets: a slot and the value (a
// packed colour for colours, 0/1 for Booleans).
struct ResetValue
{
    int m_nSlot = 0;
    double m_dValue = 0.0;
};
// The sixteen values, in the order they are set.
const std::vector<ResetValue>& ViewportResetValues();

// The clear colour's bytes (red, green, blue, alpha) from the packed
// property colour: fixed colours for the overdraw and normal-map modes, the
// colour brightened by a fifth (at most 255) during a physical simulation.
std::array<uint8_t, 4> BackgroundColorBytes(uint32_t uiColor, int nRenderMode, bool bSimulating);

// The shipped gradient's full path in the installation of appDirectory.
std::string GradientPath(const std::string& strAppDirectory);
// The path the display system loads for "Viewport:Background image": a file
// named exactly like the shipped gradient, in whatever folder, becomes this
// installation's gradient.
std::string BackgroundImagePath(const std::string& strPath, const std::string& strAppDirectory);

// What the gradient preference makes of "Viewport:Background image".
struct GradientChoice
{
    bool m_bSetImage = false;
    std::string m_strImage;
    // "Viewport:Background image style" becomes "Stretch".
    bool m_bStretch = false;
};
GradientChoice ApplyGradientPreference(const std::string& strImage, bool bGradientPreferred,
                                       const std::string& strAppDirectory);

// Backslashes as forward slashes: file properties of files saved elsewhere.
std::string WithForwardSlashes(std::string strPath);

// A "RestoreExtras" value from a file: only the extras bits.
inline uint32_t MaskRestoreExtras(uint32_t uiValue)
{
    return uiValue & kExtrasMask;
}
} // namespace TreeWindowRules
