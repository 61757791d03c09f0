// Clearing the model and deleting objects and the selection, with undo.

#include "model/TreeModel.h"

#include "ZelDisplaySystem.h"
#include "HostServices.h"
#include "forces/CCollisionObject.h"
#include "forces/CControlPoint.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "node/DeleteSubtree.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace
{
const char* const kDeletionAction = "object deletion";

template <typename T>
bool Contains(const std::vector<T*>& list, const void* pObject)
{
    return std::find(list.begin(), list.end(), pObject) != list.end();
}

template <typename T>
void Erase(std::vector<T*>& list, const T* pObject)
{
    auto it = std::find(list.begin(), list.end(), pObject);
    if (it != list.end())
        list.erase(it);
}

// The object is marked deleted, leaves the model's list and is destroyed.
template <typename T>
void DestroyListed(std::vector<T*>& list, T* pObject)
{
    pObject->Delete();
    Erase(list, pObject);
    delete pObject;
}

void PushUndo(HostUndoSink& host, ZelPropertyContainer* pObject)
{
    host.PushUndo(pObject, kDeletionAction, false);
}

// Which listed nodes the node pass deletes, decided before anything goes.
// Listed nodes are taken in list order; one goes unless the model does not
// hold it or it lies in the subtree of one deleted before it (or is listed
// twice). One set of held nodes and a walk up each node's parents keep this
// linear in the model's size plus the list's depth, where asking every
// generator's list per entry was quadratic.
std::vector<bool> NodesToDelete(const std::vector<CGenerator*>& generators, const std::vector<CNode*>& listed,
                                const CNode* pRoot)
{
    std::unordered_set<const ZelDisplayObject*> held;
    for (const CGenerator* pGenerator : generators)
        held.insert(pGenerator->GetNodes().begin(), pGenerator->GetNodes().end());

    std::vector<bool> doomed(listed.size(), false);
    std::unordered_set<const ZelDisplayObject*> deleted;
    for (size_t i = 0; i < listed.size(); ++i)
    {
        const CNode* pNode = listed[i];
        if (pNode == nullptr || pNode == pRoot || held.count(pNode) == 0)
            continue;
        bool bGone = false;
        for (const ZelDisplayObject* pAbove = pNode; pAbove != nullptr && !bGone; pAbove = pAbove->GetParent())
            bGone = deleted.count(pAbove) != 0;
        if (bGone)
            continue;
        doomed[i] = true;
        deleted.insert(pNode);
    }
    return doomed;
}

bool IsRootTemplate(const CNode* pTemplate)
{
    return dynamic_cast<const CStartNode*>(pTemplate) != nullptr;
}

// One listed object by its kind, sorted out once before anything goes: later
// passes compare addresses only, so an object destroyed by an earlier pass (a
// listed node below another listed node) is never touched again.
struct DeletionEntry
{
    CNode* m_pNode = nullptr;
    CLink* m_pLink = nullptr;
    CGenerator* m_pGenerator = nullptr;
    CForceObject* m_pForce = nullptr;
    CCollisionObject* m_pCollision = nullptr;
    bool m_bDone = false;
};

// What the deletion passes leave for the model to follow up.
struct DeletionEffects
{
    bool bLinkRemoved = false;
    bool bLeafPass = false;
    bool bCageDependent = false;
    bool bForceRemoved = false;
};

// The listed objects by kind; touched gets the generators whose node edits
// the deletion would lose (those listed and the targets of listed links).
std::vector<DeletionEntry> SortByKind(const std::vector<ZelBase*>& objects, const std::vector<CLink*>& links,
                                      const std::vector<CGenerator*>& generators, std::vector<CGenerator*>& touched)
{
    std::vector<DeletionEntry> entries(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        ZelBase* pObject = objects[i];
        DeletionEntry& entry = entries[i];
        if ((entry.m_pNode = dynamic_cast<CNode*>(pObject)) != nullptr)
            continue;
        if ((entry.m_pLink = dynamic_cast<CLink*>(pObject)) != nullptr)
        {
            if (Contains(links, entry.m_pLink) && entry.m_pLink->GetTarget() != nullptr)
                touched.push_back(entry.m_pLink->GetTarget());
        }
        else if ((entry.m_pGenerator = dynamic_cast<CGenerator*>(pObject)) != nullptr)
        {
            if (Contains(generators, entry.m_pGenerator))
                touched.push_back(entry.m_pGenerator);
        }
        else if ((entry.m_pForce = dynamic_cast<CForceObject*>(pObject)) == nullptr)
        {
            entry.m_pCollision = dynamic_cast<CCollisionObject*>(pObject);
        }
    }
    return entries;
}

// With undo, the links attached to a listed generator (and not listed
// themselves) go first, each its own undo record.
void DetachLinksOfListedGenerators(const std::vector<DeletionEntry>& entries, const std::vector<CGenerator*>& generators,
                                   std::vector<CLink*>& links, HostServices& host, DeletionEffects& effects)
{
    std::unordered_set<const CLink*> listedLinks;
    for (const DeletionEntry& entry : entries)
        if (entry.m_pLink != nullptr)
            listedLinks.insert(entry.m_pLink);
    for (const DeletionEntry& entry : entries)
    {
        CGenerator* pGenerator = entry.m_pGenerator;
        if (pGenerator == nullptr || !Contains(generators, pGenerator))
            continue;
        std::vector<CLink*> attached;
        for (CLink* pLink : links)
        {
            if ((pLink->GetSource() == pGenerator || pLink->GetTarget() == pGenerator) && listedLinks.count(pLink) == 0)
                attached.push_back(pLink);
        }
        for (CLink* pLink : attached)
        {
            PushUndo(host, pLink);
            DestroyListed(links, pLink);
            effects.bLinkRemoved = true;
        }
    }
}

// Pass 1: nodes, each with its subtree. The root node stays while its Tree
// generator does: a model without one could be saved but never opened again.
void DeleteListedNodes(std::vector<DeletionEntry>& entries, const std::vector<CGenerator*>& generators,
                       const CNode* pRoot, bool bRecordUndo, HostServices& host, DeletionEffects& effects)
{
    std::vector<CNode*> listedNodes(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        listedNodes[i] = entries[i].m_bDone ? nullptr : entries[i].m_pNode;
    const std::vector<bool> doomed = NodesToDelete(generators, listedNodes, pRoot);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        DeletionEntry& entry = entries[i];
        CNode* pNode = entry.m_pNode;
        if (!doomed[i])
            continue;
        effects.bLeafPass = effects.bLeafPass || pNode->GetKindTraits().m_bNeedsLeafPass;
        effects.bCageDependent = effects.bCageDependent || pNode->GetKindTraits().m_bCageDependent;
        if (bRecordUndo)
            PushUndo(host, pNode);
        pNode->Delete();
        DeleteSubtree(pNode, true, true, false);
        entry.m_bDone = true;
    }
}

// Pass 2: links.
void DeleteListedLinks(std::vector<DeletionEntry>& entries, std::vector<CLink*>& links, bool bRecordUndo,
                       HostServices& host, DeletionEffects& effects)
{
    for (DeletionEntry& entry : entries)
    {
        CLink* pLink = entry.m_pLink;
        if (pLink == nullptr || entry.m_bDone || !Contains(links, pLink))
            continue;
        if (bRecordUndo)
            PushUndo(host, pLink);
        const CGenerator* pSource = pLink->GetSource();
        const CGenerator* pTarget = pLink->GetTarget();
        if (pSource != nullptr && pSource->GetTemplate() != nullptr)
            effects.bCageDependent = effects.bCageDependent || pSource->GetTemplate()->GetKindTraits().m_bCageDependent;
        else if (pTarget != nullptr && pTarget->GetTemplate() != nullptr)
            effects.bCageDependent = effects.bCageDependent || pTarget->GetTemplate()->GetKindTraits().m_bCageDependent;
        DestroyListed(links, pLink);
        effects.bLinkRemoved = true;
        entry.m_bDone = true;
    }
}

// Pass 3: generators.
void DeleteListedGenerators(std::vector<DeletionEntry>& entries, std::vector<CGenerator*>& generators,
                            bool bRecordUndo, HostServices& host, DeletionEffects& effects)
{
    for (DeletionEntry& entry : entries)
    {
        CGenerator* pGenerator = entry.m_pGenerator;
        if (pGenerator == nullptr || entry.m_bDone || !Contains(generators, pGenerator))
            continue;
        if (const CNode* pTemplate = pGenerator->GetTemplate())
        {
            effects.bLeafPass = effects.bLeafPass || pTemplate->GetKindTraits().m_bNeedsLeafPass;
            effects.bCageDependent = effects.bCageDependent || pTemplate->GetKindTraits().m_bCageDependent;
        }
        if (bRecordUndo)
            PushUndo(host, pGenerator);
        DestroyListed(generators, pGenerator);
        entry.m_bDone = true;
    }
}

// Pass 4: forces and collision objects, withdrawn from the view first.
void DeleteListedForcesAndCollisions(std::vector<DeletionEntry>& entries, std::vector<CForceObject*>& forces,
                                     std::vector<CCollisionObject*>& collisions, bool bRecordUndo, HostServices& host,
                                     DeletionEffects& effects)
{
    ZelDisplaySystem* pDisplay = host.GetActiveDisplaySystem();
    for (DeletionEntry& entry : entries)
    {
        ZelDisplayObject* pObject = nullptr;
        if (entry.m_pForce != nullptr && Contains(forces, entry.m_pForce))
            pObject = entry.m_pForce;
        else if (entry.m_pCollision != nullptr && Contains(collisions, entry.m_pCollision))
            pObject = entry.m_pCollision;
        if (pObject == nullptr || entry.m_bDone)
            continue;
        if (bRecordUndo)
            PushUndo(host, pObject);
        if (pDisplay != nullptr)
            pDisplay->RemoveDisplayObject(pObject);
        pObject->Delete();
        if (entry.m_pForce != nullptr)
        {
            Erase(forces, entry.m_pForce);
            effects.bForceRemoved = true;
        }
        else
        {
            Erase(collisions, entry.m_pCollision);
        }
        delete pObject;
        entry.m_bDone = true;
    }
}
} // namespace

