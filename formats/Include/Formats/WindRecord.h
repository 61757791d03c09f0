#pragma once

#include "Formats/WindBlock.h"

// The wind block's values as one record: what the Compiler reads from the
// model file and writes into the raw tree file, and what the exporter reads
// back. 32 option bytes, then 346 floats in the order the raw tree file
// lists them. Everything is false or 0 by default except the Modeler's
// strength (0.3) and direction (1, 0, 0).
namespace WindBlock
{
struct SBranchLevel
{
    float m_afDistance[kCurvePoints] = {};
    float m_afDirectionAdherence[kCurvePoints] = {};
    float m_afWhip[kCurvePoints] = {};
    float m_fTurbulence = 0.0f;
    float m_fTwitch = 0.0f;
    float m_fTwitchFrequencyScale = 0.0f;
};

struct SLeafGroup
{
    float m_afRippleDistance[kCurvePoints] = {};
    float m_afTumbleFlip[kCurvePoints] = {};
    float m_afTumbleTwist[kCurvePoints] = {};
    float m_afTumbleDirectionAdherence[kCurvePoints] = {};
    float m_afTwitchThrow[kCurvePoints] = {};
    float m_fTwitchSharpness = 0.0f;
    float m_fRollMaxScale = 0.0f;
    float m_fRollMinScale = 0.0f;
    float m_fRollSpeed = 0.0f;
    float m_fRollSeparation = 0.0f;
    float m_fLeewardScalar = 0.0f;
};

struct SRecord
{
    static const int kCurvePoints = WindBlock::kCurvePoints;
    static const int kEffectOptionCount = kOptionCount;
    static const int kBranchLevelCount = WindBlock::kBranchLevelCount;
    static const int kLeafGroupCount = WindBlock::kLeafGroupCount;
    static const int OSCILLATION_COUNT = WindBlock::OSCILLATION_COUNT;
    // The attribute name of an effect option; "" outside 0..31.
    static const char* EffectOptionName(int nOption) { return OptionName(nOption); }

    // In the order of EOption.
    bool m_abOptions[kOptionCount] = {};

    float m_fStrengthResponse = 0.0f;
    float m_fDirectionResponse = 0.0f;
    float m_fAnchorOffset = 0.0f;
    float m_fAnchorDistanceScale = 0.0f;

    // In the order of EOscillation.
    float m_aafOscillation[WindBlock::OSCILLATION_COUNT][kCurvePoints] = {};

    float m_fGlobalHeight = 0.0f;
    float m_fGlobalHeightExponent = 0.0f;
    float m_afGlobalDistance[kCurvePoints] = {};
    float m_afGlobalDirectionAdherence[kCurvePoints] = {};

    SBranchLevel m_asBranchLevels[WindBlock::kBranchLevelCount];
    float m_fBranchRollingMaxScale = 0.0f;
    float m_fBranchRollingMinScale = 0.0f;
    float m_fBranchRollingSpeed = 0.0f;
    float m_fBranchRollingRipple = 0.0f;
    float m_fBranchMaxLevel1Length = 0.0f;
    float m_afBranchWindAnchor[3] = {};

    SLeafGroup m_asLeafGroups[WindBlock::kLeafGroupCount];

    float m_afFrondRippleDistance[kCurvePoints] = {};
    float m_fFrondRippleTile = 0.0f;
    float m_fFrondRippleLightingScalar = 0.0f;

    float m_fRollingNoiseSize = 0.0f;
    float m_fRollingNoiseTwist = 0.0f;
    float m_fRollingNoiseTurbulence = 0.0f;
    float m_fRollingNoisePeriod = 0.0f;
    float m_fRollingNoiseSpeed = 0.0f;
    float m_fRollingBranchRipple = 0.0f;
    float m_fRollingBranchFieldMin = 0.0f;
    float m_fRollingBranchLightingAdjust = 0.0f;
    float m_fRollingBranchVerticalOffset = 0.0f;
    float m_fRollingLeafRippleMin = 0.0f;
    float m_fRollingLeafTumbleMin = 0.0f;

    float m_fGustFrequency = 0.0f;
    float m_fGustStrengthMin = 0.0f;
    float m_fGustStrengthMax = 0.0f;
    float m_fGustDurationMin = 0.0f;
    float m_fGustDurationMax = 0.0f;
    float m_fGustRiseScalar = 0.0f;
    float m_fGustFallScalar = 0.0f;

    float m_fModelerStrength = 0.3f;
    float m_afModelerDirection[3] = {1.0f, 0.0f, 0.0f};
};

constexpr int kRecordFloatCount = 346;
static_assert(sizeof(SRecord) == kOptionCount + kRecordFloatCount * sizeof(float),
              "the wind record holds 32 option bytes and 346 floats, without padding");
} // namespace WindBlock
