/*
 * Steps the wind through time and turns its state into the frame values. SetStrength and
 * SetDirection only record a transition starting at the last update's time; Update then evaluates
 * it. With the wind on, Update runs the gusts, eases direction and strength, combines strength and
 * gust, and from that sets the curve position that ReadCurve uses. The phases and the written
 * values depend on that position, so they come last. Prewarm replays Update and discards its
 * output.
 */
#include "wind/WindSimulationState.h"

#include "wind/WindEase.h"

#include <cmath>

void WindSimulationState::SetStrength(float fTarget)
{
    // Compared with the eased strength, not with the previous target.
    if (fTarget == m_fCurrentStrength)
        return;
    // Half the response time is fixed and the other half scales with the size of the change: with
    // response 5, going from 0 to 0.4 takes 2.5 + 0.4 * 2.5 = 3.5 seconds.
    const float fHalf = m_sParameters.m_fStrengthResponse * 0.5f;
    m_fStrengthStartTime = m_fLastTime;
    m_fStrengthStart = m_fCurrentStrength;
    m_fTargetStrength = fTarget;
    m_fStrengthEndTime = m_fLastTime + fHalf + std::fabs(fTarget - m_fCurrentStrength) * fHalf;
}

void WindSimulationState::SetDirection(const ZelVector3& vTarget)
{
    if (vTarget == m_vCurrentDirection)
        return;
    const float fHalf = m_sParameters.m_fDirectionResponse * 0.5f;
    m_vTargetDirection = vTarget;
    m_vStartDirection = m_vCurrentDirection;
    m_vMidDirection = Normalised((m_vCurrentDirection + vTarget) * 0.5f);
    m_fDirectionStartTime = m_fLastTime;
    // The dot product of unit directions is mapped to 0 for the same direction and 1 for the
    // opposite one. A right angle with response 2.5 gives 1.25 + 1.25 * 0.5 = 1.875 seconds.
    m_fDirectionEndTime = m_fLastTime + fHalf + fHalf * (1.0f - (Dot(m_vCurrentDirection, vTarget) + 1.0f) * 0.5f);
}

// --- simulation step ----------------------------------------------------------------------------

namespace
{
float Clamp(float x, float fLow, float fHigh)
{
    return x < fLow ? fLow : (x > fHigh ? fHigh : x);
}

// The share of a transition done at time t; fAtOnce when it takes no time.
float TransitionFactor(float t, float fStart, float fEnd, float fAtOnce)
{
    if (fEnd == fStart)
        return fAtOnce;
    // The clamp holds the start value for times before the transition and the end value after it.
    return Clamp((t - fStart) / (fEnd - fStart), 0.0f, 1.0f);
}
} // namespace

