/*
 * Checks the mouse state record: three button flags, a current button and a float position that is
 * also readable as integers. Buttons and position live in the object itself, while the navigation
 * query is answered by whichever application object exists at the time of the call.
 */
#include "ZelMouseState.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ZelMouseState, StartsWithNoButtonAtTheOrigin)
{
    ZelMouseState state;
    EXPECT_EQ(state.GetCurrentButton(), 4);
    // Starting from 1 shows that GetPosition really writes both outputs.
    float fX = 1;
    float fY = 1;
    state.GetPosition(fX, fY);
    EXPECT_EQ(fX, 0.0f);
    EXPECT_EQ(fY, 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(state.IsButtonDown(i));
}

TEST(ZelMouseState, IntegerPositionsTruncateTowardsZeroAndSaturate)
{
    struct Case
    {
        float fValue;
        int32_t nExpected;
    };
    // A plain cast of NaN or of a value beyond the int32_t range is undefined in C++, so the
    // conversion has to handle these itself: too large clamps to the limit, NaN gives 0.
    const Case cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {0.0f, 0},
        {-0.5f, 0},
        {1e10f, std::numeric_limits<int32_t>::max()},
        {-1e10f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    ZelMouseState state;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fValue);
        state.SetPosition(c.fValue, c.fValue);
        EXPECT_EQ(state.GetX(), c.nExpected);
        EXPECT_EQ(state.GetY(), c.nExpected);
    }
}

TEST(ZelMouseState, CopiesCarryEveryField)
{
    ZelMouseState a;
    a.SetButton(0, true);
    a.SetButton(2, true);
    a.SetCurrentButton(2);
    a.SetPosition(3.5f, 7.25f);

    ZelMouseState b;
    // Button 1 is down beforehand, so the assignment must clear flags as well as set them.
    b.SetButton(1, true);
    b = a;
    EXPECT_TRUE(b.IsButtonDown(0));
    EXPECT_FALSE(b.IsButtonDown(1));
    EXPECT_TRUE(b.IsButtonDown(2));
    EXPECT_EQ(b.GetCurrentButton(), 2);
    float fX = 0;
    float fY = 0;
    b.GetPosition(fX, fY);
    EXPECT_EQ(fX, 3.5f);
    EXPECT_EQ(fY, 7.25f);

    // The copy is independent, and self-assignment keeps the values.
    a.SetButton(0, false);
    EXPECT_TRUE(b.IsButtonDown(0));
    ZelMouseState& self = b;
    b = self;
    EXPECT_EQ(b.GetCurrentButton(), 2);
    ZelMouseState c(b);
    EXPECT_EQ(c.GetX(), 3);
}

TEST(ZelMouseState, ButtonIndicesOutsideTheThreeAreIgnored)
{
    ZelMouseState state;
    state.SetButton(-1, true);
    state.SetButton(3, true);
    // Reading is range-checked too: -1 and 3 report as up.
    for (int i = -1; i < 4; ++i)
        EXPECT_FALSE(state.IsButtonDown(i));
}

TEST(ZelMouseState, NavigationIsTheApplicationsAnswer)
{
    ZelMouseState state;
    state.SetButton(0, true);
    {
        RecordingSysApp app;
        app.m_abNavigationInput[1] = true;
        // Button 0 is held yet not navigating, and button 1 is the reverse, so the held state
        // plays no part.
        EXPECT_FALSE(state.IsNavigating(0));
        EXPECT_TRUE(state.IsNavigating(1));
        EXPECT_FALSE(state.IsNavigating(2));
    }
    // Without an application nothing is navigation.
    EXPECT_FALSE(state.IsNavigating(1));
}
