#pragma once

// What the node-drawing GL tests share: the view size, the colours they
// probe, a triangle over the lower-left half of the view, and a base fixture
// that installs the GL renderers for its lifetime and clears the view.

#include "../NodeDrawDoubles.h"
#include "RecordingSysApp.h"

#include "ZelGeometryBufferRenderer.h"
#include "gl/ZelGlRenderers.h"
#include "gl/ZelPick.h"
#include "node/NodeDrawRenderer.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace node_draw_gl_test
{
const int kSize = 32;
const unsigned int kBlack = 0x000000FFu;

// A triangle over the lower-left half of the view (depth 0.5 with the
// default depth range).
inline void MakeLowerLeftTriangle(NodeSkin& skin)
{
    node_draw_test::MakeSkin(skin, 1, false);
    const float afCorners[3][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}};
    for (int i = 0; i < 3; ++i)
    {
        skin.GetVertices()[i].m_afPosition[0] = afCorners[i][0];
        skin.GetVertices()[i].m_afPosition[1] = afCorners[i][1];
    }
}

inline bool IsOrange(unsigned int uiPixel)
{
    const int r = static_cast<int>(uiPixel >> 24), g = static_cast<int>((uiPixel >> 16) & 0xFF),
              b = static_cast<int>((uiPixel >> 8) & 0xFF);
    return r == 255 && std::abs(g - 128) <= 1 && b == 0;
}

// A point of the view and whether the lower-left triangle covers it.
struct PickCase
{
    int m_nX;
    int m_nY;
    bool m_bPicked;
};
const PickCase kPickCases[] = {{4, 4, true}, {28, 28, false}};

// The parameter chooses vertex buffers (true) or immediate drawing.
class NodeDrawGlFixture : public ::testing::TestWithParam<bool>
{
protected:
    NodeDrawGlFixture()
    {
        m_app.m_bUseVertexBuffers = GetParam();
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
    }
    ~NodeDrawGlFixture() override
    {
        ZelGeometryBufferRenderer::Install(nullptr);
        NodeDrawRenderer::Install(nullptr);
    }

    void Clear()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Clears the view, starts a depth pick at the point, draws and waits for
    // the drawing; ZelGetPickedObject and ZelGetPickedDepth then answer.
    void PickWhileDrawing(const PickCase& point, const std::function<void()>& fnDraw)
    {
        Clear();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        ZelBeginPick(point.m_nX, point.m_nY);
        fnDraw();
        glFinish();
    }

    RecordingSysApp m_app;
};
} // namespace node_draw_gl_test
