// The tree model's scene drawing on screen: what a draw leaves in the view
// for the picking and shadow passes, the wireframe and overdraw modes, a
// hidden category, the "Edges" wireframe, the selection highlight and a
// suppressed draw.

#include "../../node/NodeDrawDoubles.h"
#include "../../node/gl/NodeDrawGlSupport.h"
#include "RecordingSysApp.h"
#include "ScreenshotBaseline.h"
#include "TestDataFiles.h"
#include "gl/GlTestContext.h"

#include "assets/CAssets.h"
#include "generation/CGenerator.h"
#include "meshing/leaf/LeafCard.h"
#include "model/FrameView.h"
#include "model/ObjectManager.h"
#include "model/SceneRenderer.h"
#include "model/TreeModel.h"
#include "node/NodeDrawTable.h"
#include "node/OverlayRenderer.h"
#include "nodes/start/StartNode.h"

#include <GL/glew.h>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

using namespace node_draw_test;
using namespace node_draw_gl_test;

namespace
{
const unsigned kWhite = 0xFFFFFFFFu;
const uint32_t kProxyFlags = NodeDrawTable::kFlagProxies | NodeDrawTable::kFlagZones;

// A drawing node that also hands its skins to the model's render batches,
// all in the first column.
class SceneNode : public DrawingNode
{
public:
    using DrawingNode::DrawingNode;
    class Drawing : public DrawingNode::Drawing
    {
    public:
        explicit Drawing(SceneNode& node)
            : DrawingNode::Drawing(node)
            , m_node(node)
        {
        }
        void AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                 bool bSelectedOnly) override
        {
            if (nThread == 0 && (!bSelectedOnly || m_node.m_bInSelection))
            {
                for (const auto& entry : m_node.m_skins)
                    pModel->AddToRenderBatch(entry.first, nLod, nThread, m_node.m_uiMaterial, entry.second,
                                             static_cast<int>(entry.second->GetPrimitiveCount()),
                                             static_cast<int>(entry.second->GetVertexCount()));
            }
            DrawingNode::Drawing::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
        }

    private:
        SceneNode& m_node;
    };
    NodeDrawing& GetDrawing() override { return m_sceneDrawing; }

    uint32_t m_uiMaterial = 0;
    bool m_bInSelection = false; // also fills the selected batches
    Drawing m_sceneDrawing{*this};
};

// One triangle with its corners at pixel centres of the 32 x 32 view.
void MakeTriangle(NodeSkin& skin, std::initializer_list<std::pair<int, int>> pixels)
{
    MakeSkin(skin, 1, false);
    int i = 0;
    for (const auto& pixel : pixels)
    {
        skin.GetVertices()[i].m_afPosition[0] = (static_cast<float>(pixel.first) + 0.5f) / 16.0f - 1.0f;
        skin.GetVertices()[i].m_afPosition[1] = (static_cast<float>(pixel.second) + 0.5f) / 16.0f - 1.0f;
        ++i;
    }
}

// An orthographic view 8 units across, from 10 units along vToward, with
// the camera's right, up and toward-the-viewer axes given (right-handed).
FrameView OrthographicView(const ZelVector3& vRight, const ZelVector3& vUp, const ZelVector3& vToward)
{
    FrameView view;
    const ZelVector3 vEye = vToward * 10.0f;
    const ZelVector3 aAxes[3] = {vRight, vUp, vToward};
    for (int r = 0; r < 3; ++r)
    {
        const float afAxis[3] = {aAxes[r].x, aAxes[r].y, aAxes[r].z};
        for (int c = 0; c < 3; ++c)
        {
            view.m_adModelview[4 * c + r] = afAxis[c];
            view.m_adInverseModelview[4 * r + c] = afAxis[c];
        }
        view.m_adModelview[12 + r] = -Dot(aAxes[r], vEye);
    }
    vEye.Store(view.m_afCameraPosition);
    (-vToward).Store(view.m_afCameraDirection);
    view.m_adInverseModelview[12] = vEye.x;
    view.m_adInverseModelview[13] = vEye.y;
    view.m_adInverseModelview[14] = vEye.z;
    // glOrtho(-4, 4, -4, 4, 0, 20)
    const double adProjection[16] = {0.25, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, -0.1, 0, 0, 0, -1, 1};
    std::copy(adProjection, adProjection + 16, view.m_adProjection);
    return view;
}