void WindSimulationState::Update(bool bEnabled, float fTime, WindFrameValues& out)
{
    // A clock that stays at 0 or above keeps a negative m_fLastTime free to mean that no update
    // has happened.
    const float t = fTime < 0.0f ? 0.0f : fTime;
    // Taken before m_fLastTime is overwritten. The first step is 0 whatever the time, so a clock
    // already at 100 does not throw the phases forward.
    m_fTimeStep = m_fLastTime < 0.0f ? 0.0f : t - m_fLastTime;
    m_fLastTime = t;
    if (!bEnabled)
    {
        // The clock has already moved, so switching the wind back on does not integrate the off
        // time as one huge step. Strength and direction transitions hold absolute times and do
        // count the off time.
        WriteOffValues(out);
        return;
    }

    // Runs before the strength eases, so gusts are limited by the strength of the previous running
    // step.
    UpdateGusts(t);

    const float h = WindBlendEase(TransitionFactor(t, m_fDirectionStartTime, m_fDirectionEndTime, 1.0f), 0.5f);
    // Through the midpoint: a turn to the opposite direction (midpoint 0)
    // keeps the start direction up to half way, then snaps to the target.
    if (h < 0.5f)
        m_vCurrentDirection = Lerp(m_vStartDirection, m_vMidDirection, 2.0f * h);
    else
        m_vCurrentDirection = Lerp(m_vMidDirection, m_vTargetDirection, 2.0f * (h - 0.5f));
    // Blending two unit vectors gives a shorter one. Restoring the length keeps the rolling speed
    // independent of the turn and the dot product in SetDirection within its range.
    m_vCurrentDirection = Normalised(m_vCurrentDirection);

    // A transition that takes no time (strength response 0) reaches its
    // target at once, as a direction transition does.
    if (m_fStrengthEndTime == m_fStrengthStartTime)
        m_fCurrentStrength = m_fTargetStrength;
    else
        m_fCurrentStrength = m_fStrengthStart + (m_fTargetStrength - m_fStrengthStart) *
                                                    WindEase(TransitionFactor(t, m_fStrengthStartTime,
                                                                              m_fStrengthEndTime, 0.0f));

    // The gust target was capped against an earlier strength, which may have risen since, so the
    // sum can pass 1. The clamp also keeps the curve position below within the samples.
    m_fCombinedStrength = Clamp(m_fCurrentStrength + m_fGustStrength, 0.0f, 1.0f);
    // The offset is accumulated, so a change of direction or strength bends its path instead of
    // making it jump. Strength 0.5, speed 0.05 and a step of 0.1 add 0.0025.
    const float fRoll = m_fCombinedStrength * m_sParameters.m_fNoiseSpeed * m_fTimeStep;
    m_afRollingOffset[0] += m_vCurrentDirection.x * fRoll;
    m_afRollingOffset[1] += m_vCurrentDirection.y * fRoll;

    const float p = m_fCombinedStrength * static_cast<float>(WindCurve::kSampleCount - 1);
    const int i = static_cast<int>(p);
    if (i + 1 >= WindCurve::kSampleCount)
    {
        // At full strength there is no next sample to blend with, so both indices name the last
        // one.
        m_nCurveLow = m_nCurveHigh = WindCurve::kSampleCount - 1;
        m_fCurveFraction = 0.0f;
    }
    else if (i < 0)
    {
        m_nCurveLow = m_nCurveHigh = 0;
        m_fCurveFraction = 0.0f;
    }
    else
    {
        // With ten samples, strength 0.5 gives p = 4.5: samples 4 and 5, fraction 0.5.
        m_nCurveLow = i;
        m_nCurveHigh = i + 1;
        m_fCurveFraction = p - static_cast<float>(i);
    }

    // Phases add rate times step rather than multiply rate by time: at time 10, a rate going from
    // 2 to 4 would otherwise jump the phase from 20 to 40. ReadCurve needs the curve position set
    // just above.
    for (int k = 0; k < kOscillationCount; ++k)
        m_afPhases[k] += ReadCurve(m_sParameters.m_asOscillation[k]) * m_fTimeStep;

    WriteRunningValues(out);
}

