#include "convert/TreeWind.h"

#include <algorithm>

#include "Core/HalfFloat.h"
#include "convert/WindOption.h"

namespace Verdaxion
{

namespace
{

// The raw option behind each run-time option; the raw rolling options of the
// branch levels and leaf groups have none.
const ERawWindOption c_aeRawOptionOf[NUM_WIND_OPTIONS] =
{
    RAW_WIND_GLOBAL_WIND, RAW_WIND_GLOBAL_PRESERVE_SHAPE,
    RAW_WIND_BRANCH_SIMPLE1, RAW_WIND_BRANCH_DIRECTIONAL1, RAW_WIND_BRANCH_DIRECTIONAL_FROND1,
    RAW_WIND_BRANCH_TURBULENCE1, RAW_WIND_BRANCH_WHIP1, RAW_WIND_BRANCH_OSCILLATION_COMPLEX1,
    RAW_WIND_BRANCH_SIMPLE2, RAW_WIND_BRANCH_DIRECTIONAL2, RAW_WIND_BRANCH_DIRECTIONAL_FROND2,
    RAW_WIND_BRANCH_TURBULENCE2, RAW_WIND_BRANCH_WHIP2, RAW_WIND_BRANCH_OSCILLATION_COMPLEX2,
    RAW_WIND_LEAF_RIPPLE_VERTEX_NORMAL1, RAW_WIND_LEAF_RIPPLE_COMPUTED1, RAW_WIND_LEAF_TUMBLE1,
    RAW_WIND_LEAF_TWITCH1, RAW_WIND_LEAF_OCCLUSION1,
    RAW_WIND_LEAF_RIPPLE_VERTEX_NORMAL2, RAW_WIND_LEAF_RIPPLE_COMPUTED2, RAW_WIND_LEAF_TUMBLE2,
    RAW_WIND_LEAF_TWITCH2, RAW_WIND_LEAF_OCCLUSION2,
    RAW_WIND_FROND_RIPPLE_ONE_SIDED, RAW_WIND_FROND_RIPPLE_TWO_SIDED, RAW_WIND_FROND_RIPPLE_ADJUST_LIGHTING,
    RAW_WIND_ROLLING
};

template <size_t N>
void CopyCurve(float (&afTarget)[N], const float (&afSource)[N])
{
    std::copy(afSource, afSource + N, afTarget);
}

void CopyBranchLevel(SWindParams::SBranchLevel& sTarget, const SRawWindBranchLevel& sSource)
{
    CopyCurve(sTarget.m_afDistance, sSource.m_afDistance);
    CopyCurve(sTarget.m_afDirectionAdherence, sSource.m_afDirectionAdherence);
    CopyCurve(sTarget.m_afWhip, sSource.m_afWhip);
    sTarget.m_fTurbulence = sSource.m_fTurbulence;
    sTarget.m_fTwitch = sSource.m_fTwitch;
    sTarget.m_fTwitchFreqScale = sSource.m_fTwitchFrequencyScale;
}

void CopyLeafGroup(SWindParams::SLeafGroup& sTarget, const SRawWindLeafGroup& sSource)
{
    CopyCurve(sTarget.m_afRippleDistance, sSource.m_afRippleDistance);
    CopyCurve(sTarget.m_afTumbleFlip, sSource.m_afTumbleFlip);
    CopyCurve(sTarget.m_afTumbleTwist, sSource.m_afTumbleTwist);
    CopyCurve(sTarget.m_afTumbleDirectionAdherence, sSource.m_afTumbleDirectionAdherence);
    CopyCurve(sTarget.m_afTwitchThrow, sSource.m_afTwitchThrow);
    sTarget.m_fTwitchSharpness = sSource.m_fTwitchSharpness;
    sTarget.m_fRollMaxScale = sSource.m_fRollMaxScale;
    sTarget.m_fRollMinScale = sSource.m_fRollMinScale;
    sTarget.m_fRollSpeed = sSource.m_fRollSpeed;
    sTarget.m_fRollSeparation = sSource.m_fRollSeparation;
    sTarget.m_fLeewardScalar = sSource.m_fLeewardScalar;
}

void CopyParams(SWindParams& sParams, const SRawWind& sRaw)
{
    sParams.m_fStrengthResponse = sRaw.m_fStrengthResponse;
    sParams.m_fDirectionResponse = sRaw.m_fDirectionResponse;
    sParams.m_fAnchorOffset = sRaw.m_fAnchorOffset;
    sParams.m_fAnchorDistanceScale = sRaw.m_fAnchorDistanceScale;
    for (int i = 0; i < WIND_OSCILLATION_CURVE_COUNT; ++i)
        CopyCurve(sParams.m_aafOscillation[i], sRaw.m_aafOscillation[i]);

    sParams.m_fGlobalHeight = sRaw.m_fGlobalHeight;
    sParams.m_fGlobalHeightExponent = sRaw.m_fGlobalHeightExponent;
    CopyCurve(sParams.m_afGlobalDistance, sRaw.m_afGlobalDistance);
    CopyCurve(sParams.m_afGlobalDirectionAdherence, sRaw.m_afGlobalDirectionAdherence);

    for (int i = 0; i < 2; ++i)
    {
        CopyBranchLevel(sParams.m_asBranch[i], sRaw.m_asBranchLevels[i]);
        CopyLeafGroup(sParams.m_asLeaf[i], sRaw.m_asLeafGroups[i]);
    }

    CopyCurve(sParams.m_afFrondRippleDistance, sRaw.m_afFrondRippleDistance);
    sParams.m_fFrondRippleTile = sRaw.m_fFrondRippleTile;
    sParams.m_fFrondRippleLightingScalar = sRaw.m_fFrondRippleLightingScalar;

    sParams.m_fRollingNoiseSize = sRaw.m_fRollingNoiseSize;
    sParams.m_fRollingNoiseTwist = sRaw.m_fRollingNoiseTwist;
    sParams.m_fRollingNoiseTurbulence = sRaw.m_fRollingNoiseTurbulence;
    sParams.m_fRollingNoisePeriod = sRaw.m_fRollingNoisePeriod;
    sParams.m_fRollingNoiseSpeed = sRaw.m_fRollingNoiseSpeed;
    sParams.m_uiBranchRipple = FloatToHalf(sRaw.m_fRollingBranchRipple);
    sParams.m_uiBranchFieldMin = FloatToHalf(sRaw.m_fRollingBranchFieldMin);
    sParams.m_fBranchLightingAdjust = sRaw.m_fRollingBranchLightingAdjust;
    sParams.m_fBranchVerticalOffset = sRaw.m_fRollingBranchVerticalOffset;
    sParams.m_fLeafRippleMin = sRaw.m_fRollingLeafRippleMin;
    sParams.m_fLeafTumbleMin = sRaw.m_fRollingLeafTumbleMin;

    sParams.m_fGustFrequency = sRaw.m_fGustFrequency;
    sParams.m_fGustStrengthMin = sRaw.m_fGustStrengthMin;
    sParams.m_fGustStrengthMax = sRaw.m_fGustStrengthMax;
    sParams.m_fGustDurationMin = sRaw.m_fGustDurationMin;
    sParams.m_fGustDurationMax = sRaw.m_fGustDurationMax;
    sParams.m_fGustRiseScalar = sRaw.m_fGustRiseScalar;
    sParams.m_fGustFallScalar = sRaw.m_fGustFallScalar;
}

} // namespace

bool BuildWind(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig)
{
    SWind& sWind = sTree.m_sWind;
    const SRawWind& sRaw = sRawTree.m_sWind;

    CopyParams(sWind.m_sParams, sRaw);
    // The options switch shader code on; without -wind the tree sways nowhere.
    for (int i = 0; i < NUM_WIND_OPTIONS; ++i)
        sWind.m_abOptions[i] = (sConfig.m_bWind && sRaw.m_abOptions[c_aeRawOptionOf[i]]) ? 1 : 0;
    std::copy(sRaw.m_afBranchWindAnchor, sRaw.m_afBranchWindAnchor + 3, sWind.m_afAnchor);
    sWind.m_fAnchorDistance = sRaw.m_fBranchMaxLevel1Length;
    return true;
}

} // namespace Verdaxion
