// The wind parameter record and the wind option bytes, built from the wind
// object's properties.

#include "wind/CFan.h"

#include "CSplineProperty.h"
#include "ZelBox.h"
#include "ZelMatrix4.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "node/WindModel.h"
#include "wind/WindSimulationState.h"

namespace
{
// Degrees to radians, as a float.
const float kDegreesToRadians = 0.017453292f;

// The ten samples of a curve property: scalar * value * profile(i / 9).
void SampleCurve(const CSplineProperty* pCurve, float fScalar, WindCurve& out)
{
    // A missing curve leaves the samples untouched, so the record keeps whatever it was
    // constructed with.
    if (pCurve == nullptr)
        return;
    // Scalar and curve value are folded in once, outside the loop: scalar 2 with value 0.5 gives
    // 1, and the samples are then the bare profile.
    const float fScaled = fScalar * pCurve->GetCurveValue();
    for (int i = 0; i < WindCurve::kSampleCount; ++i)
    {
        // Dividing by the count minus one puts the first sample at 0 and the last exactly at 1;
        // with ten samples, i = 3 gives 0.333. Without the casts this would be integer division.
        const float x = static_cast<float>(i) / static_cast<float>(WindCurve::kSampleCount - 1);
        out.m_afSamples[i] = fScaled * pCurve->Evaluate(x, nullptr, true);
    }
}

// A missing curve reads as 0, so callers need no null check of their own.
float CurveValue(const CSplineProperty* pCurve)
{
    return pCurve != nullptr ? pCurve->GetCurveValue() : 0.0f;
}

// A missing curve has no spread, which collapses a minimum/maximum pair onto the value.
float CurveVariance(const CSplineProperty* pCurve)
{
    return pCurve != nullptr ? pCurve->GetVariance() : 0.0f;
}

// A missing curve counts as switched off.
bool CurveSwitch(const CSplineProperty* pCurve)
{
    return pCurve != nullptr && pCurve->IsCurveEnabled();
}

// The top of a valid box when it is above the ground, 0 when the tree lies
// at or below it; an empty box keeps the height the record already has.
float TreeHeight(const ZelBox& box, float fCurrent)
{
    if (!box.IsValid())
        return fCurrent;
    // Only the top counts, not the extent: a box from z = -2 to z = 8 gives 8, not 10.
    return box.m_vMax.z > 0.0f ? box.m_vMax.z : 0.0f;
}
} // namespace

// The wind direction is the image of the local x axis. Subtracting the transformed origin cancels
// the matrix's translation, so moving the wind object does not turn the wind.
ZelVector3 WindDirectionOf(const ZelMatrix4& matrix)
{
    ZelVector3 direction = matrix.TransformPoint(ZelVector3(1.0f, 0.0f, 0.0f)) -
                           matrix.TransformPoint(ZelVector3(0.0f, 0.0f, 0.0f));
    // A matrix that collapses the x axis gives a zero vector, which is returned as it is instead
    // of being divided by its zero length.
    if (LengthSquared(direction) != 0.0f)
        direction = direction / Length(direction);
    return direction;
}