// A gust rises until m_fGustRiseEnd, holds until m_fGustHoldEnd and falls until m_fGustFallEnd,
// all fixed when it starts. The order of the random draws matters: changing it changes what a
// seeded run replays.
void WindSimulationState::UpdateGusts(float t)
{
    const WindParameters& p = m_sParameters;
    // A gust may be renewed while it holds, never while it rises or falls.
    const bool bMayStart = m_bGustRestart || t > m_fGustFallEnd || (m_fGustRiseEnd < t && t < m_fGustHoldEnd);
    bool bStart = m_bGustRestart;
    // By chance only while time runs forwards: with time running back the
    // comparison would turn and start gusts that gusting switched off.
    if (bMayStart && !bStart && p.m_fGustFrequency > 0.0f && m_fTimeStep > 0.0f)
        bStart = 0.1f * p.m_fGustFrequency * p.m_fGustFrequency * m_fTimeStep > m_fTimeStep * m_cRandom.NextUnit();
    if (bStart)
    {
        const float fResponse = p.m_fStrengthResponse;
        m_fGustStart = t;
        // A renewed or requested gust continues from the strength shown now, so there is no jump.
        m_fGustStartStrength = m_fGustStrength;
        m_fGustTarget = p.m_fGustStrengthMin + (p.m_fGustStrengthMax - p.m_fGustStrengthMin) * m_cRandom.NextUnit();
        // The gust never lifts the wind above full strength.
        if (m_fGustTarget > 1.0f - m_fCurrentStrength)
            m_fGustTarget = 1.0f - m_fCurrentStrength;
        const float D = std::fabs(m_fGustTarget - m_fCurrentStrength) * fResponse * 0.5f + fResponse * 0.5f;
        // A renewed gust can aim lower than the present one; its rise is then really a drop and
        // takes the fall scalar.
        const float fRiseScalar = m_fGustTarget > m_fGustStrength ? p.m_fGustRiseScalar : p.m_fGustFallScalar;
        // The rise lasts between D and 2D before scaling, and the fall below between 2D and 3D:
        // for D = 3, 3 to 6 and 6 to 9 seconds.
        m_fGustRiseEnd = t + (D + D * m_cRandom.NextUnit()) * fRiseScalar;
        m_fGustHoldEnd =
            m_fGustRiseEnd + p.m_fGustDurationMin + (p.m_fGustDurationMax - p.m_fGustDurationMin) * m_cRandom.NextUnit();
        m_fGustFallEnd = m_fGustHoldEnd + (2.0f * D + D * m_cRandom.NextUnit()) * p.m_fGustFallScalar;
    }

    // Between the end of the rise and the end of the hold neither branch runs, and the gust keeps
    // its last value.
    if (m_fGustRiseEnd > t)
    {
        // Time set back before the gust's start meets a rise of no length.
        const float fLength = m_fGustRiseEnd - m_fGustStart;
        const float x = fLength > 0.0f ? (t - m_fGustStart) / fLength : 1.0f;
        m_fGustStrength = m_fGustStartStrength + (m_fGustTarget - m_fGustStartStrength) * WindEase(x);
    }
    else if (t > m_fGustHoldEnd && m_fGustFallEnd > 0.0f && m_fGustFallEnd > m_fGustHoldEnd)
    {
        const float x = (t - m_fGustHoldEnd) / (m_fGustFallEnd - m_fGustHoldEnd);
        m_fGustStrength = m_fGustTarget * (1.0f - WindBlendEase(x, 0.5f));
    }
    m_fGustStrength = Clamp(m_fGustStrength, 0.0f, 1.0f);
    // One request starts one gust. A request made while the wind is off stays pending, since
    // Update returns before reaching this.
    m_bGustRestart = false;
}

void WindSimulationState::Prewarm(float fStart, float fDuration, float fStep)
{
    // Written as a negation so that a NaN step is refused as well.
    if (!(fStep > 0.0f))
        return;
    WindFrameValues scratch;
    const float fEnd = fStart + fDuration;
    // Counted steps: a sum of steps would drift, and stall once the step
    // falls below the time's precision.
    for (long i = 0;; ++i)
    {
        const float t = fStart + static_cast<float>(static_cast<double>(i) * fStep);
        // The end time is included: start 0, duration 1 and step 0.25 give five updates. A
        // negative duration gives none.
        if (!(t <= fEnd))
            break;
        Update(true, t, scratch);
    }
}

// --- queries ------------------------------------------------------------------------------------

void WindSimulationState::GetStrengths(float& fTarget, float& fCurrent) const
{
    fTarget = m_fTargetStrength;
    fCurrent = m_fCurrentStrength;
}

void WindSimulationState::GetGustStrengths(float& fShown, float& fCurrent) const
{
    fShown = m_fLastTime > m_fGustHoldEnd ? m_fGustStrength : m_fGustTarget;
    fCurrent = m_fGustStrength;
}

float WindSimulationState::GetAnchorPosition(ZelVector3& vOut) const
{
    ZelVector3 v = m_vCurrentDirection;
    // Lifted before normalising, so the offset tilts the direction without changing the distance.
    // Direction (1, 0, 0) with offset 0.75 has length 1.25 and becomes (0.8, 0, 0.6); a distance
    // of 10 then moves the anchor by (8, 0, 6).
    v.z += m_sParameters.m_fAnchorOffset;
    const float fLength = Length(v);
    if (fLength == 0.0f)
        vOut = m_vWindAnchor;
    else
        vOut = m_vWindAnchor + (v / fLength) * (m_fMaxLevel1Length * m_sParameters.m_fAnchorDistanceScale);
    return fLength;
}

// --- frame values -------------------------------------------------------------------------------

