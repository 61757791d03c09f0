// Templates: a generator subgraph saved to a file of its own and merged into
// any model later, hung under the selected generator.
//
// A template holds generators and links in the object element form of the
// model file, written in template mode (levels counted from 1, properties at
// their defaults left out). File paths inside it are relative to its folder.
#include "document/TreeDocument.h"

#include "Formats/ClassicLocaleScope.h"
#include "Formats/ModelFileBlocks.h"
#include "ZelFileNames.h"
#include "ZelFormat.h"
#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/ObjectManager.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
const char* const kRootName = ModelFileBlock::kRoot;
const char* const kRootType = "Tree";
const char* const kUndoName = "load template";
const float kDefaultVersion = 7.0f;

bool CanOpenForReading(const std::string& strPath)
{
    return std::ifstream(strPath, std::ios::binary).is_open();
}

// The generators a template is hung under: the selected ones, in model
// order. Of several, the first of the highest level among those without
// visible child generators, so a template lands at the tip of a selection
// of a whole branch; when none qualifies all of them stay.
std::vector<CGenerator*> ChooseTemplateParents(const CTreeModel& model)
{
    std::vector<CGenerator*> selected;
    for (CGenerator* pGenerator : model.GetGenerators())
    {
        if (pGenerator->IsSelected())
            selected.push_back(pGenerator);
    }
    if (selected.size() < 2)
        return selected;
    CGenerator* pChosen = nullptr;
    for (CGenerator* pGenerator : selected)
    {
        if (pGenerator->AreAllChildrenHidden() && (pChosen == nullptr || pGenerator->GetLevel() > pChosen->GetLevel()))
            pChosen = pGenerator;
    }
    if (pChosen != nullptr)
        return {pChosen};
    return selected;
}
} // namespace

ZelFileResult CTreeDocument::SaveAsTemplate(const std::string& strPath)
{
    if (strPath.empty())
        return ZelFileResult::Failed("<alert>There was an error saving to the file [%s]\n", strPath.c_str());
    if (m_bSerializing)
    {
        return ZelFileResult::Failed("<error>Serializer should not be used during another serialization.\n"
                                     "<alert>There was an error saving to the file [%s]\n",
                                     strPath.c_str());
    }

    const bool bWasSaving = m_bSaving;
    m_bSerializing = true;
    m_bSaving = true;
    m_strSerializeFolder = GetPath(strPath, "/\\");
    bool bResult = false;
    {
        ZelMasterXMLInterface xml;
        WriteRootElement(&xml);
        // Every object write takes the lock again for itself.
        m_bSerializing = false;
        CClassicLocaleScope numericLocale;

        // The root generator is never part of a template.
        std::vector<CGenerator*> generators;
        for (CGenerator* pGenerator : m_cTreeModel.GetGenerators())
        {
            if (pGenerator->IsSelected() && !pGenerator->IsRootGenerator())
                generators.push_back(pGenerator);
        }
        int nLowest = 0;
        for (size_t i = 0; i < generators.size(); ++i)
            nLowest = i == 0 ? generators[i]->GetLevel() : std::min(nLowest, generators[i]->GetLevel());
        // The shallowest saved generators get level 1.
        for (CGenerator* pGenerator : generators)
            WriteObject(pGenerator, xml, 1 - nLowest, true);

        const std::set<const CGenerator*> written(generators.begin(), generators.end());
        for (CLink* pLink : m_cTreeModel.GetLinks())
        {
            if (written.count(pLink->GetSource()) != 0 && written.count(pLink->GetTarget()) != 0)
                WriteObject(pLink, xml, 0, true);
        }
        bResult = xml.SaveFile(strPath.c_str(), true);
    }
    m_strSerializeFolder.clear();
    m_bSerializing = false;
    m_bSaving = bWasSaving;
    if (!bResult)
        return ZelFileResult::Failed("<alert>There was an error saving to the file [%s]\n", strPath.c_str());
    return ZelFileResult::Success();
}

