#pragma once

#include "wind/WindCurve.h"

#include <type_traits>

// The oscillation rate curves of WindParameters, in record order; the
// simulation keeps one phase per curve in the same order.
enum WindOscillation
{
    kOscillationGlobal = 0,
    kOscillationBranch1,
    kOscillationBranch2,
    kOscillationLeafRipple1,
    kOscillationLeafTumble1,
    kOscillationLeafTwitch1,
    kOscillationLeafRipple2,
    kOscillationLeafTumble2,
    kOscillationLeafTwitch2,
    kOscillationFrondRipple,
    kOscillationCount
};

// The numbers of one branch level of the wind record.
struct WindBranchLevel
{
    WindCurve m_sDistance;
    WindCurve m_sDirectionAdherence;
    WindCurve m_sWhip;
    float m_fTurbulence = 0.3f;
    float m_fTwitch = 0.75f;
    float m_fTwitchFrequencyScale = 0.3f;
};

// The numbers of one leaf group of the wind record.
struct WindLeafGroup
{
    WindCurve m_sRippleDistance;
    WindCurve m_sTumbleFlip;
    WindCurve m_sTumbleTwist;
    WindCurve m_sTumbleDirectionAdherence;
    WindCurve m_sTwitchThrow;
    float m_fTwitchSharpness = 20.0f;
    float m_fLeewardScalar = 1.0f;
};

// The flat record that drives the wind animation of a tree: scalars and
// sampled curves per branch level and leaf group, copied as a whole. Angles
// are radians, times seconds, distances model units. The wind object fills
// every field (CFan::BuildWindParameters); the defaults below only hold
// until it first does.
struct WindParameters
{
    // Settings.
    float m_fStrengthResponse = 5.0f;
    float m_fDirectionResponse = 2.5f;
    float m_fAnchorOffset = 0.0f;
    float m_fAnchorDistanceScale = 1.0f;

    // Oscillation rates, integrated into phases by the simulation.
    WindCurve m_asOscillation[kOscillationCount];

    // Whole-tree motion.
    float m_fHeight = 50.0f;
    float m_fHeightExponent = 2.0f;
    WindCurve m_sGlobalDistance;
    WindCurve m_sGlobalDirectionAdherence;

    // Branch levels 1 and 2, leaf groups 1 and 2.
    WindBranchLevel m_asBranch[2];
    WindLeafGroup m_asLeaf[2];

    // Fronds.
    WindCurve m_sFrondRippleDistance;
    float m_fFrondRippleTile = 10.0f;
    float m_fFrondRippleLightingScalar = 1.0f;

    // Rolling wind.
    float m_fNoiseSize = 0.005f;
    float m_fNoiseTwist = 9.0f;
    float m_fNoiseTurbulence = 32.0f;
    float m_fNoisePeriod = 0.4f;
    float m_fNoiseSpeed = 0.05f;
    float m_fBranchFieldMin = 0.5f;
    float m_fBranchLightingAdjust = 0.5f;
    float m_fBranchVerticalOffset = -0.5f;
    float m_fBranchRipple = 0.2f;
    float m_fLeafRippleMin = 0.5f;
    float m_fLeafTumbleMin = 0.5f;

    // Gusts.
    float m_fGustFrequency = 0.0f;
    float m_fGustStrengthMin = 0.5f;
    float m_fGustStrengthMax = 1.0f;
    float m_fGustDurationMin = 1.0f;
    float m_fGustDurationMax = 4.0f;
    float m_fGustRiseScalar = 1.0f;
    float m_fGustFallScalar = 1.0f;
};

static_assert(sizeof(WindParameters) == 326 * sizeof(float), "the wind record is 326 floats");
static_assert(std::is_trivially_copyable<WindParameters>::value, "the wind record is plain data");
static_assert(std::is_standard_layout<WindParameters>::value, "the wind record is plain data");
