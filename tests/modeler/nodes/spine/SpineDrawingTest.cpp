// The spine's render passes on hand-made level records: which skins each
// pass adds and where, the walk into the children, the material marks, the
// shading bit of caps and fronds, the spine lines, the batch pass, the
// material binding of the node's own drawing and the generator icons.

#include "SpinePassFixture.h"

#include "ZelImmediateModeBuffer.h"
#include "ZelImmediateModeBufferDef.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "TestDataFiles.h"
#include "node/RenderBatch.h"
#include "../RecordingIconBinder.h"
#include "node/GeneratorIconBinder.h"
#include "nodes/spine/SpineGeneratorIcons.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Gives every test a parent node with two branch triangles and one cap triangle on level 0, and a
// child with a single branch triangle and no cap or fronds. The counts differ on purpose: 6 branch
// vertices come from the node, 3 from the child and 9 from both, so a total tells who contributed.
// Tests that look at the node alone detach the child first and attach it again at the end.
class SpineDrawing : public SpinePassFixture
{
protected:
    SpineDrawing()
    {
        // Level 0, part 0, two branch triangles and one cap triangle; later calls use the same
        // argument order.
        GiveGeometry(0, 0, 2, 1);
        m_pChildGenerator = m_model.AddGenerator("Twigs", 3);
        m_child.m_pGenerator = m_pChildGenerator;
        m_child.Flags().SetStateFlag(NodeFlags::kStateValidPosition, true);
        m_child.m_mesh.m_vLods.resize(1);
        m_child.m_mesh.m_vLods[0].m_apParts[0] = std::make_unique<SpinePart>();
        m_child.m_mesh.m_vLods[0].m_apParts[0]->m_pBranchSkin = Triangles(1, 50.0f);
        // The same material number as the node's own branches, so a filter on 11 would not tell
        // node and child apart.
        m_child.m_mesh.m_nBranchMaterial = 11;
        m_node.AddChild(&m_child, true);
    }
    ~SpineDrawing() override
    {
        // The child is a member of this class and is destroyed before the inherited node, so it
        // has to be detached here or the node would be left pointing at a dead child. This is also
        // why each test that removes the child adds it back before it ends.
        m_node.RemoveChild(&m_child, true);
        m_child.m_pGenerator = nullptr;
    }

    // Vertices a geometry pass over node and children adds, per pass.
    uint32_t BranchVertices(RenderBatch* pSecond = nullptr)
    {
        // Level 0 with children, and -1 for the material, which filters nothing. The count
        // returned is that of the first batch; what goes to pSecond has to be read from there by
        // the caller.
        RenderBatch batch;
        m_node.GetDrawing().AddGeometry(GeometryPass::Branch, 0, true, -1, 0, &batch, pSecond);
        return batch.GetVertexCount();
    }

    // A generator of its own, so the child's selection can be switched independently of the
    // node's.
    StandInGenerator* m_pChildGenerator = nullptr;
    CSpineNode m_child;
};

// A flagged node must hold back its child as well as itself. The count of 9 taken beforehand
// proves that both would otherwise be drawn, so the zeros that follow come from the flag.
TEST_F(SpineDrawing, ADisabledOrDeletedNodeStopsTheWalk)
{
    ASSERT_EQ(6u + 3u, BranchVertices()) << "the node's two triangles and its child's one";
    for (uint8_t uiFlag : {NodeFlags::kNodeDisabled, NodeFlags::kNodeDeleted})
    {
        SCOPED_TRACE(static_cast<int>(uiFlag));
        m_node.Flags().SetNodeFlag(uiFlag, true);
        EXPECT_EQ(0u, BranchVertices());
        RenderBatch caps;
        m_node.GetDrawing().AddGeometry(GeometryPass::Cap, 0, true, -1, 0, &caps, nullptr);
        EXPECT_EQ(0u, caps.GetVertexCount());
        ZelImmediateModeBuffer lines;
        m_pGenerator->SetSelected(true);
        m_pChildGenerator->SetSelected(true);
        m_node.GetDrawing().AddSelectionOverlay(true, 0, &lines, nullptr, false, true);
        EXPECT_EQ(0, lines.GetVertexCount());
        // With one thread in all, every seed falls in column 0, so an empty entry list can't be
        // explained by the node belonging to another thread.
        m_node.GetDrawing().AddInstanceGeometry(&m_model, 0, 0, 1, false);
        EXPECT_TRUE(m_model.m_vEntries.empty());
        m_pGenerator->SetSelected(false);
        m_pChildGenerator->SetSelected(false);
        // Cleared again so that the next round tests the deleted flag alone and not both together.
        m_node.Flags().SetNodeFlag(uiFlag, false);
    }
}

