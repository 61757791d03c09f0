#pragma once

#include <cfloat>

class CSplineProperty;

// The starting set-up of one curve property of a generation mode. A curve
// shows its value, variance, parent curve and profile curve, has variance 0,
// no profile clamp, no rounding, a plain profile and both curves flat at 1
// unless a field below says otherwise. Apply overwrites the current values.
struct ModeCurveDefaults
{
    float m_fValue = 0.0f;
    bool m_bVariance = true;       // the random variance is shown (and drawn)
    bool m_bProfile = true;        // the profile curve is shown
    bool m_bDistribution = false;  // the profile curve is a density along the parent
    bool m_bProfileClamped = false;
    bool m_bRounded = false;       // +0.5 on evaluation, so that truncation rounds
    bool m_bCascadeOne = false;    // parent cascade 1 (else left as it is)
    float m_fMinimum = -FLT_MAX;   // value clamp
    float m_fMaximum = FLT_MAX;
    int m_nProfilePreset = 1;      // flat at 1

    void Apply(CSplineProperty* pProperty) const;
};