ZelFileResult CTreeDocument::LoadTemplate(const std::string& strPath, bool bQuiet, bool bLeaveUnselected)
{
    // Quiet loads (the program's own shipped templates) open no message box.
    const char* pTag = bQuiet ? "<error>" : "<alert>";

    std::vector<CGenerator*> parents;
    if (!bQuiet)
        parents = ChooseTemplateParents(m_cTreeModel);
    int nParentLevel = 0;
    for (size_t i = 0; i < parents.size(); ++i)
        nParentLevel = i == 0 ? parents[i]->GetLevel() : std::max(nParentLevel, parents[i]->GetLevel());

    m_cTreeModel.GetEditTools().SelectAll(false);

    const bool bWasLoading = m_bLoading;
    bool bTemplate = false;
    std::string strMessage;
    if (m_bSerializing)
    {
        strMessage = ZelFormat("<error>Serializer should not be used during another serialization.\n"
                               "%sFile [%s] is invalid or corrupt.\n",
                               pTag, strPath.c_str());
    }
    else
    {
        m_bSerializing = true;
        bool bParsed = false;
        if (!CanOpenForReading(strPath))
        {
            strMessage = ZelFormat("%sFile [%s] cannot be found.\n", pTag, strPath.c_str());
        }
        else
        {
            m_bLoading = true;
            m_strSerializeFolder = GetPath(strPath, "/\\");
            {
                CClassicLocaleScope numericLocale;
                ZelMasterXMLInterface xml;
                bParsed = xml.LoadFile(strPath.c_str());
                if (!bParsed || xml.GetCurrentName() != kRootName)
                {
                    strMessage =
                        ZelFormat("<alert>File [%s] is not a valid Verdaxion template file.\n", strPath.c_str());
                }
                else
                {
                    bTemplate = true;
                    m_cTreeModel.SetVersion(xml.ReadAttributeFloat("Version", kDefaultVersion));
                    AddTemplateObjects(xml, strPath, parents, nParentLevel, bQuiet, bLeaveUnselected);
                }
            }
            m_strSerializeFolder.clear();
        }
        m_bSerializing = false;
        if (bParsed)
            m_cTreeModel.GetForceRegistry().SyncForceGroups();
    }

    m_bLoading = bWasLoading;
    if (CNode* pRoot = m_cTreeModel.GetRootNode())
        pRoot->MarkDirty();
    m_cTreeModel.GetAssetTools().RefreshMaterialLists(true, true);
    m_cTreeModel.GetAssetTools().RefreshMeshLists(true, true);
    m_cTreeModel.GetAssetTools().RefreshDisplacementLists(true, true);
    GetHostServices().RequestRecompute();
    return bTemplate ? ZelFileResult::Success() : ZelFileResult::Failure(strMessage);
}

void CTreeDocument::AddTemplateObjects(ZelMasterXMLInterface& xml, const std::string& strPath,
                                       const std::vector<CGenerator*>& parents, int nParentLevel, bool bQuiet,
                                       bool bLeaveUnselected)
{
    const char* const groups[][2] = {{"Generators", "Generator"}, {"Links", "Link"}};
    m_mapReadGenerators.clear();
    for (const auto& group : groups)
    {
        xml.ToTop();
        if (!xml.ToChild(group[0]))
            continue;
        for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
        {
            if (!xml.IsCurrentName(group[1]))
                continue;
            // A tree has one root generator; a saved template never holds one.
            if (xml.ReadAttributeStringView("Type", std::string_view()) == kRootType)
            {
                ZelPrintf(&GetHostServices(), "<warning>Template file [%s] holds a 'Tree' generator; it is ignored.\n",
                          strPath.c_str());
                continue;
            }
            ZelPropertyContainer* pObject = ReadObject(xml, false, false, nullptr);
            if (pObject != nullptr && !bQuiet)
                RunOutsideSerializer([&]() { AddToUndo(pObject, kUndoName, true); });
        }
    }
    xml.ToTop();

    std::vector<CGenerator*> added;
    for (const auto& entry : m_mapReadGenerators)
        added.push_back(entry.second);
    for (CGenerator* pGenerator : added)
        pGenerator->SetLevel(pGenerator->GetLevel() + nParentLevel);

    for (CGenerator* pGenerator : added)
    {
        if (!bLeaveUnselected)
            pGenerator->SetSelected(true);
        // Only the template's roots hang under the parents.
        if (parents.empty() || m_cTreeModel.HasIncomingLink(pGenerator))
            continue;
        for (CGenerator* pParent : parents)
        {
            const CNode* pKind = pParent->GetTemplate();
            if (pKind == nullptr || !pKind->GetKindTraits().m_bCanParentGenerators)
                continue;
            // A generator has one parent link: with several parents the last wins.
            RunOutsideSerializer([&]() {
                CLink* pLink = CreateLink(&m_cTreeModel, pParent, pGenerator);
                if (pLink == nullptr)
                    return;
                pGenerator->SetLevel(pParent->GetLevel() + 1);
                if (!bQuiet)
                    AddToUndo(pLink, kUndoName, true);
                pGenerator->GetLinkRoles().SetEverBeenLinked(true);
            });
        }
    }
    m_mapReadGenerators.clear();
}

void CTreeDocument::RunOutsideSerializer(const std::function<void()>& fnAction)
{
    const bool bSerializing = m_bSerializing;
    const bool bLoading = m_bLoading;
    m_bSerializing = false;
    m_bLoading = false;
    fnAction();
    m_bSerializing = bSerializing;
    m_bLoading = bLoading;
}
