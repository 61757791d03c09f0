/*
 * Decides which camera gesture a snapshot of buttons and modifiers means. IsNavigationInput first
 * maps physical buttons to three logical ones, and the gesture tests then compare exact
 * combinations of those, so an additional button cancels a gesture.
 */
#include "shell/NavigationInput.h"

CNavigationInput::CNavigationInput(const SState& sState, int nControlScheme)
    : m_sState(sState), m_nScheme(nControlScheme == 1 || nControlScheme == 2 ? nControlScheme : 0)
{
}

bool CNavigationInput::IsNavigationInput(int nButton) const
{
    // In scheme 0, Alt+left reads as middle alone and pans; adding Shift reads as left and middle
    // and zooms.
    const bool bEmulation = m_sState.m_bLeft && m_sState.m_bAlt && m_nScheme == 0;
    switch (nButton)
    {
    case 0:
        return bEmulation ? m_sState.m_bShift : m_sState.m_bLeft;
    case 1:
        return bEmulation || m_sState.m_bMiddle || m_sState.m_bExtra;
    case 2:
        return m_sState.m_bRight;
    default:
        return false;
    }
}

bool CNavigationInput::IsRotateInput() const
{
    const bool b0 = IsNavigationInput(0), b1 = IsNavigationInput(1), b2 = IsNavigationInput(2);
    const bool bAlt = m_sState.m_bAlt;
    switch (m_nScheme)
    {
    case 1:
        return bAlt && b0 && !b1 && !b2;
    case 2:
        // Control must be up here because Alt+Control+middle is this scheme's zoom.
        return bAlt && !m_sState.m_bControl && !b0 && b1 && !b2;
    default:
        return b0 && !b1 && !b2;
    }
}

bool CNavigationInput::IsPanInput(bool bPlain) const
{
    const bool b0 = IsNavigationInput(0), b1 = IsNavigationInput(1), b2 = IsNavigationInput(2);
    const bool bAlt = m_sState.m_bAlt;
    const bool bMiddleOnly = !b0 && b1 && !b2;
    // Only changes scheme 1, as the others already pan on a middle drag without Alt.
    if (bPlain && !bAlt && bMiddleOnly)
        return true;
    switch (m_nScheme)
    {
    case 1:
        return bAlt && bMiddleOnly;
    case 2:
        return !bAlt && bMiddleOnly;
    default:
        return bMiddleOnly;
    }
}

bool CNavigationInput::IsZoomInput(bool bPlain) const
{
    const bool b0 = IsNavigationInput(0), b1 = IsNavigationInput(1), b2 = IsNavigationInput(2);
    const bool bAlt = m_sState.m_bAlt;
    const bool bLeftAndMiddle = b0 && b1 && !b2;
    // Matters for schemes 1 and 2, whose own zooms need Alt.
    if (bPlain && !bAlt && bLeftAndMiddle)
        return true;
    switch (m_nScheme)
    {
    case 1:
        return bAlt && (bLeftAndMiddle || (!b0 && !b1 && b2));
    case 2:
        return bAlt && m_sState.m_bControl && !b0 && b1 && !b2;
    default:
        return bLeftAndMiddle;
    }
}
