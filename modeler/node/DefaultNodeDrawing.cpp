// The node base's part of the render passes: each pass goes on into the
// child nodes in child-list order, each child through its own drawing.

#include "node/DefaultNodeDrawing.h"

#include "node/CNode.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"
#include "node/ModelComputeState.h"
#include "node/NodeDrawQueries.h"

// Decides for the whole subtree, since the passes here reach the children only through this node.
// The tests run from outright refusals to the model's limits, and the first that applies settles
// the answer.
bool DefaultNodeDrawing::DescendsIntoChildren(RenderPass ePass, bool bRecurse) const
{
    // Instance and Overlays have no recursion flag of their own; their callers pass true and it is
    // not looked at.
    const bool bTakesRecursion = ePass != RenderPass::Instance && ePass != RenderPass::Overlays;
    if (bTakesRecursion && !bRecurse)
        return false;
    switch (ePass)
    {
        // The leaf pass is not stopped here, as leaves below such a generator still have to be
        // reached.
        case RenderPass::BranchGeometry:
            // Branch-like geometry never hangs below generators that only carry leaves.
            if (m_node.m_pGenerator != nullptr && m_node.m_pGenerator->HasOnlyLeavesBelow())
                return false;
            break;
        default:
            break;
    }

    if (m_node.IsHidden() || IsRemovedFromDrawing(m_node))
        return false;
    // Failed generation ends these three passes at the node, while branch and leaf geometry still
    // go on to the children.
    const bool bSkipsFailed =
        ePass == RenderPass::SelectionOverlay || ePass == RenderPass::Instance || ePass == RenderPass::Overlays;
    if (bSkipsFailed && m_node.Flags().HasNodeFlag(NodeFlags::kNodeGenerationFailed))
        return false;

    const CNodeTreeModel* pModel = m_node.GetTreeModel();
    // Without a model there are no limits to apply.
    if (pModel == nullptr)
        return true;
    // The model's own instance pass goes past the level and selection limits below.
    if (ePass == RenderPass::Instance && pModel->IsInstancePass())
        return true;
    const ModelComputeState& state = pModel->GetComputeState();
    if (state.m_bDrawEverything)
        return true;
    // Interactive degradation: work spared while generating is spared here too.
    if (m_node.IsSelected() || m_node.IsGeneratorSelected())
        return false;
    // Level 1 under a limit of 2 continues, level 2 stops. The unsigned comparison turns a
    // negative limit into a huge one: -1 lets levels 0, 1, 2 and so on through.
    return static_cast<unsigned>(m_node.m_pGenerator->GetLevel()) < static_cast<unsigned>(state.m_nLevelLimit);
}

void DefaultNodeDrawing::AddGeometry(GeometryPass ePass, int nLod, bool bRecurse, int nMaterial, int nVariant,
                                     RenderBatch* pBatch, RenderBatch* pSecond)
{
    // Fronds, caps, zones and proxies count as branch geometry here, so they too stop at
    // generators with only leaves below.
    const bool bLeafPass = ePass == GeometryPass::LeafMesh || ePass == GeometryPass::FacingLeaf;
    if (!DescendsIntoChildren(bLeafPass ? RenderPass::LeafGeometry : RenderPass::BranchGeometry, bRecurse))
        return;
    // Children get true: the caller's bRecurse matters only at the node where the pass starts.
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetDrawing().AddGeometry(ePass, nLod, true, nMaterial, nVariant, pBatch, pSecond);
}

void DefaultNodeDrawing::AddSelectionOverlay(bool bRecurse, int nLod, ZelImmediateModeBuffer* pFirst,
                                             ZelImmediateModeBuffer* pSecond, bool bSkip, bool bIncludeUnselected)
{
    if (!DescendsIntoChildren(RenderPass::SelectionOverlay, bRecurse))
        return;
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetDrawing().AddSelectionOverlay(true, nLod, pFirst, pSecond, bSkip, bIncludeUnselected);
}

// The thread index and count are handed on unchanged; no work is divided at this level.
void DefaultNodeDrawing::AddInstanceGeometry(CNodeTreeModel* pModel, int nLod, int nThread, int nThreadCount,
                                             bool bSelectedOnly)
{
    if (!DescendsIntoChildren(RenderPass::Instance, true))
        return;
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetDrawing().AddInstanceGeometry(pModel, nLod, nThread, nThreadCount, bSelectedOnly);
}

void DefaultNodeDrawing::DrawOverlays(bool bDrawLit, int nLod)
{
    if (!DescendsIntoChildren(RenderPass::Overlays, true))
        return;
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetDrawing().DrawOverlays(bDrawLit, nLod);
}

// Guides share the selection overlay's conditions, so a node whose generation failed ends them
// too.
void DefaultNodeDrawing::AddGuideGeometry(bool bRecurse, int nLod, NodeDrawBuffers* pFirst, NodeDrawBuffers* pSecond,
                                          bool bNavigation, bool bSimplified)
{
    if (!DescendsIntoChildren(RenderPass::SelectionOverlay, bRecurse))
        return;
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetDrawing().AddGuideGeometry(true, nLod, pFirst, pSecond, bNavigation, bSimplified);
}

void DefaultNodeDrawing::PrepareDrawing() {}

void DefaultNodeDrawing::PrepareGeometryCategory(int, int) {}

// With no binder installed, the texture binding stays as it was.
void DefaultNodeDrawing::BindIconTexture(const GeneratorProperties&, CNodeGenerator*)
{
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindDefaultIcon();
}
