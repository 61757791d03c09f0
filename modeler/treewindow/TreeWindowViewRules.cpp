/*
 * Supplies the labels and values for the view's menus, and the small decisions behind its toggles,
 * tool icon and one stored setting. Each table is built on first call and lives until the program
 * ends, so the returned references stay valid. The toggle functions take flags by value and hand
 * back results; storing them is left to the caller.
 */
#include "treewindow/TreeWindowViewRules.h"

#include <algorithm>
#include <cctype>

namespace TreeWindowViewRules
{
const std::vector<ValueEntry>& RenderModeEntries()
{
    // The entries with a null label divide the list into groups. Their value 0 is also
    // Wireframe's, so only the label tells them apart.
    static const std::vector<ValueEntry> s_entries = {
        {"Realistic\tCtrl+1", 11},
        {"Realistic (no shadows)\tCtrl+2", 10},
        {"Unlit\tCtrl+3", 8},
        {"Untextured\tCtrl+4", 4},
        {nullptr, 0},
        {"Wireframe\tCtrl+5", 0},
        {"Ambient occlusion/dimming\tCtrl+6", 3},
        {"Normal map\tCtrl+7", 7},
        {"Geometry normal map\tCtrl+8", 1},
        {"Overdraw visualization\tCtrl+9", 6},
        {nullptr, 0},
        {"Lightmap density\tCtrl+0", 12},
    };
    return s_entries;
}

const std::vector<ValueEntry>& QuickDrawFlagEntries()
{
    // The values are draw-flag masks, not indices: Leaves is 3, that is bits 1 and 2 together.
    static const std::vector<ValueEntry> s_entries = {
        {"Leaves\t1", 3}, {"Fronds\t2", 8}, {"Branches\t3", 4}, {"Zones\t4", 512}, {"Proxies\t5", 1024},
    };
    return s_entries;
}

const std::vector<ValueEntry>& ShowMenuFlagEntries()
{
    static const std::vector<ValueEntry> s_entries = {
        {"Bones", 32}, {"Frame", 64}, {"Hints", 128}, {"Normals", 256}, {"Cages", 0x100000},
    };
    return s_entries;
}

const std::vector<ValueEntry>& ContextMenuFlagEntries()
{
    static const std::vector<ValueEntry> s_entries = {{"Bones", 32}, {"Frame", 64}, {"Normals", 256}};
    return s_entries;
}

const std::vector<ValueEntry>& SelectionStyleEntries()
{
    static const std::vector<ValueEntry> s_entries = {
        {"Highlight", 0}, {"Outline", 1}, {"Wireframe", 2}, {"Frame", 3}, {"Box", 4}, {"None", 5},
    };
    return s_entries;
}

const std::vector<ValueEntry>& ShowMenuSelectionStyleEntries()
{
    // A subset of the full style list; the values must stay equal to those there, as they are not
    // positions in this list.
    static const std::vector<ValueEntry> s_entries = {{"Outline", 1}, {"Wireframe", 2}, {"Box", 4}};
    return s_entries;
}

const std::vector<ValueEntry>& FanDisplayEntries()
{
    static const std::vector<ValueEntry> s_entries = {{"Always", 3}, {"When wind is on", 4}, {"Never", 5}};
    return s_entries;
}

// Turns an entry's value from FanDisplayEntries into a mode from 0 to 2, so "Never" with 5 gives
// 2. Values outside 3 to 5 give -1.
int FanDisplayModeOf(int nData)
{
    return (nData >= 3 && nData <= 5) ? nData - 3 : -1;
}

// Hides the extras if any is shown, remembering exactly which; otherwise brings the remembered
// ones back. Flags outside the mask pass through unchanged. Both result fields have to be kept, or
// the next toggle cannot restore the same set.
ExtrasToggle ToggleExtras(uint32_t uiFlags, uint32_t uiSavedExtras)
{
    ExtrasToggle result;
    const uint32_t uiShown = uiFlags & kExtrasMask;
    if (uiShown != 0)
    {
        result.m_uiFlags = uiFlags & ~kExtrasMask;
        result.m_uiSavedExtras = uiShown;
        return result;
    }
    // With nothing remembered it falls back to the bones flag, so switching on has something to
    // show.
    const uint32_t uiRestored = uiSavedExtras != 0 ? uiSavedExtras : kBonesFlag;
    result.m_uiFlags = uiFlags | uiRestored;
    result.m_uiSavedExtras = uiRestored;
    return result;
}

bool IsDrawFlagShown(uint32_t uiFlags, uint32_t uiValue)
{
    // One shared bit is enough: for a value of 3, flags holding only bit 2 count as shown.
    return (uiFlags & uiValue) != 0;
}

const char* ToolIconFile(int nManipulatorMode)
{
    switch (nManipulatorMode)
    {
    case 1:
        return "translate.png";
    case 2:
        return "rotate.png";
    case 3:
        return "scale.png";
    default:
        return "selection_only.png";
    }
}

// Only the word "true" in any letter case counts; "1", "yes" or "true" with a space around it read
// as false.
bool ReadCompressedSetting(const std::string& strStored)
{
    std::string strLower = strStored;
    std::transform(strLower.begin(), strLower.end(), strLower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return strLower == "true";
}
} // namespace TreeWindowViewRules
