/*
 * Checks how a RenderContext is turned into the view structs for light, fan and force drawing.
 * Rows of a small table are copied into a context, read back through ViewReaders and compared with
 * the same row, so input and expected values share one source. The last test passes a null context
 * instead.
 */
#include "view/gl/ViewReaders.h"

#include "forces/ForceDrawView.h"
#include "model/RenderContext.h"
#include "wind/FanView.h"

#include "ZelLightView.h"

#include <gtest/gtest.h>

namespace
{
struct ViewCase
{
    const char* m_pName;
    float m_fNear;
    float m_fFar;
    int32_t m_aiViewport[4];
    float m_afRight[3];
    float m_afUp[3];
    float m_afDirection[3];
    bool m_bPicking;
};

// A perspective viewport of a single layout and the top plane view of a
// four-view layout, one of them in a pick pass.
const ViewCase kCases[] = {
    {"perspective", 0.5f, 800.0f, {0, 0, 800, 600}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, false},
    {"plane", 2.0f, 40.0f, {400, 300, 400, 300}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, true},
};

// Sets just the fields the table carries and one matrix element; everything else keeps the value a
// newly constructed RenderContext has.
RenderContext MakeContext(const ViewCase& c)
{
    RenderContext context;
    context.m_fNear = c.m_fNear;
    context.m_fFar = c.m_fFar;
    for (int i = 0; i < 4; ++i)
        context.m_aiViewport[i] = c.m_aiViewport[i];
    for (int i = 0; i < 3; ++i)
    {
        context.m_vecRight[i] = c.m_afRight[i];
        context.m_vecUp[i] = c.m_afUp[i];
        context.m_vecDirection[i] = c.m_afDirection[i];
    }
    context.m_bPicking = c.m_bPicking ? 1 : 0;
    // One marked element, the x translation in OpenGL's column order, lets the force test tell
    // that the modelview matrix was carried over.
    context.m_matModelview[12] = 7.0f;
    return context;
}

void ExpectVector(const ZelVector3& v, const float af[3], const char* pWhat, const char* pCase)
{
    EXPECT_FLOAT_EQ(v.x, af[0]) << pWhat << " " << pCase;
    EXPECT_FLOAT_EQ(v.y, af[1]) << pWhat << " " << pCase;
    EXPECT_FLOAT_EQ(v.z, af[2]) << pWhat << " " << pCase;
}

// The light's and the fan's corner views carry the same fields.
template <typename View> void ExpectCornerView(const View& view, const ViewCase& c)
{
    EXPECT_FLOAT_EQ(view.fNearClip, c.m_fNear) << c.m_pName;
    EXPECT_FLOAT_EQ(view.fFarClip, c.m_fFar) << c.m_pName;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(view.anViewport[i], c.m_aiViewport[i]) << c.m_pName << " viewport " << i;
    ExpectVector(view.vRight, c.m_afRight, "right", c.m_pName);
    ExpectVector(view.vUp, c.m_afUp, "up", c.m_pName);
    ExpectVector(view.vViewDirection, c.m_afDirection, "direction", c.m_pName);
}

TEST(ViewReadersTest, LightAndFanReadTheirViewsClipPlanesViewportAndAxes)
{
    for (const ViewCase& c : kCases)
    {
        const RenderContext context = MakeContext(c);
        ZelLightView light;
        // ASSERT rather than EXPECT: after a failed read the field comparisons would only judge a
        // struct that was not filled.
        ASSERT_TRUE(ViewReaders::ReadLightView(&context, light));
        ExpectCornerView(light, c);
        FanView fan;
        ASSERT_TRUE(ViewReaders::ReadFanView(&context, fan));
        ExpectCornerView(fan, c);
    }
}

TEST(ViewReadersTest, ForceReadsAxesViewMatrixAndThePickPass)
{
    for (const ViewCase& c : kCases)
    {
        const RenderContext context = MakeContext(c);
        ForceDrawView force;
        ASSERT_TRUE(ViewReaders::ReadForceView(&context, force));
        ExpectVector(force.vRight, c.m_afRight, "right", c.m_pName);
        ExpectVector(force.vUp, c.m_afUp, "up", c.m_pName);
        // The force view points against the view direction: the plane case looks along (0, 0, -1),
        // so its backward axis must be (0, 0, 1). Negated zeros become -0, which EXPECT_FLOAT_EQ
        // takes as equal to 0.
        const float afBackward[3] = {-c.m_afDirection[0], -c.m_afDirection[1], -c.m_afDirection[2]};
        ExpectVector(force.vBackward, afBackward, "backward", c.m_pName);
        EXPECT_FLOAT_EQ(force.afViewMatrix[12], 7.0f) << c.m_pName;
        EXPECT_EQ(force.bPicking, c.m_bPicking) << c.m_pName;
        EXPECT_EQ(ViewReaders::ReadPickingFlag(&context), c.m_bPicking) << c.m_pName;
    }
}

TEST(ViewReadersTest, WithoutAContextTheDefaultsStay)
{
    ZelLightView light;
    FanView fan;
    ForceDrawView force;
    EXPECT_FALSE(ViewReaders::ReadLightView(nullptr, light));
    EXPECT_FALSE(ViewReaders::ReadFanView(nullptr, fan));
    EXPECT_FALSE(ViewReaders::ReadForceView(nullptr, force));
    // The flag reader has no separate failure result, so false stands both for a missing context
    // and for a pass that is not picking.
    EXPECT_FALSE(ViewReaders::ReadPickingFlag(nullptr));
}
} // namespace
