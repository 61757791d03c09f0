/*
 * Checks what a newly built render context holds and what Capture does with a modelview matrix, a
 * projection and a viewport. A hand-built orthographic view with a known eye and known axes
 * supplies the input, so the expected camera frame and pixel size can be worked out on paper. Two
 * of the tests preset fields before capturing, because a field left alone can only be told from a
 * rewritten one when it starts with a value the capture would not produce.
 */
#include "model/RenderContext.h"

#include "ZelViewMath.h"

#include <gtest/gtest.h>

namespace
{
void ExpectVector(const float afActual[3], float fX, float fY, float fZ, const char* pWhat)
{
    EXPECT_NEAR(afActual[0], fX, 1e-5f) << pWhat;
    EXPECT_NEAR(afActual[1], fY, 1e-5f) << pWhat;
    EXPECT_NEAR(afActual[2], fZ, 1e-5f) << pWhat;
}

struct View
{
    double m_adModelview[16];
    double m_adProjection[16];
    int32_t m_aiViewport[4] = {10, 20, 800, 600};

    // From (3, -10, 2) along +Y with Z up; an orthographic view 10 units high.
    View()
    {
        const double adEye[3] = {3, -10, 2};
        const double adCenter[3] = {3, 0, 2};
        const double adUp[3] = {0, 0, 1};
        ZelViewMath::LookAt(adEye, adCenter, adUp, m_adModelview);
        // The half width 5 * 800 / 600 = 6.667 matches the shape of the viewport, so a pixel
        // covers 13.333 / 800 = 10 / 600 units in both directions.
        ZelViewMath::Ortho(-5.0 * 800 / 600, 5.0 * 800 / 600, -5, 5, 0.1, 100, m_adProjection);
    }
};
} // namespace

TEST(RenderContextTest, DefaultsDescribeAViewAlongMinusYWithZUp)
{
    const RenderContext context;
    EXPECT_EQ(context.m_pCamera, nullptr);
    ExpectVector(context.m_vecPosition, 0, 0, 0, "position");
    ExpectVector(context.m_vecDirection, 0, -1, 0, "direction");
    ExpectVector(context.m_vecRight, 1, 0, 0, "right");
    ExpectVector(context.m_vecUp, 0, 0, 1, "up");
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(context.m_adModelview[i], 0.0);
        EXPECT_EQ(context.m_adPickProjection[i], 0.0);
        // The multiples of 5 below 16 (0, 5, 10, 15) are the diagonal of a 4x4 matrix.
        EXPECT_EQ(context.m_matCameraToWorld[i], i % 5 == 0 ? 1.0f : 0.0f);
    }
    // The three matrices are identity and affine; the three tables zero.
    for (const ZelMatrix4* pMatrix : {&context.m_matModelview, &context.m_matCameraToWorld, &context.m_matProjection})
    {
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ((*pMatrix)[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
        EXPECT_FALSE(pMatrix->m_bProjective);
    }
    for (const double* pTable : {context.m_adModelview, context.m_adProjection, context.m_adPickProjection})
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(pTable[i], 0.0) << i;
    EXPECT_EQ(context.m_fFieldOfView, 45.0f);
    EXPECT_EQ(context.m_fNear, 0.1f);
    EXPECT_EQ(context.m_fFar, 100.0f);
    EXPECT_EQ(context.m_bAutoClip, 1);
    EXPECT_EQ(context.m_bOrthographic, 0);
    EXPECT_EQ(context.m_fIconScale, 1.0f);
    EXPECT_EQ(context.m_fIconDistance, 1.0f);
    EXPECT_EQ(context.m_fWorldPerPixel, 1.0f);
    EXPECT_EQ(context.m_nIconMode, 2);
    EXPECT_EQ(context.m_nViewportCount, 1);
    EXPECT_EQ(context.m_nOrderIndex, 0);
    EXPECT_EQ(context.m_pHovered, nullptr);
    EXPECT_EQ(context.m_bDepthPass, 0);
}

TEST(RenderContextTest, CaptureDerivesTheCameraFrameAndThePixelSize)
{
    const View view;
    RenderContext context;
    context.Capture(view.m_adModelview, view.m_adProjection, view.m_aiViewport, 800, 600, false);
    // Capture is given matrices only, so the eye and the axes have to be recovered from the
    // modelview.
    ExpectVector(context.m_vecPosition, 3, -10, 2, "position");
    ExpectVector(context.m_vecDirection, 0, 1, 0, "direction");
    ExpectVector(context.m_vecRight, 1, 0, 0, "right");
    ExpectVector(context.m_vecUp, 0, 0, 1, "up");
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(context.m_adModelview[i], view.m_adModelview[i]);
        EXPECT_EQ(context.m_adPickProjection[i], view.m_adProjection[i]);
        EXPECT_EQ(context.m_matProjection[i], static_cast<float>(view.m_adProjection[i]));
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(context.m_aiViewport[i], view.m_aiViewport[i]);
    EXPECT_EQ(context.m_uiWidth, 800u);
    EXPECT_EQ(context.m_uiHeight, 600u);
    // 600 pixels show 10 units.
    EXPECT_NEAR(context.m_fWorldPerPixel, 10.0f / 600.0f, 1e-6f);
}

TEST(RenderContextTest, PickAndDepthPassesKeepWhatTheySet)
{
    const View view;
    RenderContext context;
    // 7 cannot come from the view, whose element 5, the vertical scale, is 2 / 10 = 0.2.
    for (int i = 0; i < 16; ++i)
        context.m_adPickProjection[i] = 7.0;
    context.m_aiViewport[2] = 64;
    context.m_bDepthPass = 1;
    context.Capture(view.m_adModelview, view.m_adProjection, view.m_aiViewport, 800, 600, true);
    // With the last argument true and the depth pass on, the pick projection and the viewport
    // width of 64 survive, while the ordinary projection is still replaced.
    EXPECT_EQ(context.m_adPickProjection[5], 7.0);
    EXPECT_EQ(context.m_adProjection[5], view.m_adProjection[5]);
    EXPECT_EQ(context.m_aiViewport[2], 64);
}

TEST(RenderContextTest, SingularModelviewLeavesTheInverseAndPixelSizeAlone)
{
    const View view;
    RenderContext context;
    // 0.25 differs from the default 1 and from the view's 10 / 600, so finding it afterwards shows
    // that the pixel size was not computed.
    context.m_fWorldPerPixel = 0.25f;
    const double adZero[16] = {};
    context.Capture(adZero, view.m_adProjection, view.m_aiViewport, 800, 600, false);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(context.m_matCameraToWorld[i], 0.0f);
    EXPECT_EQ(context.m_fWorldPerPixel, 0.25f);
}
