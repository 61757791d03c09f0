/*
 * Checks the held keys, mouse buttons and modifiers of CInputState through its setters and
 * queries. Each key and button case starts from a fresh object, so nothing held earlier can colour
 * the next answer.
 */
#include "CInputState.h"

#include <gtest/gtest.h>

namespace
{

TEST(InputState, EverythingStartsReleased)
{
    const CInputState input;
    EXPECT_FALSE(input.IsShiftDown());
    EXPECT_FALSE(input.IsAltDown());
    EXPECT_FALSE(input.IsControlDown());
    for (int nKind = -1; nKind <= 3; ++nKind)
        EXPECT_FALSE(input.IsButtonDown(nKind)) << nKind;
    for (int nCharacter = -1; nCharacter <= 256; ++nCharacter)
        EXPECT_FALSE(input.IsKeyDown(nCharacter)) << nCharacter;
}

TEST(InputState, KeysAreAskedForByTheirUpperCaseCode)
{
    struct Case
    {
        int m_nKeyCode;     // the key held
        int m_nAsked;       // the character asked for
        bool m_bDown;
    };
    // The last row holds 'A' (65) and asks for 193 and -65 in turn: a code outside the range must
    // not fold back onto a held key.
    const Case cases[] = {
        {'W', 'w', true},  {'W', 'W', true},   {' ', ' ', true},  {'~', '~', true},
        {'W', 'V', false}, {'w', 'w', false},  // lower-case codes are not keys
        {31, 31, false},   {127, 127, false},  // outside the kept codes
        {'A', 'A' + 128, false}, {'A', -'A', false},
    };
    for (const Case& c : cases)
    {
        CInputState input;
        input.SetKey(c.m_nKeyCode, true);
        EXPECT_EQ(input.IsKeyDown(c.m_nAsked), c.m_bDown) << c.m_nKeyCode << " asked as " << c.m_nAsked;
        input.SetKey(c.m_nKeyCode, false);
        EXPECT_FALSE(input.IsKeyDown(c.m_nAsked)) << "released " << c.m_nKeyCode;
    }
}

TEST(InputState, EachButtonAndModifierAnswersForItselfOnly)
{
    for (int nButton = 0; nButton < CInputState::MOUSE_BUTTON_COUNT; ++nButton)
    {
        CInputState input;
        input.SetButton(static_cast<CInputState::EMouseButton>(nButton), true);
        // Asking for other kinds too, -1 among them, shows that the held button answers for no
        // other.
        for (int nKind = -1; nKind <= 3; ++nKind)
            EXPECT_EQ(input.IsButtonDown(nKind), nKind == nButton) << nButton << " held, kind " << nKind;
    }
    CInputState input;
    // Shift, alt, control: alt is the odd one out, so mixing it up with either neighbour shows.
    input.SetModifiers(true, false, true);
    EXPECT_TRUE(input.IsShiftDown());
    EXPECT_FALSE(input.IsAltDown());
    EXPECT_TRUE(input.IsControlDown());
}

} // namespace
