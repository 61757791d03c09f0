// A selected subdivision branch draws its normals and hints over the view:
// the hints as an orange spine and orange control points through the depth
// test, the normals as the vertex frames of its skins.

#include "../subdiv/SubDivTestTree.h"
#include "gl/GlTestContext.h"

#include "ZelBox.h"
#include "ZelGeometryBufferRenderer.h"
#include "gl/ZelGlRenderers.h"
#include "node/NodeDrawRenderer.h"
#include "node/OverlayRenderer.h"
#include "nodes/CageWireRenderer.h"
#include "nodes/SkinFrameRenderer.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace
{
const int kSize = 32;
const unsigned int kBlack = 0x000000FFu;
const uint32_t kDrawHints = 0x80;
const uint32_t kDrawNormals = 0x100;

bool IsOrange(unsigned int uiPixel)
{
    const unsigned r = uiPixel >> 24, g = (uiPixel >> 16) & 0xFF, b = (uiPixel >> 8) & 0xFF;
    return r == 255 && g > 100 && g < 150 && b == 0;
}

bool IsBlue(unsigned int uiPixel)
{
    return (uiPixel >> 24) == 0 && ((uiPixel >> 16) & 0xFF) == 0 && ((uiPixel >> 8) & 0xFF) == 255;
}

// Whether any pixel of the rectangle passes the test.
template <class TTest>
bool AnyPixel(const GlTestContext& ctx, int x0, int y0, int x1, int y1, TTest test)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (test(ctx.readPixel(x, y)))
                return true;
    return false;
}

class SubDivOverlaysGl : public SubDivTestTree
{
protected:
    void SetUp() override
    {
        SubDivTestTree::SetUp();
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
        m_pCage = AddCage();
        m_pBranch = AddBranch(m_pCage);
        // The spine across the upper half, one control vertex in the lower right.
        m_pBranch->m_vecSpine.resize(2);
        m_pBranch->m_vecSpine[0].m_vPosition = ZelVector3(-0.75f, 0.5f, 0.0f);
        m_pBranch->m_vecSpine[1].m_vPosition = ZelVector3(0.75f, 0.5f, 0.0f);
        SubDivPoint control;
        control.m_afValues[SubDivPoint::kPosition] = 0.5f;
        control.m_afValues[SubDivPoint::kPosition + 1] = -0.5f;
        m_pBranch->m_vecControlVertices.push_back(control);
        // One branch-skin vertex in the lower left with its normal along +x;
        // bounds 20 wide make the normal 0.5 long.
        NodeSkinVertex vertex{};
        vertex.m_afPosition[0] = -0.75f;
        vertex.m_afPosition[1] = -0.75f;
        vertex.m_afNormal[0] = 1.0f;
        m_pBranch->m_sBranchSkin.SetVertices(&vertex, 1);
        m_pBranch->SetBounds(ZelBox(0.0f, 0.0f, 0.0f, 20.0f, 1.0f, 1.0f));
    }
    void TearDown() override
    {
        ZelGeometryBufferRenderer::Install(nullptr);
        NodeDrawRenderer::Install(nullptr);
        OverlayRenderer::Install(nullptr);
        SkinFrameRenderer::Install(nullptr);
        CageWireRenderer::Install(nullptr);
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

    CCageNode* m_pCage = nullptr;
    CSubDivNode* m_pBranch = nullptr;
};

TEST_F(SubDivOverlaysGl, ASelectedBranchDrawsItsHintsAndNormalsWithoutAGlError)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    struct Case
    {
        uint32_t uiFlags;
        bool bSelected;
        float fDepth; // cleared to; 0 puts everything in front of the overlays
        bool bHints;
        bool bNormals;
    };
    // Selecting the node selects its generator too: the unselected case comes first.
    const Case aCases[] = {
        {kDrawHints | kDrawNormals, false, 1.0f, false, false},
        {kDrawHints | kDrawNormals, true, 1.0f, true, true},
        {kDrawHints, true, 0.0f, true, false}, // the hints show through geometry
        {kDrawNormals, true, 1.0f, false, true},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << c.uiFlags << " selected " << c.bSelected);
        m_model.GetDrawState().SetDrawFlags(c.uiFlags);
        m_pBranch->SetSelected(c.bSelected);
        Clear();
        glEnable(GL_DEPTH_TEST);
        glClearDepth(c.fDepth);
        glClear(GL_DEPTH_BUFFER_BIT);
        m_pCage->GetDrawing().DrawOverlays(true, 0);
        glFinish();
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        // The spine crosses the view at y = 0.5 (row 24).
        EXPECT_EQ(c.bHints, AnyPixel(ctx, 14, 22, 18, 26, IsOrange));
        // The control point sits at (0.5, -0.5): pixel (24, 8).
        EXPECT_EQ(c.bHints, AnyPixel(ctx, 22, 6, 26, 10, IsOrange));
        // The normal runs from x = -0.75 to -0.25 at y = -0.75 (row 4).
        EXPECT_EQ(c.bNormals, AnyPixel(ctx, 6, 2, 10, 6, IsBlue));
        EXPECT_EQ(kBlack, ctx.readPixel(16, 16));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "the depth test comes back";
        glClearDepth(1.0);
    }
}
} // namespace
