#include "Zel3dCamera.h"
#include "ZelViewRenderer.h"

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

class ColorRecorder : public ZelViewRenderer
{
public:
    bool InitializeExtensions(std::string& strError) override
    {
        (void)strError;
        return true;
    }
    void SetViewport(int, int, int, int) override {}
    void ClearFrame(const ZelRgba&, uint32_t) override {}
    void SetCurrentColor(const ZelRgba& color) override { m_vColors.push_back(color); }

    std::vector<ZelRgba> m_vColors;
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
    void TearDown() override { ZelSetReverseNavigation(false, false, false); }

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

    m_camera.SetProjectionType(1);
    EXPECT_EQ(m_camera.GetProjectionType(), 1);
    TestCamera other;
    EXPECT_EQ(other.GetProjectionType(), 0);  // per camera, not shared
}

TEST_F(Zel3dCameraTest, IconColourFollowsTheSelection)
{
    ColorRecorder recorder;
    ZelViewRenderer::Install(&recorder);
    m_camera.ApplyIconColor();
    m_camera.SetSelected(true);
    m_camera.ApplyIconColor();
    ZelViewRenderer::Install(nullptr);
    m_camera.ApplyIconColor();  // no renderer: nothing to do

    ASSERT_EQ(recorder.m_vColors.size(), 2u);
    ExpectColor(recorder.m_vColors[0], 0.9f, 0.8f, 1.0f, 1.0f);
    ExpectColor(recorder.m_vColors[1], 1.0f, 1.0f, 0.0f, 1.0f);
}

TEST_F(Zel3dCameraTest, ReverseNavigationSwitchesAreProcessWide)
{
    bool bPan = true;
    bool bRotate = true;
    bool bZoom = true;
    ZelGetReverseNavigation(bPan, bRotate, bZoom);
    EXPECT_FALSE(bPan);
    EXPECT_FALSE(bRotate);
    EXPECT_FALSE(bZoom);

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
