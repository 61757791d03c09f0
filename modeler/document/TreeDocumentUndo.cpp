/*
 * Undo and redo work on XML snapshots. AddToUndo writes an existing object as it is at the call,
 * so it has to run before the change; EndUndoStep compresses the record; ApplyUndoRecord reads it
 * back into the model while building the opposite record for the other stack. Objects a step
 * creates are noted by kind and GUID, because undo and redo delete and rebuild them and a pointer
 * would not last. m_nSavePoint is the size m_vUndo had at the last save, or -1 when no stack
 * position matches it. Selection history is separate: sets of plain pointers, pruned against the
 * model before use.
 */
#include "document/TreeDocument.h"

#include "ZelLight.h"
#include "HostServices.h"
#include "document/GuidText.h"
#include "Formats/ClassicLocaleScope.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace
{
const char* const kMultipleActions = "multiple actions";
// What the reader answers for a missing text; it decodes as no GUID.
const char* const kMissingText = "&$UNKNOWN&$";

// Names one group element of a record and the item element inside it that is to be read; other
// children of the group are skipped.
struct SnapshotGroup
{
    const char* m_pGroup;
    const char* m_pItem;
};

// Forces first (generators bind their force groups to them), then
// generators before the links and nodes that name them.
const SnapshotGroup kSnapshotGroups[] = {{"Forces", "Force"},
                                         {"Generators", "Generator"},
                                         {"Links", "Link"},
                                         {"Nodes", "Node"},
                                         {"CollisionObjects", "CollisionObject"}};

// The first cast that succeeds decides the kind. An object of none of these classes becomes
// kObjectOther, which FindCreatedObject does not resolve, so undo leaves such an object in place.
int KindOf(ZelPropertyContainer* pObject)
{
    if (dynamic_cast<CGenerator*>(pObject) != nullptr)
        return CTreeDocument::kObjectGenerator;
    if (dynamic_cast<CLink*>(pObject) != nullptr)
        return CTreeDocument::kObjectLink;
    if (dynamic_cast<CForceObject*>(pObject) != nullptr)
        return CTreeDocument::kObjectForce;
    if (dynamic_cast<CNode*>(pObject) != nullptr)
        return CTreeDocument::kObjectNode;
    if (dynamic_cast<CCollisionObject*>(pObject) != nullptr)
        return CTreeDocument::kObjectCollision;
    return CTreeDocument::kObjectOther;
}

// Needs a non-null object. The GUID is copied at this moment, so it must already be the one the
// object will keep.
ObjectRef MakeRef(ZelPropertyContainer* pObject)
{
    ObjectRef ref;
    ref.m_nKind = KindOf(pObject);
    ref.m_guid = pObject->m_guid;
    return ref;
}

// Compresses the record's open snapshot and frees it. When compression
// fails the document stays, so the step is not lost.
void CompressRecord(SUndoRecord& record)
{
    // A record without a snapshot is left alone, so a second call changes nothing.
    if (!record.m_pSnapshot)
        return;
    int nCount = 0;
    unsigned char* pBytes = record.m_pSnapshot->SaveToBuffer(nCount);
    if (pBytes == nullptr)
        return;
    // The record takes ownership of the buffer. Dropping the snapshot afterwards also marks the
    // record as closed, since AddToUndo only continues a record that still has one.
    record.m_pCompressed.reset(pBytes);
    record.m_nCompressedSize = nCount;
    record.m_pSnapshot.reset();
}

void InsertDisplayTree(ZelDisplayObject* pObject, std::set<ZelDisplayObject*>& objects)
{
    if (pObject == nullptr)
        return;
    std::vector<ZelDisplayObject*> all;
    pObject->CollectDescendants(all, false);
    objects.insert(all.begin(), all.end());
}

// Only adds to the set, so several object lists can be gathered into one selection.
template <typename T>
void InsertSelected(const std::vector<T*>& objects, std::set<ZelDisplayObject*>& selection)
{
    for (T* pObject : objects)
    {
        if (pObject->IsSelected())
            selection.insert(pObject);
    }
}

} // namespace

// --- undo steps ---------------------------------------------------------------------------------

