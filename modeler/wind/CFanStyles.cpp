// The wind object's preset styles, the custom style and the weather
// conditions of the tree window's wind menu.

#include "wind/CFan.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "node/WindModel.h"

namespace
{
// The properties a style sets, in the order the custom style keeps them.
const int kStyleSwitches[CFan::kStyleSwitchCount] = {
    kFanGlobalEnabled,
    FanBranchProperty(1, kBranchStyle),
    FanBranchProperty(2, kBranchStyle),
    kFanLeafEnabled,
    FanLeafProperty(1, kLeafRippleStyle),
    FanLeafProperty(1, kLeafTumbleEnabled),
    FanLeafProperty(1, kLeafTwitchEnabled),
    FanLeafProperty(1, kLeafOcclusionEnabled),
    FanLeafProperty(2, kLeafRippleStyle),
    FanLeafProperty(2, kLeafTumbleEnabled),
    FanLeafProperty(2, kLeafTwitchEnabled),
    FanLeafProperty(2, kLeafOcclusionEnabled),
    kFanFrondRippleStyle};

// Which of those switches are integer styles (the rest are booleans).
bool IsStyleSwitchInteger(int nSlot)
{
    // Slots 1 and 2 are the branch styles, 4 and 8 the leaf ripple styles, 12 the frond ripple
    // style. The numbers follow the order of kStyleSwitches, so reordering that table means
    // changing them, the preset rows and the saved custom values' meaning too.
    return nSlot == 1 || nSlot == 2 || nSlot == 4 || nSlot == 8 || nSlot == 12;
}

struct PresetStyle
{
    int m_nStyle;
    // One value per entry of kStyleSwitches, in the same order; for a boolean slot, non-zero means
    // on.
    int m_anSwitches[CFan::kStyleSwitchCount];
};

// In the palm row, slot 1 holds 3 for the level 1 branch style and slot 12 holds 1 for the frond
// ripple. The custom style has no row, which is how ApplyPresetStyle gets past the loop to its own
// handling of it.
const PresetStyle kPresetStyles[] = {
    {CFan::kStyleNoWind, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {CFan::kStyleFastest, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {CFan::kStyleFast, {1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
    {CFan::kStyleBetter, {1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
    {CFan::kStyleBest, {1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0}},
    {CFan::kStylePalm, {1, 3, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1}},
};

// The gust settings of one weather condition.
struct WindConditions
{
    bool m_bGusting;
    float m_fFrequency;
    // Goes to the gust strength curve; the strength of the wind itself is m_fWindStrength.
    float m_fStrength;
    float m_fStrengthVariance;
    float m_fDuration;
    float m_fDurationVariance;
    float m_fRise;
    float m_fFall;
    float m_fWindStrength;
};

// ApplyWindConditions uses its argument as the index into this table, so the order of the rows is
// part of its interface.
const WindConditions kConditions[] = {
    {true, 1.0f, 0.2f, 0.25f, 0.25f, 0.25f, 1.0f, 0.5f, 0.25f},    // breezy
    {true, 0.35f, 0.4f, 0.15f, 0.0f, 0.25f, 0.75f, 0.5f, 0.15f},  // calm, occasional gusts
    {true, 0.35f, 0.15f, 0.075f, 0.0f, 0.25f, 1.0f, 0.5f, 0.15f}, // calm, occasional breezes
    {false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.15f},     // calm: only the two first columns count
    {true, 1.0f, 0.25f, 0.25f, 0.0f, 0.25f, 0.75f, 0.5f, 0.65f},  // stormy
};
// Must stay the index of the row without gusts.
const int kCalm = 3;
} // namespace

void CFan::ApplyPresetStyle()
{
    const int nStyle = IntOf(kFanStyle);
    // Has to come before any switch is written, since SaveCustomStyle reads the live properties.
    // Going from custom to best and on to palm saves only at the first step.
    if (m_bCustomStyleActive && nStyle != kStyleCustom)
    {
        SaveCustomStyle();
        // Saved once on leaving it: a later change between two preset
        // styles must not overwrite the custom values with preset ones.
        m_bCustomStyleActive = false;
    }
    for (const PresetStyle& preset : kPresetStyles)
    {
        if (preset.m_nStyle != nStyle)
            continue;
        WriteStyleSwitches(preset.m_anSwitches);
        // Whip and turbulence are curves, not entries of kStyleSwitches, so these two styles set
        // them separately, for branch level 1 only.
        if (nStyle == kStyleBetter || nStyle == kStyleBest)
        {
            SetCurveSwitch(FanBranchProperty(1, kBranchWhip), false);
            SetCurveSwitch(FanBranchProperty(1, kBranchTurbulence), true);
            SetCurveValue(FanBranchProperty(1, kBranchTurbulence), 0.7f);
        }
        return;
    }
    if (nStyle == kStyleCustom)
    {
        // Marks the live switches as the custom ones, so the next change to another style saves
        // them first.
        m_bCustomStyleActive = true;
        RestoreCustomStyle();
    }
}

void CFan::SaveCustomStyle()
{
    // Booleans are stored as 0 or 1, which gives the saved values the same form as a preset row;
    // WriteStyleSwitches takes either.
    for (int i = 0; i < kStyleSwitchCount; ++i)
        m_anCustomStyle[i] = IsStyleSwitchInteger(i) ? IntOf(kStyleSwitches[i]) : (BoolOf(kStyleSwitches[i]) ? 1 : 0);
}

void CFan::RestoreCustomStyle()
{
    WriteStyleSwitches(m_anCustomStyle);
}

void CFan::WriteStyleSwitches(const int anValues[kStyleSwitchCount])
{
    for (int i = 0; i < kStyleSwitchCount; ++i)
    {
        if (IsStyleSwitchInteger(i))
            SetIntOf(kStyleSwitches[i], anValues[i]);
        else
            SetBoolOf(kStyleSwitches[i], anValues[i] != 0);
    }
}

void CFan::MatchClosestPreset()
{
    // Only 2, 4 and the custom style are replaced; other values stay as read.
    const int nStyle = IntOf(kFanStyle);
    if (nStyle == 2)
    {
        SetIntOf(kFanStyle, kStyleBetter);
    }
    else if (nStyle == 4)
    {
        SetIntOf(kFanStyle, kStyleBest);
    }
    else if (nStyle == kStyleCustom)
    {
        // The first match wins: level 1 style 3 gives palm, then tumbling leaves give best, even
        // at level 1 style 0. Without tumble, style 0 gives fast if leaf group 1 ripples and no
        // wind if not. Style 1 without tumble keeps the starting choice, better.
        const int nLevel1Style = IntOf(FanBranchProperty(1, kBranchStyle));
        int nClosest = kStyleBetter;
        if (nLevel1Style == 3)
            nClosest = kStylePalm;
        else if (BoolOf(FanLeafProperty(1, kLeafTumbleEnabled)))
            nClosest = kStyleBest;
        else if (nLevel1Style == 0)
            nClosest = IntOf(FanLeafProperty(1, kLeafRippleStyle)) != 0 ? kStyleFast : kStyleNoWind;
        SetIntOf(kFanStyle, nClosest);
        ZelPrintf(ZelSysApp::Instance(), "<warning>This model was saved with custom wind settings.  The closest "
                                         "available preset has been selected.\n");
    }
}

void CFan::ApplyWindConditions(int nConditions)
{
    // An index outside the table leaves the settings as they are, but the wind is still started
    // below.
    if (nConditions >= 0 && nConditions < static_cast<int>(sizeof(kConditions) / sizeof(kConditions[0])))
    {
        const WindConditions& c = kConditions[nConditions];
        SetBoolOf(kFanGustEnabled, c.m_bGusting);
        // Calm writes only the gust switch and the wind strength. The other gust settings keep
        // their values for the next time gusting is switched on.
        if (nConditions != kCalm)
        {
            SetFloatOf(kFanGustFrequency, c.m_fFrequency);
            SetCurveValue(kFanGustStrength, c.m_fStrength);
            SetCurveVariance(kFanGustStrength, c.m_fStrengthVariance);
            SetCurveValue(kFanGustDuration, c.m_fDuration);
            SetCurveVariance(kFanGustDuration, c.m_fDurationVariance);
            SetFloatOf(kFanGustRise, c.m_fRise);
            SetFloatOf(kFanGustFall, c.m_fFall);
        }
        SetFloatOf(kFanStrength, c.m_fWindStrength);
    }
    // Choosing a condition starts the wind when it can run.
    if (m_pModel != nullptr && !m_pModel->IsWindActive())
        ToggleWind();
}
