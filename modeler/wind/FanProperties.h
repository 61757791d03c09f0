#pragma once

// Indices of the wind object's 97 wind properties, in creation order (the
// order of the property bar). Branch levels and leaf groups are blocks of
// the same layout, level 1 (group 1) first.

// One branch level's properties, in block order.
enum FanBranchSlot
{
    kBranchStyle = 0,
    kBranchDistance,
    kBranchFrequency,
    kBranchWhip,
    kBranchDirectionAdherence,
    kBranchTurbulence,
    kBranchOscillationStyle,
    kBranchSwayBias,
    kBranchSwayFreq,
    kBranchSlotCount
};

// One leaf group's properties, in block order.
enum FanLeafSlot
{
    kLeafRippleStyle = 0,
    kLeafRippleDistance,
    kLeafRippleFrequency,
    kLeafTumbleEnabled,
    kLeafTumbleFlip,
    kLeafTumbleTwist,
    kLeafTumbleFrequency,
    kLeafTumbleDirectionAdherence,
    kLeafTwitchEnabled,
    kLeafTwitchThrow,
    kLeafTwitchFrequency,
    kLeafTwitchSharpness,
    kLeafOcclusionEnabled,
    kLeafLeewardDampening,
    kLeafSlotCount
};

enum FanProperty
{
    kFanImport = 0,
    kFanExport,
    kFanCopy,
    kFanPaste,
    kFanResetDefaults,
    kFanResetWeights,
    kFanStyle,
    kFanWizard,
    kFanEnabled,
    kFanStrength,
    kFanStrengthResponse,
    kFanDirectionResponse,
    kFanAnchorOffset,
    kFanAnchorDistanceScale,
    kFanScalarDistance,
    kFanScalarFrequency,
    kFanScalarDirectionAdherence,
    kFanGlobalEnabled,
    kFanGlobalPreserveShape,
    kFanGlobalHeightExponent,
    kFanGlobalDistance,
    kFanGlobalFrequency,
    kFanGlobalDirectionAdherence,
    kFanBranchFirst,
    kFanLeafEnabled = kFanBranchFirst + 2 * kBranchSlotCount,
    kFanLeafGroup,
    kFanLeafFirst,
    kFanFrondRippleStyle = kFanLeafFirst + 2 * kLeafSlotCount,
    kFanFrondRippleDistance,
    kFanFrondRippleFrequency,
    kFanFrondRippleTile,
    kFanFrondAdjustLighting,
    kFanFrondLightingScalar,
    kFanGustEnabled,
    kFanGustFrequency,
    kFanGustStrength,
    kFanGustDuration,
    kFanGustRise,
    kFanGustFall,
    kFanRollingEnabled,
    kFanRollingFieldMin,
    kFanRollingLightingAdjust,
    kFanRollingVerticalOffset,
    kFanRollingBranchRipple,
    kFanRollingLeafRippleMin,
    kFanRollingLeafTumbleMin,
    kFanNoiseDensity,
    kFanNoiseTwist,
    kFanNoiseTurbulence,
    kFanNoisePeriod,
    kFanNoiseSpeed,
    kFanNoiseRendering,
    kFanNoiseRenderHeight,
    kFanPropertyCount
};

static_assert(kFanPropertyCount == 97, "the wind object has 97 wind properties");

// The property of branch level nLevel (1 or 2).
constexpr int FanBranchProperty(int nLevel, FanBranchSlot eSlot)
{
    return kFanBranchFirst + (nLevel - 1) * kBranchSlotCount + eSlot;
}

// The property of leaf group nGroup (1 or 2).
constexpr int FanLeafProperty(int nGroup, FanLeafSlot eSlot)
{
    return kFanLeafFirst + (nGroup - 1) * kLeafSlotCount + eSlot;
}
