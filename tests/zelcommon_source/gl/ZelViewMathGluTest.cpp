/*
 * Compares the program's own view mathematics with GLU, which serves as the reference. Projection
 * and unprojection run on shared cases in double precision and need no GL context, because those
 * GLU calls only compute. The matrix builders do need one: GLU multiplies onto GL's current
 * matrix, which is then read back. Degenerate input is checked as well, so that both sides fail or
 * leave the matrix alone in the same situations.
 */
#include "ZelViewMath.h"

#include "ViewMathCases.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// GL keeps its matrix stack in single precision: a matrix built by the
// utility library is compared with ours rounded the same way.
void ExpectSameAsGlMatrix(const double adOurs[16], const std::function<void()>& fnBuild, const std::string& strCase)
{
    // The GLU builders multiply onto the current matrix instead of replacing it, so identity has
    // to be loaded first for the readback to equal the built matrix.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    fnBuild();
    double adGl[16];
    glGetDoublev(GL_PROJECTION_MATRIX, adGl);
    for (int i = 0; i < 16; ++i)
    {
        // The tolerance is relative for elements larger than 1 and absolute below that: an element
        // of 50 may differ by 2e-5, one of 0.01 by 4e-7. That is a few units of single-precision
        // rounding.
        const double dTolerance = 4e-7 * std::fmax(1.0, std::fabs(adGl[i]));
        EXPECT_NEAR(static_cast<float>(adOurs[i]), adGl[i], dTolerance) << strCase << " element " << i;
    }
}
} // namespace

TEST(ZelViewMathGluTest, ProjectAndUnProjectEqualTheUtilityLibrary)
{
    for (const ViewMathCase& c : ViewMathCases())
    {
        double adModelview[16];
        double adProjection[16];
        c.Matrices(adModelview, adProjection);
        // GLU takes GLint values, so the viewport is copied into an array of that type.
        const GLint aiViewport[4] = {c.m_aiViewport[0], c.m_aiViewport[1], c.m_aiViewport[2], c.m_aiViewport[3]};

        double adOurs[3] = {0, 0, 0};
        double adGlu[3] = {0, 0, 0};
        const bool bOurs = ZelViewMath::Project(c.m_adPoint, adModelview, adProjection, c.m_aiViewport, adOurs);
        const bool bGlu = gluProject(c.m_adPoint[0], c.m_adPoint[1], c.m_adPoint[2], adModelview, adProjection,
                                     aiViewport, &adGlu[0], &adGlu[1], &adGlu[2]) == GL_TRUE;
        // Success must agree before the results are compared, since the output of a failed call
        // means nothing.
        ASSERT_EQ(bOurs, bGlu) << c.m_strName;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(adOurs[i], adGlu[i], 1e-9 * std::fmax(1.0, std::fabs(adGlu[i]))) << c.m_strName;

        double adBackOurs[3] = {0, 0, 0};
        double adBackGlu[3] = {0, 0, 0};
        // Each library unprojects its own window position, so this checks a full round trip as
        // well as agreement between the two.
        const bool bBackOurs = ZelViewMath::UnProject(adOurs, adModelview, adProjection, c.m_aiViewport, adBackOurs);
        const bool bBackGlu = gluUnProject(adGlu[0], adGlu[1], adGlu[2], adModelview, adProjection, aiViewport,
                                           &adBackGlu[0], &adBackGlu[1], &adBackGlu[2]) == GL_TRUE;
        ASSERT_EQ(bBackOurs, bBackGlu) << c.m_strName;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(adBackOurs[i], adBackGlu[i], 1e-9 * std::fmax(1.0, std::fabs(adBackGlu[i]))) << c.m_strName;
            // And the point comes back.
            EXPECT_NEAR(adBackOurs[i], c.m_adPoint[i], 1e-6 * std::fmax(1.0, std::fabs(c.m_adPoint[i])))
                << c.m_strName;
        }
    }
}

