#pragma once

// The tree window's key table: which action a key press of the 3D view
// asks for. The keys are not menu shortcuts; the view's widget hands every
// press to the window, which looks it up here. Key codes are Qt's (the
// ASCII upper-case letters, digits and punctuation, and the special keys
// below), kept as plain numbers so the table needs no GUI library.
namespace TreeWindowKeys
{
const int kKeyTab = 0x01000001;
const int kKeyBackspace = 0x01000003;
const int kKeyDelete = 0x01000007;
const int kKeyLeft = 0x01000012;
const int kKeyUp = 0x01000013;
const int kKeyRight = 0x01000014;
const int kKeyDown = 0x01000015;
const int kKeyF2 = 0x01000031;
const int kKeyF11 = 0x0100003a;
const int kKeyGrave = 0x60;
const int kKeyTilde = 0x7E;

enum class KeyAction
{
    None,
    ResetCamera,          // when the current projection can reset its camera
    ToggleWireframe,      // wireframe and the last other render mode
    SetRenderMode,        // m_nValue: the mode
    Copy,
    Cut,
    Paste,
    Duplicate,
    InvalidateAll,        // also ends a compute focus
    AdvanceNodeEditCounter,
    QuickAction,          // m_nValue: 0..4, the ribbon's draw-flag actions
    ToggleForces,
    ToggleCollisionObjects,
    ToggleWind,
    ZoomAll,              // current viewport
    ZoomSmart,
    ZoomSelected,         // current viewport
    SelectTool,
    Translate,
    Rotate,
    Scale,
    ArmComputeFocus,
    ArmNavigationFocus,
    VisibilityAction,     // m_nValue: the model's visibility action
    ToggleHighlighting,
    NextSelectionStyle,
    ToggleNodeEditing,
    DeleteSelection,
    Rename,
    ToggleComputeFreeze,
    SelectionAction       // m_nValue: the model's selection action
};

struct KeyCommand
{
    KeyAction m_eAction = KeyAction::None;
    int m_nValue = 0;
    // The press ends with a view update request.
    bool m_bViewUpdate = false;
};

// The Shift table when Shift is held, else the Ctrl table when Ctrl is held,
// else the plain one; a key missing from the chosen table does nothing. A W
// while left-button input is present does nothing (no tool switch mid-drag).
KeyCommand LookUp(int nKey, bool bShift, bool bControl, bool bLeftInput);

// The number of selection styles the tilde key cycles through.
const int kSelectionStyleCount = 6;
} // namespace TreeWindowKeys
