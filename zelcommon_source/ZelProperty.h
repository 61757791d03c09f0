#pragma once

#include "ZelBase.h"
#include "ZelPropertyType.h"
#include "ZelVariant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ZelDisplayObject;
class ZelDisplaySystem;
class ZelInput;
class ZelPropertyContainer;

// A named, typed value owned by a property container. Its name is the
// property's colon-separated path ("Generation:Mode").
//
// Reading first brings the container up to date (lazy recomputation);
// writing stores the value only when it differs and then notifies the
// container, which marks itself for recomputation or runs the property as an
// action. The stored value's type can differ from the declared type after a
// typed setter (SetString on a Filename property stores a String).
class ZelProperty : public ZelBase
{
public:
    // Bits of the flag byte.
    static const uint8_t kFlagEnabled = 0x02;    // its editor accepts input
    static const uint8_t kFlagLinked = 0x04;     // reads refresh the container, edits notify it
    static const uint8_t kFlagChanged = 0x08;    // edited since the container's last recomputation
    static const uint8_t kFlagRefreshing = 0x10; // guards EnsureUpToDate against re-entry
    static const uint8_t kFlagPersistent = 0x40; // saved in model files
    static const uint8_t kFlagTableChild = 0x80; // a cell of a ZelMultiProperty
    // Bits of the second flag byte.
    static const uint8_t kFlag2Compound = 0x01;  // owns companion properties
    static const uint8_t kFlag2Basic = 0x04;     // listed when only basic properties are shown

    // The value starts at the declared type's default; the clamp range is
    // [0, 1] for Boolean and unbounded otherwise; enabled, linked, changed
    // (and persistent when asked) and basic are set. The name is taken
    // without the uniqueness check of SetName.
    ZelProperty(const char* pName, ZelPropertyContainer* pContainer, uint32_t uiType, bool bPersistent);
    ~ZelProperty() override;

    // Refused (false, old name kept) when another property of the live
    // container already bears the name.
    bool SetName(const char* pName) override;

    // --- reads (each first calls EnsureUpToDate) ------------------------------
    bool GetBool() const;
    // Clamped to the integer bounds of the clamp range.
    int32_t GetInt() const;
    // Clamped to [minimum, maximum].
    virtual double GetFloat() const;
    // The stored number of a Color or Integer value, else the Integer view.
    virtual uint32_t GetColor() const;
    // The value's text (GetText of the value).
    std::string GetString() const;
    // A copy of the whole value.
    ZelVariant GetValue() const;

    // --- writes: each answers true; an equal value stores nothing and sends
    // no notice, a differing one is stored and NotifyChanged runs -------------
    bool SetBool(bool bValue);
    // Compared before clamping; a value that clamps to the current one is
    // still stored and notified.
    bool SetInt(int32_t nValue);
    // Compared exactly; limited to the maximum, then raised to the minimum.
    bool SetFloat(double dValue);
    // Packed alpha << 24 | blue << 16 | green << 8 | red.
    virtual bool SetColor(uint32_t uiColor);
    // Components 0..1, each times 255 truncated toward zero, then SetColor.
    virtual bool SetColorRgba(float fRed, float fGreen, float fBlue, float fAlpha);
    bool SetString(const std::string& strValue);
    // Object references of type Input Object, Display Object and Display
    // System; the current pointer counts as null unless the value has that very
    // type.
    bool SetObject(ZelInput* pObject);
    bool SetObject(ZelDisplayObject* pObject);
    bool SetObject(ZelDisplaySystem* pObject);
    // Stored when not equal by ZelVariant::operator==.
    bool SetValue(const ZelVariant& value);

