#include "node/NodeHelperDrawing.h"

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
NodeHelperDrawing::ContextFlagReader s_pContextFlagReader = nullptr;

// Runs one geometry pass on the node alone: recursion off, every material.
void RunPass(CNode& node, const NodeDrawTable::Step& step, int nLod, RenderBatch* pTarget)
{
    const int nAllMaterials = -1;
    switch (step.m_ePass)
    {
    case NodeDrawTable::Pass::Zone: node.AddZoneGeometry(false, nAllMaterials, nLod, pTarget, nullptr); break;
    case NodeDrawTable::Pass::Branch: node.AddBranchGeometry(false, nAllMaterials, nLod, pTarget, nullptr); break;
    case NodeDrawTable::Pass::SubDiv: node.AddSubDivGeometry(false, nAllMaterials, nLod, pTarget, nullptr); break;
    case NodeDrawTable::Pass::Cap: node.AddCapGeometry(false, nAllMaterials, nLod, pTarget, nullptr); break;
    case NodeDrawTable::Pass::SubDivCap:
        node.AddSubDivCapGeometry(false, nAllMaterials, nLod, pTarget, nullptr);
        break;
    case NodeDrawTable::Pass::Frond: node.AddFrondGeometry(false, nAllMaterials, nLod, pTarget, nullptr); break;
    case NodeDrawTable::Pass::FacingLeaf:
        node.AddFacingLeafGeometry(false, nAllMaterials, nLod, step.m_nVariant, pTarget, nullptr);
        break;
    case NodeDrawTable::Pass::LeafMesh:
        node.AddLeafMeshGeometry(false, nAllMaterials, nLod, step.m_nVariant, pTarget, nullptr);
        break;
    case NodeDrawTable::Pass::Proxy: node.AddProxyGeometry(false, nAllMaterials, nLod, pTarget, nullptr); break;
    }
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
    if (node.IsDeleted() || node.IsNodeDeleted() || node.IsHidden())
        return;
    NodeDrawRenderer* pRenderer = NodeDrawRenderer::Get();
    NodeDrawModel* pModel = FindDrawModel(node);
    if (pRenderer == nullptr || pModel == nullptr)
        return;

    pRenderer->SaveEnableState();
    pRenderer->DisableLighting();
    const int nLod = pModel->GetCurrentLod();
    const bool bPickPass = pModel->IsPickPass();
    float fNotedDepth = pRenderer->GetPickedDepth();
    const std::uint32_t uiFlags = pModel->GetDrawFlags();

    if (node.IsCageDependent() && (uiFlags & NodeDrawTable::kFlagCagePreview) != 0)
    {
        node.PrepareDrawing();
        if (bPickPass && pRenderer->TestPick(&node))
            fNotedDepth = pRenderer->GetPickedDepth();
    }

    pRenderer->SetColor(1.0f, 0.5f, 0.0f, 1.0f);
    const bool abQuads[3] = {pModel->GetPrimitiveFlagA(), pModel->GetPrimitiveFlagB(), pModel->GetPrimitiveFlagC()};

    for (const NodeDrawTable::Row& row : NodeDrawTable::s_aRows)
    {
        if ((uiFlags & row.m_uiFlag) == 0)
            continue;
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
                pGroup->ResetUnlessBatch();

            {
                RenderBatch target(&pGroup->Solid());
                RunPass(node, step, nLod, &target);
            }
            pGroup->Finish();
            node.PrepareGeometryCategory(step.m_nCategory, nLod);

            const int nMode = step.m_nCategory == NodeDrawTable::kCategoryZone
                                  ? (s_pContextFlagReader != nullptr && s_pContextFlagReader(pContext) ? 1 : 0)
                                  : 1;
            if (row.m_bBranchGroup && s == 0)
                pRenderer->DisableLightingAndTexture2D();
            pModel->BindCategoryShader(step.m_nCategory, nMode);
            pGroup->Solid().DrawIndexed(
                NodeDrawTable::SolidPrimitive(step.m_nCategory, abQuads[0], abQuads[1], abQuads[2]));
            pGroup->Lines().DrawIndexed(NodeDrawTable::kPrimitiveLines);
            pGroup->Points().DrawIndexed(NodeDrawTable::kPrimitivePoints);
            pModel->UnbindShader(step.m_nCategory, nMode);

            const bool bFilled = !pGroup->Solid().IsEmpty();
            bRowFilled = bRowFilled || bFilled;
            const bool bTest = bVariantRow ? (s == row.m_nSteps - 1 && bRowFilled) : bFilled;
            if (bPickPass && bTest && pRenderer->TestPick(&node) && pRenderer->GetPickedDepth() != fNotedDepth)
            {
                fNotedDepth = pRenderer->GetPickedDepth();
                pModel->CommitBoundMaterial();
            }
        }
    }

    pRenderer->RestoreEnableState();
}