float WindSimulationState::ReadCurve(const WindCurve& curve) const
{
    // Valid for the strength of the last running update; before one, the indices are 0 and the
    // first sample is read.
    const float a = curve.m_afSamples[m_nCurveLow];
    return a + (curve.m_afSamples[m_nCurveHigh] - a) * m_fCurveFraction;
}

// Writes just the slots named here and clears nothing, so a new frame value needs its own line.
void WindSimulationState::WriteRunningValues(WindFrameValues& out) const
{
    typedef WindFrameValues V;
    const WindParameters& p = m_sParameters;
    float* v = out.m_afValues;
    v[V::kDirection] = m_vCurrentDirection.x;
    v[V::kDirection + 1] = m_vCurrentDirection.y;
    v[V::kDirection + 2] = m_vCurrentDirection.z;
    v[V::kCombinedStrength] = m_fCombinedStrength;
    ZelVector3 vAnchor;
    GetAnchorPosition(vAnchor);
    v[V::kAnchor] = vAnchor.x;
    v[V::kAnchor + 1] = vAnchor.y;
    v[V::kAnchor + 2] = vAnchor.z;
    v[V::kGlobalPhase] = m_afPhases[kOscillationGlobal];
    v[V::kGlobalDistance] = ReadCurve(p.m_sGlobalDistance);
    // Height 50 gives 0.02; a height of 0 gives 1 instead of a division by zero.
    v[V::kInverseHeight] = p.m_fHeight != 0.0f ? 1.0f / p.m_fHeight : 1.0f;
    v[V::kHeightExponent] = p.m_fHeightExponent;
    v[V::kGlobalDirectionAdherence] = ReadCurve(p.m_sGlobalDirectionAdherence);
    v[V::kBranch1Phase] = m_afPhases[kOscillationBranch1];
    v[V::kBranch1Distance] = ReadCurve(p.m_asBranch[0].m_sDistance);
    v[V::kBranch2Phase] = m_afPhases[kOscillationBranch2];
    v[V::kBranch2Distance] = ReadCurve(p.m_asBranch[1].m_sDistance);
    v[V::kBranch1Turbulence] = p.m_asBranch[0].m_fTurbulence;
    // With the directional option on, the adherence becomes a length: 0.2 with a longest trunk of
    // 10 gives 2. Level 2 scales by the same trunk length.
    v[V::kBranch1DirectionAdherence] = ReadCurve(p.m_asBranch[0].m_sDirectionAdherence) *
                                       (m_abOptions[kBranchDirectional1] ? m_fMaxLevel1Length : 1.0f);
    v[V::kBranch2Turbulence] = p.m_asBranch[1].m_fTurbulence;
    v[V::kBranch2DirectionAdherence] = ReadCurve(p.m_asBranch[1].m_sDirectionAdherence) *
                                       (m_abOptions[kBranchDirectional2] ? m_fMaxLevel1Length : 1.0f);
    v[V::kBranch1Twitch] = p.m_asBranch[0].m_fTwitch;
    v[V::kBranch1Twitch + 1] = p.m_asBranch[0].m_fTwitchFrequencyScale;
    v[V::kBranch2Twitch] = p.m_asBranch[1].m_fTwitch;
    v[V::kBranch2Twitch + 1] = p.m_asBranch[1].m_fTwitchFrequencyScale;
    v[V::kBranchWhip] = ReadCurve(p.m_asBranch[0].m_sWhip);
    v[V::kBranchWhip + 1] = ReadCurve(p.m_asBranch[1].m_sWhip);
    for (int g = 0; g < 2; ++g)
    {
        const WindLeafGroup& group = p.m_asLeaf[g];
        // Relies on WindOscillation keeping ripple, tumble and twitch consecutive for each leaf
        // group; the + 1 and + 2 below pick tumble and twitch.
        const int nFirstPhase = g == 0 ? kOscillationLeafRipple1 : kOscillationLeafRipple2;
        float* leaf = v + (g == 0 ? V::kLeaf1 : V::kLeaf2);
        leaf[V::kLeafRipplePhase] = m_afPhases[nFirstPhase];
        leaf[V::kLeafRippleDistance] = ReadCurve(group.m_sRippleDistance);
        leaf[V::kLeafTumblePhase] = m_afPhases[nFirstPhase + 1];
        leaf[V::kLeafTumbleFlip] = ReadCurve(group.m_sTumbleFlip);
        leaf[V::kLeafTumbleFlip + 1] = ReadCurve(group.m_sTumbleTwist);
        leaf[V::kLeafTumbleFlip + 2] = ReadCurve(group.m_sTumbleDirectionAdherence);
        leaf[V::kLeafTwitchThrow] = ReadCurve(group.m_sTwitchThrow);
        // A twitch rate of 0 at this strength gives 0, not a division by zero.
        const float fTwitchRate = ReadCurve(p.m_asOscillation[nFirstPhase + 2]);
        // Sharpness 20 at rate 4 gives 10 * 20 / 4 = 50.
        leaf[V::kLeafTwitchSharpness] = fTwitchRate != 0.0f ? 10.0f * group.m_fTwitchSharpness / fTwitchRate : 0.0f;
        leaf[V::kLeafTwitchPhase] = m_afPhases[nFirstPhase + 2];
        leaf[V::kLeafLeewardScalar] = group.m_fLeewardScalar;
    }
    v[V::kFrondPhase] = m_afPhases[kOscillationFrondRipple];
    v[V::kFrondRippleDistance] = ReadCurve(p.m_sFrondRippleDistance);
    v[V::kFrondRippleTile] = p.m_fFrondRippleTile;
    v[V::kFrondLightingScalar] = p.m_fFrondRippleLightingScalar;
    v[V::kNoise] = p.m_fNoiseSize;
    v[V::kNoise + 1] = p.m_fNoiseTwist;
    v[V::kNoise + 2] = p.m_fNoiseTurbulence;
    v[V::kNoise + 3] = p.m_fNoisePeriod;
    // The slot order here is leaf ripple, leaf tumble, branch field, branch ripple, which differs
    // from the order in WindParameters.
    v[V::kRollingMinimums] = p.m_fLeafRippleMin;
    v[V::kRollingMinimums + 1] = p.m_fLeafTumbleMin;
    v[V::kRollingMinimums + 2] = p.m_fBranchFieldMin;
    v[V::kRollingMinimums + 3] = p.m_fBranchRipple;
    // The noise speed has no slot of its own because Update has already worked it into this
    // offset.
    v[V::kRollingOffset] = m_afRollingOffset[0];
    v[V::kRollingOffset + 1] = m_afRollingOffset[1];
    v[V::kBranchLightingAdjust] = p.m_fBranchLightingAdjust;
    v[V::kBranchVerticalOffset] = p.m_fBranchVerticalOffset;
}

