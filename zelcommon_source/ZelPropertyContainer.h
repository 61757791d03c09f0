#pragma once

#include "ZelPlugin.h"

#include <cstdint>
#include <string>
#include <vector>

class ZelMultiProperty;
class ZelProperty;

// A ZelPlugin that owns a list of properties. It creates them, finds them by
// name, keeps names unique when a property is renamed, recomputes its derived
// state lazily after edits, runs action properties and tells which properties
// are enabled. Subclasses plug in through UpdateFromProperties, DoAction,
// IsActionProperty and IsPropertyEnabled.
//
// The cycle: an edit stores the value, sets the property's changed bit and
// the container's need-update bit; nothing is recomputed yet. The next read of
// any of its properties (or an explicit UpdateProperties) runs
// UpdateFromProperties once; afterwards every changed bit is clear.
class ZelPropertyContainer : public ZelPlugin
{
public:
    // Bits of the container flag byte.
    static const uint8_t kFlagNeedsUpdate = 0x01;
    static const uint8_t kFlagUpdating = 0x02;
    static const uint8_t kFlagConstructed = 0x04;
    static const uint8_t kFlagDestroying = 0x08;    // properties neither notify nor name-check
    static const uint8_t kFlagDisplayObject = 0x10; // cleared after a display object's recomputation

    // Change notice kinds (combinable).
    static const int kChangeValue = 1;  // mark the container, set the property's changed bit
    static const int kChangeMark = 2;   // mark the container
    static const int kChangeAction = 4; // run an action property

    ZelPropertyContainer();
    // Sets the destroying bit first, then destroys every property (without
    // ZelBase::Delete).
    ~ZelPropertyContainer() override;

    // ZelBase::Delete on every property (they stay listed), then on the container.
    void Delete() override;

    // Recomputes the object's derived state from its properties; nothing here.
    virtual void UpdateFromProperties() {}
    // Runs an action property; nothing here.
    virtual void DoAction(ZelProperty* pProperty) { (void)pProperty; }
    // Appends the property (no name check); a null property is reported and refused.
    virtual bool AddProperty(ZelProperty* pProperty);
    // Removes the property from the list (with its companions first) and
    // destroys it after ZelBase::Delete. Null is reported and ignored.
    virtual void DeleteProperty(ZelProperty* pProperty);
    // "Object pointer to this object" for "Reserved:This", else "".
    virtual std::string GetPropertyHelp(ZelProperty* pProperty) const;
    // The file-dialog filter of a Filename property; "" here.
    virtual std::string GetFileFilter(ZelProperty* pProperty) const;
    // Push-button properties; false here.
    virtual bool IsActionProperty(ZelProperty* pProperty) const;
    // True here; objects answer from their other settings.
    virtual bool IsPropertyEnabled(ZelProperty* pProperty) const;
    // Opaque black.
    virtual uint32_t GetDefaultColor() const { return 0xFF000000u; }

    // A new property of the type (an interpolated colour property for type
    // 10), owned by this container; null when AddProperty refuses it.
    // Creation does not check the name: creators choose distinct names.
    ZelProperty* CreateProperty(const char* pName, uint32_t uiType, bool bPersistent);
    // A table property (ZelMultiProperty) with the column templates and types;
    // null when refused.
    ZelMultiProperty* CreateMultiProperty(const char* pName, const std::vector<std::string>& columnTemplates,
                                          const std::vector<int32_t>& columnTypes, bool bPersistent);
    // A one-column table whose template is ":" + the name's last segment + " %d".
    ZelMultiProperty* CreateListProperty(const char* pName, uint32_t uiType, bool bPersistent);

    // Moves the properties (kept in the given order) to stand right after the
    // anchor in the list; false, with nothing moved, when the anchor or one
    // of them is not listed here, or the anchor is among them.
    bool MovePropertiesAfter(const ZelProperty* pAnchor, const std::vector<ZelProperty*>& properties);
    // The first property whose name equals the text exactly, or null.
    ZelProperty* FindProperty(const char* pName) const;
    // False when another property (a different pointer) bears exactly that name.
    bool IsPropertyNameFree(const ZelProperty* pProperty, const char* pName) const;
    // The properties in creation order, or sorted byte-wise by name.
    void GetProperties(std::vector<ZelProperty*>& properties, bool bSorted) const;
    const std::vector<ZelProperty*>& GetPropertyList() const { return m_vProperties; }
    size_t GetPropertyCount() const { return m_vProperties.size(); }

    // Runs UpdateFromProperties (unless one is running), then clears the
    // need-update bit and every property's changed bit.
    void UpdateProperties();
    // The change notice from a property (see the kChange kinds).
    static void PropagateChange(ZelPropertyContainer* pContainer, int nFlags, ZelProperty* pProperty);
    // Sets the need-update bit.
    static void MarkDirty(ZelPropertyContainer* pContainer);

    bool NeedsUpdate() const { return (m_uiContainerFlags & kFlagNeedsUpdate) != 0; }
    bool IsUpdating() const { return (m_uiContainerFlags & kFlagUpdating) != 0; }
    bool IsDestroying() const { return (m_uiContainerFlags & kFlagDestroying) != 0; }
    uint8_t GetContainerFlags() const { return m_uiContainerFlags; }
    void SetContainerFlagBits(uint8_t uiMask, bool bOn);

private:
    std::vector<ZelProperty*> m_vProperties; // owned, creation order, never null
    uint8_t m_uiContainerFlags = kFlagConstructed;
};