// The bound framebuffer as a picture, top row first.
QImage ReadFrame(int nWidth, int nHeight)
{
    QImage image(nWidth, nHeight, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int y = 0; y < nHeight; ++y)
        glReadPixels(0, nHeight - 1 - y, nWidth, 1, GL_RGBA, GL_UNSIGNED_BYTE, image.scanLine(y));
    return image;
}

class SceneDrawingGl : public NodeDrawGlFixture
{
protected:
    SceneDrawingGl() : m_template(m_log)
    {
        m_pGenerator = CreateGenerator(&m_model, &m_template);
        m_model.GetBatches().SetShadersDirty(false);
        m_model.GetDrawState().SetUseShaders(false);
        m_model.GetBatches().SetShadersDirty(false);
        // The geometry carries a material of the library, which draws in
        // its colour set's white without shaders (an unknown one is grey).
        CAssets& assets = m_model.GetAssets();
        m_uiMaterial = static_cast<uint32_t>(assets.GetMaterialAt(assets.AddMaterial("Bark", -1))->ID);
    }
    ~SceneDrawingGl() override
    {
        OverlayRenderer::Install(nullptr);
        SceneRenderer::Install(nullptr);
    }

    SceneNode* AddNode(int nCategory, NodeSkin& skin)
    {
        auto* pNode = new SceneNode(m_log);
        pNode->m_pGenerator = m_pGenerator;
        m_pGenerator->AddNode(pNode);
        m_model.GetRootNode()->AddChild(pNode, true);
        pNode->m_skins[nCategory] = &skin;
        pNode->m_uiMaterial = m_uiMaterial;
        return pNode;
    }

    // Fills the batches for the flags and draws one frame on a cleared view,
    // black unless a background is given.
    void DrawFrame(uint32_t uiFlags, const FrameView& view = FrameView(), const float* pBackground = nullptr)
    {
        m_model.GetDrawState().SetDrawFlags(uiFlags);
        m_model.GetBatches().RebuildDrawBatches();
        m_model.GetBatches().RebuildRenderBatches(0, false);
        Clear();
        // The view's matrices, for the fixed-function path (identity by default).
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(view.m_adProjection);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(view.m_adModelview);
        if (pBackground != nullptr)
        {
            glClearColor(pBackground[0], pBackground[1], pBackground[2], 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        m_model.GetSceneDrawing().Draw(view);
        glFinish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    EventLog m_log;
    DrawingNode m_template;
    CTreeModel m_model;
    CGenerator* m_pGenerator = nullptr;
    NodeSkin m_lowerLeft;
    uint32_t m_uiMaterial = 0;
};
} // namespace

INSTANTIATE_TEST_SUITE_P(VertexBuffers, SceneDrawingGl, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BufferObjects" : "Immediate";
                         });

TEST_P(SceneDrawingGl, APickingPassAndASuppressedDrawLeaveTheBackground)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    MakeLowerLeftTriangle(m_lowerLeft);
    AddNode(NodeDrawTable::kCategoryProxy, m_lowerLeft);
    DrawFrame(kProxyFlags);
    ASSERT_EQ(ctx.readPixel(8, 8), kWhite) << "the control: a plain draw shows the triangle";

    FrameView picking;
    picking.m_bPicking = true;
    DrawFrame(kProxyFlags, picking);
    EXPECT_EQ(ctx.readPixel(8, 8), kBlack);

    m_model.GetDrawState().SetSuppressDraw(true);
    DrawFrame(kProxyFlags);
    EXPECT_EQ(ctx.readPixel(8, 8), kBlack);
}

