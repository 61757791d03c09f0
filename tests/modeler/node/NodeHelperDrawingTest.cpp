/*
 * Draws a node's skins as helper geometry against recording renderers and compares the text events
 * they log. The model's draw flags choose which table rows run, a row covers one or more skin
 * categories, and a category draws when the node has a skin for it. In a pick pass a depth test
 * follows the geometry, and the material is committed when the depth has changed. The fakes write
 * to one shared log, while the renderers and the context flag reader are installed as static state
 * that a test has to leave in order.
 */
#include "NodeDrawDoubles.h"
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"

#include "node/CNode.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawTable.h"
#include "node/NodeHelperDrawing.h"
#include "node/NodeSkin.h"
#include "node/RenderBatch.h"
#include "node/RenderBatchRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace node_draw_test;

bool s_bContextFlag = false;
// Ignores its argument and returns the file-level flag: the reader is a plain function pointer and
// cannot carry the fixture's state.
bool ReadContextFlag(const RenderContext*)
{
    return s_bContextFlag;
}

class NodeHelperDrawingTest : public ::testing::Test
{
protected:
    // m_log has to be declared ahead of the members that take it here, since members are built in
    // declaration order. The context flag is reset because it outlives a single test.
    NodeHelperDrawingTest() : m_model(m_log), m_generator(&m_model), m_node(m_log), m_draw(m_log), m_geometry(m_log)
    {
        m_node.m_pGenerator = &m_generator;
        NodeHelperDrawing::SetContextFlagReader(&ReadContextFlag);
        s_bContextFlag = false;
    }
    // The reader is static state, so it is taken out again before the next test.
    ~NodeHelperDrawingTest() override { NodeHelperDrawing::SetContextFlagReader(nullptr); }

    // Clears the log first, so a test sees the events of its latest call alone. The render context
    // passed on is null.
    void Draw()
    {
        m_log.clear();
        NodeHelperDrawing::DrawHelpers(m_node, nullptr);
    }
    // The log lines that start with the prefix.
    std::vector<std::string> Lines(const std::string& strPrefix) const
    {
        // This is a plain prefix match: "pass 1" would also catch "pass 13", and "prepare" would
        // catch both "prepare 15 lod 2" and "prepare drawing".
        std::vector<std::string> vLines;
        for (const std::string& strLine : m_log)
            if (strLine.compare(0, strPrefix.size(), strPrefix) == 0)
                vLines.push_back(strLine);
        return vLines;
    }

    RecordingSysApp m_app;
    EventLog m_log;
    DrawingModel m_model;
    DrawingGenerator m_generator;
    DrawingNode m_node;
    RecordingNodeDrawRenderer m_draw;
    RecordingGeometryRenderer m_geometry;
};
} // namespace

TEST_F(NodeHelperDrawingTest, ProxyFlagAloneDrawsProxiesAsTrianglesWhateverThePrimitiveFlags)
{
    NodeSkin proxy, branch;
    MakeSkin(proxy, 2, false);
    MakeSkin(branch, 1, false);
    m_node.m_skins[15] = &proxy;
    // This skin must not show up: the branch flag is off, so the log may name category 15 alone.
    m_node.m_skins[0] = &branch;
    m_model.m_uiDrawFlags = NodeDrawTable::kFlagProxies;
    // All three quad switches are on, yet the proxy must be logged as "6 6": primitive 6 for
    // triangles, then 2 * 3 indices. Quads would be logged with primitive 8.
    m_model.m_abQuads[0] = m_model.m_abQuads[1] = m_model.m_abQuads[2] = true;

    struct Case
    {
        bool m_bVertexBuffers;
        const char* m_pDraw;
        size_t m_nUploads;
    };
    for (const Case& c : {Case{false, "staged 6 6", 0}, Case{true, "elements 6 6", 2}})
    {
        SCOPED_TRACE(c.m_bVertexBuffers);
        m_app.m_bUseVertexBuffers = c.m_bVertexBuffers;
        Draw();
        EXPECT_EQ(Lines("upload").size(), c.m_nUploads);
        // Uploads are counted above and left out here, so both cases can share one expected list
        // apart from the draw call.
        EventLog vWork;
        for (const std::string& strLine : m_log)
            if (strLine.compare(0, 6, "upload") != 0)
                vWork.push_back(strLine);
        EXPECT_EQ(vWork, (EventLog{"save", "no lighting", "colour", "pass 15 lod 2", "prepare 15 lod 2", "bind 15 mode 1",
                                   c.m_pDraw, "unbind 15", "restore"}));
    }
    EXPECT_EQ(m_draw.m_afColor[0], 1.0f);
    EXPECT_EQ(m_draw.m_afColor[1], 0.5f);
    EXPECT_EQ(m_draw.m_afColor[2], 0.0f);
    EXPECT_EQ(m_draw.m_afColor[3], 1.0f);
    EXPECT_EQ(m_node.m_nBadArguments, 0);
}

