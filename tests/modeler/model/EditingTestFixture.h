#pragma once

#include "ModelTestFixture.h"

#include "forces/CForceObject.h"
#include "generation/CLink.h"

#include <algorithm>
#include <vector>

// The main window's "select all" reaches the model it edits.
class EditingTestApp : public ModelTestApp
{
public:
    void SelectAll(bool bSelect) override
    {
        ModelTestApp::SelectAll(bSelect);
        if (m_pModel != nullptr)
            m_pModel->GetEditTools().SelectAll(bSelect);
    }

    CTreeModel* m_pModel = nullptr;
};

// A view that also records what it is handed.
class EditingDisplaySystem : public RecordingDisplaySystem
{
public:
    void AddDisplayObject(ZelDisplayObject* pObject) override { m_vAdded.push_back(pObject); }

    std::vector<ZelDisplayObject*> m_vAdded;
};

// A force of a chosen kind that records how it was scaled.
class KindForce : public CForceObject
{
public:
    KindForce(CTreeModel* pModel, int nType) : CForceObject(&pModel->GetForceModel()), m_nType(nType) {}
    int GetForceType() const override { return m_nType; }
    void Scale(float fFactor) override { m_vScales.push_back(fFactor); }

    int m_nType;
    std::vector<float> m_vScales;
};

// A model on a host whose "select all" reaches it, with a view; helpers as
// in ModelTest.
class EditingTest : public ::testing::Test
{
protected:
    EditingTest()
    {
        m_app.m_pModel = &m_model;
        m_app.m_pActiveDisplaySystem = &m_view;
    }
    ~EditingTest() override { m_app.m_pModel = nullptr; }

    CGenerator* MakeGenerator(const char* pName, CGenerator* pParent)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName(pName);
        pGenerator->SetLevel(1);
        if (pParent != nullptr)
            CreateLink(&m_model, pParent, pGenerator);
        return pGenerator;
    }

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

    // A force registered with the model, left unselected.
    KindForce* AddForce(int nType)
    {
        auto* pForce = new KindForce(&m_model, nType);
        m_model.GetForceRegistry().AddForce(pForce, "Force");
        pForce->SetSelected(false);
        return pForce;
    }

    // The selected objects of the list, in list order.
    template <typename T>
    static std::vector<T*> SelectedOf(const std::vector<T*>& objects)
    {
        std::vector<T*> selected;
        for (T* pObject : objects)
        {
            if (pObject->IsSelected())
                selected.push_back(pObject);
        }
        return selected;
    }

    std::vector<ZelPropertyContainer*> Pushed(const std::string& strAction) const
    {
        return m_app.UndoPushesOf(strAction);
    }

    EditingTestApp m_app;
    EditingDisplaySystem m_view;
    CTreeModel m_model;
};