// --- lifetime and deletion ---------------------------------------------------------------------------

void CTreeModel::Clear(bool bObjects, bool bTemplates)
{
    if (bObjects)
    {
        for (CGenerator* pGenerator : m_vGenerators)
            pGenerator->GetNodeList().DestroyNodes();
        for (CLink* pLink : m_vLinks)
        {
            pLink->Delete();
            delete pLink;
        }
        for (CGenerator* pGenerator : m_vGenerators)
        {
            pGenerator->GetNodeList().DestroyNodes();
            pGenerator->Delete();
            delete pGenerator;
        }
        for (CForceObject* pForce : m_vForces)
        {
            pForce->Delete();
            delete pForce;
        }
        for (CCollisionObject* pObject : m_vCollisionObjects)
        {
            pObject->Delete();
            delete pObject;
        }
        m_vLinks.clear();
        m_vGenerators.clear();
        m_vForces.clear();
        m_vCollisionObjects.clear();
        m_editTools.ClearEditedNodes();
    }
    if (bTemplates)
        m_nodeTemplates.Clear();
    m_pRootNode = nullptr;
}

bool CTreeModel::DeleteObjects(const std::vector<ZelBase*>& objects, bool bRecordUndo)
{
    HostServices& host = GetHostServices();
    std::vector<CGenerator*> touched;
    std::vector<DeletionEntry> entries = SortByKind(objects, m_vLinks, m_vGenerators, touched);

    const unsigned nLosses = m_editTools.CountNodeEditLosses(touched, true);
    if (nLosses > 0 && !host.ConfirmNodeEditLoss(nLosses))
        return false;

    // (The shell empties the property bar here once it exists.)

    DeletionEffects effects;
    if (bRecordUndo)
        DetachLinksOfListedGenerators(entries, m_vGenerators, m_vLinks, host, effects);
    DeleteListedNodes(entries, m_vGenerators, m_pRootNode, bRecordUndo, host, effects);
    DeleteListedLinks(entries, m_vLinks, bRecordUndo, host, effects);
    DeleteListedGenerators(entries, m_vGenerators, bRecordUndo, host, effects);
    DeleteListedForcesAndCollisions(entries, m_vForces, m_vCollisionObjects, bRecordUndo, host, effects);

    if (effects.bLinkRemoved)
    {
        RequestCompute();
        m_rootSettings.SetLeafPassPending(true);
    }
    if (effects.bLeafPass)
        m_rootSettings.SetLeafPassPending(true);
    if (effects.bCageDependent)
    {
        for (CGenerator* pGenerator : m_vGenerators)
        {
            if (pGenerator->GetTemplate() != nullptr && pGenerator->GetTemplate()->GetKindTraits().m_bCage)
                pGenerator->GetNodeList().InvalidateNodes();
        }
    }
    // The generators' force groups still name a removed force until they are
    // synchronised with the list again.
    if (effects.bForceRemoved)
        m_forceRegistry.RequestObjectRefresh();

    host.RequestViewUpdate();
    host.RefreshPropertyBar(true, false);
    host.RequestRecompute();
    m_drawState.SetAllBatchesDirty(true);
    return true;
}

