// A spine node's lines and overlays drawn into a real GL context: the spine
// line of a selected node lands on the pixels it crosses, and the bones,
// vertex frames and guides draw without GL errors, leaving the state as
// they found it.

#include "../../node/NodeDrawDoubles.h"
#include "../../node/gl/NodeDrawGlSupport.h"
#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include "ZelDisplayObject.h"
#include "node/Bone.h"
#include "node/NodeDrawBuffers.h"
#include "node/NodeDrawTable.h"
#include "TestDataFiles.h"
#include "node/GeneratorIconBinder.h"
#include "nodes/spine/SpineGeneratorIcons.h"
#include "nodes/spine/SpineNode.h"
#include "nodes/spine/SpineOverlayRenderer.h"
#include "meshing/spine/SpinePart.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

using namespace node_draw_test;
using namespace node_draw_gl_test;

namespace
{
// A generator that can be selected, so its nodes count as selected.
class SelectableGenerator : public ZelDisplayObject, public DrawingGenerator
{
public:
    explicit SelectableGenerator(CNodeTreeModel* pModel) : DrawingGenerator(pModel) {}
    ZelGuid GetClassId() const override { return ZelGuid{{0x5e1e, 2, 2, 2}}; }
    const char* GetTypeName() const override { return "SelectableGenerator"; }
    // Both overloads hand out this same object, so a selection made with SetSelected can be found
    // through the generator pointer the node holds.
    ZelDisplayObject* AsDisplayObject() override { return this; }
    const ZelDisplayObject* AsDisplayObject() const override { return this; }
};

// The shift drops alpha, leaving 24 bits of colour to compare.
bool IsWhite(unsigned int uiPixel)
{
    return (uiPixel >> 8) == 0xFFFFFFu;
}

// Half intensity is 127.5 of 255 and may be stored as 127 or 128, hence the tolerance of one step
// on green.
bool IsOrangeGuide(unsigned int uiPixel)
{
    // The channels become signed because g - 128 would wrap around in unsigned arithmetic for a
    // green of 127.
    const int r = static_cast<int>(uiPixel >> 24), g = static_cast<int>((uiPixel >> 16) & 0xFF),
              b = static_cast<int>((uiPixel >> 8) & 0xFF);
    return r == 255 && std::abs(g - 128) <= 1 && b == 0;
}

// Holds one spine node whose level of detail, part and skeleton are filled in by hand, so the
// tests can draw it without computing a tree. The constructor sets up node data only; each test
// creates its own GL context and clears it.
class SpineOverlayGl : public NodeDrawGlFixture
{
protected:
    SpineOverlayGl() : m_model(m_log), m_generator(&m_model)
    {
        m_node.m_pGenerator = &m_generator;
        // No placement runs here, so the position is marked valid by hand.
        m_node.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        m_node.m_mesh.m_vLods.resize(1);
        auto pPart = std::make_unique<SpinePart>();
        // A horizontal spine across the middle of the view.
        pPart->m_vSpine.resize(3);
        // The points get x = -0.75, 0 and 0.75, which are window columns 4, 16 and 28.
        for (int i = 0; i < 3; ++i)
            pPart->m_vSpine[static_cast<size_t>(i)].m_vPosition = ZelVector3(-0.75f + 0.75f * i, 0.0f, 0.0f);
        pPart->m_pBranchSkin = std::make_unique<NodeSkin>();
        MakeLowerLeftTriangle(*pPart->m_pBranchSkin);
        pPart->m_vBones.resize(1);
        // The bone runs from row 3.2 to row 12.8 at column 16, so the probe at pixel (16, 8) hits
        // it halfway up.
        pPart->m_vBones[0].m_vStart = ZelVector3(0.0f, -0.8f, 0.0f);
        pPart->m_vBones[0].m_vEnd = ZelVector3(0.0f, -0.2f, 0.0f);
        pPart->m_vBones[0].m_fRadius = 0.2f;
        m_node.m_mesh.m_vLods[0].m_apParts[0] = std::move(pPart);
        // The skeleton: a vertical line at the left.
        m_node.m_shape.m_apSkeleton[0] = std::make_unique<std::vector<SpineVertex>>(2);
        (*m_node.m_shape.m_apSkeleton[0])[0].m_vPosition = ZelVector3(-0.5f, -0.9f, 0.0f);
        (*m_node.m_shape.m_apSkeleton[0])[1].m_vPosition = ZelVector3(-0.5f, 0.9f, 0.0f);
        m_node.m_shape.m_fStartRadius = 0.1f;
    }
    // The generator is a member of this fixture. The pointer is cleared before the members are
    // destroyed, so the node's destruction cannot reach the generator through it.
    ~SpineOverlayGl() override { m_node.m_pGenerator = nullptr; }

    // The declaration order matters: the model is built from the log and the generator from the
    // model, and members are constructed in this order.
    EventLog m_log;
    DrawingModel m_model;
    SelectableGenerator m_generator;
    CSpineNode m_node;
};

// Each test runs twice, with false and then true; the names end in Immediate or Buffered instead
// of 0 or 1.
INSTANTIATE_TEST_SUITE_P(VertexBuffers, SpineOverlayGl, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Buffered" : "Immediate";
                         });

