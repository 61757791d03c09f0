/*
 * Holds the tree window's value rules: colour packing, clip plane editability, stroke spacing,
 * viewport reset values and background choices. The functions work from their arguments and
 * constants and change no window state; the caller applies the results. Packed colours keep the
 * first component in the lowest byte throughout.
 */
#include "treewindow/TreeWindowRules.h"

#include "treewindow/TreeWindowProperties.h"

#include <algorithm>

namespace TreeWindowRules
{
float ManualFarMinimum()
{
    return kManualNearDefault + 0.0001f;
}

// Truncates instead of rounding: 0.35 gives 89.25 and so 89. The clamp comes first, so
// out-of-range components end at 0 or 255.
uint32_t ComponentToByte(float fComponent)
{
    const float fScaled = std::clamp(fComponent, 0.0f, 1.0f) * 255.0f;
    return static_cast<uint32_t>(fScaled);
}

// Evaluates to 0x59FFFFFF: white with an alpha of 89.
uint32_t DefaultLabelColor()
{
    return (ComponentToByte(0.35f) << 24) | (ComponentToByte(1.0f) << 16) | (ComponentToByte(1.0f) << 8) |
           ComponentToByte(1.0f);
}

// Index 0 comes from the lowest byte and index 3 from the highest, so 0xFF000000 becomes {0, 0, 0,
// 1}.
std::array<float, 4> ColorToFloats(uint32_t uiColor)
{
    std::array<float, 4> afColor{};
    for (int i = 0; i < 4; ++i)
        afColor[static_cast<size_t>(i)] = static_cast<float>((uiColor >> (8 * i)) & 0xFFu) / 255.0f;
    return afColor;
}

// The manual planes and the automatic controls are never editable together.
ClipEditability ClipEditabilityFor(bool bAutomatic)
{
    ClipEditability editability;
    editability.m_bUpdateNow = bAutomatic;
    editability.m_bManualPlanes = !bAutomatic;
    editability.m_bScales = bAutomatic;
    return editability;
}

// Both distances are passed on whichever style is chosen; a style other than 1 counts as relative.
CStrokeCapture::Spacing StrokeSpacingFor(int nStyle, float fRelative, float fAbsolute)
{
    CStrokeCapture::Spacing spacing;
    spacing.m_bAbsolute = nStyle == 1;
    spacing.m_fRelative = fRelative;
    spacing.m_fAbsolute = fAbsolute;
    return spacing;
}

// Pairs a property slot with the value to restore. Viewport properties without an entry, such as
// the layout and the background image, are not part of the reset.
const std::vector<ResetValue>& ViewportResetValues()
{
    static const std::vector<ResetValue> values = {
        {kTwBackgroundColor, kDefaultBackgroundColor},
        {kTwGridLinesColor, kDefaultGridColor},
        {kTwLabelColor, static_cast<double>(DefaultLabelColor())},
        {kTwShowLabels, 1.0},
        {kTwShowGrid, 1.0},
        {kTwGridLineStyle, 0.0},
        {kTwTransSnapEnabled, 0.0},
        {kTwTransSnapSpacing, 1.0},
        {kTwGridSpacing, 10.0},
        {kTwRotSnapEnabled, 0.0},
        {kTwRotSnapUnits, 5.0},
        {kTwScaleSnapEnabled, 0.0},
        {kTwScaleSnapUnits, 0.1},
        {kTwApplyGridToAll, 1.0},
        {kTwShowLight, 1.0},
        {kTwShowOverlay, 1.0},
    };
    return values;
}

std::array<uint8_t, 4> BackgroundColorBytes(uint32_t uiColor, int nRenderMode, bool bSimulating)
{
    // The special render modes return early, so neither the user's colour nor the simulation
    // brightening affects them.
    if (nRenderMode == kRenderModeOverdraw)
        return {0, 255, 0, 255};
    if (nRenderMode == kRenderModeGeometryNormalMap || nRenderMode == kRenderModeNormalMap)
        return {127, 127, 255, 255};
    std::array<uint8_t, 4> aucBytes{};
    for (int i = 0; i < 4; ++i)
        aucBytes[static_cast<size_t>(i)] = static_cast<uint8_t>((uiColor >> (8 * i)) & 0xFFu);
    if (bSimulating)
    {
        for (int i = 0; i < 3; ++i)
        {
            // Brightens by a fifth and caps before narrowing to a byte: 128 becomes 153, while 230
            // would reach 276 and stops at 255. Alpha is left out of the loop.
            const float fBright = static_cast<float>(aucBytes[static_cast<size_t>(i)]) / 255.0f * 1.2f * 255.0f;
            aucBytes[static_cast<size_t>(i)] = static_cast<uint8_t>(std::min(255, static_cast<int>(fBright)));
        }
    }
    return aucBytes;
}

std::string GradientPath(const std::string& strAppDirectory)
{
    return strAppDirectory + "/../app_data/" + kGradientFileName;
}

// Only the file name decides: a gradient path saved under another directory is redirected to this
// installation's copy.
std::string BackgroundImagePath(const std::string& strPath, const std::string& strAppDirectory)
{
    const size_t nSlash = strPath.find_last_of("/\\");
    const std::string strFile = nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
    return strFile == kGradientFileName ? GradientPath(strAppDirectory) : strPath;
}

// A stored gradient is cleared first, then set again from the current directory if preferred. With
// the preference off it ends up empty, while a user's own image passes through unchanged with no
// flag set.
GradientChoice ApplyGradientPreference(const std::string& strImage, bool bGradientPreferred,
                                       const std::string& strAppDirectory)
{
    GradientChoice choice;
    std::string strNow = strImage;
    // The pattern uses a forward slash, so a path with backslashes has to go through
    // WithForwardSlashes to match.
    if (strNow.find("app_data/background_gradient.png") != std::string::npos)
    {
        strNow.clear();
        choice.m_bSetImage = true;
    }
    if (bGradientPreferred && strNow.empty())
    {
        strNow = GradientPath(strAppDirectory);
        choice.m_bSetImage = true;
        choice.m_bStretch = true;
    }
    choice.m_strImage = strNow;
    return choice;
}

std::string WithForwardSlashes(std::string strPath)
{
    std::replace(strPath.begin(), strPath.end(), '\\', '/');
    return strPath;
}
} // namespace TreeWindowRules
