/*
 * Reduces held mouse buttons and modifier keys to three logical buttons, then matches exact
 * combinations of them to camera gestures. Rotate, pan and zoom all read the buttons through
 * IsNavigationInput, so the scheme 0 emulation reaches each of them. The object is only read here,
 * and the answers depend solely on its current fields.
 */
#include "ZelNavigationInput.h"

bool ZelNavigationInput::IsNavigationInput(int nKind) const
{
    const bool bEmulation = m_bLeft && m_bAlt && m_nControlScheme == 0;
    switch (nKind)
    {
    case 0:
        // In scheme 0, Alt+Left gives kind 0 false and kind 1 true, which pans; adding Shift makes
        // both true, which zooms instead.
        return bEmulation ? m_bShift : m_bLeft;
    case 1:
        return bEmulation || m_bMiddle;
    case 2:
        return m_bRight;
    default:
        return false;
    }
}

bool ZelNavigationInput::IsRotateInput() const
{
    const bool b0 = IsNavigationInput(0);
    const bool b1 = IsNavigationInput(1);
    const bool b2 = IsNavigationInput(2);
    switch (m_nControlScheme)
    {
    case 1:
        return m_bAlt && b0 && !b1 && !b2;
    case 2:
        return m_bAlt && !m_bControl && !b0 && b1 && !b2;
    default:
        return b0 && !b1 && !b2;
    }
}

bool ZelNavigationInput::IsPanInput(bool bAlsoPlainMiddle) const
{
    const bool bMiddleAlone = !IsNavigationInput(0) && IsNavigationInput(1) && !IsNavigationInput(2);
    bool bPan = false;
    switch (m_nControlScheme)
    {
    case 1:
        bPan = m_bAlt && bMiddleAlone;
        break;
    case 2:
        bPan = !m_bAlt && bMiddleAlone;
        break;
    default:
        bPan = bMiddleAlone;
        break;
    }
    // The extra clause matters only in scheme 1, since the other schemes already pan on a plain
    // middle button.
    return bPan || (bAlsoPlainMiddle && !m_bAlt && bMiddleAlone);
}

bool ZelNavigationInput::IsZoomInput(bool bAlsoPlain) const
{
    const bool b0 = IsNavigationInput(0);
    const bool b1 = IsNavigationInput(1);
    const bool b2 = IsNavigationInput(2);
    const bool bLeftAndMiddle = b0 && b1 && !b2;
    bool bZoom = false;
    switch (m_nControlScheme)
    {
    case 1:
        bZoom = m_bAlt && (bLeftAndMiddle || (!b0 && !b1 && b2));
        break;
    case 2:
        bZoom = m_bAlt && m_bControl && !b0 && b1 && !b2;
        break;
    default:
        bZoom = bLeftAndMiddle;
        break;
    }
    // This widens schemes 1 and 2, whose own zoom needs Alt.
    return bZoom || (bAlsoPlain && !m_bAlt && bLeftAndMiddle);
}

bool ZelNavigationInput::IsAltNavigation() const
{
    return m_nControlScheme == 1 && m_bAlt;
}

bool ZelNavigationInput::ReversesWheelZoom() const
{
    return m_nControlScheme == 1 || m_nControlScheme == 2;
}

bool ZelNavigationInput::ReversesDragZoom() const
{
    return m_nControlScheme == 2;
}