    // --- type, range, options, label ------------------------------------------
    uint32_t GetType() const { return m_uiDeclaredType; }
    // Brings the container up to date, then sets the declared type; the stored
    // value is not converted and no notice is sent.
    void SetType(uint32_t uiType);
    // Store the bounds (a warning when the form does not fit the declared
    // type); the stored value is not re-clamped.
    void SetClamp(int nMinimum, int nMaximum);
    void SetClamp(float fMinimum, float fMaximum);
    // Bit 0: bounded below; bit 1: bounded above.
    int GetClamp(float& fMinimum, float& fMaximum) const;
    // A declared Integer with a non-empty option name list.
    bool HasOptions() const;
    // False (outputs untouched) unless HasOptions.
    bool GetOptions(std::vector<std::string>& names, std::vector<int32_t>& values) const;
    // Only for a declared Integer (false otherwise); replaces both lists.
    bool SetOptions(const std::vector<std::string>& names, const std::vector<int32_t>& values);
    // An empty text is ignored.
    void SetLabel(const std::string& strLabel);
    // The label, or the name when none is set.
    std::string GetLabel() const;
    // The same text without a copy, valid while the label and name stay.
    std::string_view GetLabelView() const;
    // "container.name", or "(no container).name".
    std::string GetFullName() const;
    // Low 0.0, high 1.0, true.
    virtual bool GetDisplayRange(float& fLow, float& fHigh) const;

    // --- container, flags ----------------------------------------------------------
    // Null when there is none or it is being destroyed.
    ZelPropertyContainer* GetContainer() const;
    // The live container's IsActionProperty for this property.
    bool IsAction() const;
    virtual bool IsMultiProperty() const { return false; }
    // The companion properties a compound property brought into its container
    // (deleted with it); none here.
    virtual void GetCompanionProperties(std::vector<ZelProperty*>& companions) const;

    virtual bool IsChanged() const;
    virtual void SetEnabled(bool bEnabled);
    bool IsEnabled() const { return (m_uiFlags & kFlagEnabled) != 0; }
    bool IsLinked() const { return (m_uiFlags & kFlagLinked) != 0; }
    void SetLinked(bool bLinked) { SetFlagBits(kFlagLinked, bLinked); }
    void SetChanged(bool bChanged) { SetFlagBits(kFlagChanged, bChanged); }
    bool IsPersistent() const { return (m_uiFlags & kFlagPersistent) != 0; }
    void SetPersistent(bool bPersistent) { SetFlagBits(kFlagPersistent, bPersistent); }
    bool IsTableChild() const { return (m_uiFlags & kFlagTableChild) != 0; }
    void SetTableChild(bool bTableChild) { SetFlagBits(kFlagTableChild, bTableChild); }
    bool IsCompound() const { return (m_uiFlags2 & kFlag2Compound) != 0; }
    void SetCompound(bool bCompound) { SetFlag2Bits(kFlag2Compound, bCompound); }
    bool IsBasic() const { return (m_uiFlags2 & kFlag2Basic) != 0; }
    void SetBasic(bool bBasic) { SetFlag2Bits(kFlag2Basic, bBasic); }
    uint8_t GetFlags() const { return m_uiFlags; }
    uint8_t GetFlags2() const { return m_uiFlags2; }
    void SetFlagBits(uint8_t uiMask, bool bOn);
    void SetFlag2Bits(uint8_t uiMask, bool bOn);

    // When linked and the container needs an update: clear its bit and run
    // its UpdateProperties. Guarded against re-entry.
    void EnsureUpToDate() const;
    // After every stored edit: with a live container and linked, set the
    // changed bit and send the container the change notice (4 for an action
    // property, else 1).
    void NotifyChanged();

protected:
    // The value as stored, without a refresh (for subclasses that keep their
    // own views of it).
    const ZelVariant& StoredValue() const { return m_value; }
    ZelVariant& StoredValue() { return m_value; }

private:
    struct Options
    {
        std::vector<std::string> m_vNames;
        std::vector<int32_t> m_vValues;
    };

    int32_t ClampInt(int32_t nValue) const;
    uint32_t ColorView() const;
    bool StoreObject(uint32_t uiObjectType, void* pObject);

    ZelVariant m_value;
    std::unique_ptr<Options> m_pOptions;
    ZelPropertyContainer* m_pContainer = nullptr;
    float m_fMinimum;
    float m_fMaximum;
    uint32_t m_uiDeclaredType;
    std::unique_ptr<std::string> m_pLabel;
    mutable uint8_t m_uiFlags = 0;
    uint8_t m_uiFlags2 = 0;
};