// Reads the properties into a fresh record and hands it to the state in one call, followed by
// direction and strength. The state's own record is not written before that call.
void CFan::BuildWindParameters(WindSimulationState& state)
{
    // A rebuild reached again from inside one (the properties brought up to
    // date, the matrix recomputed) is the same rebuild.
    if (m_bBuildingParameters)
        return;
    // Only the last line clears this flag, so a return added in between must clear it too, or
    // later rebuilds would stop at the check above.
    m_bBuildingParameters = true;
    // Stale properties are refreshed before the first read, because the values below are copied
    // into the record.
    if (NeedsUpdate())
        UpdateProperties();

    // The three master scalars multiply the distance, frequency and direction adherence values
    // below; 1 is neutral.
    const float sD = FloatOf(kFanScalarDistance);
    const float sF = FloatOf(kFanScalarFrequency);
    const float sA = FloatOf(kFanScalarDirectionAdherence);

    WindParameters p;
    p.m_fStrengthResponse = FloatOf(kFanStrengthResponse);
    p.m_fDirectionResponse = FloatOf(kFanDirectionResponse);
    p.m_fAnchorOffset = FloatOf(kFanAnchorOffset);
    p.m_fAnchorDistanceScale = FloatOf(kFanAnchorDistanceScale);

    SampleCurve(GetWindCurve(kFanGlobalFrequency), sF, p.m_asOscillation[kOscillationGlobal]);
    SampleCurve(GetWindCurve(FanBranchProperty(1, kBranchFrequency)), sF, p.m_asOscillation[kOscillationBranch1]);
    SampleCurve(GetWindCurve(FanBranchProperty(2, kBranchFrequency)), sF, p.m_asOscillation[kOscillationBranch2]);
    for (int nGroup = 1; nGroup <= 2; ++nGroup)
    {
        // Ripple, tumble and twitch are reached as offsets 0, 1 and 2 from the group's first
        // index, so the enumeration must keep them adjacent and in this order.
        const int nFirst = nGroup == 1 ? kOscillationLeafRipple1 : kOscillationLeafRipple2;
        SampleCurve(GetWindCurve(FanLeafProperty(nGroup, kLeafRippleFrequency)), sF, p.m_asOscillation[nFirst]);
        SampleCurve(GetWindCurve(FanLeafProperty(nGroup, kLeafTumbleFrequency)), sF, p.m_asOscillation[nFirst + 1]);
        SampleCurve(GetWindCurve(FanLeafProperty(nGroup, kLeafTwitchFrequency)), sF, p.m_asOscillation[nFirst + 2]);
    }
    SampleCurve(GetWindCurve(kFanFrondRippleFrequency), sF, p.m_asOscillation[kOscillationFrondRipple]);

    // The record is new, so the height already stored in the state is passed in as the fallback
    // for an invalid box.
    p.m_fHeight = TreeHeight(m_pModel != nullptr ? m_pModel->GetBounds() : ZelBox(), state.m_sParameters.m_fHeight);
    p.m_fHeightExponent = FloatOf(kFanGlobalHeightExponent);
    SampleCurve(GetWindCurve(kFanGlobalDistance), sD, p.m_sGlobalDistance);
    SampleCurve(GetWindCurve(kFanGlobalDirectionAdherence), sA, p.m_sGlobalDirectionAdherence);

    for (int nLevel = 1; nLevel <= 2; ++nLevel)
    {
        // Levels are numbered from 1 in the property lookup but from 0 in the record's array.
        WindBranchLevel& level = p.m_asBranch[nLevel - 1];
        SampleCurve(GetWindCurve(FanBranchProperty(nLevel, kBranchDistance)), sD, level.m_sDistance);
        SampleCurve(GetWindCurve(FanBranchProperty(nLevel, kBranchDirectionAdherence)), sA,
                    level.m_sDirectionAdherence);
        // Whip is sampled with a scalar of 1, so no master scalar changes it.
        SampleCurve(GetWindCurve(FanBranchProperty(nLevel, kBranchWhip)), 1.0f, level.m_sWhip);
        // Turbulence takes the curve's value alone; its profile is not sampled.
        level.m_fTurbulence = CurveValue(GetWindCurve(FanBranchProperty(nLevel, kBranchTurbulence)));
        // A sway bias of 0.75 under a distance scalar of 2 gives a twitch of 1.5.
        level.m_fTwitch = sD * FloatOf(FanBranchProperty(nLevel, kBranchSwayBias));
        level.m_fTwitchFrequencyScale = sF * FloatOf(FanBranchProperty(nLevel, kBranchSwayFreq));
    }
    for (int nGroup = 1; nGroup <= 2; ++nGroup)
    {
        WindLeafGroup& group = p.m_asLeaf[nGroup - 1];
        SampleCurve(GetWindCurve(FanLeafProperty(nGroup, kLeafRippleDistance)), sD, group.m_sRippleDistance);
        // Flip, twist and throw are properties in degrees and become radians here: a value of 90
        // under a scalar of 1 peaks at about 1.571 where the profile is 1.
        SampleCurve(GetWindCurve(FanLeafProperty(nGroup, kLeafTumbleFlip)), sD * kDegreesToRadians,
                    group.m_sTumbleFlip);
        SampleCurve(GetWindCurve(FanLeafProperty(nGroup, kLeafTumbleTwist)), sD * kDegreesToRadians,
                    group.m_sTumbleTwist);
        SampleCurve(GetWindCurve(FanLeafProperty(nGroup, kLeafTumbleDirectionAdherence)), sA,
                    group.m_sTumbleDirectionAdherence);
        SampleCurve(GetWindCurve(FanLeafProperty(nGroup, kLeafTwitchThrow)), sD * kDegreesToRadians,
                    group.m_sTwitchThrow);
        group.m_fTwitchSharpness = FloatOf(FanLeafProperty(nGroup, kLeafTwitchSharpness));
        // Dampening is turned into the factor that remains: 0.25 gives 0.75, and 0 gives 1.
        group.m_fLeewardScalar = 1.0f - FloatOf(FanLeafProperty(nGroup, kLeafLeewardDampening));
    }

    SampleCurve(GetWindCurve(kFanFrondRippleDistance), sD, p.m_sFrondRippleDistance);
    p.m_fFrondRippleTile = FloatOf(kFanFrondRippleTile);
    p.m_fFrondRippleLightingScalar = FloatOf(kFanFrondLightingScalar);

    p.m_fNoiseSize = 0.001f * FloatOf(kFanNoiseDensity);
    p.m_fNoiseTwist = FloatOf(kFanNoiseTwist);
    p.m_fNoiseTurbulence = FloatOf(kFanNoiseTurbulence);
    p.m_fNoisePeriod = FloatOf(kFanNoisePeriod);
    p.m_fNoiseSpeed = 60.0f * FloatOf(kFanNoiseSpeed);
    p.m_fBranchFieldMin = FloatOf(kFanRollingFieldMin);
    p.m_fBranchLightingAdjust = FloatOf(kFanRollingLightingAdjust);
    p.m_fBranchVerticalOffset = FloatOf(kFanRollingVerticalOffset);
    p.m_fBranchRipple = FloatOf(kFanRollingBranchRipple);
    p.m_fLeafRippleMin = FloatOf(kFanRollingLeafRippleMin);
    p.m_fLeafTumbleMin = FloatOf(kFanRollingLeafTumbleMin);

    // Disabled gusts are stored as frequency 0; the strength and duration ranges below are filled
    // in either way.
    p.m_fGustFrequency = BoolOf(kFanGustEnabled) ? FloatOf(kFanGustFrequency) : 0.0f;
    const CSplineProperty* pStrength = GetWindCurve(kFanGustStrength);
    // Value and variance become a range: 0.5 with variance 0.2 gives 0.3 to 0.7. The duration
    // below works the same way.
    p.m_fGustStrengthMin = CurveValue(pStrength) - CurveVariance(pStrength);
    p.m_fGustStrengthMax = CurveValue(pStrength) + CurveVariance(pStrength);
    const CSplineProperty* pDuration = GetWindCurve(kFanGustDuration);
    p.m_fGustDurationMin = CurveValue(pDuration) - CurveVariance(pDuration);
    p.m_fGustDurationMax = CurveValue(pDuration) + CurveVariance(pDuration);
    p.m_fGustRiseScalar = FloatOf(kFanGustRise);
    p.m_fGustFallScalar = FloatOf(kFanGustFall);

    state.SetParameters(p);
    ZelMatrix4 matrix;
    GetMatrix(matrix);
    state.SetDirection(WindDirectionOf(matrix));
    state.SetStrength(FloatOf(kFanStrength));
    m_bBuildingParameters = false;
}

