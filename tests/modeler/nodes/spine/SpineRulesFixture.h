/*
 * Lets tests reach a generated spine from both ends: the generator's properties by name and the
 * node's edits by record index. SetUp has to make the generator before AddSpine can create a node
 * from it. AddSpine clears flags and records as its last steps, so changes seen afterwards come
 * from the test's own actions.
 */
#pragma once

#include "../../model/ModelTestFixture.h"

#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineNode.h"

#include <gtest/gtest.h>

// A model with one spine generator; nodes hang below the root node with the
// generator's values applied and their node edits made, clean (nothing dirty,
// nothing recorded).
class SpineRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        ASSERT_NE(nullptr, m_pGenerator);
        m_pGenerator->SetName("Branches");
    }

    CSpineNode* AddSpine()
    {
        // The downcast holds because the generator was made from the spine template.
        auto* pNode = static_cast<CSpineNode*>(m_pGenerator->CreateNode());
        pNode->m_pGenerator = m_pGenerator;
        m_pGenerator->AddNode(pNode);
        m_model.GetRootNode()->AddChild(pNode, true);
        m_pGenerator->ApplyPropertiesToNode(pNode, false, true);
        pNode->Edits().PrepareNodeEditing();
        // Applying properties and preparing edits come first; flags they raise would otherwise
        // remain.
        for (uint8_t uiFlag :
             {NodeFlags::kStateSkeletonDirty, NodeFlags::kStateGeometryDirty, NodeFlags::kStateChildrenDirty})
            pNode->Flags().SetStateFlag(uiFlag, false);
        m_model.GetDrawState().SetAllBatchesDirty(false);
        m_app.ClearRecords();
        return pNode;
    }

    ZelProperty* Property(const char* pName) const { return m_pGenerator->FindProperty(pName); }
    // Null when the named property is no spline.
    CSplineProperty* Curve(const char* pName) const { return dynamic_cast<CSplineProperty*>(Property(pName)); }
    const CNode::GeneratorProperties& Properties() const { return m_pGenerator->GetDerivedProperties(); }
    static ZelProperty* Edit(CSpineNode* pNode, int nIndex)
    {
        return pNode->Records().GetPropertyRecord(nIndex)->GetEditProperty();
    }

    ModelTestApp m_app;
    CTreeModel m_model;
    CGenerator* m_pGenerator = nullptr;
};
