#pragma once

#include "../../model/ModelTestFixture.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "generation/CLink.h"
#include "node/NodePropertyRecord.h"
#include "model/ObjectManager.h"
#include "nodes/cage/CageNode.h"
#include "nodes/subdiv/SubDivNode.h"

#include <vector>

// The three dirty flags a compute step clears.
constexpr uint8_t kAllDirty =
    NodeFlags::kStateSkeletonDirty | NodeFlags::kStateGeometryDirty | NodeFlags::kStateChildrenDirty;

// Moves the record's node edit away from neutral, as the bar would.
inline void EditRecord(NodePropertyRecord& record)
{
    if (CSplineProperty* pCurve = record.GetEditCurve())
    {
        pCurve->SetCurveValue(0.5f);
        pCurve->Changed();
        return;
    }
    ZelProperty* pEdit = record.GetEditProperty();
    if (pEdit->GetType() == ZEL_TYPE_INTEGER)
        pEdit->SetInt(2);
    else
        pEdit->SetFloat(0.5);
}

// A tree model with a cage generator below the root and a subdivision
// generator below the cage; nodes are hung by hand, filled by their
// generators, as the compute would.
class SubDivTestTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pCageGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateCage));
        m_pBranchGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSubDiv));
        ASSERT_NE(nullptr, m_pCageGenerator);
        ASSERT_NE(nullptr, m_pBranchGenerator);
        m_pCageGenerator->SetName("Cage");
        m_pBranchGenerator->SetName("Branches");
        CreateLink(&m_model, m_model.GetTreeGenerator(), m_pCageGenerator);
        CreateLink(&m_model, m_pCageGenerator, m_pBranchGenerator);
    }

    template <class TNode>
    TNode* AddNode(CGenerator* pGenerator, CNode* pParent, uint32_t uiSeedId = 0)
    {
        auto* pNode = static_cast<TNode*>(pGenerator->CreateNode());
        pNode->m_pGenerator = pGenerator;
        pNode->m_uiSeedId = uiSeedId;
        pGenerator->AddNode(pNode);
        pParent->AddChild(pNode, true);
        pGenerator->ApplyPropertiesToNode(pNode, false, true);
        return pNode;
    }

    CCageNode* AddCage() { return AddNode<CCageNode>(m_pCageGenerator, m_model.GetRootNode()); }
    CSubDivNode* AddBranch(CNode* pParent, uint32_t uiSeedId = 0)
    {
        return AddNode<CSubDivNode>(m_pBranchGenerator, pParent, uiSeedId);
    }

    ModelTestApp m_app;
    CTreeModel m_model;
    CGenerator* m_pCageGenerator = nullptr;
    CGenerator* m_pBranchGenerator = nullptr;
};
