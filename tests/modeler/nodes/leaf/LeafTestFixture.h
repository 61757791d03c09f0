#pragma once

#include "../../model/ModelTestFixture.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "node/NodePropertyRecord.h"
#include "nodes/leaf/LeafNode.h"

#include <gtest/gtest.h>

// A model with one leaf generator; leaves hang below the root node (or a
// given parent) with their generator's values applied.
class LeafTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf));
        ASSERT_NE(nullptr, m_pGenerator);
        m_pGenerator->SetName("Leaves");
    }

    CLeafNode* AddLeaf(CNode* pParent = nullptr)
    {
        auto* pLeaf = static_cast<CLeafNode*>(m_pGenerator->CreateNode());
        pLeaf->m_pGenerator = m_pGenerator;
        m_pGenerator->AddNode(pLeaf);
        (pParent != nullptr ? pParent : m_model.GetRootNode())->AddChild(pLeaf, true);
        m_pGenerator->ApplyPropertiesToNode(pLeaf, false, true);
        return pLeaf;
    }

    ZelProperty* Property(int nIndex) const { return m_pGenerator->GetProperty(static_cast<unsigned>(nIndex)); }
    CSplineProperty* Curve(int nIndex) const { return dynamic_cast<CSplineProperty*>(Property(nIndex)); }
    const CNode::GeneratorProperties& Properties() const { return m_pGenerator->GetDerivedProperties(); }

    // The leaf's node edits made as selecting it in node-editing mode does.
    static void PrepareEdits(CLeafNode* pLeaf) { pLeaf->Edits().PrepareNodeEditing(); }
    // A curve record's edit is a curve: its value is the offset.
    static void SetCurveEdit(CLeafNode* pLeaf, int nIndex, float fValue)
    {
        CSplineProperty* pCurve = pLeaf->Records().GetPropertyRecord(nIndex)->GetEditCurve();
        ASSERT_NE(nullptr, pCurve);
        pCurve->SetCurveValue(fValue);
        pCurve->Changed();
    }
    static ZelProperty* Edit(CLeafNode* pLeaf, int nIndex)
    {
        return pLeaf->Records().GetPropertyRecord(nIndex)->GetEditProperty();
    }

    ModelTestApp m_app;
    CTreeModel m_model;
    CGenerator* m_pGenerator = nullptr;
};