void WindSimulationState::WriteOffValues(WindFrameValues& out) const
{
    typedef WindFrameValues V;
    const WindParameters& p = m_sParameters;
    float* v = out.m_afValues;
    // Clearing everything first leaves strength, distances, phases and rolling offset at 0; the
    // lines below restore the values that must not be 0.
    for (float& f : out.m_afValues)
        f = 0.0f;
    v[V::kDirection] = 1.0f;
    v[V::kInverseHeight] = 1.0f;
    v[V::kHeightExponent] = 1.0f;
    v[V::kLeaf1 + V::kLeafLeewardScalar] = 1.0f;
    v[V::kLeaf2 + V::kLeafLeewardScalar] = 1.0f;
    v[V::kFrondLightingScalar] = 1.0f;
    // Noise and rolling settings still come from the parameters, as in WriteRunningValues, so
    // these slots do not change when the wind is switched.
    v[V::kNoise] = p.m_fNoiseSize;
    v[V::kNoise + 1] = p.m_fNoiseTwist;
    v[V::kNoise + 2] = p.m_fNoiseTurbulence;
    v[V::kNoise + 3] = p.m_fNoisePeriod;
    v[V::kRollingMinimums] = p.m_fLeafRippleMin;
    v[V::kRollingMinimums + 1] = p.m_fLeafTumbleMin;
    v[V::kRollingMinimums + 2] = p.m_fBranchFieldMin;
    v[V::kRollingMinimums + 3] = p.m_fBranchRipple;
    v[V::kBranchLightingAdjust] = p.m_fBranchLightingAdjust;
    v[V::kBranchVerticalOffset] = p.m_fBranchVerticalOffset;
}
