/*
 * Passes each step of a hand-drawn stroke on to the edit tools of the current tree model. The
 * tools are fetched anew for every call, so nothing from an earlier model is kept after SetModel.
 * Without a model the steps do nothing and there is no stroke node.
 */
#include "view/TreeStrokeModel.h"

#include "model/TreeModel.h"
#include "node/CNode.h"
#include "node/CNodeGenerator.h"

void TreeStrokeModel::SetHandDrawParent(CNode* pNode)
{
    if (m_pModel != nullptr)
        m_pModel->GetEditTools().SetHandDrawParent(pNode);
}

void TreeStrokeModel::BeginHandDrawnNode(float fStart, float fAngle, int nPart)
{
    if (m_pModel != nullptr)
        m_pModel->GetEditTools().BeginHandDrawnNode(fStart, fAngle, nPart);
}

CNode* TreeStrokeModel::GetStrokeNode() const
{
    return m_pModel != nullptr ? m_pModel->GetEditTools().GetStrokeNode() : nullptr;
}

bool TreeStrokeModel::IsHandDrawnNode(const CNode& node) const
{
    // Asks the node itself, so the answer does not depend on a model being set.
    const CNodeGenerator* pGenerator = node.GetGenerator();
    return pGenerator != nullptr && pGenerator->IsHandDrawn();
}

void TreeStrokeModel::ApplyHandDrawnStroke(const std::vector<ZelVector3>& points)
{
    if (m_pModel != nullptr)
        m_pModel->GetEditTools().ApplyHandDrawnStroke(points);
}

void TreeStrokeModel::EndHandDrawnStroke()
{
    if (m_pModel != nullptr)
        m_pModel->GetEditTools().EndHandDrawnStroke();
}
