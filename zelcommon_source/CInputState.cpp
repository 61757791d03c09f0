/*
 * Keeps key, button and modifier flags that event handlers set and other code polls. Setters drop
 * codes outside their range and queries answer false for them, so callers need no checks of their
 * own.
 */
#include "CInputState.h"

namespace
{
const int kFirstKeptKey = 32;
const int kLastKeptKey = 126;
} // namespace

bool CInputState::IsButtonDown(int nKind) const
{
    if (nKind < 0 || nKind >= MOUSE_BUTTON_COUNT)
        return false;
    return m_abButtons[static_cast<size_t>(nKind)];
}

bool CInputState::IsKeyDown(int nCharacter) const
{
    if (nCharacter < 0 || nCharacter >= kKeyCount)
        return false;
    // Letters share one flag per key: 'w' (119) becomes 'W' (87).
    if (nCharacter >= 'a' && nCharacter <= 'z')
        nCharacter -= 'a' - 'A';
    return m_aKeyDown[static_cast<size_t>(nCharacter)] != 0;
}

void CInputState::SetModifiers(bool bShift, bool bAlt, bool bControl)
{
    m_bShift = bShift;
    m_bAlt = bAlt;
    m_bControl = bControl;
}

void CInputState::SetButton(EMouseButton eButton, bool bDown)
{
    if (eButton >= 0 && eButton < MOUSE_BUTTON_COUNT)
        m_abButtons[static_cast<size_t>(eButton)] = bDown;
}

void CInputState::SetKey(int nKeyCode, bool bDown)
{
    if (nKeyCode >= kFirstKeptKey && nKeyCode <= kLastKeptKey)
        m_aKeyDown[static_cast<size_t>(nKeyCode)] = bDown ? 1 : 0;
}
