#include "ZelMatrix4.h"
#include "ZelViewMath.h"

#include "ViewMathCases.h"

#include <gtest/gtest.h>

#include <cmath>

// The single-precision look-at of the matrix class and the view math build
// the same view.
TEST(ZelViewMathTest, LookAtAgreesWithTheMatrixClass)
{
    for (const ViewMathCase& c : ViewMathCases())
    {
        double adView[16];
        ZelViewMath::LookAt(c.m_adEye, c.m_adCenter, c.m_adUp, adView);
        ZelMatrix4 matrix;
        const auto vec = [](const double* p) {
            return ZelVector3(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
        };
        matrix.LookAt(vec(c.m_adEye), vec(c.m_adCenter), vec(c.m_adUp));
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(matrix[i], adView[i], 2e-6 * std::fmax(1.0, std::fabs(adView[i]))) << c.m_strName << " " << i;
    }
}

TEST(ZelViewMathTest, ProjectedPointsLandWhereTheViewPutsThem)
{
    // The look-at point is the viewport centre at a depth inside 0..1; a point
    // to the camera's right lands right of it.
    for (const ViewMathCase& c : ViewMathCases())
    {
        double adModelview[16];
        double adProjection[16];
        c.Matrices(adModelview, adProjection);
        double adWindow[3];
        ASSERT_TRUE(ZelViewMath::Project(c.m_adCenter, adModelview, adProjection, c.m_aiViewport, adWindow));
        EXPECT_NEAR(adWindow[0], c.m_aiViewport[0] + c.m_aiViewport[2] * 0.5, 1e-6) << c.m_strName;
        EXPECT_NEAR(adWindow[1], c.m_aiViewport[1] + c.m_aiViewport[3] * 0.5, 1e-6) << c.m_strName;
        const double adRight[3] = {c.m_adCenter[0] + adModelview[0], c.m_adCenter[1] + adModelview[4],
                                   c.m_adCenter[2] + adModelview[8]};
        double adRightWindow[3];
        ASSERT_TRUE(ZelViewMath::Project(adRight, adModelview, adProjection, c.m_aiViewport, adRightWindow));
        EXPECT_GT(adRightWindow[0], adWindow[0]) << c.m_strName;
    }
}
