#pragma once

#include "ZelVector3.h"
#include "wind/WindOption.h"
#include "wind/WindFrameValues.h"
#include "wind/WindParameters.h"
#include "wind/WindRandom.h"

#include <cstdint>

// The wind of one tree model over time: the parameter record the wind object
// fills, the eased strength and direction, the gust and transition state,
// the oscillation phases, the wind option bytes and the tree's wind anchor.
// Times are in the caller's seconds. Only the GUI thread touches it.
struct WindSimulationState
{
    WindParameters m_sParameters;
    float m_fCurrentStrength = 0.0f;
    ZelVector3 m_vCurrentDirection{1.0f, 0.0f, 0.0f};
    // Negative: never updated.
    float m_fLastTime = -1.0f;
    float m_fTimeStep = 0.0f;
    float m_fGustStrength = 0.0f;
    float m_fGustTarget = 0.0f;
    float m_fGustRiseEnd = 0.0f;
    float m_fGustFallEnd = 0.0f;
    float m_fGustStart = 0.0f;
    float m_fGustStartStrength = 1.0f;
    float m_fGustHoldEnd = 0.0f;
    float m_fTargetStrength = 0.0f;
    float m_fStrengthStartTime = 0.0f;
    float m_fStrengthEndTime = 0.0f;
    float m_fStrengthStart = 0.0f;
    ZelVector3 m_vTargetDirection{1.0f, 0.0f, 0.0f};
    ZelVector3 m_vMidDirection{1.0f, 0.0f, 0.0f};
    float m_fDirectionStartTime = 0.0f;
    float m_fDirectionEndTime = 0.0f;
    ZelVector3 m_vStartDirection{1.0f, 0.0f, 0.0f};
    float m_afRollingOffset[2] = {0.0f, 0.0f};
    float m_fCombinedStrength = 0.0f;
    float m_afPhases[kOscillationCount] = {};
    uint8_t m_abOptions[kWindOptionCount] = {};
    // Average base of the trunks.
    ZelVector3 m_vWindAnchor;
    float m_fMaxLevel1Length = 0.0f;
    bool m_bGustRestart = false;
    // The gusts' own random source (clock-seeded; tests seed it).
    WindRandom m_cRandom;

    void SetParameters(const WindParameters& parameters) { m_sParameters = parameters; }
    // Starts easing the strength towards the target from the current eased
    // strength; nothing when the target equals it. A full change (0 to 1)
    // takes the strength response time, the smallest change half of it.
    void SetStrength(float fTarget);
    // Starts turning towards the target through the normalised midpoint of
    // the current and target directions; nothing when the target equals the
    // current direction. The same direction takes half the direction
    // response time, the opposite one all of it. The target is taken as
    // given (a zero vector stays zero).
    void SetDirection(const ZelVector3& vTarget);
    void SetWindAnchor(const ZelVector3& vAnchor) { m_vWindAnchor = vAnchor; }

    // One step to time fTime (below 0 taken as 0): gusts, the eased
    // direction and strength, the rolling offset and the phases advance by
    // the time since the last step (0 on the first), and out is filled. With
    // bEnabled false only the clock moves and out gets the values of wind
    // that is off. Time going back moves phases and offset back.
    void Update(bool bEnabled, float fTime, WindFrameValues& out);
    // The gust step of Update at time fTime, before the strength eases.
    void UpdateGusts(float fTime);
    // Updates from fStart to fStart + fDuration in steps of fStep, so that a
    // state made now matches a clock that has long been running. Nothing
    // for a step that is not above 0.
    void Prewarm(float fStart, float fDuration, float fStep);
    // The next update starts a gust whatever the gust frequency.
    void RequestRestart() { m_bGustRestart = true; }
    void GetStrengths(float& fTarget, float& fCurrent) const;
    // fShown: the gust strength once the gust's hold is over, else its
    // target; fCurrent: the gust strength.
    void GetGustStrengths(float& fShown, float& fCurrent) const;
    // The anchor moved along the wind direction (lifted by the anchor
    // offset) by the longest trunk times the anchor distance scale; the
    // answer is the length of that lifted direction (0: the anchor itself).
    float GetAnchorPosition(ZelVector3& vOut) const;

private:
    void WriteRunningValues(WindFrameValues& out) const;
    void WriteOffValues(WindFrameValues& out) const;
    // A curve read at the combined strength.
    float ReadCurve(const WindCurve& curve) const;

    // Where the curves are read this step: two sample indices and the
    // fraction between them.
    int m_nCurveLow = 0;
    int m_nCurveHigh = 0;
    float m_fCurveFraction = 0.0f;
};