// An empty level list differs from a disabled node: the node's own 6 vertices disappear, but the
// walk goes on and the child still adds its 3.
TEST_F(SpineDrawing, ANodeWithoutLevelsAddsNothingButItsChildrenDo)
{
    m_node.m_mesh.m_vLods.clear();
    EXPECT_EQ(3u, BranchVertices());
}

TEST_F(SpineDrawing, WithAHighlightBatchOnlySelectedNodesAddAndEditedOnesGoToIt)
{
    struct Case
    {
        bool m_bSelected;
        bool m_bEdited;
        uint32_t m_uiFirst;
        uint32_t m_uiSecond;
    };
    // Selection decides whether the node is added at all, and the edited flag then picks the
    // batch. Edited without selected therefore gives 0 and 0, while selected and edited puts all 6
    // vertices in the second batch and none in the first.
    const Case cases[] = {{false, false, 0, 0}, {false, true, 0, 0}, {true, false, 6, 0}, {true, true, 0, 6}};
    m_node.RemoveChild(&m_child, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "selected " << c.m_bSelected << " edited " << c.m_bEdited);
        m_pGenerator->SetSelected(c.m_bSelected);
        m_node.Flags().SetNodeFlag(NodeFlags::kNodeEdited, c.m_bEdited);
        RenderBatch first;
        RenderBatch second;
        m_node.GetDrawing().AddGeometry(GeometryPass::Branch, 0, true, -1, 0, &first, &second);
        EXPECT_EQ(c.m_uiFirst, first.GetVertexCount());
        EXPECT_EQ(c.m_uiSecond, second.GetVertexCount());
    }
    m_node.AddChild(&m_child, true);
}

TEST_F(SpineDrawing, TheMaterialFilterAndHidingLeaveTheNodesOwnGeometryOut)
{
    m_node.RemoveChild(&m_child, true);
    RenderBatch batch;
    m_node.GetDrawing().AddGeometry(GeometryPass::Branch, 0, true, 99, 0, &batch, nullptr);
    EXPECT_EQ(0u, batch.GetVertexCount());
    // The batch is reused: the filter on 99 left it empty, so the 6 vertices come from this call
    // alone.
    m_node.GetDrawing().AddGeometry(GeometryPass::Branch, 0, true, 11, 0, &batch, nullptr);
    EXPECT_EQ(6u, batch.GetVertexCount());
    // Hiding is tested with the filter off (-1), so that nothing but the hidden generator can keep
    // the geometry out.
    m_pGenerator->SetHidden(true);
    RenderBatch hidden;
    m_node.GetDrawing().AddGeometry(GeometryPass::Branch, 0, true, -1, 0, &hidden, nullptr);
    EXPECT_EQ(0u, hidden.GetVertexCount());
    m_node.AddChild(&m_child, true);
}

TEST_F(SpineDrawing, OnlyTheBranchPassMarksMaterialsAndOnlyForSkinsWithVertices)
{
    m_node.RemoveChild(&m_child, true);
    // Sets up three parts of a fork: part 0 with two triangles, part 1 with a branch skin that has
    // no vertices, and part 2 with one triangle.
    SetBifurcated(true);
    Part(0, 1).m_pBranchSkin = VerticesOnly(0);
    GiveGeometry(0, 2, 1);
    Part(0, 0).m_pFrondSkin = Triangles(1);
    RenderBatch batch;
    // The cap and frond passes have to run before the branch pass, because the library's list of
    // marks is not cleared in between and is checked for being empty first.
    m_node.GetDrawing().AddGeometry(GeometryPass::Cap, 0, true, -1, 0, &batch, nullptr);
    m_node.GetDrawing().AddGeometry(GeometryPass::Frond, 0, true, -1, 0, &batch, nullptr);
    EXPECT_TRUE(m_library.m_vFlagged.empty());
    m_node.GetDrawing().AddGeometry(GeometryPass::Branch, 0, true, -1, 0, &batch, nullptr);
    // One mark per part drawn, without merging duplicates, hence 11 twice.
    EXPECT_EQ((std::vector<int>{11, 11}), m_library.m_vFlagged) << "parts 0 and 2; part 1 has no vertices";
    m_node.AddChild(&m_child, true);
}

