// Under a real GL context the holder loads the camera's projection and
// modelview matrices as GLU's perspective and look-at make them.

#include "../ImportTestSupport.h"
#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include "import/FbxPreviewHolder.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

namespace
{
void ReadMatrix(GLenum eWhich, double adOut[16])
{
    glGetDoublev(eWhich, adOut);
}

void ExpectMatrixNear(const double adActual[16], const double adExpected[16])
{
    // The holder and GLU may round differently on the way to the same matrix, so the elements are
    // compared within 1e-5 and not bit for bit.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(adActual[i], adExpected[i], 1.0e-5) << "element " << i;
}
} // namespace

TEST(FbxPreviewHolderGl, SetCameraLoadsPerspectiveAndLookAt)
{
    GlTestContext context;
    REQUIRE_GL_CONTEXT(context);
    InstallModelerGlRenderers();

    FbxPreviewHolder holder;
    FbxPreviewCreate(holder, TestDataPath("scenes/yup_scene.fbx").c_str());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->LoadFile()) << holder->GetImportError();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslated(3.0, 3.0, 3.0); // replaced, not multiplied
    float fFieldOfView = 0.0f, fAspect = 0.0f, fNear = 0.0f, fFar = 0.0f;
    FbxPreviewSetCamera(holder, "CamParent", fFieldOfView, fAspect, fNear, fFar);

    GLint nMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &nMode);
    EXPECT_EQ(nMode, GL_MODELVIEW);
    double adProjection[16], adModelview[16], adExpected[16];
    // Both matrices are read before the expected ones are built on the same GL stacks; read any
    // later, they would hold GLU's result and the comparison would prove nothing.
    ReadMatrix(GL_PROJECTION_MATRIX, adProjection);
    ReadMatrix(GL_MODELVIEW_MATRIX, adModelview);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The expected projection is built from the four values the call returned, so this checks that
    // they agree with the loaded matrix; the near check below ties one of them to a fixed number.
    gluPerspective(fFieldOfView, fAspect, fNear, fFar);
    ReadMatrix(GL_PROJECTION_MATRIX, adExpected);
    ExpectMatrixNear(adProjection, adExpected);
    EXPECT_NEAR(fNear, 2.0f, 1.0e-6f);

    // The Y-up camera at (0, 0, 10) looks along +X from (0, -10, 0), +Z up.
    glMatrixMode(GL_MODELVIEW);
    // gluLookAt multiplies the current matrix, so it has to start from the identity.
    glLoadIdentity();
    gluLookAt(0.0, -10.0, 0.0, 10.0, -10.0, 0.0, 0.0, 0.0, 1.0);
    ReadMatrix(GL_MODELVIEW_MATRIX, adExpected);
    ExpectMatrixNear(adModelview, adExpected);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(FbxPreviewHolderGl, OrthographicCameraLoadsItsBox)
{
    GlTestContext context;
    REQUIRE_GL_CONTEXT(context);
    InstallModelerGlRenderers();

    FbxPreviewHolder holder;
    FbxPreviewCreate(holder, TestDataPath("scenes/zup_scene.fbx").c_str());
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->LoadFile()) << holder->GetImportError();
    // A marker value: the orthographic camera has to leave all four outputs untouched, which the
    // loop below checks.
    float afOut[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
    FbxPreviewSetCamera(holder, "Producer Front", afOut[0], afOut[1], afOut[2], afOut[3]);
    for (float f : afOut)
        EXPECT_EQ(f, -7.0f);
    double adProjection[16], adExpected[16];
    ReadMatrix(GL_PROJECTION_MATRIX, adProjection);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Half the height is 178, and the aspect 720 / 486 makes half the width about 263.7.
    glOrtho(-178.0 * 720.0 / 486.0, 178.0 * 720.0 / 486.0, -178.0, 178.0, 1.0, 2000.0);
    ReadMatrix(GL_PROJECTION_MATRIX, adExpected);
    ExpectMatrixNear(adProjection, adExpected);
}