TEST_P(SceneDrawingGl, TheShadowPassDrawsBatchesButNotTranslucentVolumesNorOverlays)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    MakeLowerLeftTriangle(m_lowerLeft);
    SceneNode* pNode = AddNode(NodeDrawTable::kCategoryProxy, m_lowerLeft);
    m_model.GetHover().SetHoverObject(pNode);
    DrawFrame(kProxyFlags);
    ASSERT_EQ(ctx.readPixel(16, 16), kWhite) << "the control: the hover rim outside the triangle";

    NodeSkin upperRight;
    MakeTriangle(upperRight, {{31, 31}, {20, 31}, {31, 20}});
    AddNode(14, upperRight);
    DrawFrame(kProxyFlags);
    ASSERT_EQ(ctx.readPixel(29, 29), kWhite) << "the control: the volume outside the shadow pass";

    m_model.GetDrawState().SetShadowPass(true);
    DrawFrame(kProxyFlags);
    EXPECT_EQ(ctx.readPixel(8, 8), kWhite);
    EXPECT_EQ(ctx.readPixel(29, 29), kBlack) << "no translucent volume";
    EXPECT_EQ(ctx.readPixel(16, 16), kBlack) << "no hover rim";
}

TEST_P(SceneDrawingGl, WireframeDrawsTheEdgesOfALargeTriangleAndNotItsInside)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    NodeSkin triangle;
    MakeTriangle(triangle, {{8, 8}, {24, 8}, {8, 24}});
    AddNode(NodeDrawTable::kCategoryProxy, triangle);
    DrawFrame(kProxyFlags);
    ASSERT_EQ(ctx.readPixel(11, 11), kWhite) << "the control: filled in mode 11";

    m_model.GetDrawState().SetRenderMode(0);
    DrawFrame(kProxyFlags);
    EXPECT_EQ(ctx.readPixel(16, 8), kWhite) << "the bottom edge";
    EXPECT_EQ(ctx.readPixel(8, 16), kWhite) << "the left edge";
    EXPECT_EQ(ctx.readPixel(11, 11), kBlack) << "the inside";
}

TEST_P(SceneDrawingGl, ACategoryHiddenByItsBitLeavesTheBackground)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    MakeLowerLeftTriangle(m_lowerLeft);
    AddNode(NodeDrawTable::kCategoryProxy, m_lowerLeft);
    DrawFrame(kProxyFlags & ~NodeDrawTable::kFlagProxies);
    EXPECT_EQ(ctx.readPixel(8, 8), kBlack);
}

TEST_P(SceneDrawingGl, OverdrawBlendsRedOncePerLayer)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    MakeLowerLeftTriangle(m_lowerLeft);
    NodeSkin second;
    MakeTriangle(second, {{0, 0}, {20, 0}, {0, 20}});
    AddNode(NodeDrawTable::kCategoryProxy, m_lowerLeft);
    AddNode(NodeDrawTable::kCategoryProxy, second);
    m_model.GetDrawState().SetRenderMode(6);
    DrawFrame(kProxyFlags);
    const unsigned uiOnce = ctx.readPixel(20, 6);
    const unsigned uiTwice = ctx.readPixel(4, 4);
    // One layer of alpha 0.05 over black gives 13 of red, two give 25.
    EXPECT_NEAR(static_cast<int>(uiOnce >> 24), 13, 1) << std::hex << uiOnce;
    EXPECT_NEAR(static_cast<int>(uiTwice >> 24), 25, 1) << std::hex << uiTwice;
    EXPECT_EQ(uiOnce & 0x00FFFF00u, 0u) << "no green or blue";
    EXPECT_EQ(uiTwice & 0x00FFFF00u, 0u);
}