TEST_F(SpineDrawing, CapsAndFrondsAreShadedUnlessTheRenderStyleIsFlat)
{
    Part(0, 0).m_pFrondSkin = Triangles(1);
    // Either of the bits 0x4000 and 0x8000 is enough to turn shading off, while an unrelated bit
    // such as 0x100 leaves it on.
    const std::pair<uint32_t, bool> cases[] = {{0u, true}, {0x4000u, false}, {0x8000u, false}, {0x100u, true}};
    for (const auto& [uiFlags, bShaded] : cases)
    {
        SCOPED_TRACE(uiFlags);
        m_draw.m_uiFlags = uiFlags;
        RenderBatch batch;
        m_node.GetDrawing().AddGeometry(GeometryPass::Cap, 0, false, -1, 0, &batch, nullptr);
        m_node.GetDrawing().AddGeometry(GeometryPass::Frond, 0, false, -1, 0, &batch, nullptr);
        EXPECT_EQ(6u, batch.GetVertexCount());
        // The bit is expected to be set in the shaded rows and clear in the flat ones. The skins
        // are kept from row to row, so the passes must write it both ways: the first row sets it,
        // the second has to clear it, and the last has to set it again.
        EXPECT_EQ(bShaded, (Part(0, 0).m_pCap->m_sSkin.GetFlags() & NodeSkin::kFlagNoShadingThisPass) != 0);
        EXPECT_EQ(bShaded, (Part(0, 0).m_pFrondSkin->GetFlags() & NodeSkin::kFlagNoShadingThisPass) != 0);
    }
    // The cap and frond passes must leave the branch skin's flags alone.
    EXPECT_EQ(0, Part(0, 0).m_pBranchSkin->GetFlags() & NodeSkin::kFlagNoShadingThisPass);
}

TEST_F(SpineDrawing, FrondSkinsGoToTheFrondPassOrToTheLeafPassOfTheirWindGroup)
{
    m_node.RemoveChild(&m_child, true);
    // Strips have one triangle and mesh fronds two, so a count of 3, 6 or 9 reveals whether
    // strips, mesh or both were drawn.
    Part(0, 0).m_pFrondSkin = Triangles(1);
    Part(0, 0).m_pFrondMeshSkin = Triangles(2);
    struct Case
    {
        bool m_bLeafStyle;
        int m_nGroupOption;
        uint32_t m_uiFrondPass;
        uint32_t m_uiVariant1;
        uint32_t m_uiVariant2;
    };
    // Leaf style moves the fronds out of the frond pass altogether. The group option counts from 0
    // but the leaf pass's variant from 1, so option 0 is drawn by variant 1 and option 1 by
    // variant 2, and in each row exactly one of the three passes gets the 6 vertices.
    const Case cases[] = {{false, 0, 6, 0, 0}, {true, 0, 0, 6, 0}, {true, 1, 0, 0, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_bLeafStyle << " " << c.m_nGroupOption);
        SetLeafStyleFronds(c.m_bLeafStyle, c.m_nGroupOption);
        RenderBatch fronds, first, second;
        m_node.GetDrawing().AddGeometry(GeometryPass::Frond, 0, true, -1, 0, &fronds, nullptr);
        m_node.GetDrawing().AddGeometry(GeometryPass::LeafMesh, 0, true, -1, 1, &first, nullptr);
        m_node.GetDrawing().AddGeometry(GeometryPass::LeafMesh, 0, true, -1, 2, &second, nullptr);
        EXPECT_EQ(c.m_uiFrondPass, fronds.GetVertexCount()) << "the mesh fronds (two triangles) are drawn";
        EXPECT_EQ(c.m_uiVariant1, first.GetVertexCount());
        EXPECT_EQ(c.m_uiVariant2, second.GetVertexCount());
    }
    // Mesh fronds without vertices leave the frond strips to be drawn.
    SetLeafStyleFronds(false);
    // The mesh skin still exists but is empty, so the choice has to depend on its vertices and not
    // on the pointer.
    Part(0, 0).m_pFrondMeshSkin = VerticesOnly(0);
    RenderBatch fronds;
    m_node.GetDrawing().AddGeometry(GeometryPass::Frond, 0, true, -1, 0, &fronds, nullptr);
    EXPECT_EQ(3u, fronds.GetVertexCount());
    m_node.AddChild(&m_child, true);
}