void CTreeDocument::AddToUndo(ZelPropertyContainer* pObject, const char* pName, bool bCreated)
{
    HostServices& host = GetHostServices();
    // Recording is refused while a file is being read or written. Code that creates objects during
    // a template load goes through RunOutsideSerializer, which lowers this flag for the call.
    if (m_bSerializing)
    {
        if (pObject != nullptr)
            ZelPrintf(&host, "<error> Object [%s] tried to be added to the undo buffer during a save or load.\n",
                      pObject->GetName());
        else
            ZelPrintf(&host, "<error> Null object tried to be added to the undo buffer during a save or load.\n");
        return;
    }
    if (pObject == nullptr)
        return;
    const std::string strName = pName != nullptr ? pName : "";

    // A step is open while objects are recorded and its record still holds
    // its document; anything else starts a new one.
    if (m_setUndoObjects.empty() || m_vUndo.empty() || !m_vUndo.back().m_pSnapshot)
    {
        // Both tests above matter: a record whose compression failed still has its snapshot, and
        // then only the emptied object set tells that its step is over.
        m_setUndoObjects.clear();
        // The save point in the redo branch is gone with the redo stack.
        if (m_nSavePoint > static_cast<long>(m_vUndo.size()))
            m_nSavePoint = -1;

        // Example: saved at size 5, then two undos leave 3 records. A new step finds 5 > 3 and
        // sets -1. Otherwise two new steps would bring the size back to 5 and the changed document
        // would count as saved.
        SUndoRecord record;
        record.m_strName = strName;
        record.m_pSnapshot = std::make_unique<ZelMasterXMLInterface>();
        WriteRootElement(record.m_pSnapshot.get());
        m_vUndo.push_back(std::move(record));
        while (m_vUndo.size() > kUndoDepth)
        {
            // Dropping the oldest record shifts every position down by one: a save point of 4
            // becomes 3, and 0 becomes -1, which no stack size can equal.
            m_vUndo.erase(m_vUndo.begin());
            // The state before the dropped record can no longer be reached.
            if (m_nSavePoint >= 0)
                --m_nSavePoint;
        }
        ClearUndoHistory(false, true);
    }

    SUndoRecord& record = m_vUndo.back();
    // Only the first call for an object within a step writes it. Later calls find it in the set,
    // so the snapshot keeps the state from before the step and not one from halfway through.
    if (!bCreated && m_setUndoObjects.count(pObject) == 0)
    {
        // Paths are written against the application folder, the same one ApplyUndoRecord sets
        // before it reads the record back.
        SetAppSerializeFolder();
        record.m_pSnapshot->ToTop();
        WriteObject(pObject, *record.m_pSnapshot, 0, false);
        m_strSerializeFolder.clear();
        m_setUndoObjects.insert(pObject);
    }
    // A record just opened carries this name already, so the label changes only when a later call
    // in the same step brings a different one.
    if (record.m_strName != strName)
        record.m_strName = kMultipleActions;
    if (bCreated)
    {
        record.m_vCreated.push_back(MakeRef(pObject));
        // A later change in this step needs no snapshot: undo deletes it.
        m_setUndoObjects.insert(pObject);
    }
}

void CTreeDocument::EndUndoStep()
{
    // A step in which nothing was recorded adds no record and leaves the modified flag as it is.
    if (!m_setUndoObjects.empty() && !m_vUndo.empty() && m_vUndo.back().m_pSnapshot)
    {
        SUndoRecord& record = m_vUndo.back();
        record.m_pSnapshot->ToTop();
        SerializeAmbientOcclusionDialog(*record.m_pSnapshot, true);
        CompressRecord(record);
        m_bModified = true;
    }
    m_setUndoObjects.clear();
}

// Needs an open step, because what gets applied is whatever record is on top of m_vUndo once the
// step is closed. With no destination stack no inverse is built, so a cancelled step cannot be
// redone.
void CTreeDocument::CancelUndoStep()
{
    EndUndoStep();
    ApplyUndoRecord(&m_vUndo, nullptr);
    ClearUndoHistory(false, true);
}

void CTreeDocument::ClearUndoHistory(bool bUndo, bool bRedo)
{
    if (bUndo)
    {
        // The position moves to 0; a save point behind it is gone.
        const long nUndo = static_cast<long>(m_vUndo.size());
        // Save points are counted from the bottom of the undo stack. With 5 records, a save point
        // of 7 lies two redo steps ahead and becomes 2, one of 5 becomes 0, and one of 3 becomes
        // -1. If the redo stack is cleared as well, the 2 is then dropped below.
        m_nSavePoint = m_nSavePoint >= nUndo ? m_nSavePoint - nUndo : -1;
        m_vUndo.clear();
        // The open step's record went with the stack.
        m_setUndoObjects.clear();
    }
    if (bRedo)
    {
        if (m_nSavePoint > static_cast<long>(m_vUndo.size()))
            m_nSavePoint = -1;
        m_vRedo.clear();
    }
}

