/*
 * Maps a key press and its modifiers to an action, an optional number and a view update flag.
 * LookUp picks exactly one of three tables by modifier, and a miss is not retried in another
 * table, so a shortcut has to be entered in each table where it should work. Nothing is carried
 * out here; the caller acts on the returned command.
 */
#include "treewindow/TreeWindowKeys.h"

namespace TreeWindowKeys
{
namespace
{
// Actions without a number of their own leave nValue at 0, which is also a real value for some
// actions, so the action has to be checked first.
KeyCommand Command(KeyAction eAction, bool bViewUpdate, int nValue = 0)
{
    KeyCommand command;
    command.m_eAction = eAction;
    command.m_nValue = nValue;
    command.m_bViewUpdate = bViewUpdate;
    return command;
}

KeyCommand ShiftKey(int nKey)
{
    switch (nKey)
    {
    case '>':
        return Command(KeyAction::ResetCamera, true);
    case 'W':
        return Command(KeyAction::ToggleWireframe, true);
    default:
        return KeyCommand();
    }
}

KeyCommand ControlKey(int nKey)
{
    // Ctrl+0 .. Ctrl+9; 5 toggles the wireframe instead.
    static const int s_anDigitModes[10] = {12, 11, 10, 8, 4, -1, 3, 7, 1, 6};
    // The table is indexed by the digit itself: Ctrl+0 asks for mode 12, Ctrl+9 for mode 6. The -1
    // at index 5 is a marker and never leaves this function as a mode.
    if (nKey >= '0' && nKey <= '9')
    {
        const int nMode = s_anDigitModes[nKey - '0'];
        if (nMode < 0)
            return Command(KeyAction::ToggleWireframe, true);
        return Command(KeyAction::SetRenderMode, true, nMode);
    }
    switch (nKey)
    {
    case 'C':
        return Command(KeyAction::Copy, false);
    case 'X':
        return Command(KeyAction::Cut, false);
    case 'V':
        return Command(KeyAction::Paste, false);
    case 'D':
        return Command(KeyAction::Duplicate, false);
    case 'F':
        return Command(KeyAction::InvalidateAll, false);
    case 'N':
        return Command(KeyAction::AdvanceNodeEditCounter, true);
    default:
        return KeyCommand();
    }
}

KeyCommand PlainKey(int nKey, bool bLeftInput)
{
    // Key '3' becomes quick action 2. Keys '6' to '8' are separate toggles and are handled in the
    // switch below.
    if (nKey >= '1' && nKey <= '5')
        return Command(KeyAction::QuickAction, false, nKey - '1');
    switch (nKey)
    {
    case '6':
        return Command(KeyAction::ToggleForces, false);
    case '7':
        return Command(KeyAction::ToggleCollisionObjects, false);
    case '8':
        return Command(KeyAction::ToggleWind, false);
    case 'A':
        return Command(KeyAction::ZoomAll, true);
    case 'Z':
        return Command(KeyAction::ZoomSmart, true);
    case 'S':
        return Command(KeyAction::ZoomSelected, true);
    case 'Q':
        return Command(KeyAction::SelectTool, true);
    case 'W':
        // Only W looks at the left-button input; E, R and Q switch tools regardless of it.
        return bLeftInput ? KeyCommand() : Command(KeyAction::Translate, true);
    case 'E':
        return Command(KeyAction::Rotate, true);
    case 'R':
        return Command(KeyAction::Scale, true);
    case 'F':
        return Command(KeyAction::ArmComputeFocus, true);
    case 'N':
        return Command(KeyAction::ArmNavigationFocus, true);
    case 'H':
        return Command(KeyAction::VisibilityAction, true, 0);
    case 'I':
        return Command(KeyAction::VisibilityAction, true, 1);
    case kKeyGrave:
        return Command(KeyAction::ToggleHighlighting, false);
    case kKeyTilde:
        return Command(KeyAction::NextSelectionStyle, false);
    case kKeyTab:
        return Command(KeyAction::ToggleNodeEditing, false);
    case kKeyBackspace:
    case kKeyDelete:
        return Command(KeyAction::DeleteSelection, false);
    case kKeyF2:
        return Command(KeyAction::Rename, false);
    case kKeyF11:
        return Command(KeyAction::ToggleComputeFreeze, false);
    case kKeyDown:
        return Command(KeyAction::SelectionAction, true, 0);
    case kKeyRight:
        return Command(KeyAction::SelectionAction, true, 1);
    case kKeyLeft:
        return Command(KeyAction::SelectionAction, true, 2);
    case kKeyUp:
        // Up sends 4, not 3: these numbers are the model's own action codes, not positions in this
        // list, so they must not be renumbered to close the gap.
        return Command(KeyAction::SelectionAction, true, 4);
    default:
        return KeyCommand();
    }
}
} // namespace

KeyCommand LookUp(int nKey, bool bShift, bool bControl, bool bLeftInput)
{
    // Shift is tested first, so Ctrl+Shift+C looks for C in the Shift table, finds nothing and
    // does not copy.
    if (bShift)
        return ShiftKey(nKey);
    if (bControl)
        return ControlKey(nKey);
    return PlainKey(nKey, bLeftInput);
}
} // namespace TreeWindowKeys
