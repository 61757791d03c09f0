#pragma once

#include "ZelBezierPoint.h"
#include "ZelProperty.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZelBezierSpline;
class ZelMasterXMLInterface;
class ZelPropertyContainer;

// A curve-valued property: a scalar value shaped by a curve along the parent
// (the parent curve) or along the node itself (the profile curve), spread by a
// random variance, optionally taken from an ancestor (parent level and cascade)
// and optionally switched on or off.
//
// Which parts exist is fixed by the creator through two flag bytes; they decide
// what editors show and what files contain, and are not saved themselves.
//
// Threads: Evaluate and the profile sampling run on compute workers, many at a
// time on one property; they write nothing but the caller's random cursor.
// Every writer runs on the GUI thread while no compute runs, and calls Changed
// after changing a member.
class CSplineProperty : public ZelProperty
{
public:
    // Flags A: which parts exist and how they are evaluated.
    static constexpr uint8_t kHasValue = 0x01;
    static constexpr uint8_t kHasVariance = 0x02;
    static constexpr uint8_t kHasParentCurve = 0x04;
    static constexpr uint8_t kHasProfileCurve = 0x08;
    static constexpr uint8_t kProfileIsDistribution = 0x10;
    static constexpr uint8_t kClampParent = 0x20;
    static constexpr uint8_t kClampProfile = 0x40;
    static constexpr uint8_t kHasEnable = 0x80;
    // Flags B.
    static constexpr uint8_t kEnabled = 0x01;
    static constexpr uint8_t kRounded = 0x02;
    static constexpr uint8_t kHasParentLevel = 0x04;
    static constexpr uint8_t kParentAltColor = 0x08;
    static constexpr uint8_t kProfileAltColor = 0x10;
    static constexpr uint8_t kNoVariance = 0x20;
    static constexpr uint8_t kLabelIsLink = 0x40;
    static constexpr uint8_t kHasEnabledCombo = 0x80;

    // A Real, persistent property with value 1, variance 0, unbounded ranges,
    // parent level 0 in 0..8 and no curves yet.
    CSplineProperty(const char* pName, ZelPropertyContainer* pOwner);
    ~CSplineProperty() override;

    // Clamps value, variance and parent level into their ranges (not while a
    // document is being read, so values from files stay as stored), marks the
    // property changed, tells the container and asks for a view update.
    void Changed();

    // The value at x: with bUseProfile the profile curve (or the parent curve
    // when there is none) alone; otherwise the parent curve times the value,
    // plus the random spread (one draw from pCursor) and the rounding offset.
    float Evaluate(float x, uint32_t* pCursor = nullptr, bool bUseProfile = false,
                   ZelBezierSpline* pExtra = nullptr) const;

    // Create the curve at its default (parent: rising line, profile: constant 1)
    // when absent; no notice.
    ZelBezierSpline* EnableParentSpline();
    ZelBezierSpline* EnableProfileSpline();
    // Create when absent, copy the curve, then Changed.
    void SetParentCurve(const ZelBezierSpline& curve);
    void SetProfileCurve(const ZelBezierSpline& curve);
    ZelBezierSpline* GetParentCurve() const { return m_pParentCurve.get(); }
    ZelBezierSpline* GetProfileCurve() const { return m_pProfileCurve.get(); }

    // Profile sampling for the generation algorithms; without a profile curve
    // they answer false, 0 or leave the output untouched.
    bool RandomPositionOnProfile(uint32_t& cursor, ZelBezierPoint& position, ZelBezierSpline* pExtra = nullptr) const;
    // Builds the tables of both curves where they are out of date, as the
    // first evaluation would (for callers about to start many readers).
    void PrepareCurveTables() const;
    // Makes the profile's answers for RandomPositionOnProfile without an
    // extra curve ahead of the draws.
    void PrepareProfileDraws() const;
    float ProfileInverse(float x, ZelBezierSpline* pExtra = nullptr) const;
    void ProfileDistribution(unsigned count, std::vector<float>& out, ZelBezierSpline* pExtra = nullptr,
                             bool bInvert = false) const;

    // The property's own elements at the cursor (the caller made the enclosing
    // element and its name); only the parts whose flags are set.
    void WriteXml(ZelMasterXMLInterface& xml) const;
    // Reads the parts whose flags are set, missing ones at their defaults, then
    // Changed. The cursor ends where it started.
    void ReadXml(ZelMasterXMLInterface& xml);

    // Members. Writers call Changed afterwards.
    float GetCurveValue() const { return m_fValue; }
    void SetCurveValue(float fValue) { m_fValue = fValue; }
    float GetVariance() const { return m_fVariance; }
    void SetVariance(float fVariance) { m_fVariance = fVariance; }
    // Bit 0: minimum bounded; bit 1: maximum bounded.
    int GetValueClamp(float& fMinimum, float& fMaximum) const;
    void SetValueClamp(float fMinimum, float fMaximum);
    int GetVarianceClamp(float& fMinimum, float& fMaximum) const;
    void SetVarianceClamp(float fMinimum, float fMaximum);
    uint32_t GetParentLevel() const { return m_uiParentLevel; }
    void SetParentLevel(uint32_t uiLevel) { m_uiParentLevel = uiLevel; }
    void GetParentLevelClamp(uint32_t& uiMinimum, uint32_t& uiMaximum) const;
    void SetParentLevelClamp(uint32_t uiMinimum, uint32_t uiMaximum);
    float GetParentCascade() const { return m_fParentCascade; }
    void SetParentCascade(float fCascade) { m_fParentCascade = fCascade; }
    // 0 "Gen", 1 "True", 2 "False".
    int GetEnabledCombo() const { return m_nEnabledCombo; }
    // Stores a differing index, then Changed.
    void SetEnabledCombo(int nIndex);
    bool IsCurveEnabled() const { return (m_uiFlagsB & kEnabled) != 0; }
    void SetCurveEnabled(bool bEnabled) { SetFlagsB(kEnabled, bEnabled); }

    uint8_t GetFlagsA() const { return m_uiFlagsA; }
    uint8_t GetFlagsB() const { return m_uiFlagsB; }
    bool HasFlagsA(uint8_t uiMask) const { return (m_uiFlagsA & uiMask) == uiMask; }
    bool HasFlagsB(uint8_t uiMask) const { return (m_uiFlagsB & uiMask) == uiMask; }
    void SetFlagsA(uint8_t uiMask, bool bOn);
    void SetFlagsB(uint8_t uiMask, bool bOn);
    void SetAllFlags(uint8_t uiFlagsA, uint8_t uiFlagsB);

private:
    std::unique_ptr<ZelBezierSpline> m_pParentCurve;
    std::unique_ptr<ZelBezierSpline> m_pProfileCurve;
    float m_fValue = 1.0f;
    float m_fVariance = 0.0f;
    float m_fValueMinimum;
    float m_fValueMaximum;
    float m_fVarianceMinimum;
    float m_fVarianceMaximum;
    uint32_t m_uiParentLevel = 0;
    uint32_t m_uiParentLevelMinimum = 0;
    uint32_t m_uiParentLevelMaximum = 8;
    float m_fParentCascade = 0.0f;
    int m_nEnabledCombo = 0;
    uint8_t m_uiFlagsA = kHasValue;
    uint8_t m_uiFlagsB = kHasParentLevel;
};
