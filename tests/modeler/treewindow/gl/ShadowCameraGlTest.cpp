// The shadow camera computed without GL against the matrices the fixed
// function pipeline made of the same inputs (how the pass once built them).
#include "treewindow/TreeWindowShotRules.h"

#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace
{
struct GlCamera
{
    ZelMatrix4 m_projection;
    ZelMatrix4 m_view;
    ZelMatrix4 m_viewProjection;
};

// glOrtho and glLoadMatrixf read back, the view orthonormalized afterwards.
GlCamera CameraThroughGl(const ZelBox& scene, const ZelVector3& vDirection, const ZelMatrix4& light)
{
    // The extent comes from the same rule the tested camera uses, so this comparison covers the
    // matrices, not the size.
    const float fHalf = TreeWindowShotRules::ShadowCameraHalfExtent(scene);
    const ZelVector3 vCentre = (scene.m_vMin + scene.m_vMax) * 0.5f;
    // Standing the half extent plus 1 behind the centre leaves the near plane, at distance 1,
    // exactly one half extent in front of the centre.
    const ZelVector3 vCamera = vCentre - vDirection * (fHalf + 1.0f);
    ZelMatrix4 camera = light;
    camera[12] = vCamera.x;
    camera[13] = vCamera.y;
    camera[14] = vCamera.z;
    GlCamera out;
    out.m_view = camera;
    // The camera matrix places the camera in the world; its inverse takes world points into camera
    // space.
    out.m_view.Invert();
    glMatrixMode(GL_PROJECTION);
    // Both matrix stacks are pushed and popped again, so the context's matrices are unchanged
    // after the call.
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-fHalf, fHalf, -fHalf, fHalf, 1.0, 10.0 * fHalf);
    glGetFloatv(GL_PROJECTION_MATRIX, out.m_projection.m_af);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(out.m_view.m_af);
    glGetFloatv(GL_MODELVIEW_MATRIX, out.m_view.m_af);
    // A copy is orthonormalised, so m_view keeps any scale of the light while the product below
    // uses a rigid view.
    ZelMatrix4 view = out.m_view;
    view.Orthonormalize();
    // The result goes into the first argument: projection times view.
    out.m_projection.Multiply(out.m_viewProjection, view);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return out;
}
} // namespace

TEST(ShadowCameraGlTest, MatchesTheFixedFunctionMatrices)
{
    GlTestContext ctx;
    // The matrix calls need a current context, so this check comes before any of them.
    REQUIRE_GL_CONTEXT(ctx);
    ZelMatrix4 turned;
    turned.RotateAxis(ZelVector3(0.3f, 1.0f, 0.2f), 37.0f);
    ZelMatrix4 scaled = turned;
    // Stretching one axis and skewing another makes a matrix that is no longer rigid, which shows
    // whether the view is orthonormalised at the right step.
    scaled[0] *= 1.7f;
    scaled[6] += 0.2f;
    const struct
    {
        const char* pName;
        ZelBox scene;
        ZelVector3 vDirection;
        ZelMatrix4 light;
    } cases[] = {{"flat", ZelBox(-1, -4, 0, 1, 4, 0), ZelVector3(0, 0, -1), ZelMatrix4()},
                 {"far off", ZelBox(100, 200, 30, 140, 220, 31), ZelVector3(0.6f, 0, -0.8f), turned},
                 {"scaled light", ZelBox(-3, -1, 0, 3, 1, 12), ZelVector3(0, -1, 0), scaled}};
    for (const auto& c : cases)
    {
        const GlCamera expected = CameraThroughGl(c.scene, c.vDirection, c.light);
        const TreeWindowShotRules::ShadowCamera camera =
            TreeWindowShotRules::ShadowCameraFor(c.scene, c.vDirection, c.light);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_FLOAT_EQ(camera.m_projection[i], expected.m_projection[i]) << c.pName << " projection " << i;
            EXPECT_FLOAT_EQ(camera.m_view[i], expected.m_view[i]) << c.pName << " view " << i;
            // Terms that cancel to nearly zero have no useful relative error, so the product gets
            // an absolute tolerance.
            EXPECT_NEAR(camera.m_viewProjection[i], expected.m_viewProjection[i], 1e-6f)
                << c.pName << " view-projection " << i;
        }
    }
}