void CTreeDocument::MarkSavePoint()
{
    m_nSavePoint = static_cast<long>(m_vUndo.size());
    m_bModified = false;
}

void CTreeDocument::UpdateModifiedFromSavePoint()
{
    // Undoing past the save point and redoing back to it clears the flag again: saved at 4, an
    // undo gives 3 and modified, the redo gives 4 and unmodified. With -1 the document counts as
    // modified until the next MarkSavePoint.
    m_bModified = m_nSavePoint != static_cast<long>(m_vUndo.size());
}

// --- applying a record ----------------------------------------------------------------------------

ZelPropertyContainer* CTreeDocument::FindCreatedObject(const ObjectRef& ref) const
{
    switch (ref.m_nKind)
    {
    case kObjectGenerator:
        return FindGenerator(ref.m_guid);
    case kObjectLink:
        return FindLink(ref.m_guid);
    case kObjectForce:
        return FindForce(ref.m_guid);
    case kObjectNode:
        return FindNode(ref.m_guid);
    case kObjectCollision:
        return FindCollisionObject(ref.m_guid);
    default:
        return nullptr;
    }
}

// Writes the present state of whatever the record is about to overwrite, so it must run before
// anything is deleted or read back. Objects the record names but the model no longer has are
// skipped; they return through RestoreGroup instead.
void CTreeDocument::CaptureObjectsOfRecord(ZelMasterXMLInterface& xmlRecord, ZelMasterXMLInterface& xmlTarget)
{
    xmlRecord.ToTop();
    if (xmlRecord.ToChild("Window"))
    {
        xmlTarget.ToTop();
        WriteObject(this, xmlTarget, 0, false);
    }
    xmlRecord.ToTop();
    if (xmlRecord.ToChild("Assets"))
    {
        xmlTarget.ToTop();
        WriteObject(&m_cTreeModel.GetAssets(), xmlTarget, 0, false);
    }
    xmlRecord.ToTop();
    if (xmlRecord.ToChild("Light") && m_cTreeModel.GetLight() != nullptr)
    {
        xmlTarget.ToTop();
        WriteObject(m_cTreeModel.GetLight(), xmlTarget, 0, false);
    }
    xmlRecord.ToTop();
    if (xmlRecord.ToChild("Fan") && m_cTreeModel.GetFan() != nullptr)
    {
        xmlTarget.ToTop();
        WriteObject(m_cTreeModel.GetFan(), xmlTarget, 0, false);
    }

    for (const SnapshotGroup& group : kSnapshotGroups)
    {
        xmlRecord.ToTop();
        if (!xmlRecord.ToChild(group.m_pGroup) || !xmlRecord.ToFirstChild())
            continue;
        const std::string strItem = group.m_pItem;
        do
        {
            // In a do-while loop continue jumps to the condition, so ToNextSibling still moves on.
            // The loops in RestoreGroup rely on the same thing.
            if (xmlRecord.GetCurrentName() != strItem)
                continue;
            const std::string strGuid = xmlRecord.ReadString("GUID", kMissingText);
            ZelPropertyContainer* pObject = nullptr;
            // Nodes are looked up by the GUID text itself, the other kinds by the decoded GUID. A
            // text that does not decode leaves pObject null and the item is passed over.
            if (strItem == "Node")
            {
                pObject = FindNodeByGuidText(strGuid);
            }
            else
            {
                ZelGuid guid;
                if (GuidFromText(strGuid, guid))
                {
                    if (strItem == "Force")
                        pObject = FindForce(guid);
                    else if (strItem == "Generator")
                        pObject = FindGenerator(guid);
                    else if (strItem == "Link")
                        pObject = FindLink(guid);
                    else
                        pObject = FindCollisionObject(guid);
                }
            }
            if (pObject != nullptr)
            {
                xmlTarget.ToTop();
                WriteObject(pObject, xmlTarget, 0, false);
            }
        } while (xmlRecord.ToNextSibling());
    }
    xmlRecord.ToTop();
    xmlTarget.ToTop();
}

