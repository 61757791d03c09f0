#pragma once

#include "Formats/WindBlock.h"
#include "ZelVector3.h"
#include "tree/CompilerWindCurve.h"
#include "tree/SCompilerWindBranchLevel.h"
#include "tree/SCompilerWindLeafGroup.h"

// The wind parameters of a loaded tree, as the model file's "Wind" element
// holds them. A curve is ten samples. The default record is all zero except
// the strength 0.3 and the direction (1, 0, 0).
struct SCompilerWind
{
    static const int kCurvePoints = kCompilerWindCurvePoints;
    static const int kEffectOptionCount = 32;
    // The attribute name of an effect option in model and raw tree files;
    // "" outside 0..kEffectOptionCount - 1.
    static const char* EffectOptionName(int nOption);
    static const int kBranchLevelCount = 2;
    static const int kLeafGroupCount = 2;

    // The oscillation curves, in memory order: the wind block's
    // (WindBlock::OSCILLATION_GLOBAL ...).
    static const int OSCILLATION_COUNT = WindBlock::OSCILLATION_COUNT;

    // The 32 effect options in the order of the "EffectOptions" attributes.
    bool m_abEffectOptions[kEffectOptionCount] = {};
    float m_fStrengthResponse = 0.0f;
    float m_fDirectionResponse = 0.0f;
    float m_fAnchorOffset = 0.0f;
    float m_fAnchorDistanceScale = 0.0f;
    float m_aafOscillation[OSCILLATION_COUNT][kCurvePoints] = {};
    float m_fGlobalHeight = 0.0f;
    float m_fGlobalHeightExponent = 0.0f;
    float m_afGlobalDistance[kCurvePoints] = {};
    float m_afGlobalDirectionAdherence[kCurvePoints] = {};
    SCompilerWindBranchLevel m_asBranchLevels[kBranchLevelCount];
    float m_fRollingMaxScale = 0.0f;
    float m_fRollingMinScale = 0.0f;
    float m_fRollingSpeed = 0.0f;
    float m_fRollingRipple = 0.0f;
    ZelVector3 m_vWindAnchor;
    float m_fMaxLevel1Length = 0.0f;
    SCompilerWindLeafGroup m_asLeafGroups[kLeafGroupCount];
    float m_afFrondRippleDistance[kCurvePoints] = {};
    float m_fFrondRippleTile = 0.0f;
    float m_fFrondRippleLightingScalar = 0.0f;
    float m_fNoiseSize = 0.0f;
    float m_fNoiseTwist = 0.0f;
    float m_fNoiseTurbulence = 0.0f;
    float m_fNoisePeriod = 0.0f;
    float m_fNoiseSpeed = 0.0f;
    float m_fBranchFieldMin = 0.0f;
    float m_fBranchLightingAdjust = 0.0f;
    float m_fBranchVerticalOffset = 0.0f;
    float m_fBranchRipple = 0.0f;
    float m_fLeafRippleMin = 0.0f;
    float m_fLeafTumbleMin = 0.0f;
    float m_fGustFrequency = 0.0f;
    float m_fGustStrengthMin = 0.0f;
    float m_fGustStrengthMax = 0.0f;
    float m_fGustDurationMin = 0.0f;
    float m_fGustDurationMax = 0.0f;
    float m_fGustRiseScalar = 0.0f;
    float m_fGustFallScalar = 0.0f;
    float m_fStrength = 0.3f;
    ZelVector3 m_vDirection{1.0f, 0.0f, 0.0f};
};
