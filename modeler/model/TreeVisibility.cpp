// Hiding and showing: the selection's hidden state, isolation by the
// isolation bit, showing everything, and the visibility of each kind of
// scene object.

#include "model/TreeVisibility.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/start/StartNode.h"

namespace
{
// Every object of the group is hidden when any is shown, else all are shown.
template <typename T>
void ToggleGroupVisibility(HostServices& host, const std::vector<T*>& group)
{
    // The whole group is examined before the first object changes, so all end up alike. Of three
    // objects with only the second shown, bAnyShown is true and all are hidden; the next call
    // finds none shown and shows all three. An empty group only asks for the refreshes.
    bool bAnyShown = false;
    for (const T* pObject : group)
        bAnyShown = bAnyShown || !pObject->IsHidden();
    for (T* pObject : group)
        pObject->SetHidden(bAnyShown);
    host.RequestViewUpdate();
    host.RequestTreeWindowRefresh();
}

// Keeps the mesh forces when bMesh is true and the others when it is false, in their original
// order. The result holds the model's own pointers, so changes made through it reach the model.
std::vector<CForceObject*> ForcesOfKind(const std::vector<CForceObject*>& forces, bool bMesh)
{
    std::vector<CForceObject*> group;
    for (CForceObject* pForce : forces)
    {
        if ((pForce->GetForceType() == CForceObject::kMeshForce) == bMesh)
            group.push_back(pForce);
    }
    return group;
}

// An object of the isolation set: how it is brought up to date when it
// shows again.
struct IsolationEntry
{
    // The object whose bits are read and set. At most one of the two pointers below is set; for
    // forces and collision objects both are null, as they need no update.
    ZelNode* m_pObject;
    CGenerator* m_pGenerator; // InvalidateNodeChildren when shown again
    CNode* m_pNode;           // MarkDirty when shown again
};
} // namespace

TreeVisibility::TreeVisibility(CTreeModel& model) : m_model(model) {}

// The action comes first because the visible node lists are rebuilt from the hidden state it
// leaves. An unknown action changes no object but still goes through the whole refresh.
void TreeVisibility::ApplyVisibilityAction(int nAction)
{
    switch (nAction)
    {
    case kToggleSelectedVisibility:
        ToggleSelectedVisibility();
        break;
    case kToggleIsolation:
        ToggleIsolation();
        break;
    case kShowAll:
        ShowAll();
        break;
    default:
        break;
    }
    for (CGenerator* pGenerator : m_model.GetGenerators())
        pGenerator->GetNodeList().RebuildVisibleNodeList();
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
    HostServices& host = m_model.GetHostServices();
    host.RequestEditorRedraw(true);
    host.RequestViewUpdate();
}

void TreeVisibility::ToggleSelectedVisibility()
{
    for (CForceObject* pForce : m_model.GetForces())
    {
        if (pForce->IsSelected())
            pForce->ToggleHidden();
    }
    for (CCollisionObject* pObject : m_model.GetCollisionObjects())
    {
        if (pObject->IsSelected())
            pObject->ToggleHidden();
    }
    // Only one kind of the tree is toggled, nodes in node editing and generators otherwise, while
    // the forces and collision objects above are toggled in both modes.
    if (m_model.IsNodeEditingMode())
    {
        std::vector<ZelDisplayObject*> selected;
        m_model.GetEditTools().CollectSelectedNodes(m_model.GetRootNode(), selected);
        for (ZelDisplayObject* pObject : selected)
        {
            if (CNode::FromObject(pObject) != nullptr)
                pObject->ToggleHidden();
        }
    }
    else
    {
        bool bShown = false;
        for (CGenerator* pGenerator : m_model.GetGenerators())
        {
            if (!pGenerator->IsSelected())
                continue;
            // Only a generator that really shows again needs its nodes rebuilt. One that is still
            // hidden after the toggle, for instance by the isolation bit, is passed over.
            const bool bWasHidden = pGenerator->ToggleHidden() != 0;
            if (bWasHidden && !pGenerator->IsHidden())
            {
                pGenerator->GetNodeList().InvalidateNodeChildren();
                bShown = true;
            }
        }
        // Asked once after the loop, however many generators came back.
        if (bShown)
            m_model.RequestCompute();
    }
    m_model.GetDrawState().SetAllBatchesDirty(true);
}

