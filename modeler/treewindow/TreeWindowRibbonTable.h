#pragma once

#include <vector>

// The tree window's ribbon: five titled groups of buttons, in layout order,
// with what each button shows and which window slot it calls.
namespace TreeWindowRibbonTable
{
enum Button
{
    kRender,
    kShow,
    kZoom,
    kTarget,
    kEditMode,
    kAdd,
    kAo,
    kFocus,
    kClearFocus,
    kForces,
    kCollision,
    kWind,
    kFastEdit,
    kTool,
    kWindow,
    kCompress,
    kButtonCount
};

struct ButtonRow
{
    Button m_eButton;
    const char* m_pGroup;
    // Expanded text; the mode button's is "Generators" or "Nodes", the
    // collapse button has none.
    const char* m_pText;
    // The icon the builder sets; null for the collapse button (set by the
    // compression step).
    const char* m_pIcon;
    const char* m_pTooltip;
    // The window slot's signature; the Fast Edit button's toggled(bool) goes there.
    const char* m_pSlot;
    bool m_bFlat;
    bool m_bCheckable;
};

const std::vector<ButtonRow>& Rows();
// The groups in layout order.
const std::vector<const char*>& Groups();

const char* const kEditModeGenerators = "Generators";
const char* const kEditModeNodes = "Nodes";
const char* const kCollapseIcon = "arrow_left.png";
const char* const kExpandIcon = "arrow_right.png";
} // namespace TreeWindowRibbonTable
