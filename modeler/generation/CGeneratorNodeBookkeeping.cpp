// The generator's bookkeeping around its nodes: invalidation of the
// parents, hiding and showing, the template's data and the hidden state.

#include "generation/CGenerator.h"

#include "CSplineProperty.h"
#include "generation/CGenerationAlgorithm.h"
#include "generation/CGenerationModel.h"
#include "node/CNode.h"
#include "node/NodeGeneratorRules.h"

// Parents are found through the model's links, and marks go on the visible nodes of those parents,
// not on this generator's own. Hiding and showing instead write flags on this generator's own
// nodes, in parallel, each iteration touching one node. CacheHiddenState has to run before
// RestoreHiddenState, which writes back the single cached flag.
std::vector<CGenerator*> CGenerator::FindParentGenerators() const
{
    // The parents are the generators linked to this one.
    std::vector<CGenerator*> parents;
    if (m_pModel != nullptr)
        m_pModel->GetParentGenerators(this, parents);
    return parents;
}

void CGenerator::InvalidateParents()
{
    for (CGenerator* pGenerator : FindParentGenerators())
    {
        for (CNode* pNode : pGenerator->GetVisibleNodes())
            pNode->MarkChildrenDirty();
    }
}

void CGenerator::InvalidateParentMasks()
{
    for (CGenerator* pGenerator : FindParentGenerators())
    {
        for (CNode* pNode : pGenerator->GetVisibleNodes())
            pNode->RefreshMaskOptions();
    }
}

void CGenerator::ClearNodeEditsAfterLevelChange()
{
    // At level 0 node edits stay and the parents are not marked.
    if (m_nLevel == 0)
        return;
    InvalidateParents();
    for (CNode* pNode : m_nodeList.GetNodes())
    {
        pNode->ClearNodeEdits();
        pNode->GetHandDrawnEditing().LeaveHandDrawn();
    }
}

void CGenerator::HideAllNodes()
{
    if (m_bIsRootGenerator)
        return;
    // Older OpenMP accepts only a signed loop index, hence the cast.
    const long nCount = static_cast<long>(m_nodeList.GetNodes().size());
#pragma omp parallel for
    for (long i = 0; i < nCount; ++i)
        m_nodeList.GetNodes()[static_cast<size_t>(i)]->SetHidden(true);
}

void CGenerator::ShowAllNodes()
{
    if (m_bIsRootGenerator)
        return;
    const long nCount = static_cast<long>(m_nodeList.GetNodes().size());
#pragma omp parallel for
    for (long i = 0; i < nCount; ++i)
    {
        CNode* pNode = m_nodeList.GetNodes()[static_cast<size_t>(i)];
        pNode->SetHidden(false);
        // Hiding leaves this flag alone, so a hide and show pair also reveals nodes that were
        // hidden through a parent before it.
        pNode->SetHiddenByParent(false);
    }
}

void CGenerator::PrepareTemplateData()
{
    if (m_pTemplate != nullptr)
        m_pTemplate->PrepareGeneratorCompute(this, m_vProperties);
}

void CGenerator::PrepareCurves()
{
    for (ZelProperty* pProperty : GetPropertyList())
    {
        // The cast yields null for other property types and for null entries, so both are skipped.
        if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty))
            pCurve->PrepareCurveTables();
    }
    // Only the current mode's algorithm is prepared, so a later mode change needs another call.
    if (CGenerationAlgorithm* pAlgorithm = GetAlgorithm(m_nMode))
        pAlgorithm->PrepareCompute();
}

bool CGenerator::CacheHiddenState()
{
    m_bCachedHidden = IsHidden();
    return m_bCachedHidden;
}

void CGenerator::RestoreHiddenState()
{
    SetHidden(m_bCachedHidden);
}
