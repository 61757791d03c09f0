// The axis gizmo under a real context: where it draws, and when it does not.
#include "model/AxisRenderer.h"
#include "model/CAxis.h"
#include "model/RenderContext.h"
#include "model/TreeModel.h"
#include "view/gl/ModelerGlRenderers.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"
#include "gl/GlewLoader.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
const int kWidth = 800;
const int kHeight = 600;

// A recording host whose guides switch can be turned on.
class GuideSysApp : public RecordingSysApp
{
public:
    bool HideGuides() override { return m_bHideGuides; }
    bool m_bHideGuides = false;
};

class AxisGlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The gizmo asks its model's host whether guides are hidden.
        m_model.SetHostServices(&m_app);
        if (!m_context.valid())
            return; // each test fails on REQUIRE_GL_CONTEXT
        // The order matters: GLEW looks up its entry points in the current context, and the
        // renderers are installed once those are loaded.
        m_context.makeCurrent();
        std::string strError;
        ASSERT_TRUE(LoadGlewOnCurrentContext(strError)) << strError;
        InstallModelerGlRenderers();
        // Looking along +Y with Z up: X and Z lines show at full length.
        m_view.m_aiViewport[2] = kWidth;
        m_view.m_aiViewport[3] = kHeight;
        m_view.m_fNear = 1.0f;
        m_view.m_fFar = 100.0f;
        m_view.m_vecDirection[0] = 0.0f;
        m_view.m_vecDirection[1] = 1.0f;
        m_view.m_vecDirection[2] = 0.0f;
    }

    // Clears to black, draws the gizmo, answers the bounding box of the
    // pixels it lit (x0, y0, x1, y1; x0 > x1 when none).
    void DrawAndFindLit(int aiBox[4])
    {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_axis.Draw(0, false, &m_view);
        glFinish();
        std::vector<unsigned char> vPixels(static_cast<size_t>(kWidth) * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, vPixels.data());
        // The box starts inside out, so the first lit pixel sets all four sides and an untouched
        // box keeps x0 > x1 (800 > -1).
        aiBox[0] = kWidth;
        aiBox[1] = kHeight;
        aiBox[2] = -1;
        aiBox[3] = -1;
        for (int y = 0; y < kHeight; ++y)
        {
            for (int x = 0; x < kWidth; ++x)
            {
                // Rows are 800 * 4 = 3200 bytes, a multiple of the default pack alignment of 4, so
                // they follow each other without padding.
                const unsigned char* p = &vPixels[(static_cast<size_t>(y) * kWidth + x) * 4];
                // Alpha is left out because the clear sets it to 1 in the whole view.
                if (p[0] + p[1] + p[2] == 0)
                    continue;
                aiBox[0] = std::min(aiBox[0], x);
                aiBox[1] = std::min(aiBox[1], y);
                aiBox[2] = std::max(aiBox[2], x);
                aiBox[3] = std::max(aiBox[3], y);
            }
        }
    }

    // Declaration order is also lifetime order: the model is destroyed before the host it points
    // to and before the GL context, and the axis before its model.
    GuideSysApp m_app;
    GlTestContext m_context{kWidth, kHeight};
    CTreeModel m_model;
    CAxis m_axis{&m_model};
    RenderContext m_view;
};

TEST_F(AxisGlTest, DrawsOnlyInsideItsCornerSquare)
{
    REQUIRE_GL_CONTEXT(m_context);
    int aiBox[4];
    DrawAndFindLit(aiBox);
    // Needed before the range checks, which an empty box of (800, 600, -1, -1) would pass.
    ASSERT_LE(aiBox[0], aiBox[2]) << "nothing drawn";
    EXPECT_GE(aiBox[0], 683);
    EXPECT_GE(aiBox[1], 519);
    // Upper bounds are exclusive: the square takes x 683 to 747 and y 519 to 583, counted from the
    // bottom as GL does, so it lies near the top.
    EXPECT_LT(aiBox[2], 683 + 65);
    EXPECT_LT(aiBox[3], 519 + 65);
}

TEST_F(AxisGlTest, NothingDrawnWithoutIconsInDepthPassOrWithGuidesHidden)
{
    REQUIRE_GL_CONTEXT(m_context);
    struct Case
    {
        const char* m_pName;
        int m_nIconMode;
        bool m_bSelected;
        bool m_bDepthPass;
        bool m_bHideGuides;
        bool m_bDrawn;
    };
    // Icon mode 0 draws nothing even when selected, 1 follows the selection and 2 draws without
    // one. A depth pass or hidden guides override mode 2.
    const Case aCases[] = {{"all", 2, false, false, false, true},
                           {"none", 0, true, false, false, false},
                           {"selected only, not selected", 1, false, false, false, false},
                           {"selected only, selected", 1, true, false, false, true},
                           {"depth pass", 2, false, true, false, false},
                           {"screenshot", 2, false, false, true, false}};
    for (const Case& c : aCases)
    {
        m_view.m_nIconMode = c.m_nIconMode;
        m_view.m_bDepthPass = c.m_bDepthPass ? 1 : 0;
        m_axis.SetSelected(c.m_bSelected);
        m_app.m_bHideGuides = c.m_bHideGuides;
        int aiBox[4];
        DrawAndFindLit(aiBox);
        // A box with x0 <= x1 means at least one pixel was lit.
        EXPECT_EQ(aiBox[0] <= aiBox[2], c.m_bDrawn) << c.m_pName;
    }
}

TEST(AxisDrawingTest, SquareSitsBelowTheTopLeftOfTheRightEdge)
{
    AxisDrawing drawing;
    // An origin other than (0, 0) shows that the square moves with the viewport: 10 + 683 = 693
    // and 20 + 519 = 539. It ends 52 pixels short of the right edge and 16 short of the top.
    const int32_t aiViewport[4] = {10, 20, 800, 600};
    for (int i = 0; i < 4; ++i)
        drawing.m_aiViewport[i] = aiViewport[i];
    int32_t aiSquare[4];
    drawing.GetSquare(aiSquare);
    EXPECT_EQ(aiSquare[0], 10 + 683);
    EXPECT_EQ(aiSquare[1], 20 + 519);
    EXPECT_EQ(aiSquare[2], 65);
    EXPECT_EQ(aiSquare[3], 65);
}
} // namespace
