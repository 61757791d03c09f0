#pragma once

#include "RecordingSysApp.h"
#include "ZelDisplaySystem.h"
#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "CSplineProperty.h"
#include "node/AddSplineProperty.h"
#include "model/PlaceholderNode.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The test host with the two node-edit answers settable and the questions
// counted.
class ModelTestApp : public RecordingSysApp
{
public:
    // Curve cells of table properties (material weights) are curve
    // properties, as the Modeler's host makes them.
    ModelTestApp()
    {
        m_fnCreateCurveProperty = [](ZelPropertyContainer* pContainer, const char* pName, bool) -> ZelProperty* {
            return AddSplineProperty(pContainer, pName);
        };
    }

    bool ConfirmNodeEditLoss(unsigned int nCount) override
    {
        m_vConfirmations.push_back(nCount);
        return m_bConfirm;
    }
    bool WarnOnNodeEditLoss() override { return m_bWarn; }
    void SelectAll(bool bSelect) override { m_vSelectAll.push_back(bSelect); }
    // A screenshot is being rendered while set.
    bool HideGuides() override { return m_bHideGuides; }
    // Only the space bar (0x20) can be held.
    bool IsKeyDown(int nCharacter) override { return nCharacter == 0x20 && m_bSpaceHeld; }

    bool m_bConfirm = true;
    bool m_bWarn = true;
    std::vector<unsigned> m_vConfirmations;
    std::vector<bool> m_vSelectAll;
    bool m_bHideGuides = false;
    bool m_bSpaceHeld = false;
};

// A view that records what the model withdraws from it and what it is told
// went away.
class RecordingDisplaySystem : public ZelDisplaySystem
{
public:
    ZelGuid GetClassId() const override { return ZelGuid{{1, 2, 3, 4}}; }
    const char* GetTypeName() const override { return "TestView"; }
    void RemoveDisplayObject(ZelDisplayObject* pObject) override { m_vRemoved.push_back(pObject); }
    void OnHeldObjectDeleted(ZelBase* pObject) override { m_vGone.push_back(pObject); }

    std::vector<ZelDisplayObject*> m_vRemoved;
    std::vector<ZelBase*> m_vGone;
};

// A model with its host; helpers make generators of the "Spine" template
// and nodes that hang below a parent node.
class ModelTest : public ::testing::Test
{
protected:
    CGenerator* MakeGenerator(const char* pName)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName(pName);
        return pGenerator;
    }

    // Nodes of the generator, children of the parent node, registered as the
    // compute registers them.
    std::vector<CNode*> AddNodes(CGenerator* pGenerator, CNode* pParent, int nCount)
    {
        std::vector<CNode*> nodes;
        for (int i = 0; i < nCount; ++i)
        {
            CNode* pNode = pGenerator->CreateNode();
            pNode->m_pGenerator = pGenerator;
            pGenerator->AddNode(pNode);
            pParent->AddChild(pNode, true);
            nodes.push_back(pNode);
        }
        return nodes;
    }

    static bool Has(const std::vector<CNode*>& nodes, const CNode* pNode)
    {
        for (const CNode* p : nodes)
        {
            if (p == pNode)
                return true;
        }
        return false;
    }

    // Undo pushes with the action name, in order.
    std::vector<ZelPropertyContainer*> Pushed(const std::string& strAction) const
    {
        return m_app.UndoPushesOf(strAction);
    }

    ModelTestApp m_app;
    CTreeModel m_model;
};
