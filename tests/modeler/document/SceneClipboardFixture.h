#pragma once

#include "../../zelcommon_source/ZelTestScratchDir.h"
#include "UndoTestHost.h"
#include "XmlTestHelpers.h"

#include "document/GuidText.h"
#include "document/XmlClipboard.h"
#include "nodes/start/StartNode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

// A tree window's document: a cut ends in the tree window's delete command.
class ClipboardTestDocument : public UndoTestDocument
{
public:
    void DeleteSelection() override
    {
        ++m_nDeletions;
        GetTreeModel().DeleteSelection();
    }

    int m_nDeletions = 0;
};

// A document on the undo test host with an empty scene clipboard; helpers
// hang generators of a kind below a parent generator, with the level the
// compute would give them.
class SceneClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.m_pDocument = &m_doc;
        m_app.m_strAppDirectory = "/verdaxion/app";
        ClearXmlClipboard();
        XmlClipboardSingleGenerator = false;
    }
    void TearDown() override
    {
        if (!m_bErrorsExpected)
        {
            EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
        }
        m_app.m_pDocument = nullptr;
        ClearXmlClipboard();
        XmlClipboardSingleGenerator = false;
    }

    CTreeModel& Model() { return m_doc.GetTreeModel(); }

    // A generator of the template kind below the parent (none: unlinked), at
    // the parent's level plus one; made outside the undo buffer.
    static CGenerator* AddGenerator(CTreeDocument& document, const char* pName, CGenerator* pParent,
                                    CTreeModel::NodeTemplate eKind = CTreeModel::kTemplateSpine)
    {
        CTreeModel& model = document.GetTreeModel();
        CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(eKind));
        pGenerator->SetName(pName);
        if (pParent != nullptr)
        {
            CreateLink(&model, pParent, pGenerator);
            pGenerator->SetLevel(pParent->GetLevel() + 1);
        }
        return pGenerator;
    }
    CGenerator* AddGenerator(const char* pName, CGenerator* pParent,
                             CTreeModel::NodeTemplate eKind = CTreeModel::kTemplateSpine)
    {
        m_app.m_bUndoSuspended = true;
        CGenerator* pGenerator = AddGenerator(m_doc, pName, pParent, eKind);
        m_app.m_bUndoSuspended = false;
        return pGenerator;
    }

    // Exactly these objects are selected.
    static void Select(CTreeModel& model, std::initializer_list<ZelSandboxIcon*> objects)
    {
        model.GetEditTools().SelectAll(false);
        for (ZelSandboxIcon* pObject : objects)
            pObject->SetSelected(true);
    }
    void Select(std::initializer_list<ZelSandboxIcon*> objects) { Select(Model(), objects); }

    static std::vector<CGenerator*> SelectedGenerators(const CTreeModel& model)
    {
        std::vector<CGenerator*> selected;
        for (CGenerator* pGenerator : model.GetGenerators())
        {
            if (pGenerator->IsSelected())
                selected.push_back(pGenerator);
        }
        return selected;
    }

    // The link into the generator, or null.
    static CLink* LinkInto(const CTreeModel& model, const CGenerator* pGenerator)
    {
        for (CLink* pLink : model.GetLinks())
        {
            if (pLink->GetTarget() == pGenerator)
                return pLink;
        }
        return nullptr;
    }

    static std::string ClipboardText() { return XmlClipboard().IsOpen() ? XmlText(XmlClipboard()) : std::string(); }

    UndoTestApp m_app;
    ClipboardTestDocument m_doc;
    ZelTestScratchDir m_dir;
    bool m_bErrorsExpected = false;
};
