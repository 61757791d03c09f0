/*
 * Runs the shared view cases through ProjectToWindow and gluProject with the same matrices,
 * viewport and point, and requires the same success answer and nearly equal window coordinates.
 */
#include "model/FrameView.h"

#include "ViewMathCases.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

// The level-of-detail measure projects as the GL utility library does.
TEST(FrameViewGluTest, ProjectToWindowEqualsTheUtilityLibrary)
{
    for (const ViewMathCase& c : ViewMathCases())
    {
        FrameView view;
        c.Matrices(view.m_adModelview, view.m_adProjection);
        for (int i = 0; i < 4; ++i)
            view.m_aiViewport[i] = c.m_aiViewport[i];
        double adOurs[3] = {0, 0, 0};
        double adGlu[3] = {0, 0, 0};
        const GLint aiViewport[4] = {c.m_aiViewport[0], c.m_aiViewport[1], c.m_aiViewport[2], c.m_aiViewport[3]};
        const bool bOurs = view.ProjectToWindow(c.m_adPoint, adOurs);
        const bool bGlu = gluProject(c.m_adPoint[0], c.m_adPoint[1], c.m_adPoint[2], view.m_adModelview,
                                     view.m_adProjection, aiViewport, &adGlu[0], &adGlu[1], &adGlu[2]) == GL_TRUE;
        ASSERT_EQ(bOurs, bGlu) << c.m_strName;
        // The tolerance is relative above 1 and absolute below: a coordinate of 400 may differ by
        // 4e-7, one of 0.5 by 1e-9.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(adOurs[i], adGlu[i], 1e-9 * std::fmax(1.0, std::fabs(adGlu[i]))) << c.m_strName;
    }
}
