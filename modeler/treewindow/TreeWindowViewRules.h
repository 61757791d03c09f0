#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the tree window's view menus and toggles compute, apart from the
// widgets: the entries they offer (text and value), the extras toggle, the
// tool icon and the stored compression setting.
namespace TreeWindowViewRules
{
// One menu entry standing for a value; a null text is a separator.
struct ValueEntry
{
    const char* m_pText = nullptr;
    int m_nValue = 0;
};

// The ten render modes in menu order with their two separators.
const std::vector<ValueEntry>& RenderModeEntries();
// The five draw-flag quick actions (Leaves, Fronds, Branches, Zones,
// Proxies), also the digit keys 1 to 5.
const std::vector<ValueEntry>& QuickDrawFlagEntries();
// The extras and cages of the show menu, and the extras of the context menu.
const std::vector<ValueEntry>& ShowMenuFlagEntries();
const std::vector<ValueEntry>& ContextMenuFlagEntries();
// The selection styles: all six, and the three the show menu offers.
const std::vector<ValueEntry>& SelectionStyleEntries();
const std::vector<ValueEntry>& ShowMenuSelectionStyleEntries();
// The "Show fan" entries of the window and wind menus: data 3, 4 and 5 set
// the application's fan display mode 0 (always), 1 (when wind is on) and 2
// (never).
const std::vector<ValueEntry>& FanDisplayEntries();
// The fan display mode an entry's data stands for; -1 for any other data.
int FanDisplayModeOf(int nData);

const uint32_t kExtrasMask = 0x1E0u;
const uint32_t kBonesFlag = 32u;
const uint32_t kLeavesFlags = 3u;

// The extras toggle: shown extras are hidden and remembered, else the
// remembered ones (Bones when none) come back.
struct ExtrasToggle
{
    uint32_t m_uiFlags = 0;
    uint32_t m_uiSavedExtras = 0;
};
ExtrasToggle ToggleExtras(uint32_t uiFlags, uint32_t uiSavedExtras);

// Whether the quick action of the value shows checked for the draw flags
// (Leaves for either of its two bits).
bool IsDrawFlagShown(uint32_t uiFlags, uint32_t uiValue);

// The tool button's icon file for "Manipulator:Mode".
const char* ToolIconFile(int nManipulatorMode);

// A stored "compressed ribbon" text: only a boolean true compresses; any
// other text reads as expanded.
bool ReadCompressedSetting(const std::string& strStored);
} // namespace TreeWindowViewRules
