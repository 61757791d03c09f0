/*
 * Provides a tree model, a generator, a node and a skin builder for tests of a node's helper
 * drawing. A test gives the model and the node the same event log, runs the drawing and then reads
 * the order of shader calls and geometry passes from the log. The node's passes also add skins
 * chosen by the test to the render batch, so the test decides what geometry a category yields. The
 * log must outlive the model and the node, which hold it by reference.
 */
#pragma once

// A node, generator and tree model that serve a node's helper drawing in
// tests; every call they receive goes to one event log.

#include "NodeDrawFakes.h"

#include "HostServices.h"
#include "UnownedHostServices.h"
#include "node/CNodeKind.h"
#include "node/DefaultNodeDrawing.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawModel.h"
#include "node/NodeSkin.h"
#include "node/RenderBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace node_draw_test
{
// A tree model that only serves drawing; every call it receives is logged.
class DrawingModel : public CNodeTreeModel, public ControlPointModel, public NodeDrawModel
{
public:
    // BindCategoryShader, UnbindShader and CommitBoundMaterial write to the log. The other
    // overrides do nothing or answer with a constant or with a public member that the test can
    // set.
    explicit DrawingModel(EventLog& log) : m_log(log) {}

    void GetLinkTargetsFrom(const CNodeGenerator*, std::vector<CNodeGenerator*>&) const override {}
    void RequestCompute() override {}
    void DeleteNode(CNode*) override {}
    // The model is its own control point model and draw model, so one object serves all three
    // interfaces and they share its lifetime.
    ControlPointModel& GetControlPointModel() override { return *this; }
    void RemoveControlPoints(CNode*, bool) override {}
    void AddEditedNode(CNode*) override {}
    const ModelComputeState& GetComputeState() const override { return m_state; }
    bool IsNodeEditingMode() const override { return false; }
    bool HasPlacementLimit() const override { return false; }
    bool IsInstancePass() const override { return false; }
    NodeDrawModel* GetDrawModel() override { return this; }
    // Code under test that asks for tree settings gets null here.
    TreeSettingsModel* GetTreeSettings() override { return nullptr; }
    void AddToRenderBatch(int, int, int, std::uint32_t, NodeSkin*, int, int) override {}

    std::uint32_t GetDrawFlags() const override { return m_uiDrawFlags; }
    bool GetQuadBranches() const override { return m_abQuads[0]; }
    bool GetQuadSubdivision() const override { return m_abQuads[1]; }
    bool GetQuadLeaves() const override { return m_abQuads[2]; }
    int GetCurrentLod() const override { return m_nLod; }
    bool IsPickPass() const override { return m_bPickPass; }
    void BindCategoryShader(int nCategory, int nMode) override
    {
        m_log.push_back("bind " + std::to_string(nCategory) + " mode " + std::to_string(nMode));
    }
    // The mode is left out of the entry, so two unbind calls that differ only in mode look the
    // same in the log.
    void UnbindShader(int nCategory, int) override { m_log.push_back("unbind " + std::to_string(nCategory)); }
    void CommitBoundMaterial() override { m_log.push_back("commit material"); }

    ModelComputeState m_state;
    std::uint32_t m_uiDrawFlags = 0;
    // In order: branches, subdivision, leaves, as the three getters above read them.
    bool m_abQuads[3] = {false, false, false};
    int m_nLod = 2;
    bool m_bPickPass = false;

private:
    EventLog& m_log;
};

// Gives a node a way to its tree model and otherwise answers with neutral values. It has no log,
// so calls to it leave no trace.
class DrawingGenerator : public CNodeGenerator
{
public:
    // The pointer is kept without taking ownership, so the model must outlive the generator.
    explicit DrawingGenerator(CNodeTreeModel* pModel) : m_pModel(pModel) {}

    ZelDisplayObject* AsDisplayObject() override { return nullptr; }
    const ZelDisplayObject* AsDisplayObject() const override { return nullptr; }
    CNodeTreeModel* GetTreeModel() const override { return m_pModel; }
    bool HasDescendants() const override { return false; }
    bool IsHandDrawn() const override { return false; }
    bool HasOnlyLeavesBelow() const override { return false; }
    CNode* GetTemplateNode() const override { return nullptr; }
    int GetLevel() const override { return 1; }
    bool AnyCollectionEnabled() const override { return false; }
    // Reports success without adding a placement, so no children come from this generator.
    bool ComputePlacements(uint32_t, std::vector<ChildPlacement>&, float, CNode*) override { return true; }
    CNode* CreateNode() override { return nullptr; }
    void AddNode(CNode*) override {}
    void RemoveNode(CNode*) override {}
    void ApplyPropertiesToNode(CNode*, bool, bool) override {}

private:
    CNodeTreeModel* m_pModel;
};

// A node whose geometry passes add the skin set for their category (when
// any) and log their call: "pass <category> lod <lod>".
class DrawingNode : public CNodeKind<DrawingNode>
{
public:
    explicit DrawingNode(EventLog& log) : m_log(log) {}

    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "DrawingNode"; }
    const char* GetKindName() const override { return "Drawing"; }
    ZelGuid GetKindId() const override { return ZelGuid(); }
    // The new node shares the log but starts with no skins and default traits. The caller receives
    // a raw pointer and has to delete it.
    DrawingNode* MakeInstance() const { return new DrawingNode(m_log); }
    const std::vector<std::string>& GetSeedNames() const override { return m_vNoNames; }
    const std::vector<PropertyTemplateRecord>& GetPropertyTemplate() const override { return m_vNoTemplate; }
    const std::vector<int32_t>& GetPropertyOrder() const override { return m_vNoOrder; }
    bool ComputeChildFrame(float, float, ZelVector3&, ZelMatrix3&, ZelMatrix3&, float&, PlacementContext*, uint32_t,
                           CNodeGenerator*, bool) override
    {
        return false;
    }

    // The node's passes; test kinds derived from the node derive their
    // drawing from this one.
    class Drawing : public DefaultNodeDrawing
    {
    public:
        explicit Drawing(DrawingNode& node)
            : DefaultNodeDrawing(node)
            , m_node(node)
        {
        }
        // Turns the pass and its variant into a category number and hands the rest to Add in
        // another order: Add takes the recursion flag and the material before the level of detail.
        void AddGeometry(GeometryPass p, int l, bool r, int m, int v, RenderBatch* b, RenderBatch* s) override
        {
            m_node.Add(CategoryOf(p, v), r, m, l, v, b, s);
        }
        void PrepareDrawing() override { m_node.m_log.push_back("prepare drawing"); }
        void PrepareGeometryCategory(int nCategory, int nLod) override
        {
            m_node.m_log.push_back("prepare " + std::to_string(nCategory) + " lod " + std::to_string(nLod));
        }

    private:
        DrawingNode& m_node;
    };
    // Virtual, so a derived test kind can return its own drawing in place of m_drawing.
    NodeDrawing& GetDrawing() override { return m_drawing; }
    const NodeKindTraits& GetKindTraits() const override { return m_traits; }

    // The skins are not owned and must live until the drawing is done. Add dereferences what it
    // finds, so a category without geometry is left out of the map and not stored as null.
    std::map<int, NodeSkin*> m_skins; // category -> geometry added by its pass
    NodeKindTraits m_traits;
    // Every pass must see the node alone: no recursion, every material, no
    // second batch, and a variant only in the leaf passes.
    int m_nBadArguments = 0;

private:
    // The variant matters for the two leaf passes alone: FacingLeaf gives 5 for variant 1 and 7
    // for any other, LeafMesh 6 and 8. The remaining passes ignore it here, and Add checks it
    // afterwards.
    static int CategoryOf(GeometryPass ePass, int nVariant)
    {
        switch (ePass)
        {
            case GeometryPass::Branch:
                return 0;
            case GeometryPass::SubDiv:
                return 1;
            case GeometryPass::Cap:
                return 2;
            case GeometryPass::SubDivCap:
                return 3;
            case GeometryPass::Frond:
                return 4;
            case GeometryPass::FacingLeaf:
                return nVariant == 1 ? 5 : 7;
            case GeometryPass::LeafMesh:
                return nVariant == 1 ? 6 : 8;
            case GeometryPass::Zone:
                return 13;
            case GeometryPass::Proxy:
                return 15;
        }
        // Reached when the value matches none of the cases. It would show up in the log as "pass
        // -1".
        return -1;
    }
    void Add(int nCategory, bool bRecurse, int nMaterial, int nLod, int nVariant, RenderBatch* pBatch,
             RenderBatch* pSecond)
    {
        // Categories 5 to 8 are the leaf passes, which need a nonzero variant, while the others
        // need 0. A FacingLeaf call with variant 0 maps to 7 and is counted as bad, as is a Branch
        // call with variant 1.
        const bool bLeaf = nCategory >= 5 && nCategory <= 8;
        // A call counts once however many of its arguments are wrong, and it is still logged, so
        // the order of passes can be checked separately.
        if (bRecurse || nMaterial != -1 || pSecond != nullptr || pBatch == nullptr || (bLeaf != (nVariant != 0)))
            ++m_nBadArguments;
        m_log.push_back("pass " + std::to_string(nCategory) + " lod " + std::to_string(nLod));
        auto it = m_skins.find(nCategory);
        // A null batch has already been counted above; the test here keeps it from being
        // dereferenced.
        if (it != m_skins.end() && pBatch != nullptr)
            pBatch->AddSkin(UnownedHostServices(), *it->second, false, false);
    }

    EventLog& m_log;
    std::vector<std::string> m_vNoNames;
    std::vector<PropertyTemplateRecord> m_vNoTemplate;
    std::vector<int32_t> m_vNoOrder;
    Drawing m_drawing{*this};
};

