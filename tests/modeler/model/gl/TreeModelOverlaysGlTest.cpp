// The tree model's hover outline on screen, shaders off: a hovered node's
// geometry gets a white rim outside it and its inside stays as it was.

#include "../../node/NodeDrawDoubles.h"
#include "../../node/gl/NodeDrawGlSupport.h"
#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include "ZelGeometryBufferRenderer.h"
#include "generation/CGenerator.h"
#include "gl/ZelGlRenderers.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/NodeDrawRenderer.h"
#include "node/NodeDrawTable.h"
#include "node/OverlayRenderer.h"
#include "nodes/start/StartNode.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

using namespace node_draw_test;
using namespace node_draw_gl_test;

namespace
{
// One node whose proxy pass adds a triangle over the lower-left half of the view.
class TreeModelOverlaysGl : public NodeDrawGlFixture
{
protected:
    TreeModelOverlaysGl() : m_template(m_log)
    {
        MakeLowerLeftTriangle(m_proxy);
        CGenerator* pGenerator = CreateGenerator(&m_model, &m_template);
        m_pNode = static_cast<DrawingNode*>(pGenerator->CreateNode());
        m_pNode->m_pGenerator = pGenerator;
        pGenerator->AddNode(m_pNode);
        m_model.GetRootNode()->AddChild(m_pNode, true);
        m_pNode->m_skins[NodeDrawTable::kCategoryProxy] = &m_proxy;
    }
    ~TreeModelOverlaysGl() override { OverlayRenderer::Install(nullptr); }

    EventLog m_log;
    NodeSkin m_proxy;
    DrawingNode m_template;
    CTreeModel m_model;
    DrawingNode* m_pNode = nullptr;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(VertexBuffers, TreeModelOverlaysGl, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BufferObjects" : "Immediate";
                         });

TEST_P(TreeModelOverlaysGl, TheHoveredNodeGetsAWhiteRimOutsideItsGeometry)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    m_model.GetDrawState().SetDrawFlags(NodeDrawTable::kFlagProxies);
    m_model.GetHover().SetHoverObject(m_pNode);
    Clear();
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    m_model.GetOverlays().DrawHoverOutline();
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(m_model.GetOverlays().GetHoverNodes(), std::vector<CNode*>{m_pNode});
    const unsigned kWhite = 0xFFFFFFFFu;
    // The diagonal is the triangle's only edge inside the view.
    EXPECT_EQ(ctx.readPixel(8, 8), kBlack) << "the inside is not drawn over";
    EXPECT_EQ(ctx.readPixel(15, 15), kBlack) << "nor next to the edge inside";
    EXPECT_EQ(ctx.readPixel(16, 16), kWhite) << std::hex << ctx.readPixel(16, 16);
    EXPECT_EQ(ctx.readPixel(24, 24), kBlack) << "far outside";
}
