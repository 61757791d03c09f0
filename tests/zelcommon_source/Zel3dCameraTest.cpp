/*
 * Checks the defaults of the camera base class, the icon colour's dependence on selection, and the
 * process-wide switches that reverse navigation. A minimal subclass with trivial overrides makes
 * the base behaviour testable, and a fixture gives each test a fresh application and camera.
 */
#include "Zel3dCamera.h"

#include "ZelMouseState.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TestCamera : public Zel3dCamera
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "TestCamera"; }
    void ApplyToRenderContext(RenderContext* pContext) override { (void)pContext; }
};

void ExpectColor(const ZelRgba& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

class Zel3dCameraTest : public testing::Test
{
protected:
    // The switches outlive the fixture, so they are cleared here; otherwise one test's settings
    // would reach the next in the same process.
    void TearDown() override { ZelSetReverseNavigation(false, false, false); }

    // Declared before the camera, so it is constructed first and destroyed last, and the camera
    // lives wholly within its lifetime.
    RecordingSysApp m_app;
    TestCamera m_camera;
};
}

TEST_F(Zel3dCameraTest, ANewCameraAnswersTheNeutralDefaults)
{
    EXPECT_EQ(m_camera.GetProjectionType(), 0);
    EXPECT_EQ(m_camera.GetFreezeState(), 0);
    EXPECT_FALSE(m_camera.HasTarget());
    EXPECT_EQ(m_camera.GetGridHalfSize(), 10.0f);
    EXPECT_EQ(m_camera.GetNavigationTypeProperty(), nullptr);
    std::vector<ZelProperty*> properties;
    m_camera.GetNavigationProperties(properties);
    EXPECT_TRUE(properties.empty());
    EXPECT_FALSE(m_camera.Animate());
    EXPECT_EQ(m_camera.GetNavigation(), nullptr);
    ZelMouseState state;
    // The base must leave the drag unclaimed; the check accepts a flag that was set to false as
    // well as one left untouched.
    bool bConsumed = false;
    m_camera.OnMouseDrag(state, 5.0f, 5.0f, &bConsumed);
    EXPECT_FALSE(bConsumed);

    m_camera.SetProjectionType(1);
    EXPECT_EQ(m_camera.GetProjectionType(), 1);
    TestCamera other;
    EXPECT_EQ(other.GetProjectionType(), 0);  // per camera, not shared
}

TEST_F(Zel3dCameraTest, IconColourFollowsTheSelection)
{
    ExpectColor(m_camera.GetIconColor(), 0.9f, 0.8f, 1.0f, 1.0f);
    m_camera.SetSelected(true);
    ExpectColor(m_camera.GetIconColor(), 1.0f, 1.0f, 0.0f, 1.0f);
}

TEST_F(Zel3dCameraTest, ReverseNavigationSwitchesAreProcessWide)
{
    // Starting from true proves that the getter writes all three values.
    bool bPan = true;
    bool bRotate = true;
    bool bZoom = true;
    ZelGetReverseNavigation(bPan, bRotate, bZoom);
    EXPECT_FALSE(bPan);
    EXPECT_FALSE(bRotate);
    EXPECT_FALSE(bZoom);

    // The first row would fail if pan and rotate changed places between setter and getter: {true,
    // false, true} would come back as {false, true, true}.
    const bool aCases[][3] = {{true, false, true}, {false, true, false}, {true, true, true}};
    for (const auto& c : aCases)
    {
        ZelSetReverseNavigation(c[0], c[1], c[2]);
        ZelGetReverseNavigation(bPan, bRotate, bZoom);
        EXPECT_EQ(bPan, c[0]);
        EXPECT_EQ(bRotate, c[1]);
        EXPECT_EQ(bZoom, c[2]);
    }
}
