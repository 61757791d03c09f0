#pragma once

#include <pugixml.hpp>

#include "Formats/WindBlock.h"

const int RAW_WIND_CURVE_POINTS = WindBlock::kCurvePoints;
const int RAW_WIND_OPTION_COUNT = WindBlock::kOptionCount;
const int RAW_WIND_OSCILLATION_CURVES = WindBlock::OSCILLATION_COUNT;

// The wind effect options, in the order of the record (and of the attribute
// names of "EffectOptions").
enum ERawWindOption
{
    RAW_WIND_GLOBAL_WIND,
    RAW_WIND_GLOBAL_PRESERVE_SHAPE,
    RAW_WIND_BRANCH_SIMPLE1,
    RAW_WIND_BRANCH_DIRECTIONAL1,
    RAW_WIND_BRANCH_DIRECTIONAL_FROND1,
    RAW_WIND_BRANCH_TURBULENCE1,
    RAW_WIND_BRANCH_WHIP1,
    RAW_WIND_BRANCH_ROLLING1,
    RAW_WIND_BRANCH_OSCILLATION_COMPLEX1,
    RAW_WIND_BRANCH_SIMPLE2,
    RAW_WIND_BRANCH_DIRECTIONAL2,
    RAW_WIND_BRANCH_DIRECTIONAL_FROND2,
    RAW_WIND_BRANCH_TURBULENCE2,
    RAW_WIND_BRANCH_WHIP2,
    RAW_WIND_BRANCH_ROLLING2,
    RAW_WIND_BRANCH_OSCILLATION_COMPLEX2,
    RAW_WIND_LEAF_RIPPLE_VERTEX_NORMAL1,
    RAW_WIND_LEAF_RIPPLE_COMPUTED1,
    RAW_WIND_LEAF_TUMBLE1,
    RAW_WIND_LEAF_TWITCH1,
    RAW_WIND_LEAF_ROLL1,
    RAW_WIND_LEAF_OCCLUSION1,
    RAW_WIND_LEAF_RIPPLE_VERTEX_NORMAL2,
    RAW_WIND_LEAF_RIPPLE_COMPUTED2,
    RAW_WIND_LEAF_TUMBLE2,
    RAW_WIND_LEAF_TWITCH2,
    RAW_WIND_LEAF_ROLL2,
    RAW_WIND_LEAF_OCCLUSION2,
    RAW_WIND_FROND_RIPPLE_ONE_SIDED,
    RAW_WIND_FROND_RIPPLE_TWO_SIDED,
    RAW_WIND_FROND_RIPPLE_ADJUST_LIGHTING,
    RAW_WIND_ROLLING
};

// The oscillation curves, in record order.
enum ERawWindOscillation
{
    RAW_OSCILLATION_GLOBAL = WindBlock::OSCILLATION_GLOBAL,
    RAW_OSCILLATION_BRANCH1 = WindBlock::OSCILLATION_BRANCH1,
    RAW_OSCILLATION_BRANCH2 = WindBlock::OSCILLATION_BRANCH2,
    RAW_OSCILLATION_LEAF_RIPPLE1 = WindBlock::OSCILLATION_LEAF_RIPPLE1,
    RAW_OSCILLATION_LEAF_TUMBLE1 = WindBlock::OSCILLATION_LEAF_TUMBLE1,
    RAW_OSCILLATION_LEAF_TWITCH1 = WindBlock::OSCILLATION_LEAF_TWITCH1,
    RAW_OSCILLATION_LEAF_RIPPLE2 = WindBlock::OSCILLATION_LEAF_RIPPLE2,
    RAW_OSCILLATION_LEAF_TUMBLE2 = WindBlock::OSCILLATION_LEAF_TUMBLE2,
    RAW_OSCILLATION_LEAF_TWITCH2 = WindBlock::OSCILLATION_LEAF_TWITCH2,
    RAW_OSCILLATION_FROND_RIPPLE = WindBlock::OSCILLATION_FROND_RIPPLE
};

