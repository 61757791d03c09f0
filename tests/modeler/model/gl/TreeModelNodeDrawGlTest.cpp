// Nodes of a real tree model draw themselves: the model is their drawing
// model, so its draw flags and pick pass decide what CNode::Draw puts on
// screen.

#include "../../node/NodeDrawDoubles.h"
#include "../../node/gl/NodeDrawGlSupport.h"
#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include "ZelGeometryBufferRenderer.h"
#include "generation/CGenerator.h"
#include "gl/ZelGlRenderers.h"
#include "gl/ZelPick.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "node/NodeDrawRenderer.h"
#include "node/NodeDrawTable.h"
#include "node/NodeHelperDrawing.h"
#include "nodes/start/StartNode.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace node_draw_test;
using namespace node_draw_gl_test;

namespace
{
// One node of a generator below the root of a real tree model; its proxy
// pass adds a triangle over the lower-left half of the view.
class TreeModelNodeDrawGl : public NodeDrawGlFixture
{
protected:
    // Builds the scene without a GL context, which each test creates only later in its own body.
    // The generator makes the node from the template, and the node is then linked to its generator
    // and hung below the model's root, so that a search from the node can reach the model. The
    // proxy slot is the only skin slot filled here, which is why the draw flags alone can switch
    // the triangle on or off.
    TreeModelNodeDrawGl() : m_template(m_log)
    {
        MakeLowerLeftTriangle(m_proxy);

        CGenerator* pGenerator = CreateGenerator(&m_model, &m_template);
        m_pNode = static_cast<DrawingNode*>(pGenerator->CreateNode());
        m_pNode->m_pGenerator = pGenerator;
        pGenerator->AddNode(m_pNode);
        m_model.GetRootNode()->AddChild(m_pNode, true);
        m_pNode->m_skins[NodeDrawTable::kCategoryProxy] = &m_proxy;
    }

    // Order matters here: the log must exist before the template that takes it, and the log, skin
    // and template must outlive the model, whose node points at the skin.
    EventLog m_log;
    NodeSkin m_proxy;
    DrawingNode m_template;
    CTreeModel m_model;
    DrawingNode* m_pNode = nullptr;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(VertexBuffers, TreeModelNodeDrawGl, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BufferObjects" : "Immediate";
                         });

TEST_P(TreeModelNodeDrawGl, TheModelsDrawFlagsDecideWhatANodeDraws)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    // Checked first because the flags set on the model below mean nothing to the node unless it
    // finds this model.
    ASSERT_EQ(NodeHelperDrawing::FindDrawModel(*m_pNode), m_model.GetDrawModel());

    struct Case
    {
        uint32_t m_uiFlags;
        bool m_bDrawn;
    };
    // The same node is drawn twice: with the proxy flag its triangle shows, and with only the zone
    // flag the view must stay black.
    for (const Case& c : {Case{NodeDrawTable::kFlagProxies, true}, Case{NodeDrawTable::kFlagZones, false}})
    {
        SCOPED_TRACE(c.m_uiFlags);
        m_model.GetDrawState().SetDrawFlags(c.m_uiFlags);
        Clear();
        glDisable(GL_DEPTH_TEST);
        m_pNode->Draw(0, false, nullptr);
        glFinish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(IsOrange(ctx.readPixel(4, 4)), c.m_bDrawn) << std::hex << ctx.readPixel(4, 4);
        // This pixel lies on the far side of the diagonal, so it stays black in both cases and
        // shows that the drawing keeps to the triangle.
        EXPECT_EQ(ctx.readPixel(28, 28), kBlack);
    }
}

TEST_P(TreeModelNodeDrawGl, InTheModelsPickPassTheNodeUnderTheMouseIsPicked)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    m_model.GetDrawState().SetDrawFlags(NodeDrawTable::kFlagProxies);
    m_model.GetDrawState().SetPickPass(true);

    for (const PickCase& c : kPickCases)
    {
        SCOPED_TRACE(::testing::Message() << c.m_nX << "," << c.m_nY);
        PickWhileDrawing(c, [this] { m_pNode->Draw(0, false, nullptr); });
        // Comparing the two truth values tests misses as well: where no hit is expected, the
        // picked object must not be this node.
        EXPECT_EQ(ZelGetPickedObject() == m_pNode, c.m_bPicked);
        if (c.m_bPicked)
        {
            // Depth is checked only after a hit, as a miss has no depth of this node to compare;
            // 0.49 to 0.51 passes.
            EXPECT_NEAR(ZelGetPickedDepth(), 0.5f, 0.01f);
        }
    }
    glDisable(GL_DEPTH_TEST);
    m_model.GetDrawState().SetPickPass(false);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