TEST_F(NodeHelperDrawingTest, RowsRunInTableOrderWithTheirCategoriesAndShaderModes)
{
    m_model.m_uiDrawFlags = 0xFFFFFFFFu;
    for (bool bContextFlag : {false, true})
    {
        SCOPED_TRACE(bContextFlag);
        s_bContextFlag = bContextFlag;
        Draw();
        // Category 7 follows 5 and comes before 6, because 5 and 7 are the two variants of the
        // facing leaves and run together.
        EXPECT_EQ(Lines("pass"), (EventLog{"pass 13 lod 2", "pass 0 lod 2", "pass 1 lod 2", "pass 2 lod 2",
                                           "pass 3 lod 2", "pass 4 lod 2", "pass 5 lod 2", "pass 7 lod 2",
                                           "pass 6 lod 2", "pass 8 lod 2", "pass 15 lod 2"}));
        // The context flag changes the shader mode of category 13 alone; the others bind with mode
        // 1 in both rounds.
        const std::string strZoneMode = bContextFlag ? "bind 13 mode 1" : "bind 13 mode 0";
        EXPECT_EQ(Lines("bind"), (EventLog{strZoneMode, "bind 0 mode 1", "bind 1 mode 1", "bind 2 mode 1",
                                           "bind 3 mode 1", "bind 4 mode 1", "bind 5 mode 1", "bind 7 mode 1",
                                           "bind 6 mode 1", "bind 8 mode 1", "bind 15 mode 1"}));
        // Lighting and 2D texturing go off once, just before the branch group's first category.
        const auto it = std::find(m_log.begin(), m_log.end(), "no lighting, no texture");
        ASSERT_NE(it, m_log.end());
        // The state change must sit directly before the binding of category 0, and the count of 1
        // shows that it is not repeated for the categories that follow.
        EXPECT_EQ(*(it + 1), "bind 0 mode 1");
        EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "no lighting, no texture"), 1);
        EXPECT_EQ(m_log.back(), "restore");
        // A node that adds nothing draws nothing and is never picked.
        EXPECT_TRUE(Lines("staged").empty());
        EXPECT_TRUE(Lines("test pick").empty());
    }
    EXPECT_EQ(m_node.m_nBadArguments, 0);

    // Only the selected rows run.
    m_model.m_uiDrawFlags = NodeDrawTable::kFlagFronds | NodeDrawTable::kFlagLeafMeshes;
    Draw();
    EXPECT_EQ(Lines("pass"), (EventLog{"pass 4 lod 2", "pass 6 lod 2", "pass 8 lod 2"}));
}

TEST_F(NodeHelperDrawingTest, SolidPrimitiveFollowsTheModelsFlagsAndPassesDrawOnlyTheirOwnGeometry)
{
    // The sizes differ so that a draw can be recognised by its index count: 2 quads give 8, 1
    // triangle 3, 1 quad 4 and 3 triangles 9. If the group were not emptied between passes, the
    // second would show 8 + 3 = 11.
    NodeSkin branch, cap, subDiv, frond;
    MakeSkin(branch, 2, true); // 8 quad indices
    MakeSkin(subDiv, 1, false);
    MakeSkin(cap, 1, true);
    MakeSkin(frond, 3, false);
    m_node.m_skins[0] = &branch;
    m_node.m_skins[1] = &subDiv;
    m_node.m_skins[2] = &cap;
    m_node.m_skins[4] = &frond;
    m_model.m_uiDrawFlags = NodeDrawTable::kFlagBranches | NodeDrawTable::kFlagFronds;
    m_model.m_abQuads[0] = true;

    Draw();
    // The group is reset between the branch passes: each draws its own indices.
    EXPECT_EQ(Lines("staged"), (EventLog{"staged 8 8", "staged 6 3", "staged 8 4", "staged 6 9"}));

    // Quads drawn as triangles when the flag says so; the frond follows the third flag.
    m_model.m_abQuads[0] = false;
    m_model.m_abQuads[2] = true;
    Draw();
    EXPECT_EQ(Lines("staged"), (EventLog{"staged 6 8", "staged 6 3", "staged 6 4", "staged 8 9"}));
}