TEST_P(SceneDrawingGl, EdgesDrawTheEdgeColourOverShadedGeometry)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    // The shipped programs: the application folder's "../standard_shaders".
    m_app.m_strAppDirectory = TestDataPath("../../app_data/standard_shaders");
    m_model.GetDrawState().SetUseShaders(true);
    m_model.GetBatches().LoadShaders();
    ASSERT_FALSE(m_model.GetBatches().IsShaderLoadFailed()) << m_model.GetBatches().GetShaderManager().GetLastError() << m_app.ConsoleText();
    NodeSkin triangle;
    MakeTriangle(triangle, {{8, 8}, {24, 8}, {8, 24}});
    AddNode(NodeDrawTable::kCategoryProxy, triangle);
    const unsigned kGreen = 0x00FF00FFu;

    DrawFrame(kProxyFlags | 0x800u);
    ASSERT_TRUE(m_model.GetBatches().AreShadersInUse());
    EXPECT_NE(ctx.readPixel(16, 8), kGreen) << "the control: no edges unless asked";

    m_model.GetDrawState().SetShowEdges(true);
    m_model.GetDrawState().SetEdgeColor(ZelRgba(0.0f, 1.0f, 0.0f, 1.0f));
    DrawFrame(kProxyFlags | 0x800u);
    EXPECT_EQ(ctx.readPixel(16, 8), kGreen) << std::hex << ctx.readPixel(16, 8);
    EXPECT_EQ(ctx.readPixel(8, 16), kGreen);
    EXPECT_NE(ctx.readPixel(13, 13), kGreen) << "the inside keeps its shading";
    EXPECT_EQ(ctx.readPixel(28, 28), kBlack);
}

// The "Outline" and "Wireframe" highlights draw the selection in their own
// colour, with fixed-function state and with the solid program, and leave a
// selected category that is hidden alone.
TEST_P(SceneDrawingGl, TheSelectionHighlightDrawsInItsOwnColourOnlyOverShownCategories)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    NodeSkin triangle;
    MakeTriangle(triangle, {{8, 8}, {24, 8}, {8, 24}});
    AddNode(NodeDrawTable::kCategoryProxy, triangle)->m_bInSelection = true;
    // Fronds (category 4) are not among the shown categories.
    NodeSkin hidden;
    MakeTriangle(hidden, {{31, 31}, {20, 31}, {31, 20}});
    AddNode(4, hidden)->m_bInSelection = true;
    m_model.GetDrawState().SetHighlighting(true);
    m_app.m_strAppDirectory = TestDataPath("../../app_data/standard_shaders");

    struct Case
    {
        const char* pName;
        int nStyle;
        bool bShaders;
        int x; // a pixel of the highlight at the triangle's bottom edge
        int y;
    };
    // The outline lies outside the selection, the wireframe on its edges.
    const Case cases[] = {{"outline", 1, false, 16, 7},
                          {"wireframe", 2, false, 16, 8},
                          {"outline with shaders", 1, true, 16, 7},
                          {"wireframe with shaders", 2, true, 16, 8}};
    bool bLoaded = false;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        if (c.bShaders && !bLoaded)
        {
            bLoaded = true;
            m_model.GetDrawState().SetUseShaders(true);
            m_model.GetBatches().LoadShaders();
            ASSERT_FALSE(m_model.GetBatches().IsShaderLoadFailed()) << m_model.GetBatches().GetShaderManager().GetLastError();
        }
        m_model.GetDrawState().SetSelectionStyle(c.nStyle);
        m_model.GetDrawState().MarkSelectionChanged();
        DrawFrame(kProxyFlags | (c.bShaders ? 0x800u : 0u));
        ASSERT_EQ(c.bShaders, m_model.GetBatches().AreShadersInUse());
        // (0.5, 1, 0.75, 1)
        const unsigned uiPixel = ctx.readPixel(c.x, c.y);
        EXPECT_NEAR(static_cast<int>(uiPixel >> 24), 128, 1) << std::hex << uiPixel;
        EXPECT_EQ((uiPixel >> 16) & 0xFFu, 0xFFu) << std::hex << uiPixel;
        EXPECT_NEAR(static_cast<int>((uiPixel >> 8) & 0xFFu), 191, 1) << std::hex << uiPixel;
        EXPECT_NE(ctx.readPixel(12, 12) & 0xFFFFFF00u, uiPixel & 0xFFFFFF00u) << "the inside is not highlighted";
        for (const auto& pixel : {std::make_pair(26, 19), std::make_pair(26, 20), std::make_pair(25, 26)})
            EXPECT_EQ(ctx.readPixel(pixel.first, pixel.second), kBlack)
                << "the hidden category at " << pixel.first << ", " << pixel.second;
    }
}

