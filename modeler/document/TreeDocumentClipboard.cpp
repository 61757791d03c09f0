// The scene clipboard: copy, cut, paste, duplicate and paste into.
//
// A selection is written in the object element form of the undo snapshots
// into one XML document, the program-wide XmlClipboard, so that it can be
// pasted into any tree window. Pasting reads every element as a new object;
// nodes are never copied: the next compute makes them from the generators.
#include "document/TreeDocument.h"

#include "ZelMasterXMLInterface.h"
#include "HostServices.h"
#include "document/XmlClipboard.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"

#include <set>
#include <string_view>
#include <vector>

namespace
{
const char* const kRootType = "Tree";

// Forces first (a pasted generator binds its force groups to the forces
// already there), then generators before the links that join them.
const char* const kPasteGroups[][2] = {
    {"Forces", "Force"},
    {"Generators", "Generator"},
    {"Links", "Link"},
    {"CollisionObjects", "CollisionObject"},
};

template <typename T>
std::vector<T*> SelectedOf(const std::vector<T*>& objects)
{
    std::vector<T*> selected;
    for (T* pObject : objects)
    {
        if (pObject->IsSelected())
            selected.push_back(pObject);
    }
    return selected;
}
} // namespace

void CTreeDocument::WriteSelection(ZelMasterXMLInterface* pTarget, bool bCut)
{
    const std::vector<CGenerator*> generators = SelectedOf(m_cTreeModel.GetGenerators());
    const std::vector<CForceObject*> forces = SelectedOf(m_cTreeModel.GetForces());
    const std::vector<CCollisionObject*> collisionObjects = SelectedOf(m_cTreeModel.GetCollisionObjects());
    if (generators.empty() && forces.empty() && collisionObjects.empty())
    {
        XmlClipboardSingleGenerator = false;
        return;
    }
    if (m_bSerializing)
    {
        // Another write or read runs: its lock stays, the target keeps its content.
        ZelPrintf(&GetHostServices(), "<error>Serializer should not be used during another serialization.\n");
        return;
    }

    // Only links whose both ends are copied: a link to an object left
    // behind could not be pasted.
    const std::set<const CGenerator*> copied(generators.begin(), generators.end());
    std::vector<CLink*> links;
    for (CLink* pLink : m_cTreeModel.GetLinks())
    {
        if (copied.count(pLink->GetSource()) != 0 && copied.count(pLink->GetTarget()) != 0)
            links.push_back(pLink);
    }

    ZelMasterXMLInterface& xml = pTarget != nullptr ? *pTarget : XmlClipboard();
    // File paths are written relative to the application folder, which the
    // folder keeps afterwards.
    SetAppSerializeFolder();
    WriteRootElement(&xml);
    const bool bWasSaving = m_bSaving;
    m_bSaving = true;
    for (CGenerator* pGenerator : generators)
        WriteObject(pGenerator, xml, 0, false);
    for (CLink* pLink : links)
        WriteObject(pLink, xml, 0, false);
    for (CForceObject* pForce : forces)
        WriteObject(pForce, xml, 0, false);
    for (CCollisionObject* pObject : collisionObjects)
        WriteObject(pObject, xml, 0, false);
    m_bSaving = bWasSaving;

    if (bCut)
        DeleteSelection();
    XmlClipboardSingleGenerator =
        generators.size() == 1 && links.empty() && forces.empty() && collisionObjects.empty();
}

void CTreeDocument::PasteObjects(ZelMasterXMLInterface* pSource)
{
    ZelMasterXMLInterface& xml = pSource != nullptr ? *pSource : XmlClipboard();
    // Nothing copied yet: nothing to paste, the selection stays.
    if (!xml.IsOpen())
        return;
    HostServices& host = GetHostServices();

    m_cTreeModel.GetEditTools().SelectAll(false);
    const bool bWasLoading = m_bLoading;
    m_bLoading = true;
    m_mapReadGenerators.clear();
    for (const auto& group : kPasteGroups)
    {
        xml.ToTop();
        if (!xml.ToChild(group[0]))
            continue;
        for (bool bMore = xml.ToFirstChild(); bMore; bMore = xml.ToNextSibling())
        {
            if (!xml.IsCurrentName(group[1]))
                continue;
            // A tree has one root generator.
            if (xml.ReadAttributeStringView("Type", std::string_view()) == kRootType)
            {
                ZelPrintf(&host, "<warning> The 'Tree' generator cannot be pasted or duplicated - use 'Paste into' "
                                "instead.\n");
                continue;
            }
            // New objects with new identifiers; the links find the copies of
            // their generators through the GUID texts of this read.
            ZelPropertyContainer* pObject = ReadObject(xml, false, false, nullptr);
            if (pObject == nullptr)
                continue;
            pObject->SetSelected(true);
            AddToUndo(pObject, "paste", true);
        }
    }
    xml.ToTop();
    m_bLoading = bWasLoading;
    m_mapReadGenerators.clear();

    m_cTreeModel.GetAssetTools().RefreshMaterialLists(true, true);
    m_cTreeModel.GetAssetTools().RefreshMeshLists(true, true);
    m_cTreeModel.GetAssetTools().RefreshDisplacementLists(true, true);
    m_cTreeModel.GetAssetTools().RefreshMaskLists(true, true);
    host.RequestRecompute();
    host.RefreshPropertyBar(true, false);
    host.RequestViewUpdate();
}

void CTreeDocument::DuplicateSelection()
{
    ZelMasterXMLInterface copy;
    WriteSelection(&copy, false);
    PasteObjects(&copy);
}

void CTreeDocument::PasteInto()
{
    ZelMasterXMLInterface& xml = XmlClipboard();
    if (!xml.IsOpen())
        return;
    HostServices& host = GetHostServices();
    const std::vector<CGenerator*> targets = SelectedOf(m_cTreeModel.GetGenerators());

    const bool bWasLoading = m_bLoading;
    m_bLoading = true;
    xml.ToTop();
    if (xml.ToChild("Generators") && xml.ToChild("Generator"))
    {
        for (CGenerator* pGenerator : targets)
        {
            // Recorded even when the kinds differ and nothing is read.
            host.PushUndo(pGenerator, "Paste into", false);
            // The reader leaves the cursor on the element for the next target.
            ReadObject(xml, false, false, pGenerator);
            pGenerator->GetNodeList().InvalidateNodes();
        }
    }
    xml.ToTop();
    m_bLoading = bWasLoading;
    m_mapReadGenerators.clear();

    for (CGenerator* pGenerator : targets)
        pGenerator->UpdateProperties();
    m_cTreeModel.RequestCompute();
    m_cTreeModel.GetDrawState().MarkSelectionChanged();
    m_cTreeModel.GetDrawState().SetAllBatchesDirty(true);
    m_cTreeModel.GetAssetTools().RefreshMeshLists(true, true);
    m_cTreeModel.GetAssetTools().RefreshMaterialLists(true, true);
    host.RequestRedraw();
    host.RefreshPropertyBar(true, false);
}
