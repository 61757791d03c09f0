#pragma once

#include <cstdint>

class ZelProperty;

// The tree window's properties by slot (TreeWindowProperties.h), as the
// window's role objects read and gate them.
class TreeWindowSettings
{
public:
    virtual ~TreeWindowSettings() = default;
    // Null for a slot the window does not have.
    virtual ZelProperty* GetWindowProperty(int nSlot) const = 0;

    // false, 0 and black for a missing slot.
    bool BoolOf(int nSlot) const;
    int IntOf(int nSlot) const;
    float FloatOf(int nSlot) const;
    uint32_t ColorOf(int nSlot) const;
    // Whether the property bar lets the user edit the slot.
    void SetEditable(int nSlot, bool bEditable) const;
    bool IsChanged(int nSlot) const;
};