// Reads the items of one group in repeated passes so that parents come before their children. For
// a file order of B (child of C), C (child of A), A, the first pass reads A, the second C and the
// third B. Every object ReadObject hands back is appended to created.
void CTreeDocument::RestoreGroup(ZelMasterXMLInterface& xml, const char* pGroup, const char* pItem,
                                 std::vector<ZelPropertyContainer*>& created)
{
    const std::string strItem = pItem;
    auto toFirstItem = [&]() {
        xml.ToTop();
        return xml.ToChild(pGroup) && xml.ToFirstChild();
    };

    // The GUID texts of the items not read yet, with how often each occurs.
    std::vector<std::string> guids;
    std::map<std::string, int> pending;
    if (!toFirstItem())
    {
        xml.ToTop();
        return;
    }
    do
    {
        if (xml.GetCurrentName() != strItem)
            continue;
        guids.push_back(xml.ReadString("GUID", kMissingText));
        // A count rather than a flag, because a GUID may occur twice; a child then waits until
        // both items have been read.
        ++pending[guids.back()];
    } while (xml.ToNextSibling());

    std::vector<bool> read(guids.size(), false);
    size_t nLeft = guids.size();
    bool bInOrder = false;
    while (nLeft > 0 && toFirstItem())
    {
        bool bProgress = false;
        size_t nIndex = 0;
        do
        {
            if (xml.GetCurrentName() != strItem)
                continue;
            // Counts matching items only, in the same way as the first scan, so i points at the
            // same entry of guids and read in every pass.
            const size_t i = nIndex++;
            if (i >= read.size() || read[i])
                continue;
            // A child whose parent is still to come waits for a later pass;
            // once a pass reads nothing (a cycle), the rest go in file order.
            const std::string strParent = xml.ReadString("ParentGUID", kMissingText);
            // An item that names itself as parent does not wait, and neither does one whose parent
            // is not in this group of the record, since no later pass could supply it.
            if (!bInOrder && strParent != kMissingText && strParent != guids[i])
            {
                auto it = pending.find(strParent);
                if (it != pending.end() && it->second > 0)
                    continue;
            }
            // Marked before the read, so an item that yields no object is not tried again and does
            // not hold back its children. This also makes the passes come to an end.
            read[i] = true;
            --nLeft;
            --pending[guids[i]];
            bProgress = true;

            ZelPropertyContainer* pObject = ReadObject(xml, true, true, nullptr);
            if (pObject == nullptr)
                continue;
            // Objects made with a new identifier take back the recorded one.
            ZelGuid guid;
            if (GuidFromText(guids[i], guid))
                pObject->m_guid = guid;
            created.push_back(pObject);
        } while (xml.ToNextSibling());
        if (!bProgress)
            bInOrder = true;
    }
    xml.ToTop();
}

