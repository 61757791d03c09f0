// The generator's node lists beyond adding and removing: discarding for a
// new seed, the visible list, invalidation of the parents, hiding and
// showing, the count range, the closest node, node queries and the selection
// memory.

#include "generation/CGenerator.h"

#include "CSplineProperty.h"
#include "FormatWithThousands.h"
#include "ZelBox.h"
#include "generation/CGenerationAlgorithm.h"
#include "generation/CGenerationModel.h"
#include "node/DeleteSubtree.h"
#include "node/CNode.h"
#include "node/NodeGeneratorRules.h"
#include "node/NodeRemovalBatch.h"

#include <string>

void CGenerator::DiscardNodes()
{
    InvalidateParents();
    {
        NodeRemovalBatch batch;
        for (CNode* pNode : TopmostListedNodes())
        {
            ZelDisplayObject* pParent = pNode->GetParent();
            if (pParent != nullptr)
                pParent->RemoveChild(pNode, true);
            DeleteSubtree(pNode, true, true, true);
        }
        m_vLeavingNodes.clear();
    }
    m_vNodes.clear();
    m_vVisibleNodes.clear();
    m_uiNumNodes = 0;
    m_uiNumVisibleNodes = 0;
}

void CGenerator::RebuildVisibleNodeList()
{
    // The rebuild reads the nodes: no address of a destroyed one may be left.
    FlushRemovedNodes();
    m_vVisibleNodes.clear();
    for (CNode* pNode : m_vNodes)
    {
        if (!pNode->IsHidden())
            m_vVisibleNodes.push_back(pNode);
    }
    m_uiNumVisibleNodes = static_cast<uint32_t>(m_vVisibleNodes.size());
}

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
        for (CNode* pNode : pGenerator->m_vVisibleNodes)
            pNode->MarkChildrenDirty();
    }
}

void CGenerator::InvalidateParentMasks()
{
    for (CGenerator* pGenerator : FindParentGenerators())
    {
        for (CNode* pNode : pGenerator->m_vVisibleNodes)
            pNode->RefreshMaskOptions();
    }
}

void CGenerator::ClearNodeEditsAfterLevelChange()
{
    if (m_nLevel == 0)
        return;
    InvalidateParents();
    for (CNode* pNode : m_vNodes)
    {
        pNode->ClearNodeEdits();
        pNode->GetHandDrawnEditing().LeaveHandDrawn();
    }
}

void CGenerator::HideAllNodes()
{
    if (m_bIsRootGenerator)
        return;
    const long nCount = static_cast<long>(m_vNodes.size());
#pragma omp parallel for
    for (long i = 0; i < nCount; ++i)
        m_vNodes[static_cast<size_t>(i)]->SetHidden(true);
}

void CGenerator::ShowAllNodes()
{
    if (m_bIsRootGenerator)
        return;
    const long nCount = static_cast<long>(m_vNodes.size());
#pragma omp parallel for
    for (long i = 0; i < nCount; ++i)
    {
        CNode* pNode = m_vNodes[static_cast<size_t>(i)];
        pNode->SetHidden(false);
        pNode->SetHiddenByParent(false);
    }
}

void CGenerator::RevealHiddenNodes()
{
    for (CNode* pNode : m_vNodes)
    {
        if (pNode->IsHidden())
        {
            pNode->SetHidden(false);
            pNode->SetSelected(true);
        }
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
        if (const auto* pCurve = dynamic_cast<const CSplineProperty*>(pProperty))
            pCurve->PrepareCurveTables();
    }
    if (CGenerationAlgorithm* pAlgorithm = GetAlgorithm(m_nMode))
        pAlgorithm->PrepareCompute();
}

void CGenerator::UpdateCountRange()
{
    if (m_pTemplate == nullptr)
        return;
    uint32_t uiMin = 0;
    uint32_t uiMax = 0;
    m_pTemplate->GetGeneratorRules().GetCountRange(m_vProperties, this, uiMin, uiMax);
    m_uiMinCount = uiMin;
    m_uiMaxCount = uiMax;
}

void CGenerator::GetCountRange(unsigned& uiMin, unsigned& uiMax) const
{
    uiMin = m_uiMinCount;
    uiMax = m_uiMaxCount;
}

void CGenerator::UpdateClosestNode(CNode* pNode, float fValue)
{
#pragma omp critical(GeneratorClosestNode)
    {
        if (fValue < m_fClosestValue)
        {
            m_fClosestValue = fValue;
            m_pClosestNode = pNode;
        }
    }
}

void CGenerator::GetNodeBounds(ZelBox& box) const
{
    for (const CNode* pNode : m_vNodes)
    {
        if (pNode->GetBounds().IsValid())
            box.Union(pNode->GetBounds());
    }
}

void CGenerator::AppendNodes(unsigned& uiCursor, std::vector<CNode*>& out) const
{
    for (CNode* pNode : m_vNodes)
    {
        // The caller sized the vector; never write past it.
        if (uiCursor >= out.size())
            return;
        out[uiCursor++] = pNode;
    }
}

void CGenerator::SelectEditedNodes()
{
    for (CNode* pNode : m_vNodes)
        pNode->SetSelected(pNode->IsEdited());
}

std::string CGenerator::GetNodeCountText() const
{
    return FormatWithThousands(m_uiNumNodes);
}

void CGenerator::SelectGeneratorForNodes()
{
    std::vector<uint32_t> selection;
    for (size_t i = 0; i < m_vNodes.size(); ++i)
    {
        if (m_vNodes[i]->IsSelected())
            selection.push_back(static_cast<uint32_t>(i));
    }
    if (selection.empty())
    {
        SetSelected(false);
        return;
    }
    m_vNodeSelection = std::move(selection);
    SetSelected(true);
}

void CGenerator::RememberSelectedNodes()
{
    for (size_t i = 0; i < m_vNodes.size(); ++i)
    {
        if (m_vNodes[i]->IsSelected())
            m_vNodeSelection.push_back(static_cast<uint32_t>(i));
    }
}

void CGenerator::CollectRememberedNodes(std::vector<CNode*>& out) const
{
    if (m_vNodes.empty())
        return;
    for (uint32_t uiIndex : m_vNodeSelection)
        out.push_back(m_vNodes[uiIndex % m_vNodes.size()]);
}

void CGenerator::RestoreNodeSelection()
{
    if (IsSelected() && !m_vNodes.empty())
    {
        for (uint32_t uiIndex : m_vNodeSelection)
            m_vNodes[uiIndex % m_vNodes.size()]->SetSelected(true);
    }
    SetSelected(false);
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