TEST_F(NodeHelperDrawingTest, DeletedOrHiddenNodeDrawsNothing)
{
    NodeSkin proxy;
    MakeSkin(proxy, 1, false);
    m_node.m_skins[15] = &proxy;
    m_model.m_uiDrawFlags = 0xFFFFFFFFu;
    // Pick pass and selection are switched on as well, so the exit for a deleted or hidden node
    // has to come before those steps too and leave the log empty.
    m_model.m_bPickPass = true;
    m_node.ZelDisplayObject::SetSelected(true);

    struct Case
    {
        const char* m_pName;
        void (*m_fnApply)(DrawingNode&, bool);
    };
    const Case aCases[] = {
        {"deleted node", [](DrawingNode& node, bool bOn) { node.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, bOn); }},
        {"hidden", [](DrawingNode& node, bool bOn) { node.ZelNode::SetHidden(bOn); }},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        c.m_fnApply(m_node, true);
        Draw();
        EXPECT_TRUE(m_log.empty());
        // Lifting the condition and drawing again shows that nothing else was holding the node
        // back.
        c.m_fnApply(m_node, false);
        Draw();
        EXPECT_EQ(Lines("staged"), (EventLog{"staged 6 3"}));
    }
}

TEST_F(NodeHelperDrawingTest, PickPassCommitsTheMaterialWhenTheNodeChangesTheDepth)
{
    NodeSkin proxy;
    MakeSkin(proxy, 1, false);
    m_node.m_skins[15] = &proxy;
    m_model.m_uiDrawFlags = NodeDrawTable::kFlagProxies | NodeDrawTable::kFlagFronds;
    m_model.m_bPickPass = true;

    struct Case
    {
        const char* m_pName;
        std::vector<float> m_vDepths; // depth read at each pick test
        int m_nCommits;
    };
    const Case aCases[] = {
        {"nearer", {0.25f}, 1},
        {"unchanged", {1.0f}, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        // The depth starts at 1. A test that reads 0.25 finds it changed and commits; one that
        // reads 1 again does not. The read position goes back to 0 since both cases use the same
        // renderer.
        m_draw.m_fDepth = 1.0f;
        m_draw.m_vDepths = c.m_vDepths;
        m_draw.m_nNextDepth = 0;
        Draw();
        // The frond pass added nothing, so only the proxy category is tested.
        EXPECT_EQ(Lines("test pick").size(), 1u);
        EXPECT_EQ(static_cast<int>(Lines("commit").size()), c.m_nCommits);
    }

    // Outside a pick pass nothing is tested.
    m_model.m_bPickPass = false;
    Draw();
    EXPECT_TRUE(Lines("test pick").empty());
}

TEST_F(NodeHelperDrawingTest, LeafVariantsArePickedOnceWhenEitherDrew)
{
    NodeSkin leaves;
    MakeSkin(leaves, 1, false);
    m_model.m_uiDrawFlags = NodeDrawTable::kFlagFacingLeaves;
    m_model.m_bPickPass = true;

    struct Case
    {
        const char* m_pName;
        int m_nCategory; // which variant has geometry, -1 none
        size_t m_nTests;
    };
    const Case aCases[] = {{"first", 5, 1}, {"second", 7, 1}, {"neither", -1, 0}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        m_node.m_skins.clear();
        if (c.m_nCategory >= 0)
            m_node.m_skins[c.m_nCategory] = &leaves;
        m_draw.m_fDepth = 1.0f;
        m_draw.m_vDepths = {0.5f};
        m_draw.m_nNextDepth = 0;
        Draw();
        // Categories 5 and 7 share one pick test, made after both have run, so a reading of 0.5
        // against 1 gives one commit whichever of them drew.
        EXPECT_EQ(Lines("test pick").size(), c.m_nTests);
        EXPECT_EQ(Lines("commit").size(), c.m_nTests);
        // Without a pick test, find returns the end and the event before it says nothing. Where
        // there is one, it follows the end of category 7 even when category 5 drew.
        if (c.m_nTests != 0)
        {
            EXPECT_EQ(*(std::find(m_log.begin(), m_log.end(), "test pick") - 1), "unbind 7");
        }
    }
}

TEST_F(NodeHelperDrawingTest, CagePreviewPreparesCageDependentNodesAndNotesTheirPickDepth)
{
    NodeSkin proxy;
    MakeSkin(proxy, 1, false);
    m_node.m_skins[15] = &proxy;
    m_model.m_bPickPass = true;

    struct Case
    {
        bool m_bCageDependent;
        bool m_bPreview;
        bool m_bPrepared;
    };
    // Preparation needs both conditions, a cage-dependent node and the preview flag; either one
    // alone is not enough.
    const Case aCases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(::testing::Message() << c.m_bCageDependent << c.m_bPreview);
        m_node.m_traits.m_bCageDependent = c.m_bCageDependent;
        m_model.m_uiDrawFlags = NodeDrawTable::kFlagProxies | (c.m_bPreview ? NodeDrawTable::kFlagCagePreview : 0);
        // The cage test picks depth 0.5; the proxy then leaves it at 0.5.
        m_draw.m_fDepth = 1.0f;
        m_draw.m_vDepths = {0.5f, 0.5f};
        m_draw.m_nNextDepth = 0;
        Draw();
        EXPECT_EQ(Lines("prepare drawing").size(), c.m_bPrepared ? 1u : 0u);
        if (c.m_bPrepared)
        {
            // The depth noted after the cage is the proxy's: nothing new, no commit.
            EXPECT_EQ(Lines("test pick").size(), 2u);
            EXPECT_TRUE(Lines("commit").empty());
        }
        else
        {
            // Without the cage step the proxy's test is the first one. It reads 0.5 against the
            // starting 1, so it commits.
            EXPECT_EQ(Lines("commit").size(), 1u);
        }
    }
}