// Takes the newest record off pSource and brings the model back to it. The order is fixed: capture
// the present state, delete what the step created, read singletons, then read the groups.
// Capturing any later would put the restored state into the inverse. An empty source changes no
// objects but still runs the refreshes at the end.
void CTreeDocument::ApplyUndoRecord(std::vector<SUndoRecord>* pSource, std::vector<SUndoRecord>* pDestination)
{
    if (pSource == nullptr)
        return;
    // An open step is closed first, so its snapshot is applied, not lost.
    if (IsUndoStepOpen())
        EndUndoStep();

    // Compared at the end; the generation editor is updated only when the number of generators has
    // changed.
    const size_t nGenerators = m_cTreeModel.GetGenerators().size();
    if (!pSource->empty())
    {
        SUndoRecord record = std::move(pSource->back());
        pSource->pop_back();
        // Numbers of the record are read under the "C" numeric locale.
        CClassicLocaleScope locale;

        // A record whose compression failed still holds its document.
        std::unique_ptr<ZelMasterXMLInterface> pRecordXml = std::move(record.m_pSnapshot);
        if (!pRecordXml)
        {
            pRecordXml = std::make_unique<ZelMasterXMLInterface>();
            if (record.m_pCompressed)
                pRecordXml->LoadFromBuffer(record.m_pCompressed.get(), record.m_nCompressedSize);
        }
        record.m_pCompressed.reset();
        record.m_nCompressedSize = 0;
        ZelMasterXMLInterface& xml = *pRecordXml;

        SUndoRecord inverse;
        ZelMasterXMLInterface* pInverseXml = nullptr;
        // Records hold paths against the application folder: a cancel, which
        // builds no inverse, reads them against it too.
        SetAppSerializeFolder();
        if (pDestination != nullptr)
        {
            inverse.m_strName = record.m_strName;
            inverse.m_pSnapshot = std::make_unique<ZelMasterXMLInterface>();
            WriteRootElement(inverse.m_pSnapshot.get());
            pInverseXml = inverse.m_pSnapshot.get();

            m_bApplyingUndo = true;
            m_bSaving = true;
            CaptureObjectsOfRecord(xml, *pInverseXml);
            pInverseXml->ToTop();
            SerializeAmbientOcclusionDialog(*pInverseXml, true);
        }

        // The objects the step created go (into the inverse first). A cancel
        // builds no inverse but removes them too: it rolls the whole step back.
        std::vector<ZelBase*> doomed;
        auto doom = [&](ZelPropertyContainer* pObject) {
            // An object can arrive twice, for example a link that the step created and that also
            // hangs on a created generator. It must be written and deleted only once.
            if (std::find(doomed.begin(), doomed.end(), static_cast<ZelBase*>(pObject)) != doomed.end())
                return;
            if (pInverseXml != nullptr)
            {
                pInverseXml->ToTop();
                WriteObject(pObject, *pInverseXml, 0, false);
            }
            doomed.push_back(pObject);
        };
        for (const ObjectRef& ref : record.m_vCreated)
        {
            if (ZelPropertyContainer* pObject = FindCreatedObject(ref))
                doom(pObject);
        }
        // Without undo recording the model leaves the links of a deleted
        // generator in place: they go with it here (and come back with it).
        std::vector<CLink*> attached;
        // Gathered in a list of their own first, because doom appends to doomed, which this loop
        // is searching.
        for (CLink* pLink : m_cTreeModel.GetLinks())
        {
            const bool bAttached = std::any_of(doomed.begin(), doomed.end(), [pLink](ZelBase* pObject) {
                return (pLink->GetSource() != nullptr && pObject == static_cast<ZelBase*>(pLink->GetSource())) ||
                       (pLink->GetTarget() != nullptr && pObject == static_cast<ZelBase*>(pLink->GetTarget()));
            });
            if (bAttached)
                attached.push_back(pLink);
        }
        for (CLink* pLink : attached)
            doom(pLink);
        if (!doomed.empty())
            m_cTreeModel.DeleteObjects(doomed, false);

        // From here on the record is read instead of written, so the flags switch over.
        m_bSaving = false;
        m_bLoading = true;
        // The map is filled while generators are read. It is emptied before and after, so no entry
        // of an earlier read is taken for one of this record and no pointer stays behind.
        m_mapReadGenerators.clear();

        // The same four elements that CaptureObjectsOfRecord looks for, so whatever is overwritten
        // here is already in the inverse.
        const char* const apSingletons[] = {"Window", "Assets", "Light", "Fan"};
        for (const char* pSingleton : apSingletons)
        {
            xml.ToTop();
            if (xml.ToChild(pSingleton))
                ReadObject(xml, true, true, nullptr);
        }
        xml.ToTop();
        SerializeAmbientOcclusionDialog(xml, false);

        std::vector<ZelPropertyContainer*> restored;
        for (const SnapshotGroup& group : kSnapshotGroups)
        {
            xml.ToTop();
            if (!xml.ToChild(group.m_pGroup))
                continue;
            RestoreGroup(xml, group.m_pGroup, group.m_pItem, restored);
            // Done before the next group is read, because the generators that follow bind to these
            // force groups.
            if (std::string(group.m_pGroup) == "Forces")
                m_cTreeModel.GetForceRegistry().SyncForceGroups();
        }
        m_mapReadGenerators.clear();

        if (pDestination != nullptr)
        {
            // What this step brought back is what the opposite step has to remove, so the restored
            // objects become the created list of the inverse.
            for (ZelPropertyContainer* pObject : restored)
                inverse.m_vCreated.push_back(MakeRef(pObject));
            pDestination->push_back(std::move(inverse));
        }

        pRecordXml.reset();
        m_bLoading = false;
        m_bApplyingUndo = false;
        if (pDestination != nullptr && !pDestination->empty())
            CompressRecord(pDestination->back());
    }

    m_strSerializeFolder.clear();
    m_cTreeModel.GetForceRegistry().SyncForceGroups();
    m_cTreeModel.GetDrawState().SetAllBatchesDirty(true);

    // The stacks have their new sizes by now. A cancel relies on this too: EndUndoStep set the
    // modified flag, and with the record gone it is worked out afresh from the save point.
    UpdateModifiedFromSavePoint();

    if (m_cTreeModel.GetGenerators().size() != nGenerators)
    {
        GetHostServices().UpdateGenerationEditor(0);
    }
}