void CTreeModel::DeleteSelection()
{
    HostServices& host = GetHostServices();
    bool bLeafPass = false;

    // Control points: a selected curve point (every third index) goes with
    // its handles; each node then deletes what it marked, once.
    std::set<CNode*> editedNodes;
    for (CControlPoint* pPoint : m_editTools.GetControlPoints())
    {
        CNode* pNode = pPoint->GetNode();
        const int nIndex = pPoint->GetIndex();
        if (!pPoint->IsSelected() || pNode == nullptr || nIndex < 0 || nIndex % 3 != 0)
            continue;
        pNode->GetHandDrawnEditing().MarkControlPointForDeletion(nIndex);
        editedNodes.insert(pNode);
    }
    for (CNode* pNode : editedNodes)
    {
        PushUndo(GetHostServices(), pNode);
        pNode->GetHandDrawnEditing().DeleteMarkedControlPoints();
    }

    // Nodes, deepest first so that no visited node was destroyed with an
    // ancestor before.
    std::vector<ZelDisplayObject*> selected;
    m_editTools.CollectSelectedNodes(this, selected);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    {
        auto* pNode = CNode::FromObject(*it);
        if (pNode == nullptr)
            continue;
        bLeafPass = bLeafPass || pNode->GetKindTraits().m_bNeedsLeafPass;
        if (pNode->GetKindTraits().m_bCageDependent && m_pRootNode != nullptr)
            m_pRootNode->MarkDirty();
        if (pNode->m_pHandDrawn && pNode != m_pRootNode)
        {
            PushUndo(GetHostServices(), pNode);
            if (auto* pGenerator = dynamic_cast<CGenerator*>(pNode->GetGenerator()))
                PushUndo(GetHostServices(), pGenerator);
            if (auto* pParent = dynamic_cast<ZelPropertyContainer*>(pNode->GetParent()))
                PushUndo(GetHostServices(), pParent);
            pNode->Delete();
            DeleteSubtree(pNode, true, true, false);
        }
        else
        {
            PushUndo(GetHostServices(), pNode);
            pNode->Edits().DeleteNode();
        }
    }

    // Collision objects.
    const std::vector<CCollisionObject*> collisionObjects = m_vCollisionObjects;
    for (CCollisionObject* pObject : collisionObjects)
    {
        if (!pObject->IsSelected())
            continue;
        PushUndo(GetHostServices(), pObject);
        pObject->Delete();
        Erase(m_vCollisionObjects, pObject);
        delete pObject;
    }

    // Forces: generators and nodes change their force groups with them.
    std::vector<CForceObject*> removedForces;
    for (CForceObject* pForce : m_vForces)
    {
        if (pForce->IsSelected())
        {
            PushUndo(GetHostServices(), pForce);
            removedForces.push_back(pForce);
        }
    }
    for (CForceObject* pForce : removedForces)
        Erase(m_vForces, pForce);
    if (!removedForces.empty())
    {
        for (CGenerator* pGenerator : m_vGenerators)
        {
            PushUndo(GetHostServices(), pGenerator);
            for (CNode* pNode : pGenerator->GetNodes())
                PushUndo(GetHostServices(), pNode);
        }
        for (CForceObject* pForce : removedForces)
        {
            pForce->Delete();
            delete pForce;
        }
        m_forceRegistry.SyncForceGroups();
    }

    // Generators, except the Tree generator, with the links into and out of them.
    const std::vector<CGenerator*> generators = m_vGenerators;
    for (CGenerator* pGenerator : generators)
    {
        if (!pGenerator->IsSelected() || IsRootTemplate(pGenerator->GetTemplate()))
            continue;
        std::vector<CLink*> attached;
        for (CLink* pLink : m_vLinks)
        {
            if (pLink->GetSource() == pGenerator || pLink->GetTarget() == pGenerator)
                attached.push_back(pLink);
        }
        for (CLink* pLink : attached)
        {
            PushUndo(GetHostServices(), pLink);
            DestroyListed(m_vLinks, pLink);
        }
        if (const CNode* pTemplate = pGenerator->GetTemplate())
        {
            const NodeKindTraits& kind = pTemplate->GetKindTraits();
            bLeafPass = bLeafPass || kind.m_bNeedsLeafPass;
            if ((kind.m_bCageDependent || kind.m_bCage) && m_pRootNode != nullptr)
                m_pRootNode->MarkDirty();
        }
        PushUndo(GetHostServices(), pGenerator);
        DestroyListed(m_vGenerators, pGenerator);
    }

    if (bLeafPass)
        m_rootSettings.SetLeafPassPending(true);
    m_drawState.SetAllBatchesDirty(true);
    // The property bar is emptied by the shell.
    host.RequestRecompute();
    host.RequestViewUpdate();
}
