#pragma once

// The mouse buttons and modifiers of a moment, read as camera gestures
// under one of the three control schemes.
class CNavigationInput
{
public:
    struct SState
    {
        bool m_bLeft = false;
        bool m_bMiddle = false;
        bool m_bRight = false;
        // Either extra button.
        bool m_bExtra = false;
        bool m_bAlt = false;
        bool m_bShift = false;
        bool m_bControl = false;
    };

    CNavigationInput(const SState& sState, int nControlScheme);

    // Button 0 (primary), 1 (middle) or 2 (secondary); in scheme 0 Alt with
    // the left button is the middle button, and with Shift both.
    bool IsNavigationInput(int nButton) const;
    bool IsRotateInput() const;
    // bPlain: a plain middle drag pans in every scheme.
    bool IsPanInput(bool bPlain) const;
    // bPlain: a plain left and middle drag zooms in every scheme.
    bool IsZoomInput(bool bPlain) const;
    bool IsAltNavigation() const { return m_nScheme == 1 && m_sState.m_bAlt; }
    static bool IsWheelInverted(int nControlScheme) { return nControlScheme == 1 || nControlScheme == 2; }
    static bool IsDragZoomInverted(int nControlScheme) { return nControlScheme == 2; }

private:
    SState m_sState;
    // 0, 1 or 2; any other value reads as 0.
    int m_nScheme;
};