// --- selection history ---------------------------------------------------------------------------

void CTreeDocument::CollectSelection(std::set<ZelDisplayObject*>& selection)
{
    InsertSelected(m_cTreeModel.GetForces(), selection);
    InsertSelected(m_cTreeModel.GetLinks(), selection);
    InsertSelected(m_cTreeModel.GetCollisionObjects(), selection);
    InsertSelected(m_cTreeModel.GetGenerators(), selection);
    if (CStartNode* pRoot = m_cTreeModel.GetRootNode())
    {
        std::vector<ZelDisplayObject*> nodes;
        pRoot->CollectSelected(nodes);
        selection.insert(nodes.begin(), nodes.end());
    }
}

// Compares addresses only and does not follow a stored pointer, since its object may be gone.
// Selections that become empty keep their place, so the stacks do not get shorter and the callers'
// earlier empty checks still hold.
void CTreeDocument::PruneSelectionHistory()
{
    std::set<ZelDisplayObject*> live;
    live.insert(m_cTreeModel.GetForces().begin(), m_cTreeModel.GetForces().end());
    live.insert(m_cTreeModel.GetLinks().begin(), m_cTreeModel.GetLinks().end());
    live.insert(m_cTreeModel.GetCollisionObjects().begin(), m_cTreeModel.GetCollisionObjects().end());
    live.insert(m_cTreeModel.GetGenerators().begin(), m_cTreeModel.GetGenerators().end());
    // Nodes have no list of their own here; they are reached by walking the display tree below the
    // model.
    InsertDisplayTree(&m_cTreeModel, live);

    auto prune = [&live](std::set<ZelDisplayObject*>& selection) {
        for (auto it = selection.begin(); it != selection.end();)
            it = live.count(*it) != 0 ? std::next(it) : selection.erase(it);
    };
    prune(m_setSelection);
    for (auto& selection : m_vSelectionUndo)
        prune(selection);
    for (auto& selection : m_vSelectionRedo)
        prune(selection);
}

// Finds changes by comparing the present selection with the last one recorded. Going from nothing
// to {A} to {A, B} leaves the empty set and {A} on the undo stack and {A, B} in m_setSelection.
void CTreeDocument::TrackSelectionHistory()
{
    std::set<ZelDisplayObject*> current;
    CollectSelection(current);
    if (current == m_setSelection)
        return;
    m_vSelectionUndo.push_back(m_setSelection);
    m_vSelectionRedo.clear();
    m_setSelection = std::move(current);
}

namespace
{
// Makes the newest selection of from the recorded one (which goes onto to)
// and selects exactly its objects.
void StepSelection(CTreeModel& model, std::set<ZelDisplayObject*>& current,
                   std::vector<std::set<ZelDisplayObject*>>& from, std::vector<std::set<ZelDisplayObject*>>& to)
{
    // The caller must make sure that from is not empty. Since current ends up equal to what is
    // selected, the next TrackSelectionHistory sees no change and leaves the redo stack alone.
    to.push_back(std::move(current));
    current = std::move(from.back());
    from.pop_back();
    model.GetEditTools().SelectAll(false);
    for (ZelDisplayObject* pObject : current)
        pObject->SetSelected(true);
    model.GetDrawState().MarkSelectionChanged();
    HostRefreshRequests& requests = model.GetHostServices();
    requests.RequestRedraw();
    requests.RefreshPropertyBar(true, false);
}
} // namespace

void CTreeDocument::UndoSelection()
{
    if (m_vSelectionUndo.empty())
        return;
    // The history holds plain pointers; objects deleted since are dropped
    // before any is touched.
    PruneSelectionHistory();
    StepSelection(m_cTreeModel, m_setSelection, m_vSelectionUndo, m_vSelectionRedo);
}

// The same step as UndoSelection with the two stacks exchanged.
void CTreeDocument::RedoSelection()
{
    if (m_vSelectionRedo.empty())
        return;
    PruneSelectionHistory();
    StepSelection(m_cTreeModel, m_setSelection, m_vSelectionRedo, m_vSelectionUndo);
}

// Afterwards the next TrackSelectionHistory compares with an empty set, so objects still selected
// then are recorded as a new change.
void CTreeDocument::ClearSelectionHistory()
{
    m_setSelection.clear();
    m_vSelectionUndo.clear();
    m_vSelectionRedo.clear();
}
