#pragma once

#include <string>
#include <utility>
#include <vector>

// How a wind property is made and what its default is: one row of the wind
// object's property table.
struct FanPropertySpec
{
    enum Kind
    {
        kAction,
        kBool,
        kInt,
        kReal,
        kProfileCurve,         // value and profile curve
        kSwitchedProfileCurve, // value, profile curve and an "Enabled" switch
        kSwitchedValue,        // value and an "Enabled" switch
        kValueWithVariance     // value and variance
    };
    enum Shape
    {
        kNoShape,
        kPeak,
        kRise,
        kFallingLine // the framework's curve preset 4
    };
    // The default of a curve's switch.
    enum Switch
    {
        kSwitchKept = -1, // a reset leaves it as it is
        kSwitchOff = 0,
        kSwitchOn = 1
    };

    std::string m_strPath;
    Kind m_eKind = kAction;
    // Style bits under which the property is disabled; 0 for none.
    int m_nMask = 0;
    float m_fDefault = 0.0f;
    float m_fVariance = 0.0f;
    Shape m_eShape = kNoShape;
    Switch m_eSwitch = kSwitchKept;
    // The clamp range of plain numbers, the value clamp of curves.
    bool m_bRange = false;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 0.0f;
    std::vector<std::pair<std::string, int>> m_vOptions;
    // Advanced properties lose the basic flag.
    bool m_bAdvanced = false;
    // A reset leaves the value as it is.
    bool m_bKeptOnReset = false;
    bool m_bSaved = true;

    bool IsCurve() const { return m_eKind >= kProfileCurve; }
    bool HasSwitch() const { return m_eKind == kSwitchedProfileCurve || m_eKind == kSwitchedValue; }
    bool HasProfile() const { return m_eKind == kProfileCurve || m_eKind == kSwitchedProfileCurve; }
};

// The wind object's property table, in creation order (FanProperty indices).
const std::vector<FanPropertySpec>& GetFanPropertyTable();
