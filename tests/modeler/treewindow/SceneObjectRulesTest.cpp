/*
 * Checks where a new force lands along a stored ray near the tree's box, and which flags a press
 * of the degradation button gives back. The button's memory is a flags variable that the caller
 * owns and passes to each press.
 */
#include "treewindow/SceneObjectRules.h"

#include <gtest/gtest.h>

using namespace SceneObjectRules;

namespace
{
ZelBox Box(ZelVector3 vMin, ZelVector3 vMax)
{
    ZelBox box;
    box.m_vMin = vMin;
    box.m_vMax = vMax;
    return box;
}
} // namespace

TEST(SceneObjectRules, NewForcePlacementFollowsTheRay)
{
    // Tree box centred on (0, 0, 10).
    const ZelBox box = Box(ZelVector3(-2.0f, -2.0f, 0.0f), ZelVector3(2.0f, 2.0f, 20.0f));
    struct Case
    {
        const char* m_pWhat;
        float m_afRay[6];
        ZelVector3 m_vExpected;
    };
    // Apart from the first row, the expected point is the ray's nearest to the box centre: the ray
    // at y = 5, z = 10 comes closest at x = 0. Equal ends give no direction, so the force goes to
    // the origin.
    const Case cases[] = {
        {"no ray stored", {3.0f, 4.0f, 5.0f, 3.0f, 4.0f, 5.0f}, ZelVector3(0.0f, 0.0f, 0.0f)},
        {"level ray past the tree", {-50.0f, 5.0f, 10.0f, 50.0f, 5.0f, 10.0f}, ZelVector3(0.0f, 5.0f, 10.0f)},
        {"ray far above, nearest point", {0.0f, -50.0f, 40.0f, 0.0f, 50.0f, 40.0f}, ZelVector3(0.0f, 0.0f, 40.0f)},
        {"level ray under ground stays", {-5.0f, 3.0f, -4.0f, 5.0f, 3.0f, -4.0f}, ZelVector3(0.0f, 3.0f, -4.0f)},
    };
    for (const Case& c : cases)
    {
        const ZelVector3 v = PlaceNewForce(c.m_afRay, box);
        EXPECT_NEAR(v.x, c.m_vExpected.x, 1e-4f) << c.m_pWhat;
        EXPECT_NEAR(v.y, c.m_vExpected.y, 1e-4f) << c.m_pWhat;
        EXPECT_NEAR(v.z, c.m_vExpected.z, 1e-4f) << c.m_pWhat;
    }
    // Down-looking ray whose nearest point is under ground lands on z = 0.
    const float afSteep[6] = {10.0f, 0.0f, 30.0f, 10.0f, 0.0f, -30.0f};
    // The box centre is at z = -20, so the nearest point on the ray would be (10, 0, -20), under
    // ground.
    const ZelBox low = Box(ZelVector3(-1.0f, -1.0f, -30.0f), ZelVector3(1.0f, 1.0f, -10.0f));
    EXPECT_NEAR(PlaceNewForce(afSteep, low).z, 0.0f, 1e-5f);
}

TEST(SceneObjectRules, DegradationButtonRemembersAndRestores)
{
    DegradationFlags saved;
    // Never saved and all off: stays off.
    EXPECT_EQ(PressDegradationButton(DegradationFlags{}, saved), DegradationFlags{});

    const DegradationFlags mixed{true, false, true};
    // The order of presses matters: this one stores mixed in saved, and the next one, with all
    // flags off, gives it back.
    EXPECT_EQ(PressDegradationButton(mixed, saved), DegradationFlags{});
    EXPECT_EQ(saved, mixed);
    EXPECT_EQ(PressDegradationButton(DegradationFlags{}, saved), mixed);
    EXPECT_EQ(saved, mixed) << "restoring keeps the remembered flags";

    // Any single flag counts as on and replaces what was remembered.
    const DegradationFlags onlyInteractive{false, true, false};
    EXPECT_EQ(PressDegradationButton(onlyInteractive, saved), DegradationFlags{});
    EXPECT_EQ(saved, onlyInteractive);
}