TEST(ZelViewMathGluTest, DegenerateInputFailsLikeTheUtilityLibrary)
{
    // A point in the camera plane maps to w = 0; a zero matrix cannot be inverted.
    double adModelview[16];
    double adProjection[16];
    const double adEye[3] = {0, 0, 0};
    const double adCenter[3] = {0, 1, 0};
    const double adUp[3] = {0, 0, 1};
    // The eye sits at the origin looking along +y. The point (1, 0, 1) has y = 0, so its depth in
    // eye space is 0, and the perspective matrix turns that into w = 0, which cannot be divided
    // by.
    ZelViewMath::LookAt(adEye, adCenter, adUp, adModelview);
    ZelViewMath::Perspective(45, 1, 0.1, 10, adProjection);
    const int aiViewport[4] = {0, 0, 100, 100};
    const double adInPlane[3] = {1, 0, 1};
    // The 7s are markers: one that is still there after a failed call shows that the output was
    // not written.
    double adOut[3] = {7, 7, 7};
    double adGlu[3] = {7, 7, 7};
    EXPECT_FALSE(ZelViewMath::Project(adInPlane, adModelview, adProjection, aiViewport, adOut));
    EXPECT_EQ(gluProject(1, 0, 1, adModelview, adProjection, aiViewport, &adGlu[0], &adGlu[1], &adGlu[2]), GL_FALSE);
    EXPECT_EQ(adOut[0], 7.0);

    // A zero modelview makes the combined matrix zero whatever the projection is, so it has no
    // inverse.
    const double adZero[16] = {};
    const double adWindow[3] = {50, 50, 0.5};
    EXPECT_FALSE(ZelViewMath::UnProject(adWindow, adZero, adProjection, aiViewport, adOut));
    EXPECT_EQ(gluUnProject(50, 50, 0.5, adZero, adProjection, aiViewport, &adGlu[0], &adGlu[1], &adGlu[2]),
              GL_FALSE);
    EXPECT_EQ(adOut[0], 7.0);
}

TEST(ZelViewMathGluTest, MatrixBuildersEqualTheUtilityLibrary)
{
    GlTestContext context;
    REQUIRE_GL_CONTEXT(context);
    for (const ViewMathCase& c : ViewMathCases())
    {
        double adOurs[16];
        ZelViewMath::LookAt(c.m_adEye, c.m_adCenter, c.m_adUp, adOurs);
        ExpectSameAsGlMatrix(adOurs, [&c] {
            gluLookAt(c.m_adEye[0], c.m_adEye[1], c.m_adEye[2], c.m_adCenter[0], c.m_adCenter[1], c.m_adCenter[2],
                      c.m_adUp[0], c.m_adUp[1], c.m_adUp[2]);
        }, c.m_strName + " look-at");

        ZelViewMath::Perspective(c.m_dFovY, c.m_dAspect, c.m_dNear, c.m_dFar, adOurs);
        ExpectSameAsGlMatrix(adOurs, [&c] { gluPerspective(c.m_dFovY, c.m_dAspect, c.m_dNear, c.m_dFar); },
                             c.m_strName + " perspective");

        // The bounds are deliberately lopsided so that the translation terms are not zero. With
        // dHalf = 2 and an aspect of 1.5 they are -3 to 2 and -2 to 1, giving offsets of 0.2 in x
        // and 1/3 in y.
        const double dHalf = c.m_dOrthoHalf + 1.0;
        ZelViewMath::Ortho2D(-dHalf * c.m_dAspect, dHalf, -dHalf, dHalf * 0.5, adOurs);
        ExpectSameAsGlMatrix(adOurs, [&c, dHalf] { gluOrtho2D(-dHalf * c.m_dAspect, dHalf, -dHalf, dHalf * 0.5); },
                             c.m_strName + " ortho 2D");

        const GLint aiViewport[4] = {c.m_aiViewport[0], c.m_aiViewport[1], c.m_aiViewport[2], c.m_aiViewport[3]};
        // The pick centre lies off the middle, at 30% of the width and 70% of the height, so
        // swapped axes or a lost viewport origin would show. A viewport of 0, 0, 100, 100 gives
        // (30, 70).
        const double dX = c.m_aiViewport[0] + c.m_aiViewport[2] * 0.3;
        const double dY = c.m_aiViewport[1] + c.m_aiViewport[3] * 0.7;
        ZelViewMath::PickMatrix(dX, dY, 5, 3, c.m_aiViewport, adOurs);
        // gluPickMatrix takes a non-const viewport pointer although it only reads from it.
        ExpectSameAsGlMatrix(adOurs, [&] { gluPickMatrix(dX, dY, 5, 3, const_cast<GLint*>(aiViewport)); },
                             c.m_strName + " pick");
    }
    // Degenerate arguments leave the matrix alone in both.
    double adOurs[16];
    // With near equal to far GLU multiplies nothing, so GL keeps the identity loaded before the
    // call. Our array starts unset, so the builder has to write an identity itself to match.
    ZelViewMath::Perspective(45, 1, 5, 5, adOurs);
    ExpectSameAsGlMatrix(adOurs, [] { gluPerspective(45, 1, 5, 5); }, "empty depth range");
    const int aiViewport[4] = {0, 0, 10, 10};
    // A pick region of zero width is the same situation: the expected result is again the
    // identity.
    ZelViewMath::PickMatrix(5, 5, 0, 3, aiViewport, adOurs);
    GLint aiGlViewport[4] = {0, 0, 10, 10};
    ExpectSameAsGlMatrix(adOurs, [&aiGlViewport] { gluPickMatrix(5, 5, 0, 3, aiGlViewport); }, "empty pick region");
}
