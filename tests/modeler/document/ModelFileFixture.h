#pragma once

#include "../../zelcommon_source/ZelTestScratchDir.h"
#include "../model/ModelTestFixture.h"
#include "XmlTestHelpers.h"

#include "ZelMasterXMLInterface.h"
#include "document/TreeDocument.h"
#include "node/UnwrapSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// A host that answers the document-state queries for its active document,
// as the main window does for the active tree window.
class DocumentHostApp : public ModelTestApp
{
public:
    bool IsLoadingModelFile() override { return m_pActive != nullptr && m_pActive->IsLoadingFile(); }
    bool IsSavingDocument() override { return m_pActive != nullptr && m_pActive->IsSaving(); }
    bool IsActiveViewBusy() override { return m_pActive != nullptr && m_pActive->IsLoading(); }
    bool IsApplyingUndo() override { return m_pActive != nullptr && m_pActive->IsApplyingUndo(); }
    bool IsAutoSaving() override { return m_bAutoSaving; }

    const CTreeDocument* m_pActive = nullptr; // not owned
};

// A document with its host and a scratch folder; the process-wide unwrap
// settings are put back to their initial values around every test.
class ModelFileTest : public ::testing::Test
{
protected:
    ModelFileTest()
    {
        GetUnwrapSettings() = UnwrapSettings();
        m_app.m_pActive = &m_document;
    }
    ~ModelFileTest() override { GetUnwrapSettings() = UnwrapSettings(); }

    std::string PathOf(const char* pName) const { return m_dir.File(pName); }

    // The file parsed (gzip or plain); the cursor on the root.
    static bool ParseFile(const std::string& strPath, ZelMasterXMLInterface& xml)
    {
        return xml.LoadFile(strPath.c_str()) && xml.GetCurrentName() == "Verdaxion";
    }

    // The names of the root's child elements, in order.
    static std::vector<std::string> RootChildren(ZelMasterXMLInterface& xml)
    {
        std::vector<std::string> names;
        xml.ToTop();
        for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
        {
            if (!xml.GetCurrentName().empty())
                names.push_back(xml.GetCurrentName());
        }
        xml.ToTop();
        return names;
    }

    // The file as plain XML text.
    static std::string PlainText(const std::string& strPath)
    {
        ZelMasterXMLInterface xml;
        const std::string strPlain = strPath + ".plain";
        if (!xml.LoadFile(strPath.c_str()) || !xml.SaveFile(strPlain.c_str(), false))
            return std::string();
        std::string strText = ZelTestScratchDir::Read(strPlain);
        std::remove(strPlain.c_str());
        return strText;
    }

    // A generator of the model's "Spine" template.
    CGenerator* AddSpineGenerator(CTreeDocument& document, const char* pName)
    {
        CTreeModel& model = document.GetTreeModel();
        CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName(pName);
        return pGenerator;
    }

    DocumentHostApp m_app;
    ZelTestScratchDir m_dir;
    CTreeDocument m_document;
};