// uiCount separate unit triangles (or quads with bQuads) at the origin.
inline void MakeSkin(NodeSkin& skin, std::uint32_t uiCount, bool bQuads)
{
    const std::uint32_t uiCorners = bQuads ? 4 : 3;
    // A failed assertion leaves this function but not the test that called it, so the caller
    // carries on with an unfinished skin. The macro also requires the function to return void.
    ASSERT_TRUE(skin.ResizeVertices(uiCount * uiCorners));
    for (std::uint32_t i = 0; i < uiCount * uiCorners; ++i)
    {
        skin.GetVertices()[i].InitComplete();
        // Corner 1 gets x = 1 and corners from 2 on get y = 1, so a triangle runs through (0, 0),
        // (1, 0) and (0, 1).
        skin.GetVertices()[i].m_afPosition[0] = static_cast<float>(i % uiCorners == 1);
        skin.GetVertices()[i].m_afPosition[1] = static_cast<float>(i % uiCorners >= 2);
        skin.GetExtras()[i] = NodeSkinVertexExtra();
    }
    std::vector<std::uint32_t> vIndices;
    // No vertex is shared, so each index equals its own position: two triangles give 0 to 5.
    for (std::uint32_t i = 0; i < uiCount * uiCorners; ++i)
        vIndices.push_back(i);
    if (bQuads)
    {
        skin.SetQuads(vIndices.data(), static_cast<std::uint32_t>(vIndices.size()), true);
    }
    else
    {
        // std::copy writes into existing storage and does not enlarge it, so the indices must be
        // resized first.
        ASSERT_TRUE(skin.ResizeIndices(static_cast<std::uint32_t>(vIndices.size())));
        std::copy(vIndices.begin(), vIndices.end(), skin.GetIndices());
    }
}

} // namespace node_draw_test