TEST_F(SpineDrawing, SpineLinesJoinNeighbouringPointsWithTheSelectionAlpha)
{
    m_node.RemoveChild(&m_child, true);
    std::vector<SpineVertex>& spine = Part(0, 0).m_vSpine;
    // Each point's z equals its index and its wind value is the index plus 0.5, so a staged vertex
    // can be traced back to the point it came from.
    spine.resize(3);
    for (int i = 0; i < 3; ++i)
    {
        spine[static_cast<size_t>(i)].m_vPosition = ZelVector3(0.0f, 0.0f, static_cast<float>(i));
        spine[static_cast<size_t>(i)].m_afWind[0] = 0.5f + static_cast<float>(i);
    }
    struct Case
    {
        bool m_bSelected;
        bool m_bEdited;
        bool m_bUnselected;
        bool m_bLevelLimit;
        int m_nVertices;
        uint32_t m_uiAlpha; // the alpha byte of the packed colour
    };
    // Three points make two separate segments, hence 4 vertices. Alpha is 28 for a selected node,
    // 53 if it is also edited, and 0 for an unselected node drawn on request. The last row shows
    // that the level limit alone doesn't suppress the lines of the fixture's generator.
    const Case cases[] = {{true, false, false, false, 4, 28},  {true, true, false, false, 4, 53},
                          {false, false, false, false, 0, 0},  {false, false, true, false, 4, 0},
                          {true, false, false, true, 4, 28}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_bSelected << c.m_bEdited << c.m_bUnselected << c.m_bLevelLimit);
        m_pGenerator->SetSelected(c.m_bSelected);
        m_node.Flags().SetNodeFlag(NodeFlags::kNodeEdited, c.m_bEdited);
        ZelImmediateModeBuffer lines;
        m_node.GetDrawing().AddSelectionOverlay(true, 0, &lines, nullptr, c.m_bLevelLimit, c.m_bUnselected);
        ASSERT_EQ(c.m_nVertices, lines.GetVertexCount());
        // Segment ends in order, 0 to 1 and then 1 to 2; the middle point is staged twice.
        const int anPoint[4] = {0, 1, 1, 2};
        for (int k = 0; k < c.m_nVertices; ++k)
        {
            ZelStagedVertex vertex;
            ASSERT_TRUE(lines.GetImmediateDef().GetStagedVertex(static_cast<size_t>(k), vertex));
            EXPECT_EQ(static_cast<float>(anPoint[k]), vertex.m_pPosition[2]);
            EXPECT_EQ(c.m_uiAlpha, vertex.m_uiColor >> 24);
            EXPECT_EQ(0x00FFFFFFu, vertex.m_uiColor & 0x00FFFFFFu);
            // The wind value travels in texture coordinate set 6.
            ASSERT_NE(nullptr, vertex.m_apTexCoords[6]);
            EXPECT_EQ(0.5f + static_cast<float>(anPoint[k]), vertex.m_apTexCoords[6][0]);
        }
    }
    // Generators below level 2 draw no lines under the level limit.
    m_pGenerator->m_nLevel = 3;
    // Selected and with its spine points still in place, the node would draw 4 vertices; the level
    // limit is what removes them.
    m_pGenerator->SetSelected(true);
    ZelImmediateModeBuffer limited;
    m_node.GetDrawing().AddSelectionOverlay(true, 0, &limited, nullptr, true, false);
    EXPECT_EQ(0, limited.GetVertexCount());
    m_node.AddChild(&m_child, true);
}

