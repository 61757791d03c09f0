/*
 * Draws one node's own geometry in a flat colour and, in a pick pass, tests it for a hit on the
 * way. DrawHelpers turns away deleted or hidden nodes and a missing model or renderer before the
 * renderer's helper drawing starts; its callback then walks the rows of NodeDrawTable, where each
 * step fills buffers, prepares its category and passes both to the renderer. The noted pick depth
 * is carried through the whole walk and decides when the bound material is committed.
 */
#include "node/NodeHelperDrawing.h"

#include "HostServices.h"
#include "node/CNode.h"
#include "node/CNodeTreeModel.h"
#include "node/NodeDrawBuffers.h"
#include "node/NodeDrawModel.h"
#include "node/NodeDrawRenderer.h"
#include "node/NodeDrawTable.h"
#include "node/RenderBatch.h"

#include <memory>

namespace
{
// Shared by every node's drawing; while it is null the zone category gets shader mode 0.
NodeHelperDrawing::ContextFlagReader s_pContextFlagReader = nullptr;

// Runs one geometry pass on the node alone: recursion off, every material.
void RunPass(CNode& node, const NodeDrawTable::Step& step, int nLod, RenderBatch* pTarget)
{
    const int nAllMaterials = -1;
    node.GetDrawing().AddGeometry(step.m_ePass, nLod, false, nAllMaterials, step.m_nVariant, pTarget, nullptr);
}
} // namespace

void NodeHelperDrawing::SetContextFlagReader(ContextFlagReader pReader)
{
    s_pContextFlagReader = pReader;
}

NodeDrawModel* NodeHelperDrawing::FindDrawModel(const CNode& node)
{
    CNodeTreeModel* pModel = node.GetTreeModel();
    return pModel != nullptr ? pModel->GetDrawModel() : nullptr;
}

void NodeHelperDrawing::DrawHelpers(CNode& node, RenderContext* pContext)
{
    if (node.IsDeleted() || node.Flags().IsNodeDeleted() || node.IsHidden())
        return;
    NodeDrawModel* pModel = FindDrawModel(node);
    if (pModel == nullptr)
        return;
    NodeDrawRenderer* pRenderer = NodeDrawRenderer::ForDrawing();
    if (pRenderer == nullptr)
        return;

    NodeDrawRenderer::HelperDrawing drawing;
    drawing.m_color = ZelRgba(1.0f, 0.5f, 0.0f, 1.0f);
    // The lambda captures locals by reference, so it may only run during the DrawHelpers call
    // below.
    drawing.m_fnDrawCategories = [&]() { DrawCategories(node, *pModel, *pRenderer, pContext); };
    pRenderer->DrawHelpers(drawing);
}

void NodeHelperDrawing::DrawCategories(CNode& node, NodeDrawModel& model, NodeDrawRenderer& renderer,
                                       RenderContext* pContext)
{
    const int nLod = model.GetCurrentLod();
    const bool bPickPass = model.IsPickPass();
    // Depth before this node draws: a later test counts as a new hit only when the depth differs
    // from it.
    float fNotedDepth = renderer.GetPickedDepth();
    const std::uint32_t uiFlags = model.GetDrawFlags();

    if (node.GetKindTraits().m_bCageDependent && (uiFlags & NodeDrawTable::kFlagCagePreview) != 0)
    {
        node.GetDrawing().PrepareDrawing();
        // A hit here only moves the noted depth and commits no material; a category drawn later
        // must change the depth again to commit one.
        if (bPickPass && renderer.TestPick(&node))
            fNotedDepth = renderer.GetPickedDepth();
    }

    const bool abQuads[3] = {model.GetQuadBranches(), model.GetQuadSubdivision(), model.GetQuadLeaves()};

    for (const NodeDrawTable::Row& row : NodeDrawTable::s_aRows)
    {
        if ((uiFlags & row.m_uiFlag) == 0)
            continue;
        // The steps of a row share one group, made at the first step and freed when the row ends.
        std::unique_ptr<NodeDrawBuffers> pGroup;
        // The two leaf variants are picked together: once, when either drew.
        const bool bVariantRow = row.m_aSteps[0].m_nVariant != 0;
        bool bRowFilled = false;
        for (int s = 0; s < row.m_nSteps; ++s)
        {
            const NodeDrawTable::Step& step = row.m_aSteps[s];
            if (!pGroup)
                pGroup = std::make_unique<NodeDrawBuffers>();
            else
                pGroup->ResetUnlessBatch(node.GetHostServices());

            {
                // The inner scope destroys the batch before Finish runs on the buffers it points
                // to.
                RenderBatch target(&pGroup->Solid());
                target.SetGuideBuffers(&pGroup->Lines(), &pGroup->Points());
                RunPass(node, step, nLod, &target);
            }
            pGroup->Finish();
            node.GetDrawing().PrepareGeometryCategory(step.m_nCategory, nLod);

            NodeDrawRenderer::CategoryDrawing category;
            category.m_pBuffers = pGroup.get();
            category.m_nSolidPrimitive =
                NodeDrawTable::SolidPrimitive(step.m_nCategory, abQuads[0], abQuads[1], abQuads[2]);
            category.m_pModel = &model;
            category.m_nCategory = step.m_nCategory;
            category.m_nShaderMode =
                step.m_nCategory == NodeDrawTable::kCategoryZone
                    ? (s_pContextFlagReader != nullptr && s_pContextFlagReader(pContext) ? 1 : 0)
                    : 1;
            category.m_bLightingAndTexturingOff = row.m_bBranchGroup && s == 0;
            renderer.DrawCategory(category);

            const bool bFilled = !pGroup->Solid().IsEmpty();
            bRowFilled = bRowFilled || bFilled;
            // With two variant steps where only the first has solids, step 0 is not tested, and
            // step 1 is, because bRowFilled still holds the first result.
            const bool bTest = bVariantRow ? (s == row.m_nSteps - 1 && bRowFilled) : bFilled;
            // TestPick must run before the depth is read, since the comparison is about the depth
            // after the test.
            if (bPickPass && bTest && renderer.TestPick(&node) && renderer.GetPickedDepth() != fNotedDepth)
            {
                fNotedDepth = renderer.GetPickedDepth();
                model.CommitBoundMaterial();
            }
        }
    }
}