TEST_F(NodeHelperDrawingTest, WithoutDrawingModelOrRendererNothingHappens)
{
    NodeSkin proxy;
    MakeSkin(proxy, 1, false);
    m_node.m_skins[15] = &proxy;
    m_model.m_uiDrawFlags = NodeDrawTable::kFlagProxies;

    // A tree model that is no drawing model.
    class PlainModel : public CNodeTreeModel, public ControlPointModel
    {
    public:
        void GetLinkTargetsFrom(const CNodeGenerator*, std::vector<CNodeGenerator*>&) const override {}
        void RequestCompute() override {}
        void DeleteNode(CNode*) override {}
        ControlPointModel& GetControlPointModel() override { return *this; }
        void RemoveControlPoints(CNode*, bool) override {}
        void AddEditedNode(CNode*) override {}
        const ModelComputeState& GetComputeState() const override { return m_state; }
        bool IsNodeEditingMode() const override { return false; }
        bool HasPlacementLimit() const override { return false; }
        bool IsInstancePass() const override { return false; }
        // This null is what the case turns on: the class is a full tree model but has no drawing
        // model to offer, so drawing stops here.
        NodeDrawModel* GetDrawModel() override { return nullptr; }
        TreeSettingsModel* GetTreeSettings() override { return nullptr; }
        void AddToRenderBatch(int, int, int, std::uint32_t, NodeSkin*, int, int) override {}
        ModelComputeState m_state;
    } plain;
    DrawingGenerator plainGenerator(&plain);
    // plain and plainGenerator are locals while m_node belongs to the fixture, so the node must
    // not be left pointing at them. Its pointer is set back to m_generator below.
    m_node.m_pGenerator = &plainGenerator;
    EXPECT_EQ(NodeHelperDrawing::FindDrawModel(m_node), nullptr);
    Draw();
    EXPECT_TRUE(m_log.empty());

    m_node.m_pGenerator = nullptr;
    Draw();
    EXPECT_TRUE(m_log.empty());

    m_node.m_pGenerator = &m_generator;
    NodeDrawRenderer::Install(nullptr);
    Draw();
    EXPECT_TRUE(m_log.empty());
    // The installed renderer is static state, so the fixture's own is put back before the test
    // ends.
    NodeDrawRenderer::Install(&m_draw);
}

TEST_F(NodeHelperDrawingTest, NodeDrawIsTheHelperDrawing)
{
    NodeSkin proxy;
    MakeSkin(proxy, 1, false);
    m_node.m_skins[15] = &proxy;
    m_model.m_uiDrawFlags = NodeDrawTable::kFlagProxies;
    Draw();
    const EventLog vHelpers = m_log;
    m_log.clear();
    m_node.Draw(0, false, nullptr);
    EXPECT_EQ(m_log, vHelpers);
    // Two empty logs would be equal as well; this shows that something was drawn.
    EXPECT_EQ(Lines("staged"), (EventLog{"staged 6 3"}));
}

TEST_F(NodeHelperDrawingTest, DrawingWithoutTheRenderersReportsEachOnce)
{
    NodeSkin proxy;
    MakeSkin(proxy, 1, false);
    m_node.m_skins[15] = &proxy;
    m_model.m_uiDrawFlags = NodeDrawTable::kFlagProxies;
    const std::string strNodes = "<error> No node drawing renderer is installed: nothing is drawn.\n";
    const std::string strBatches = "<error> No render-batch renderer is installed: nothing is drawn.\n";

    NodeDrawRenderer::Install(nullptr);
    // Two draws must give one message, so the report does not repeat with each frame. m_app is new
    // for each test, so the count starts at 0.
    Draw();
    Draw();
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(m_app.CountConsole(strNodes), 1u);
    NodeDrawRenderer::Install(&m_draw);

    // The batch check has a meaning just while no batch renderer is installed, so the test stops
    // here otherwise.
    ASSERT_EQ(RenderBatchRenderer::Get(), nullptr);
    RenderBatchRenderer::Install(nullptr);
    RenderBatch batch;
    ASSERT_TRUE(batch.AddSkin(UnownedHostServices(), proxy, false, false));
    batch.Draw(UnownedHostServices());
    batch.Draw(UnownedHostServices());
    EXPECT_EQ(m_app.CountConsole(strBatches), 1u);
}
