/*
 * Exercises dragging objects parallel to the screen with a RecordingSysApp that logs undo pushes.
 * Begin turns the pixel and its depth into a world point and registers the objects for undo, Drag
 * moves them by the pointer's world displacement, and End closes the gesture. The orthographic
 * side view makes ten pixels equal one unit, so the results can be checked by hand.
 */
#include "view/ScreenSpaceDrag.h"

#include "model/RenderContext.h"

#include "ZelDisplayObject.h"
#include "ZelGuid.h"
#include "ZelViewMath.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class Movable : public ZelDisplayObject
{
public:
    explicit Movable(const char* pName)
    {
        SetName(pName);
        CreateTransformProperties(true, true, true);
    }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "Movable"; }
};

// Looking along -y at the x-z plane from y = 10 (depths 1 to 21): world
// (x, z) at pixel (50 - 10 x, 50 + 10 z).
RenderContext SideView()
{
    RenderContext view;
    ZelViewMath::Ortho(-5.0, 5.0, -5.0, 5.0, 1.0, 21.0, view.m_adProjection);
    const double adEye[3] = {0.0, 10.0, 0.0};
    const double adCentre[3] = {0.0, 0.0, 0.0};
    const double adUp[3] = {0.0, 0.0, 1.0};
    ZelViewMath::LookAt(adEye, adCentre, adUp, view.m_adModelview);
    const int32_t aiViewport[4] = {0, 0, 100, 100};
    std::copy_n(aiViewport, 4, view.m_aiViewport);
    // Seen from +y with z up, world x runs to the left on screen, hence the negative right vector.
    // The direction is not set because a new context already looks along (0, -1, 0).
    const float afRight[3] = {-1.0f, 0.0f, 0.0f};
    const float afUp[3] = {0.0f, 0.0f, 1.0f};
    std::copy_n(afRight, 3, view.m_vecRight);
    std::copy_n(afUp, 3, view.m_vecUp);
    return view;
}

TEST(ScreenSpaceDragTest, TheObjectsFollowThePointerInThePlaneThroughThePickedPoint)
{
    RecordingSysApp app;
    const RenderContext view = SideView();
    Movable picked("picked");
    Movable other("other");
    other.SetTranslation(ZelVector3(5.0f, 5.0f, 5.0f));
    CScreenSpaceDrag drag;
    // Depth 0.5 is 11 from the eye (y = -1); the drag keeps y.
    ASSERT_TRUE(drag.Begin(view, 50, 50, 0.5f, {&picked, &other}));
    // Both objects are registered by Begin, before anything has moved.
    EXPECT_EQ(app.UndoPushesOf("screen space translation"),
              (std::vector<ZelPropertyContainer*>{&picked, &other}));
    drag.Drag(view, 50, 50);
    EXPECT_FALSE(drag.HasMoved()) << "no movement, no change";
    // 20 pixels left is +2 in x and 20 pixels up is +2 in z.
    drag.Drag(view, 30, 70);
    EXPECT_TRUE(drag.HasMoved());
    const ZelVector3 v = picked.GetTranslation();
    EXPECT_NEAR(v.x, 2.0f, 1e-4f);
    // The object stays at y = 0 although the picked point lies at y = -1: the drag adds a
    // displacement and does not place the object at the pointer. The other object, starting at x =
    // 5, gets the same +2.
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_NEAR(v.z, 2.0f, 1e-4f);
    EXPECT_NEAR(other.GetTranslation().x, 7.0f, 1e-4f);
    drag.End();
    EXPECT_FALSE(drag.HasBegun());

    // A view that cannot be unprojected starts nothing.
    RenderContext broken = view;
    // An all-zero projection has no inverse, so the pixel cannot be turned into a world point.
    std::fill_n(broken.m_adProjection, 16, 0.0);
    EXPECT_FALSE(drag.Begin(broken, 50, 50, 0.5f, {&picked}));
    EXPECT_FALSE(drag.HasBegun());
}
} // namespace
