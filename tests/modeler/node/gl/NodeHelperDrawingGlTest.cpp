/*
 * Checks how DrawHelpers renders and picks a node's proxy skin, with vertex buffers and with
 * immediate drawing. The fixture wires a generator, a node and a triangle skin together; each test
 * then creates its GL context, draws and reads back pixels or the pick result.
 */
#include "../NodeDrawDoubles.h"
#include "NodeDrawGlSupport.h"
#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include "ZelGeometryBufferRenderer.h"
#include "gl/ZelPick.h"
#include "node/NodeDrawRenderer.h"
#include "node/NodeDrawTable.h"
#include "node/NodeHelperDrawing.h"
#include "gl/ZelGlRenderers.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace node_draw_test;
using namespace node_draw_gl_test;

namespace
{
class NodeHelperDrawingGl : public NodeDrawGlFixture
{
protected:
    NodeHelperDrawingGl() : m_model(m_log), m_generator(&m_model), m_node(m_log)
    {
        m_node.m_pGenerator = &m_generator;
        MakeLowerLeftTriangle(m_proxy);
        m_node.m_skins[NodeDrawTable::kCategoryProxy] = &m_proxy;
        m_model.m_uiDrawFlags = NodeDrawTable::kFlagProxies;
    }

    // Declared ahead of the model and the node because both take it in their constructors, and
    // members are initialised in declaration order.
    EventLog m_log;
    DrawingModel m_model;
    DrawingGenerator m_generator;
    DrawingNode m_node;
    NodeSkin m_proxy;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(VertexBuffers, NodeHelperDrawingGl, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BufferObjects" : "Immediate";
                         });

TEST_P(NodeHelperDrawingGl, NodeDrawsItsOwnGeometryInFlatOrangeAndRestoresTheEnableState)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    Clear();
    glDisable(GL_DEPTH_TEST);
    // Lighting on would turn the flat colour into shading; the node turns it
    // off for itself only.
    glEnable(GL_LIGHTING);

    NodeHelperDrawing::DrawHelpers(m_node, nullptr);
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Pixel (4, 4) lies inside the lower-left triangle and (28, 28) outside it, so the second
    // probe shows that nothing spilled over.
    EXPECT_TRUE(IsOrange(ctx.readPixel(4, 4))) << std::hex << ctx.readPixel(4, 4);
    EXPECT_EQ(ctx.readPixel(28, 28), kBlack);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    glDisable(GL_LIGHTING);

    // A deleted node draws nothing.
    m_node.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
    // Clearing removes the orange of the first draw, which would otherwise still be at the probed
    // pixel.
    Clear();
    NodeHelperDrawing::DrawHelpers(m_node, nullptr);
    glFinish();
    EXPECT_EQ(ctx.readPixel(4, 4), kBlack);
}

TEST_P(NodeHelperDrawingGl, PickPassPicksTheNodeUnderTheMouseOnly)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    m_model.m_bPickPass = true;

    for (const PickCase& c : kPickCases)
    {
        SCOPED_TRACE(::testing::Message() << c.m_nX << "," << c.m_nY);
        PickWhileDrawing(c, [this] {
            // The log is emptied just before drawing, so the count below covers this case alone.
            m_log.clear();
            NodeHelperDrawing::DrawHelpers(m_node, nullptr);
        });
        EXPECT_EQ(ZelGetPickedObject() == &m_node, c.m_bPicked);
        // The material is committed once when the point hits the triangle and not at all when it
        // misses.
        EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "commit material"), c.m_bPicked ? 1 : 0);
        if (c.m_bPicked)
        {
            // The triangle lies at z 0, which the default depth range maps to 0.5.
            EXPECT_NEAR(ZelGetPickedDepth(), 0.5f, 0.01f);
        }
    }
    glDisable(GL_DEPTH_TEST);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
