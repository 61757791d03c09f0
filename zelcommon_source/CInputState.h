#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The keyboard and mouse state a program keeps from the events its windows see:
// Shift, Alt and Control, the left, middle and right mouse buttons and one
// flag per key code below 128 (codes 32 to 126 are kept). Everything starts
// released; a run without a window never sees an event, so every query stays
// false there.
class CInputState
{
public:
    enum EMouseButton
    {
        MOUSE_LEFT,
        MOUSE_MIDDLE,
        MOUSE_RIGHT,
        MOUSE_BUTTON_COUNT
    };

    static const int kKeyCount = 128;

    bool IsShiftDown() const { return m_bShift; }
    bool IsAltDown() const { return m_bAlt; }
    bool IsControlDown() const { return m_bControl; }
    // Kind 0, 1 or 2: the left, middle or right button; any other kind false.
    bool IsButtonDown(int nKind) const;
    // The flag of the character's upper-case key code, so 'w' asks for the W
    // key; characters outside 0 to 127 give false.
    bool IsKeyDown(int nCharacter) const;

    void SetModifiers(bool bShift, bool bAlt, bool bControl);
    void SetButton(EMouseButton eButton, bool bDown);
    // Key codes outside 32 to 126 are not kept.
    void SetKey(int nKeyCode, bool bDown);

private:
    std::array<uint8_t, kKeyCount> m_aKeyDown{};
    std::array<bool, MOUSE_BUTTON_COUNT> m_abButtons{};
    bool m_bShift = false;
    bool m_bAlt = false;
    bool m_bControl = false;
};
