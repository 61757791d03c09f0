#pragma once

#include "../model/ModelTestFixture.h"
#include "document/TreeDocument.h"
#include "forces/CForceObject.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The main window's part of the undo road: undo pushes land in the
// document (unless suspended), the document-state queries answer from it
// and the generation editor's re-arrangements are counted.
class UndoTestApp : public ModelTestApp
{
public:
    void PushUndo(ZelPropertyContainer* pObject, const char* pDescription, bool bCreated) override
    {
        RecordingSysApp::PushUndo(pObject, pDescription, bCreated);
        if (m_pDocument != nullptr && !m_bUndoSuspended)
            m_pDocument->AddToUndo(pObject, pDescription, bCreated);
    }
    bool IsSavingDocument() override { return m_pDocument != nullptr && m_pDocument->IsSaving(); }
    bool IsActiveViewBusy() override { return m_pDocument != nullptr && m_pDocument->IsLoading(); }
    bool IsApplyingUndo() override { return m_pDocument != nullptr && m_pDocument->IsApplyingUndo(); }
    void UpdateGenerationEditor(int nValue) override
    {
        (void)nValue;
        ++m_nArrangements;
    }

    CTreeDocument* m_pDocument = nullptr;
    bool m_bUndoSuspended = false;
    int m_nArrangements = 0;
};

// A document whose serializer lock a test can hold.
class UndoTestDocument : public CTreeDocument
{
public:
    void SetSerializing(bool bSerializing) { m_bSerializing = bSerializing; }
};

// A document on the test host; generators of the "Spine" template hang
// below the Tree generator through a link, each with one node on the root.
class UndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.m_pDocument = &m_doc;
        m_app.m_strAppDirectory = "/verdaxion/app";
    }
    void TearDown() override
    {
        // Refused writes and unknown elements would show here.
        if (!m_bErrorsExpected)
        {
            EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
        }
        m_app.m_pDocument = nullptr;
    }

    CTreeModel& Model() { return m_doc.GetTreeModel(); }

    CGenerator* MakeGenerator(const char* pName)
    {
        m_app.m_bUndoSuspended = true;
        CGenerator* pGenerator = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName(pName);
        CreateLink(&Model(), Model().GetTreeGenerator(), pGenerator);
        m_app.m_bUndoSuspended = false;
        return pGenerator;
    }

    // A node of the generator below the root node, as the compute makes it.
    CNode* AddNode(CGenerator* pGenerator)
    {
        CNode* pNode = pGenerator->CreateNode();
        pNode->m_pGenerator = pGenerator;
        pGenerator->AddNode(pNode);
        Model().GetRootNode()->AddChild(pNode, true);
        return pNode;
    }

    // One closed step: the object is recorded, then changed.
    void RenameStep(ZelPropertyContainer* pObject, const char* pNewName, const char* pAction = "rename")
    {
        m_app.PushUndo(pObject, pAction, false);
        pObject->SetName(pNewName);
        m_doc.EndUndoStep();
    }

    static std::unique_ptr<ZelMasterXMLInterface> Unpack(const SUndoRecord& record)
    {
        auto pXml = std::make_unique<ZelMasterXMLInterface>();
        if (record.m_pCompressed)
            pXml->LoadFromBuffer(record.m_pCompressed.get(), record.m_nCompressedSize);
        return pXml;
    }

    // The item elements of one group, in order.
    static std::vector<std::string> ItemNames(ZelMasterXMLInterface& xml, const char* pGroup, const char* pItem)
    {
        std::vector<std::string> names;
        xml.ToTop();
        if (xml.ToChild(pGroup) && xml.ToFirstChild())
        {
            do
            {
                if (xml.GetCurrentName() == pItem)
                    names.push_back(xml.ReadString("Name", "?"));
            } while (xml.ToNextSibling());
        }
        xml.ToTop();
        return names;
    }

    UndoTestApp m_app;
    UndoTestDocument m_doc;
    bool m_bErrorsExpected = false;
};