TEST_F(SpineDrawing, TheBatchPassTakesTheNodeInTheColumnOfItsSeed)
{
    m_node.RemoveChild(&m_child, true);
    Part(0, 0).m_pFrondSkin = Triangles(1);
    // The column is the seed modulo the thread count: 5 % 3 = 2.
    m_node.m_iNodeSeed = 5;
    // All three threads run over the same node, yet three entries are expected in total, one each
    // for branch, cap and frond. Threads 0 and 1 must therefore skip it, or it would be drawn more
    // than once.
    for (int nThread = 0; nThread < 3; ++nThread)
        m_node.GetDrawing().AddInstanceGeometry(&m_model, 0, nThread, 3, false);
    ASSERT_EQ(3u, m_model.m_vEntries.size());
    const int anKinds[3] = {0, 2, 4};
    const uint32_t auiMaterials[3] = {11, 12, 13};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(anKinds[i], m_model.m_vEntries[i].m_nKind);
        EXPECT_EQ(2, m_model.m_vEntries[i].m_nColumn);
        EXPECT_EQ(auiMaterials[i], m_model.m_vEntries[i].m_uiMaterial);
    }
    // Leaf-style fronds of wind group 2 are kind 8; a selected-only pass
    // skips unselected nodes.
    m_model.m_vEntries.clear();
    SetLeafStyleFronds(true, 1);
    // Thread 2 is called directly, as it is the one that owns seed 5.
    m_node.GetDrawing().AddInstanceGeometry(&m_model, 0, 2, 3, false);
    ASSERT_EQ(3u, m_model.m_vEntries.size());
    // Branch and cap entries come first, so index 2 is the frond entry; the leaf style changes its
    // kind from 4 to 8.
    EXPECT_EQ(8, m_model.m_vEntries[2].m_nKind);
    m_model.m_vEntries.clear();
    m_node.GetDrawing().AddInstanceGeometry(&m_model, 0, 2, 3, true);
    EXPECT_TRUE(m_model.m_vEntries.empty());
    m_node.AddChild(&m_child, true);
}

