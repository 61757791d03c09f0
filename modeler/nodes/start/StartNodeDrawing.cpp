// The root node's render passes: guide lines of the ground disc for the
// helper and selection drawing, and the disc skin for the render batches.

#include "nodes/start/StartNode.h"

#include "ZelDisplayObject.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/CNodeGenerator.h"
#include "node/NodeDrawBuffers.h"
#include "node/RenderBatch.h"
#include "nodes/GroundDiscGuide.h"

#include <memory>

namespace
{
// The translucent category the disc is batched in.
const int kDiscCategory = 14;

void AppendGuide(const CStartNode& node, float fSink, float fAlpha, NodeDrawBuffers& buffers)
{
    GroundDiscGuide::Append(node.m_fRadius, fSink, fAlpha, buffers.Lines(), buffers.Points());
}
} // namespace

bool CStartNode::IsGuideSkipped() const
{
    const CNodeGenerator* pGenerator = GetGenerator();
    const bool bGeneratorHidden =
        pGenerator != nullptr && pGenerator->AsDisplayObject() != nullptr && pGenerator->AsDisplayObject()->IsHidden();
    return IsDisabled() || IsNodeDeleted() || IsHidden() || bGeneratorHidden || m_fRadius == 0.0f;
}

bool CStartNode::IsSelectedOrGeneratorSelected() const
{
    if (IsSelected())
        return true;
    const CNodeGenerator* pGenerator = GetGenerator();
    return pGenerator != nullptr && pGenerator->AsDisplayObject() != nullptr &&
           pGenerator->AsDisplayObject()->IsSelected();
}

float CStartNode::GuideAlpha() const
{
    if (!IsSelectedOrGeneratorSelected())
        return 0.0f;
    return IsEdited() ? 0.21f : 0.11f;
}

void CStartNode::DrawHelperLines(bool bFirstPass, int nLod, NodeDrawBuffers* pBuffers, NodeDrawBuffers* pSelected)
{
    if (!IsGuideSkipped())
    {
        NodeDrawBuffers* pTarget = pBuffers;
        if (pSelected != nullptr)
        {
            if (!IsSelectedOrGeneratorSelected())
                pTarget = nullptr;
            else if (IsEdited())
                pTarget = pSelected;
        }
        if (pTarget != nullptr)
            AppendGuide(*this, RecordFloat(kShapeSink), GuideAlpha(), *pTarget);
    }
    if (!bFirstPass || pBuffers == nullptr)
        return;
    RenderBatch first(&pBuffers->Solid());
    first.SetGuideBuffers(&pBuffers->Lines(), &pBuffers->Points());
    std::unique_ptr<RenderBatch> pSecond;
    if (pSelected != nullptr)
    {
        pSecond = std::make_unique<RenderBatch>(&pSelected->Solid());
        pSecond->SetGuideBuffers(&pSelected->Lines(), &pSelected->Points());
    }
    CNode::AddGeometry(GeometryPass::Zone, nLod, true, -1, 0, &first, pSecond.get());
}

void CStartNode::AddGuideGeometry(bool bRecurse, int nLod, NodeDrawBuffers* pFirst, NodeDrawBuffers* pSecond,
                                  bool bNavigation, bool bSimplified)
{
    if (!(bNavigation && bSimplified))
        DrawHelperLines(false, nLod, pFirst, pSecond);
    CNode::AddGuideGeometry(bRecurse, nLod, pFirst, pSecond, bNavigation, bSimplified);
}

void CStartNode::DrawSelectedHelperLines(bool bFirstPass, int nLod, NodeDrawBuffers* pBuffers, bool bForce,
                                         bool bSkip)
{
    if (pBuffers == nullptr)
        return;
    if (!bSkip && !IsGuideSkipped() && (IsSelectedOrGeneratorSelected() || bForce))
    {
        HostServices& host = GetHostServices();
        if (!host.HideGuides())
            AppendGuide(*this, RecordFloat(kShapeSink), GuideAlpha(), *pBuffers);
    }
    if (bFirstPass)
        CNode::AddSelectionOverlay(true, nLod, &pBuffers->Lines(), &pBuffers->Points(), bSkip, bForce);
}

void CStartNode::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                     bool bSelectedOnly)
{
    // One column adds the disc: the node's number picks it.
    const int nColumns = nThreadCount > 0 ? nThreadCount : 1;
    const bool bOwnColumn = m_iNodeSeed % nColumns == nThread;
    if (bOwnColumn && !IsGuideSkipped() && (!bSelectedOnly || IsSelectedOrGeneratorSelected()))
    {
        if (pModel != nullptr)
            pModel->AddToRenderBatch(kDiscCategory, nLod, nThread, 0, m_pDisc.get(), 0,
                                     static_cast<int>(m_pDisc->GetVertexCount()));
    }
    CNode::AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}
