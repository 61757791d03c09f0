#include "shell/NavigationInput.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Buttons and modifiers in one text: L, M, R, X (extra) and a, s, c for Alt,
// Shift and Control.
CNavigationInput::SState State(const std::string& strInput)
{
    CNavigationInput::SState s;
    s.m_bLeft = strInput.find('L') != std::string::npos;
    s.m_bMiddle = strInput.find('M') != std::string::npos;
    s.m_bRight = strInput.find('R') != std::string::npos;
    s.m_bExtra = strInput.find('X') != std::string::npos;
    s.m_bAlt = strInput.find('a') != std::string::npos;
    s.m_bShift = strInput.find('s') != std::string::npos;
    s.m_bControl = strInput.find('c') != std::string::npos;
    return s;
}

TEST(NavigationInputTest, ButtonsAfterTheSchemesSubstitutions)
{
    struct Case
    {
        int nScheme;
        const char* pInput;
        // Buttons 0, 1, 2 as "012" with '-' for not held.
        const char* pButtons;
    };
    const Case cases[] = {
        {0, "", "---"},    {0, "L", "0--"},   {0, "M", "-1-"},  {0, "R", "--2"},  {0, "X", "-1-"},
        // Alt with the left button is the middle button in scheme 0, and
        // with Shift both.
        {0, "La", "-1-"},  {0, "Las", "01-"}, {0, "Ls", "0--"}, {1, "La", "0--"}, {2, "La", "0--"},
        {7, "La", "-1-"},  {0, "a", "---"},
    };
    for (const Case& c : cases)
    {
        const CNavigationInput input(State(c.pInput), c.nScheme);
        std::string strButtons;
        for (int nButton = 0; nButton < 3; ++nButton)
            strButtons += input.IsNavigationInput(nButton) ? static_cast<char>('0' + nButton) : '-';
        EXPECT_EQ(strButtons, c.pButtons) << c.nScheme << " " << c.pInput;
        EXPECT_FALSE(input.IsNavigationInput(3));
    }
}

TEST(NavigationInputTest, RotatePanAndZoomPerScheme)
{
    struct Case
    {
        int nScheme;
        const char* pInput;
        // Rotate, pan, plain pan, zoom, plain zoom as "rpPzZ", '-' for no.
        const char* pGestures;
    };
    const Case cases[] = {
        // Scheme 0: left rotates, middle pans, left and middle zoom.
        {0, "L", "r----"},
        {0, "M", "-pP--"},
        {0, "La", "-pP--"}, // Alt is the middle button
        {0, "LM", "---zZ"},
        {0, "Las", "---zZ"},
        {0, "LR", "-----"},
        // Scheme 1: everything with Alt; the right button zooms.
        {1, "L", "-----"},
        {1, "La", "r----"},
        {1, "Ma", "-pP--"},
        {1, "M", "--P--"},
        {1, "LMa", "---zZ"},
        {1, "LM", "----Z"},
        {1, "Ra", "---zZ"},
        {1, "R", "-----"},
        // Scheme 2: Alt and middle rotates, middle pans, Alt, Control and
        // middle zooms.
        {2, "Ma", "r----"},
        {2, "Mac", "---zZ"},
        {2, "M", "-pP--"},
        {2, "L", "-----"},
        {2, "LM", "----Z"},
        // Any other scheme reads as 0.
        {5, "L", "r----"},
    };
    for (const Case& c : cases)
    {
        const CNavigationInput input(State(c.pInput), c.nScheme);
        const std::string strGestures = {input.IsRotateInput() ? 'r' : '-', input.IsPanInput(false) ? 'p' : '-',
                                         input.IsPanInput(true) ? 'P' : '-', input.IsZoomInput(false) ? 'z' : '-',
                                         input.IsZoomInput(true) ? 'Z' : '-'};
        EXPECT_EQ(strGestures, c.pGestures) << c.nScheme << " " << c.pInput;
    }
}

TEST(NavigationInputTest, SchemeFlags)
{
    EXPECT_TRUE(CNavigationInput(State("a"), 1).IsAltNavigation());
    EXPECT_FALSE(CNavigationInput(State("a"), 0).IsAltNavigation());
    EXPECT_FALSE(CNavigationInput(State(""), 1).IsAltNavigation());
    for (const auto& [nScheme, bWheel, bDrag] : {std::tuple{0, false, false}, {1, true, false}, {2, true, true}})
    {
        EXPECT_EQ(CNavigationInput::IsWheelInverted(nScheme), bWheel) << nScheme;
        EXPECT_EQ(CNavigationInput::IsDragZoomInverted(nScheme), bDrag) << nScheme;
    }
}
} // namespace