TEST_F(SpineDrawing, TheNodesOwnDrawingBindsTheMaterialOfAKindItHolds)
{
    m_node.RemoveChild(&m_child, true);
    struct Case
    {
        const char* m_pName;
        std::function<void()> m_fnSetUp;
        int m_nKind;
        int m_nLod;
        std::vector<std::pair<int, int>> m_vBound;
    };
    // The rows depend on their order: each set-up changes the same node and later rows build on
    // what earlier ones left. A row that is moved or inserted can change the result of those after
    // it.
    const std::vector<Case> cases = {
        {"branch", [] {}, 0, 0, {{16, 11}}},
        {"cap", [] {}, 2, 0, {{50, 12}}},
        {"no level", [] {}, 0, 1, {}},
        {"negative level", [] {}, 0, -1, {}},
        {"other kind", [] {}, 6, 0, {}},
        {"no fronds", [] {}, 4, 0, {}},
        {"fork cap", [&] {
             // With the main part's cap gone, the binding of material 12 can come from the cap of
             // part 2 alone.
             Part(0, 0).m_pCap.reset();
             SetBifurcated(true);
             GiveGeometry(0, 2, 1, 1);
         },
         2, 0, {{50, 12}}},
        {"fork cap without bifurcation", [&] { SetBifurcated(false); }, 2, 0, {}},
        {"fork frond mesh only", [&] {
             // On a fork part, mesh fronds alone bind nothing; the next row adds strips to the
             // same part and the frond material 13 is bound.
             SetBifurcated(true);
             Part(0, 1).m_pFrondMeshSkin = Triangles(1);
         },
         4, 0, {}},
        {"fork frond strips", [&] { Part(0, 1).m_pFrondSkin = Triangles(1); }, 4, 0, {{79, 13}}},
        {"main frond mesh", [&] {
             // Without bifurcation the strips left on part 1 no longer count, so the mesh fronds
             // of the main part must be enough by themselves, unlike those of a fork.
             SetBifurcated(false);
             Part(0, 0).m_pFrondMeshSkin = Triangles(1);
         },
         4, 0, {{79, 13}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pName);
        // The set-ups run here, one at a time, and not when the table is built, which is what lets
        // the rows build on each other.
        c.m_fnSetUp();
        m_draw.m_vBound.clear();
        m_node.GetDrawing().PrepareGeometryCategory(c.m_nKind, c.m_nLod);
        EXPECT_EQ(c.m_vBound, m_draw.m_vBound);
    }
    m_node.AddChild(&m_child, true);
}

TEST(SpineGeneratorIcon, TheGeneratorsGeometrySwitchesChooseOneOfSixIcons)
{
    struct Case
    {
        bool m_bBranch, m_bFrond, m_bLeaf;
        const char* m_pPath;
    };
    // All eight combinations of the switches. The leaf switch matters only together with fronds,
    // so two pairs of rows share an icon and six different paths remain.
    const Case cases[] = {
        {true, false, false, "/../app_data/generator_branch.tga"},
        {true, false, true, "/../app_data/generator_branch.tga"},
        {true, true, true, "/../app_data/generator_branch-frond-leaf.tga"},
        {true, true, false, "/../app_data/generator_branch-frond.tga"},
        {false, false, false, "/../app_data/generator_spine.tga"},
        {false, false, true, "/../app_data/generator_spine.tga"},
        {false, true, true, "/../app_data/generator_frond_leaf.tga"},
        {false, true, false, "/../app_data/generator_frond.tga"},
    };
    RecordingSysApp app;
    RecordingIconBinder binder;
    GeneratorIconBinder::Install(&binder);
    CSpineNode node;
    // Keeps the properties alive, since the array handed to the node holds plain pointers to them.
    std::vector<std::unique_ptr<ZelProperty>> owned;
    CNode::GeneratorProperties properties(CSpineNode::kTemplateSize, nullptr);
    for (int nIndex : {CSpineNode::kGeometryTypesBranch, CSpineNode::kGeometryTypesFrond, CSpineNode::kLeafStyleFronds})
    {
        owned.push_back(std::make_unique<ZelProperty>("Switch", nullptr, ZEL_TYPE_BOOLEAN, false));
        properties[static_cast<size_t>(nIndex)] = owned.back().get();
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_pPath);
        // The choice is checked twice, first directly and then through the node, which has to read
        // the three switches from the right property slots.
        EXPECT_STREQ(c.m_pPath, SpineGeneratorIcons::Choose(c.m_bBranch, c.m_bFrond, c.m_bLeaf));
        properties[CSpineNode::kGeometryTypesBranch]->SetBool(c.m_bBranch);
        properties[CSpineNode::kGeometryTypesFrond]->SetBool(c.m_bFrond);
        properties[CSpineNode::kLeafStyleFronds]->SetBool(c.m_bLeaf);
        // Emptied so that the comparison below also proves that exactly one icon is bound per
        // call.
        binder.m_vPaths.clear();
        node.GetDrawing().BindIconTexture(properties, nullptr);
        EXPECT_EQ(std::vector<std::string>{c.m_pPath}, binder.m_vPaths);
    }
    // The binder is a local object, so it is uninstalled before it goes out of scope.
    GeneratorIconBinder::Install(nullptr);
}

TEST(SpineGeneratorIcon, EveryIconIsATgaImageInTheApplicationData)
{
    for (const char* pPath : SpineGeneratorIcons::s_apPaths)
    {
        SCOPED_TRACE(pPath);
        // Skipping three characters drops the leading "/..", so "/../app_data/generator_frond.tga"
        // becomes "../../app_data/generator_frond.tga" relative to the test data.
        const std::string strFile = TestDataPath(std::string("../..") + (pPath + 3));
        FILE* pFile = std::fopen(strFile.c_str(), "rb");
        ASSERT_NE(nullptr, pFile);
        unsigned char abHeader[18] = {};
        const size_t nRead = std::fread(abHeader, 1, sizeof(abHeader), pFile);
        // Closed before the assertion, which would leave the function on a short read and keep the
        // file open.
        std::fclose(pFile);
        ASSERT_EQ(sizeof(abHeader), nRead);
        EXPECT_EQ(2, abHeader[2]) << "uncompressed true colour";
        // The width is stored low byte first in bytes 12 and 13 of the header; byte 16 holds the
        // bits per pixel.
        EXPECT_EQ(32, abHeader[12] | (abHeader[13] << 8));
        EXPECT_EQ(32, abHeader[16]) << "with alpha";
    }
}
} // namespace