// Builds the option bytes from the properties, stores them and returns whether one differed. With
// bNotify false the bytes are still stored, but the model is not marked.
bool CFan::UpdateWindOptions(WindSimulationState& state, bool bNotify)
{
    uint8_t abOptions[kWindOptionCount] = {};
    auto set = [&abOptions](int nOption, bool bOn) { abOptions[nOption] = bOn ? 1 : 0; };

    set(kGlobalWind, BoolOf(kFanGlobalEnabled));
    set(kGlobalPreserveShape, BoolOf(kFanGlobalPreserveShape));
    for (int nLevel = 1; nLevel <= 2; ++nLevel)
    {
        // Each level owns six consecutive bytes: three styles, turbulence, whip and oscillation.
        // The option enumeration must keep that order for both levels.
        const int nFirst = nLevel == 1 ? kBranchSimple1 : kBranchSimple2;
        // At most one style byte is on; a style of 0 leaves all three off.
        const int nStyle = IntOf(FanBranchProperty(nLevel, kBranchStyle));
        set(nFirst, nStyle == 1);
        set(nFirst + 1, nStyle == 2);
        set(nFirst + 2, nStyle == 3);
        set(nFirst + 3, CurveSwitch(GetWindCurve(FanBranchProperty(nLevel, kBranchTurbulence))));
        set(nFirst + 4, CurveSwitch(GetWindCurve(FanBranchProperty(nLevel, kBranchWhip))));
        set(nFirst + 5, IntOf(FanBranchProperty(nLevel, kBranchOscillationStyle)) == 1);
    }
    // The leaf switch gates all five bytes of both groups, whatever the groups' own settings say.
    const bool bLeaves = BoolOf(kFanLeafEnabled);
    for (int nGroup = 1; nGroup <= 2; ++nGroup)
    {
        const int nFirst = nGroup == 1 ? kLeafRippleVertexNormal1 : kLeafRippleVertexNormal2;
        const int nRipple = IntOf(FanLeafProperty(nGroup, kLeafRippleStyle));
        set(nFirst, bLeaves && nRipple == 1);
        set(nFirst + 1, bLeaves && nRipple == 2);
        set(nFirst + 2, bLeaves && BoolOf(FanLeafProperty(nGroup, kLeafTumbleEnabled)));
        set(nFirst + 3, bLeaves && BoolOf(FanLeafProperty(nGroup, kLeafTwitchEnabled)));
        set(nFirst + 4, bLeaves && BoolOf(FanLeafProperty(nGroup, kLeafOcclusionEnabled)));
    }
    const int nFrondRipple = IntOf(kFanFrondRippleStyle);
    set(kFrondRippleOneSided, nFrondRipple == 1);
    set(kFrondRippleTwoSided, nFrondRipple == 2);
    set(kFrondRippleAdjustLighting, BoolOf(kFanFrondAdjustLighting));
    set(kRolling, BoolOf(kFanRollingEnabled));

    bool bChanged = false;
    for (int i = 0; i < kWindOptionCount; ++i)
    {
        // Once a difference is found the comparison is skipped, but the copy on the next line
        // still runs for every byte.
        bChanged = bChanged || state.m_abOptions[i] != abOptions[i];
        state.m_abOptions[i] = abOptions[i];
    }
    // Unchanged options cause no shader or batch work. Without a model the return value still
    // reports the change.
    if (bChanged && bNotify && m_pModel != nullptr)
    {
        m_pModel->SetShadersDirty(true);
        m_pModel->SetAllBatchesDirty(true);
        if (ZelSysApp* pApp = ZelSysApp::Instance())
            pApp->RequestViewUpdate();
    }
    return bChanged;
}