// Leaf meshes, zone meshes and proxy billboards are stored as offsets from
// their anchor; with the programs and without them they are drawn at the
// anchor, not around the origin.
TEST_P(SceneDrawingGl, SkinsStoredRelativeToTheirAnchorAreDrawnAtTheAnchor)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    m_app.m_strAppDirectory = TestDataPath("../../app_data/standard_shaders");

    // A triangle of 8 pixels a side beside the anchor at pixel (24, 24).
    NodeSkin skin;
    MakeSkin(skin, 1, false);
    const float afCorners[3][2] = {{-0.25f, -0.25f}, {0.25f, -0.25f}, {-0.25f, 0.25f}};
    for (int i = 0; i < 3; ++i)
    {
        NodeSkinVertex& vertex = skin.GetVertices()[i];
        vertex.m_afPosition[0] = vertex.m_afLodPosition[0] = afCorners[i][0];
        vertex.m_afPosition[1] = vertex.m_afLodPosition[1] = afCorners[i][1];
    }
    skin.SetAnchor(ZelVector3(0.5f, 0.5f, 0.0f), true);

    struct Case
    {
        const char* pName;
        int nCategory;
        uint32_t uiFlags;
    };
    const Case cases[] = {{"leaf meshes of wind group 1", 6, NodeDrawTable::kFlagLeafMeshes},
                          {"leaf meshes of wind group 2", 8, NodeDrawTable::kFlagLeafMeshes},
                          {"zone meshes", NodeDrawTable::kCategoryZone, NodeDrawTable::kFlagZones},
                          {"proxy billboards", NodeDrawTable::kCategoryProxy, NodeDrawTable::kFlagProxies}};
    // Unlit geometry may come out black, so the view is cleared to grey-blue.
    const float afBackground[3] = {0.2f, 0.4f, 0.6f};
    const unsigned uiBackground = 0x336699FFu;
    for (const bool bShaders : {false, true})
    {
        SCOPED_TRACE(bShaders ? "with the programs" : "fixed-function");
        if (bShaders)
        {
            m_model.GetDrawState().SetUseShaders(true);
            m_model.GetBatches().LoadShaders();
            ASSERT_FALSE(m_model.GetBatches().IsShaderLoadFailed())
                << m_model.GetBatches().GetShaderManager().GetLastError();
        }
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.pName);
            SceneNode* pNode = AddNode(c.nCategory, skin);
            DrawFrame(c.uiFlags | (bShaders ? 0x800u : 0u), FrameView(), afBackground);
            ASSERT_EQ(m_model.GetBatches().AreShadersInUse(), bShaders);
            EXPECT_NE(ctx.readPixel(21, 21), uiBackground) << "nothing at the anchor";
            EXPECT_EQ(ctx.readPixel(13, 13), uiBackground) << "drawn around the origin";
            pNode->m_skins.clear();
        }
    }
}