void TreeVisibility::ToggleIsolation()
{
    // Cleared up front: only the isolating branch sets it again, so a release leaves it false.
    m_bIsolationActive = false;

    std::vector<IsolationEntry> set;
    std::vector<IsolationEntry> otherKind;
    std::vector<ZelDisplayObject*> nodes;
    if (CStartNode* pRoot = m_model.GetRootNode())
        pRoot->CollectDescendants(nodes, false);
    const bool bNodeEditing = m_model.IsNodeEditingMode();
    for (ZelDisplayObject* pObject : nodes)
    {
        // The kind being edited goes into set, which decides and is isolated; the other kind waits
        // in otherKind and takes part only in a release. In node editing a selected generator
        // therefore does not count as a selection.
        if (auto* pNode = CNode::FromObject(pObject))
            (bNodeEditing ? set : otherKind).push_back({pNode, nullptr, pNode});
    }
    for (CGenerator* pGenerator : m_model.GetGenerators())
        (bNodeEditing ? otherKind : set).push_back({pGenerator, pGenerator, nullptr});
    for (CForceObject* pForce : m_model.GetForces())
        set.push_back({pForce, nullptr, nullptr});
    for (CCollisionObject* pObject : m_model.GetCollisionObjects())
        set.push_back({pObject, nullptr, nullptr});

    bool bAnySelected = false;
    bool bUnselectedShown = false;
    for (const IsolationEntry& entry : set)
    {
        const bool bSelected = entry.m_pObject->IsSelected();
        bAnySelected = bAnySelected || bSelected;
        bUnselectedShown = bUnselectedShown || (!bSelected && !entry.m_pObject->IsHidden());
    }

    // Take A selected and shown, B unselected and shown, C unselected and hidden by the user. The
    // first toggle isolates B and C. On the second no unselected object is shown, so the release
    // runs: B shows again, C stays hidden by its own bit.
    if (bAnySelected && bUnselectedShown)
    {
        // Only the isolation bit: what the user hid stays hidden afterwards.
        for (const IsolationEntry& entry : set)
        {
            const bool bIsolate = !entry.m_pObject->IsSelected();
            // A selected object has its bit cleared here, so isolating again with another
            // selection moves the isolation to it without a release in between.
            entry.m_pObject->SetHiddenByParent(bIsolate);
            m_bIsolationActive = m_bIsolationActive || bIsolate;
        }
        m_model.GetDrawState().MarkBatchesDirty();
        m_model.GetDrawState().SetAllBatchesDirty(true);
        return;
    }

    // Release, over both kinds of the tree.
    set.insert(set.end(), otherKind.begin(), otherKind.end());
    bool bShown = false;
    for (const IsolationEntry& entry : set)
    {
        // Read before the bit is cleared; the test below needs both states to find the objects
        // that come back.
        const bool bWasHidden = entry.m_pObject->IsHidden();
        entry.m_pObject->SetHiddenByParent(false);
        if (!bWasHidden || entry.m_pObject->IsHidden())
            continue;
        if (entry.m_pGenerator != nullptr)
            entry.m_pGenerator->GetNodeList().InvalidateNodeChildren();
        if (entry.m_pNode != nullptr)
            entry.m_pNode->MarkDirty();
        bShown = true;
    }
    // Hidden objects may have missed changes, so one compute follows if something came back.
    // Nothing is requested when the release changed nothing visible.
    if (bShown)
        m_model.RequestCompute();
}

void TreeVisibility::ShowAll()
{
    for (CForceObject* pForce : m_model.GetForces())
    {
        pForce->SetHidden(false);
        pForce->SetHiddenByParent(false);
    }
    for (CCollisionObject* pObject : m_model.GetCollisionObjects())
    {
        pObject->SetHidden(false);
        pObject->SetHiddenByParent(false);
    }
    if (CStartNode* pRoot = m_model.GetRootNode())
    {
        std::vector<ZelDisplayObject*> nodes;
        pRoot->CollectDescendants(nodes, false);
        for (ZelDisplayObject* pObject : nodes)
        {
            // A node shown again is brought up to date by its own show; a
            // node that was shown keeps its state.
            if (pObject->IsHidden())
            {
                // The isolation bit goes first, so that it no longer holds the node hidden when
                // SetHidden shows it.
                pObject->SetHiddenByParent(false);
                pObject->SetHidden(false);
            }
        }
    }
    bool bShown = false;
    for (CGenerator* pGenerator : m_model.GetGenerators())
    {
        // Has to be read before the two bits are cleared, otherwise no generator would count as
        // shown again and none would be recomputed.
        const bool bWasHidden = pGenerator->IsHidden();
        pGenerator->SetHidden(false);
        pGenerator->SetHiddenByParent(false);
        if (bWasHidden)
        {
            pGenerator->GetNodeList().InvalidateNodeChildren();
            bShown = true;
        }
    }
    if (bShown)
        m_model.RequestCompute();
    m_bIsolationActive = false;
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().SetAllBatchesDirty(true);
}

void TreeVisibility::ToggleObjectVisibility()
{
    ToggleGroupVisibility(m_model.GetHostServices(), m_model.GetCollisionObjects());
}

void TreeVisibility::ToggleForceVisibility()
{
    // The group is a temporary that lives until the call returns, which is long enough since the
    // toggle does not keep it.
    ToggleGroupVisibility(m_model.GetHostServices(), ForcesOfKind(m_model.GetForces(), false));
}

void TreeVisibility::ToggleMeshForceVisibility()
{
    ToggleGroupVisibility(m_model.GetHostServices(), ForcesOfKind(m_model.GetForces(), true));
}