TEST_P(SpineOverlayGl, ASelectedSpinesLineIsDrawnAcrossTheView)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    Clear();
    glDisable(GL_DEPTH_TEST);
    m_generator.SetSelected(true);
    NodeDrawBuffers buffers;
    m_node.GetDrawing().AddSelectionOverlay(false, 0, &buffers.Lines(), &buffers.Points(), false, false);
    // Three spine points make two segments of two vertices each, hence 4.
    ASSERT_EQ(4, buffers.Lines().GetVertexCount());
    // The buffers are finished after the last vertex is added and before they are drawn.
    buffers.Finish();
    buffers.Draw(NodeDrawTable::kPrimitiveTriangles);
    glFinish();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    bool bLine = false;
    // y = 0 falls on the border between rows 15 and 16, so the rows on both sides are searched.
    for (int y = 14; y <= 17; ++y)
        bLine = bLine || IsWhite(ctx.readPixel(16, y));
    EXPECT_TRUE(bLine) << "the line crosses the middle of the view";
    // Row 28 is about y = 0.78, well above the line. Column 1 lies left of the line's start at
    // column 4.
    EXPECT_EQ(kBlack, ctx.readPixel(16, 28));
    EXPECT_EQ(kBlack, ctx.readPixel(1, 16)) << "the line ends before the edge";
}

TEST_P(SpineOverlayGl, BonesFramesAndGuidesDrawWithoutErrorsAndRestoreTheState)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    Clear();
    glEnable(GL_DEPTH_TEST);
    m_generator.SetSelected(true);
    // The bits are combined so that one DrawOverlays call covers the bones, the frames and the
    // guides.
    m_model.m_uiDrawFlags = 0x20 | 0x80 | 0x100;
    // The view is not cleared between the two passes, so the pixel checks after the loop see what
    // both of them left.
    for (bool bLit : {false, true})
    {
        SCOPED_TRACE(bLit);
        m_node.GetDrawing().DrawOverlays(bLit, 0);
        glFinish();
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "the guides turn depth testing off and back on";
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        GLfloat fWidth = 0.0f;
        glGetFloatv(GL_LINE_WIDTH, &fWidth);
        EXPECT_EQ(1.0f, fWidth);
        GLint anMode[2] = {0, 0};
        glGetIntegerv(GL_POLYGON_MODE, anMode);
        EXPECT_EQ(GL_FILL, anMode[0]);
    }
    bool bSkeleton = false;
    // The skeleton stands at x = -0.5, column 8. Row 28 is below its top at y = 0.9 and clear of
    // the horizontal spine and the bone.
    for (int x = 7; x <= 10; ++x)
        bSkeleton = bSkeleton || IsOrangeGuide(ctx.readPixel(x, 28));
    EXPECT_TRUE(bSkeleton) << "the skeleton's orange strip";
    EXPECT_NE(kBlack, ctx.readPixel(16, 8)) << "the bone's pyramid";
}

// Loads the real icon files, so it depends on the application directory set below and not only on
// GL.
TEST(GeneratorIconBinderGl, TheSixIconsLoadFromTheApplicationDataAndBind)
{
    RecordingSysApp app;
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    InstallModelerGlRenderers();
    GeneratorIconBinder* pBinder = GeneratorIconBinder::Get();
    ASSERT_NE(nullptr, pBinder);
    ASSERT_NE(nullptr, SpineOverlayRenderer::Get());
    // "<folder>/../app_data/..." from a folder beside app_data.
    app.m_strAppDirectory = TestDataPath("../../modeler");
    ASSERT_FALSE(app.m_strAppDirectory.empty());
    // Holds the texture of the icon bound before, so each icon is compared with its predecessor;
    // after the loop it is the last icon's texture.
    GLint nFirst = 0;
    for (const char* pPath : SpineGeneratorIcons::s_apPaths)
    {
        SCOPED_TRACE(pPath);
        EXPECT_TRUE(pBinder->BindIcon(app, pPath));
        GLint nBound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &nBound);
        EXPECT_NE(0, nBound);
        EXPECT_NE(nFirst, nBound) << "each icon is its own texture";
        nFirst = nBound;
    }
    // The first icon again binds the texture loaded before.
    GLint nAgain = 0;
    // Index 5 is the sixth and last path, whose texture nFirst now holds. Getting the same name
    // back shows that the file was not loaded into a second texture.
    EXPECT_TRUE(pBinder->BindIcon(app, SpineGeneratorIcons::s_apPaths[5]));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nAgain);
    EXPECT_EQ(nFirst, nAgain);
    // Counting "<" catches a tagged message of whatever kind, so a warning during the loads above
    // would fail here.
    EXPECT_EQ(0u, app.CountConsole("<")) << app.ConsoleText();
    // A missing image binds nothing and is reported once.
    EXPECT_FALSE(pBinder->BindIcon(app, "/../app_data/no_such_icon.tga"));
    // The second failure must still return false but add no further warning, so the count stays at
    // 1.
    EXPECT_FALSE(pBinder->BindIcon(app, "/../app_data/no_such_icon.tga"));
    EXPECT_EQ(1u, app.CountConsole("<warning>")) << app.ConsoleText();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    GeneratorIconBinder::Install(nullptr);
    SpineOverlayRenderer::Install(nullptr);
}
} // namespace
