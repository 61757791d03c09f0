#pragma once

// The one rule that turns the mouse buttons and modifier keys held into
// navigation input and camera gestures, per control scheme (0 "Default",
// 1 and 2 the two alternative schemes; any other value acts as 0). The
// application fills it from its current input state and answers the
// ZelSysApp navigation queries with it.
struct ZelNavigationInput
{
    int m_nControlScheme = 0;
    bool m_bLeft = false;
    // The middle button or either extra button.
    bool m_bMiddle = false;
    bool m_bRight = false;
    bool m_bAlt = false;
    bool m_bControl = false;
    bool m_bShift = false;

    // Kind 0 (primary), 1 (middle) or 2 (secondary). In scheme 0 the left
    // button with Alt counts as the middle button, and with Alt and Shift as
    // the left and the middle button together. Other kinds: false.
    bool IsNavigationInput(int nKind) const;
    // Orbit.
    bool IsRotateInput() const;
    // With bAlsoPlainMiddle the middle button without Alt pans in every scheme.
    bool IsPanInput(bool bAlsoPlainMiddle) const;
    // With bAlsoPlain left and middle together without Alt zoom in every scheme.
    bool IsZoomInput(bool bAlsoPlain) const;
    // Scheme 1 with Alt held.
    bool IsAltNavigation() const;
    // Schemes 1 and 2 turn the wheel zoom round.
    bool ReversesWheelZoom() const;
    // Scheme 2 turns the drag zoom round.
    bool ReversesDragZoom() const;
};
