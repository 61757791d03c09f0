/*
 * Checks the table that turns a key and its modifiers into a command: an action, a value that
 * refines it, and whether the view must be updated. The lookup is a plain function, so the tests
 * call it without a window or key events. Its last argument says that left-button input is under
 * way, which changes the meaning of W alone among the keys tried here.
 */
#include "treewindow/TreeWindowKeys.h"

#include <gtest/gtest.h>

using namespace TreeWindowKeys;

namespace
{
// One key press and the whole command expected for it. The value is 0 for actions that need none,
// so a stray value fails as well.
struct KeyCase
{
    int nKey;
    bool bShift;
    bool bControl;
    KeyAction eAction;
    int nValue;
    bool bViewUpdate;
};

void ExpectCases(const std::vector<KeyCase>& cases)
{
    for (const KeyCase& c : cases)
    {
        // Names the key and modifiers in failures. The hex format stays on for the rest of the
        // message, which does not matter for the two flags, printed as 0 or 1.
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.nKey << " shift " << c.bShift << " ctrl "
                                        << c.bControl);
        const KeyCommand command = LookUp(c.nKey, c.bShift, c.bControl, false);
        EXPECT_EQ(command.m_eAction, c.eAction);
        EXPECT_EQ(command.m_nValue, c.nValue);
        EXPECT_EQ(command.m_bViewUpdate, c.bViewUpdate);
    }
}
} // namespace

TEST(TreeWindowKeys, ControlDigitsSwitchRenderModes)
{
    // Indexed by digit, so Ctrl+0 gives mode 12 and Ctrl+9 gives mode 6. The -1 marks Ctrl+5,
    // which toggles the wireframe instead of choosing a mode.
    const int anModes[10] = {12, 11, 10, 8, 4, -1, 3, 7, 1, 6};
    for (int nDigit = 0; nDigit < 10; ++nDigit)
    {
        const KeyCommand command = LookUp('0' + nDigit, false, true, false);
        if (anModes[nDigit] < 0)
        {
            EXPECT_EQ(command.m_eAction, KeyAction::ToggleWireframe);
            continue;
        }
        EXPECT_EQ(command.m_eAction, KeyAction::SetRenderMode) << nDigit;
        EXPECT_EQ(command.m_nValue, anModes[nDigit]) << nDigit;
        EXPECT_TRUE(command.m_bViewUpdate);
    }
}

TEST(TreeWindowKeys, ModifierChoosesTheTable)
{
    // There is no fallback between tables: plain S zooms to the selection, yet Shift+S and Ctrl+S
    // give None. The same letter may also mean different things, as with F, which arms the compute
    // focus alone but invalidates everything with Ctrl.
    ExpectCases({
        // Shift wins over Ctrl; a key missing from the chosen table does nothing.
        {'W', true, false, KeyAction::ToggleWireframe, 0, true},
        {'W', true, true, KeyAction::ToggleWireframe, 0, true},
        {'>', true, false, KeyAction::ResetCamera, 0, true},
        {'S', true, false, KeyAction::None, 0, false},
        {'A', true, false, KeyAction::None, 0, false},
        {'1', true, false, KeyAction::None, 0, false},
        {'S', false, true, KeyAction::None, 0, false},
        {'C', false, true, KeyAction::Copy, 0, false},
        {'X', false, true, KeyAction::Cut, 0, false},
        {'V', false, true, KeyAction::Paste, 0, false},
        {'D', false, true, KeyAction::Duplicate, 0, false},
        {'F', false, true, KeyAction::InvalidateAll, 0, false},
        {'N', false, true, KeyAction::AdvanceNodeEditCounter, 0, true},
        {'S', false, false, KeyAction::ZoomSelected, 0, true},
        {'A', false, false, KeyAction::ZoomAll, 0, true},
        {'F', false, false, KeyAction::ArmComputeFocus, 0, true},
        {'N', false, false, KeyAction::ArmNavigationFocus, 0, true},
    });
}

TEST(TreeWindowKeys, PlainKeysAndTheirViewUpdates)
{
    // The value tells apart keys that share an action. Quick actions count from 0, so key 5 gives
    // 4, and the arrows use 0, 1, 2 and 4, so the up arrow does not continue the run.
    ExpectCases({
        {'1', false, false, KeyAction::QuickAction, 0, false},
        {'5', false, false, KeyAction::QuickAction, 4, false},
        {'6', false, false, KeyAction::ToggleForces, 0, false},
        {'7', false, false, KeyAction::ToggleCollisionObjects, 0, false},
        {'8', false, false, KeyAction::ToggleWind, 0, false},
        {'9', false, false, KeyAction::None, 0, false},
        {'H', false, false, KeyAction::VisibilityAction, 0, true},
        {'I', false, false, KeyAction::VisibilityAction, 1, true},
        {kKeyGrave, false, false, KeyAction::ToggleHighlighting, 0, false},
        {kKeyTilde, false, false, KeyAction::NextSelectionStyle, 0, false},
        {kKeyTab, false, false, KeyAction::ToggleNodeEditing, 0, false},
        {kKeyF11, false, false, KeyAction::ToggleComputeFreeze, 0, false},
        {kKeyF2, false, false, KeyAction::Rename, 0, false},
        {kKeyDelete, false, false, KeyAction::DeleteSelection, 0, false},
        {kKeyBackspace, false, false, KeyAction::DeleteSelection, 0, false},
        // The arrows move the selection in the tree, not the camera.
        {kKeyDown, false, false, KeyAction::SelectionAction, 0, true},
        {kKeyRight, false, false, KeyAction::SelectionAction, 1, true},
        {kKeyLeft, false, false, KeyAction::SelectionAction, 2, true},
        {kKeyUp, false, false, KeyAction::SelectionAction, 4, true},
        {'W', false, false, KeyAction::Translate, 0, true},
        {'E', false, false, KeyAction::Rotate, 0, true},
        {'R', false, false, KeyAction::Scale, 0, true},
        {'Q', false, false, KeyAction::SelectTool, 0, true},
    });
}

TEST(TreeWindowKeys, WDuringLeftInputIsIgnored)
{
    // With left input under way, plain W must not switch to the translate tool. E still rotates
    // and Shift+W still toggles the wireframe, so the guard belongs to the plain W entry and not
    // to the key as such.
    EXPECT_EQ(LookUp('W', false, false, true).m_eAction, KeyAction::None);
    EXPECT_EQ(LookUp('E', false, false, true).m_eAction, KeyAction::Rotate);
    EXPECT_EQ(LookUp('W', true, false, true).m_eAction, KeyAction::ToggleWireframe);
}
