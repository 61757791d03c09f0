/*
 * Checks which camera motion results from a set of mouse buttons, modifier keys and a control
 * scheme. Hold writes a complete input state into a RecordingSysApp, replacing the one before, so
 * a single object can serve a whole loop of cases. GestureOf then asks the motion queries in a
 * fixed order and returns the first that answers yes. The other tests call the queries directly,
 * to cover button substitution, their boolean argument and the scheme switches.
 */
#include "HostNavigationScheme.h"
#include "ZelNavigationInput.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Separate bits, so several held buttons can be combined with |. Hold spreads them over input
// slots 0, 1 and 2.
enum Button
{
    LEFT = 1,
    MIDDLE = 2,
    RIGHT = 4
};

// These share their values with Button and both convert to int, so the compiler won't notice if
// the last two arguments of Hold are swapped.
enum Modifier
{
    ALT = 1,
    CTRL = 2,
    SHIFT = 4
};

struct GestureCase
{
    int m_nScheme;
    int m_nButtons;
    int m_nModifiers;
    // "orbit", "zoom", "pan" or "" (no motion), asked in the cameras' order.
    const char* m_pGesture;
};

// The cameras ask orbit, then zoom, then pan.
std::string GestureOf(HostNavigationScheme& app)
{
    if (app.IsRotateInput())
        return "orbit";
    // Passing false keeps the schemes apart; with true, plain left and middle would count as zoom
    // in every scheme.
    if (app.IsZoomInput(false))
        return "zoom";
    if (app.IsPanInput(false))
        return "pan";
    return "";
}

// Writes released buttons and keys as well as held ones, so nothing carries over from an earlier
// case.
void Hold(RecordingSysApp& app, int nScheme, int nButtons, int nModifiers)
{
    app.m_nControlScheme = nScheme;
    app.m_abNavigationInput[0] = (nButtons & LEFT) != 0;
    app.m_abNavigationInput[1] = (nButtons & MIDDLE) != 0;
    app.m_abNavigationInput[2] = (nButtons & RIGHT) != 0;
    app.m_bAltDown = (nModifiers & ALT) != 0;
    app.m_bControlDown = (nModifiers & CTRL) != 0;
    app.m_bShiftDown = (nModifiers & SHIFT) != 0;
}
} // namespace

// The gesture table of the three control schemes, as the cameras see it
// through the application's queries.
TEST(ZelNavigationInputTest, GesturesOfTheThreeControlSchemes)
{
    // The empty gestures matter too: an extra button cancels a motion and is not ignored. In
    // scheme 0 left alone orbits, but left with right does nothing.
    const GestureCase aCases[] = {
        // Scheme 0 "Default": Alt + left stands for middle, Alt + Shift + left for both.
        {0, LEFT, 0, "orbit"},
        {0, LEFT, SHIFT, "orbit"},
        {0, LEFT | MIDDLE, 0, "zoom"},
        {0, LEFT, ALT | SHIFT, "zoom"},
        {0, MIDDLE, 0, "pan"},
        {0, LEFT, ALT, "pan"},
        {0, MIDDLE, ALT, "pan"},
        {0, RIGHT, 0, ""},
        {0, LEFT | RIGHT, 0, ""},
        {0, LEFT | MIDDLE | RIGHT, 0, ""},
        {0, 0, ALT, ""},
        // Scheme 1: everything with Alt.
        {1, LEFT, ALT, "orbit"},
        {1, LEFT, 0, ""},
        {1, RIGHT, ALT, "zoom"},
        {1, LEFT | MIDDLE, ALT, "zoom"},
        {1, RIGHT, 0, ""},
        {1, LEFT | MIDDLE, 0, ""},
        {1, MIDDLE, ALT, "pan"},
        {1, MIDDLE, 0, ""},
        {1, LEFT | RIGHT, ALT, ""},
        // Scheme 2: the middle button does all three.
        {2, MIDDLE, ALT, "orbit"},
        {2, MIDDLE, ALT | CTRL, "zoom"},
        {2, MIDDLE, 0, "pan"},
        {2, MIDDLE, CTRL, "pan"},
        {2, LEFT, 0, ""},
        {2, LEFT, ALT, ""},
        {2, LEFT | MIDDLE, 0, ""},
        {2, RIGHT, ALT | CTRL, ""},
        // Other values take the gestures of scheme 0, but Alt + left stands
        // for the middle button only in scheme 0 itself.
        {7, LEFT, 0, "orbit"},
        {7, MIDDLE, 0, "pan"},
        {7, LEFT | MIDDLE, 0, "zoom"},
        {7, LEFT, ALT, "orbit"},
    };
    RecordingSysApp app;
    for (const GestureCase& c : aCases)
    {
        Hold(app, c.m_nScheme, c.m_nButtons, c.m_nModifiers);
        EXPECT_EQ(GestureOf(app), c.m_pGesture)
            << "scheme " << c.m_nScheme << " buttons " << c.m_nButtons << " modifiers " << c.m_nModifiers;
    }
}