// Camera-facing leaf cards of both wind groups drawn without the programs
// turn to the camera as the programs turn them: from the front and from the
// side each card stands across the view at its anchor, and covers what it
// covers with the programs (the stored picture shows both views).
TEST_P(SceneDrawingGl, FacingCardsWithoutTheProgramsFaceTheCameraAsWithThem)
{
    const int kViewSize = 64;
    GlTestContext ctx(kViewSize, kViewSize);
    REQUIRE_GL_CONTEXT(ctx);
    m_app.m_strAppDirectory = TestDataPath("../../app_data/standard_shaders");

    // Cards 1.5 wide and 2 high (12 x 16 pixels) at three anchors.
    const ZelVector3 aAnchors[3] = {ZelVector3(0.0f, 0.0f, 0.0f), ZelVector3(2.0f, 1.0f, 2.0f),
                                    ZelVector3(-2.0f, -2.0f, -1.5f)};
    NodeSkin aCards[3];
    for (int i = 0; i < 3; ++i)
    {
        LeafCard::Input input;
        input.m_fWidth = 1.5f;
        input.m_fHeight = 2.0f;
        input.m_vNormal = ZelVector3(0.0f, 0.0f, 1.0f);
        input.m_vTangent = ZelVector3(1.0f, 0.0f, 0.0f);
        input.m_vBinormal = ZelVector3(0.0f, 1.0f, 0.0f);
        input.m_vOut = ZelVector3(0.0f, 0.0f, 1.0f);
        ASSERT_TRUE(LeafCard::Build(LeafMeshSettings(), input, aCards[i]));
        // Facing cards keep their corners as offsets, not relative positions.
        aCards[i].SetAnchor(aAnchors[i], false);
        AddNode(i == 1 ? 7 : 5, aCards[i]);
    }

    struct View
    {
        const char* pName;
        ZelVector3 vRight;
        ZelVector3 vUp;
        ZelVector3 vToward;
    };
    // Both with +Z up: along +Y (x to the right), and along -X (y to the right).
    const View views[] = {{"front", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, {"side", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}};
    const float afBackground[3] = {0.2f, 0.4f, 0.6f};
    const QRgb uiBackground = qRgb(0x33, 0x66, 0x99);
    const uint32_t uiFlags = NodeDrawTable::kFlagFacingLeaves;
    QImage both(2 * kViewSize, kViewSize, QImage::Format_RGBA8888);
    QImage withoutPrograms[2];
    for (int v = 0; v < 2; ++v)
    {
        SCOPED_TRACE(views[v].pName);
        const FrameView view = OrthographicView(views[v].vRight, views[v].vUp, views[v].vToward);
        DrawFrame(uiFlags, view, afBackground);
        ASSERT_FALSE(m_model.GetBatches().AreShadersInUse());
        withoutPrograms[v] = ReadFrame(kViewSize, kViewSize);
        QPainter(&both).drawImage(v * kViewSize, 0, withoutPrograms[v]);
        for (const ZelVector3& vAnchor : aAnchors)
        {
            // The card's middle and its four corners pulled in by a pixel.
            const int x = 32 + static_cast<int>(std::lround(8.0f * Dot(vAnchor, views[v].vRight)));
            const int y = 32 - static_cast<int>(std::lround(8.0f * Dot(vAnchor, views[v].vUp)));
            for (const auto& [dx, dy] : {std::pair{0, 0}, {-5, -7}, {5, -7}, {-5, 7}, {5, 7}})
                EXPECT_NE(withoutPrograms[v].pixel(x + dx, y + dy), uiBackground)
                    << "no card at " << x + dx << ", " << y + dy;
            // Beyond its sides.
            EXPECT_EQ(withoutPrograms[v].pixel(x - 8, y), uiBackground) << "left of " << x << ", " << y;
            EXPECT_EQ(withoutPrograms[v].pixel(x + 8, y), uiBackground) << "right of " << x << ", " << y;
        }
    }
    ExpectMatchesBaseline(both, "leaves", "facing_cards_without_programs");

    m_model.GetDrawState().SetUseShaders(true);
    m_model.GetBatches().LoadShaders();
    ASSERT_FALSE(m_model.GetBatches().IsShaderLoadFailed()) << m_model.GetBatches().GetShaderManager().GetLastError();
    for (int v = 0; v < 2; ++v)
    {
        SCOPED_TRACE(views[v].pName);
        DrawFrame(uiFlags | 0x800u, OrthographicView(views[v].vRight, views[v].vUp, views[v].vToward),
                  afBackground);
        ASSERT_TRUE(m_model.GetBatches().AreShadersInUse());
        const QImage withPrograms = ReadFrame(kViewSize, kViewSize);
        int nDiffering = 0;
        for (int y = 0; y < kViewSize; ++y)
            for (int x = 0; x < kViewSize; ++x)
                nDiffering += (withPrograms.pixel(x, y) == uiBackground) != (withoutPrograms[v].pixel(x, y) == uiBackground);
        EXPECT_EQ(nDiffering, 0) << "pixels covered on one path only";
    }
}