struct SRawWindBranchLevel
{
    float m_afDistance[RAW_WIND_CURVE_POINTS];
    float m_afDirectionAdherence[RAW_WIND_CURVE_POINTS];
    float m_afWhip[RAW_WIND_CURVE_POINTS];
    float m_fTurbulence;
    float m_fTwitch;
    float m_fTwitchFrequencyScale;
};

struct SRawWindLeafGroup
{
    float m_afRippleDistance[RAW_WIND_CURVE_POINTS];
    float m_afTumbleFlip[RAW_WIND_CURVE_POINTS];
    float m_afTumbleTwist[RAW_WIND_CURVE_POINTS];
    float m_afTumbleDirectionAdherence[RAW_WIND_CURVE_POINTS];
    float m_afTwitchThrow[RAW_WIND_CURVE_POINTS];
    float m_fTwitchSharpness;
    float m_fRollMaxScale;
    float m_fRollMinScale;
    float m_fRollSpeed;
    float m_fRollSeparation;
    float m_fLeewardScalar;
};

// The tree's wind parameters as the raw file carries them: 32 option bytes
// and 346 floats. Everything is false or 0 by default except the modeler's
// Strength (0.3) and DirX (1.0).
struct SRawWind
{
    SRawWind();

    bool                m_abOptions[RAW_WIND_OPTION_COUNT];

    float               m_fStrengthResponse;
    float               m_fDirectionResponse;
    float               m_fAnchorOffset;
    float               m_fAnchorDistanceScale;

    float               m_aafOscillation[RAW_WIND_OSCILLATION_CURVES][RAW_WIND_CURVE_POINTS];

    float               m_fGlobalHeight;
    float               m_fGlobalHeightExponent;
    float               m_afGlobalDistance[RAW_WIND_CURVE_POINTS];
    float               m_afGlobalDirectionAdherence[RAW_WIND_CURVE_POINTS];

    SRawWindBranchLevel m_asBranchLevels[2];
    float               m_fBranchRollingMaxScale;
    float               m_fBranchRollingMinScale;
    float               m_fBranchRollingSpeed;
    float               m_fBranchRollingRipple;
    float               m_fBranchMaxLevel1Length;
    float               m_afBranchWindAnchor[3];

    SRawWindLeafGroup   m_asLeafGroups[2];

    float               m_afFrondRippleDistance[RAW_WIND_CURVE_POINTS];
    float               m_fFrondRippleTile;
    float               m_fFrondRippleLightingScalar;

    float               m_fRollingNoiseSize;
    float               m_fRollingNoiseTwist;
    float               m_fRollingNoiseTurbulence;
    float               m_fRollingNoisePeriod;
    float               m_fRollingNoiseSpeed;
    float               m_fRollingBranchRipple;
    float               m_fRollingBranchFieldMin;
    float               m_fRollingBranchLightingAdjust;
    float               m_fRollingBranchVerticalOffset;
    float               m_fRollingLeafRippleMin;
    float               m_fRollingLeafTumbleMin;

    float               m_fGustFrequency;
    float               m_fGustStrengthMin;
    float               m_fGustStrengthMax;
    float               m_fGustDurationMin;
    float               m_fGustDurationMax;
    float               m_fGustRiseScalar;
    float               m_fGustFallScalar;

    float               m_fModelerStrength;
    float               m_afModelerDirection[3];
};

const int RAW_WIND_FLOAT_COUNT = 346;
static_assert(sizeof(SRawWind) == RAW_WIND_OPTION_COUNT + RAW_WIND_FLOAT_COUNT * sizeof(float),
              "the wind record holds 32 option bytes and 346 floats");

// The attribute name of an option of "EffectOptions"; null outside 0..31.
const char* RawWindOptionName(int nOption);

// Reads the root's "Wind" child into wind; groups that are absent keep
// their values. Never fails.
void ReadRawWind(const pugi::xml_node& root, SRawWind& wind);