TEST(ZelNavigationInputTest, LeftWithAltStandsForTheMiddleButtonOnlyInTheDefaultScheme)
{
    RecordingSysApp app;
    struct
    {
        int m_nScheme;
        int m_nModifiers;
        // The position in the array is the kind passed to IsNavigationInput. Only the left button
        // is really held, so a true at index 1 comes from substitution.
        bool m_abKinds[3];
    } aCases[] = {
        {0, 0, {true, false, false}},
        {0, ALT, {false, true, false}},
        {0, ALT | SHIFT, {true, true, false}},
        {1, ALT, {true, false, false}},
        {2, ALT | SHIFT, {true, false, false}},
    };
    for (const auto& c : aCases)
    {
        Hold(app, c.m_nScheme, LEFT, c.m_nModifiers);
        for (int nKind = 0; nKind < 3; ++nKind)
            EXPECT_EQ(app.IsNavigationInput(nKind), c.m_abKinds[nKind]) << c.m_nScheme << " kind " << nKind;
        // Kinds outside 0 to 2 have to answer false and must not index past the three slots.
        EXPECT_FALSE(app.IsNavigationInput(3));
        EXPECT_FALSE(app.IsNavigationInput(-1));
    }
}

// The true argument makes the plain buttons count even in schemes 1 and 2, whose own gestures need
// something else.
TEST(ZelNavigationInputTest, PlainMiddleAndPlainLeftMiddleCountWhenAskedInEveryScheme)
{
    RecordingSysApp app;
    for (int nScheme = 0; nScheme < 3; ++nScheme)
    {
        Hold(app, nScheme, MIDDLE, 0);
        EXPECT_TRUE(app.IsPanInput(true)) << nScheme;
        Hold(app, nScheme, LEFT | MIDDLE, 0);
        EXPECT_TRUE(app.IsZoomInput(true)) << nScheme;
        // Not with Alt held.
        Hold(app, nScheme, LEFT | MIDDLE, ALT);
        // With Alt held the extra rule is off, and only scheme 1 still zooms because Alt, left and
        // middle is its own gesture.
        EXPECT_EQ(app.IsZoomInput(true), nScheme == 1) << nScheme;
    }
    // The same buttons gave true in the loop, so the argument alone makes the difference.
    Hold(app, 1, MIDDLE, 0);
    EXPECT_FALSE(app.IsPanInput(false));
}

TEST(ZelNavigationInputTest, SchemeSwitchesReverseWheelAndDragZoom)
{
    RecordingSysApp app;
    // Alt navigation depends on the scheme and the held key, while the other two switches follow
    // the scheme alone: scheme 1 expects the same values with and without Alt.
    const struct
    {
        int m_nScheme;
        bool m_bAlt;
        bool m_bAltNavigation;
        bool m_bWheel;
        bool m_bDrag;
    } aCases[] = {
        {0, true, false, false, false}, {1, false, false, true, false}, {1, true, true, true, false},
        {2, true, false, true, true},   {3, true, false, false, false},
    };
    for (const auto& c : aCases)
    {
        Hold(app, c.m_nScheme, 0, c.m_bAlt ? ALT : 0);
        EXPECT_EQ(app.GetControlScheme(), c.m_nScheme);
        EXPECT_EQ(app.IsAltNavigation(), c.m_bAltNavigation) << c.m_nScheme;
        EXPECT_EQ(app.UsesAlternateScheme(), c.m_bWheel) << c.m_nScheme;
        EXPECT_EQ(app.IsReversedScheme(), c.m_bDrag) << c.m_nScheme;
    }
}
