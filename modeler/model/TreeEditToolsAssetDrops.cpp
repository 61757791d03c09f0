// Assets dragged from the asset panes and dropped on the view: colour sets,
// materials, meshes, displacement maps and masks land on the node, force or
// generator under the drop point; a mesh dropped elsewhere becomes a mesh
// force.

#include "model/TreeEditTools.h"

#include "HostServices.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "model/TreeViewState.h"
#include "node/AssetLibrary.h"
#include "node/CNode.h"
#include "nodes/start/StartNode.h"

#include <functional>

// What a material, displacement or mesh drop on a node does.
struct TreeEditTools::NodeDropKind
{
    // Names the undo entry that DropOnNode pushes for each object it changes, so a drop on three
    // selected nodes makes three entries with this label.
    const char* m_pUndoLabel;
    // Shown only when the node under the drop point has its own edit and node editing is off; the
    // explanation goes to the host together with the question.
    const char* m_pExplanation;
    const char* m_pQuestion;
    // Asked about the node under the drop point alone. Other nodes of the target generators may
    // hold edits of their own, and these are neither tested nor cleared.
    std::function<bool(CNode&)> m_fnHasConflict;
    // Runs only for the answer that clears the edit, on the dropped-on node and before any
    // generator is changed.
    std::function<void(CNode&)> m_fnClearConflict;
    // The second argument is the node under the drop point, whichever generator is being changed.
    // Only the mesh drop reads it, to learn which mesh is there.
    std::function<void(CGenerator&, CNode&)> m_fnApplyToGenerator;
    std::function<void(CNode&)> m_fnApplyToNode;
};

namespace
{
// Answers of the conflict question.
enum ConflictAnswer
{
    // These values must match what ResolveNodeGeneratorConflict answers, since DropOnNode compares
    // its plain int with them. Any value other than the first three ends the drop, so an
    // unexpected answer counts as a cancel.
    kAnswerGenerator = 0,
    kAnswerGeneratorClearingEdit = 1,
    kAnswerNode = 2,
    kAnswerCancel = 3
};

// The offset from a mesh's row in the mesh list to its force kind (kinds 0
// to 8 are the force kinds).
const int kMeshForceKindBase = 9;

const char* const kMaterialExplanation =
    "You've dropped a material on a node with a user edited material while not in node editing mode.  Applying "
    "the material to the generator will have no effect on the node you dropped the material on.";
const char* const kMaterialQuestion = "What should the material be applied to?";
const char* const kDisplacementExplanation =
    "You've dropped a displacement map on a node with a user edited displacement source while not in node editing "
    "mode.  Applying the displacement map to the generator will have no effect on the node you dropped the it on.";
const char* const kDisplacementQuestion = "What should the displacement map be applied to?";
const char* const kMeshExplanation =
    "You've dropped a mesh on a node with a user edited mesh while not in node editing mode.  Applying the mesh to "
    "the generator will have no effect on the node you dropped the mesh on.";
const char* const kMeshQuestion = "What should the mesh be applied to?";

// The picked material id and slot of the last pick pass; an empty pick
// without a library.
void ReadPick(const CTreeModel& model, int& nMaterial, int& nSlot)
{
    // The model may have no library. The id then falls back to 0 and the slot to -1, so both
    // outputs are set on every path.
    const AssetLibrary* pLibrary = model.GetAssetLibrary();
    nMaterial = pLibrary != nullptr ? pLibrary->GetPickedMaterialId() : 0;
    nSlot = pLibrary != nullptr ? pLibrary->GetPickedMaterialSlot() : -1;
}
} // namespace

// --- dispatch --------------------------------------------------------------------------------------------

void TreeEditTools::HandleAssetDrop(const AssetDropRecord& record, ZelDisplayObject* pTarget)
{
    // Only a mesh can land on nothing, because DropMesh turns that case into a new force. For the
    // other kinds the return also skips the cage rebuild below.
    if (pTarget == nullptr && record.m_nKind != AssetDropRecord::kMesh)
        return;
    switch (record.m_nKind)
    {
    case AssetDropRecord::kColorSet:
        DropColorSet(record, pTarget);
        break;
    case AssetDropRecord::kMaterial:
        DropMaterial(record, pTarget);
        break;
    case AssetDropRecord::kMesh:
        DropMesh(record, pTarget);
        break;
    case AssetDropRecord::kDisplacement:
        DropDisplacement(record, pTarget);
        break;
    case AssetDropRecord::kMask:
        DropMask(record, pTarget);
        break;
    default:
        break;
    }
    // Cages are built from their children's skins: whatever a drop changed,
    // they rebuild.
    for (CGenerator* pGenerator : m_vGenerators)
    {
        // A generator can be without a template, so that is checked before its traits are read.
        // The loop also runs after a drop the user cancelled, as the drop methods report nothing
        // back.
        if (pGenerator->GetTemplate() != nullptr && pGenerator->GetTemplate()->GetKindTraits().m_bCage)
            pGenerator->GetNodeList().InvalidateNodes();
    }
}

// --- target collection ----------------------------------------------------------------------------------

namespace
{
// The object alone when it is not selected, else every selected object of
// the list in list order; appended.
template <class T>
void CollectSelectedOrSelf(T* pObject, const std::vector<T*>& all, std::vector<T*>& targets)
{
    // Null appends nothing. DropOnNode and DropMask rely on this when a node's generator is not in
    // the model's list.
    if (pObject == nullptr)
        return;
    // With A and B selected, a drop on C yields C alone and leaves the selection out of it, while
    // a drop on B yields A and B in list order.
    if (!pObject->IsSelected())
    {
        targets.push_back(pObject);
        return;
    }
    // The object itself is not added separately: it comes in through the list like the others, so
    // it appears once.
    for (T* pCandidate : all)
    {
        if (pCandidate->IsSelected())
            targets.push_back(pCandidate);
    }
}
} // namespace

void TreeEditTools::CollectDropTargets(CGenerator* pGenerator, std::vector<CGenerator*>& targets) const
{
    CollectSelectedOrSelf(pGenerator, m_vGenerators, targets);
}

void TreeEditTools::CollectNodeDropTargets(CNode* pNode, std::vector<CNode*>& targets)
{
    if (pNode == nullptr)
        return;
    // Without a root node there is no tree to search for other selected nodes, so even a selected
    // node is then taken alone.
    if (!pNode->IsSelected() || m_model.GetRootNode() == nullptr)
    {
        targets.push_back(pNode);
        return;
    }
    std::vector<ZelDisplayObject*> selected;
    // More than a query: the walk also sets the selection's cage flags and marks the forces of
    // selected nodes, which is why this method is not const like its two siblings.
    m_model.GetEditTools().CollectSelectedNodes(m_model.GetRootNode(), selected);
    for (ZelDisplayObject* pObject : selected)
    {
        // The walk collects display objects of several types; those that are not nodes are dropped
        // here.
        if (auto* pSelected = CNode::FromObject(pObject))
            targets.push_back(pSelected);
    }
}

void TreeEditTools::CollectForceDropTargets(CForceObject* pForce, std::vector<CForceObject*>& targets) const
{
    CollectSelectedOrSelf(pForce, m_vForces, targets);
}

CGenerator* TreeEditTools::FindGeneratorOfNode(const CNode* pNode) const
{
    // A node knows its maker only as a CNodeGenerator. The search finds the same object among the
    // model's generators and so gets it back as a CGenerator.
    const CNodeGenerator* pOwner = pNode != nullptr ? pNode->GetGenerator() : nullptr;
    if (pOwner == nullptr)
        return nullptr;
    for (CGenerator* pGenerator : m_vGenerators)
    {
        // Both sides are compared as the base type, so the pointers denote the same subobject. A
        // generator the model does not list yields null.
        if (static_cast<const CNodeGenerator*>(pGenerator) == pOwner)
            return pGenerator;
    }
    return nullptr;
}

// --- drops on nodes -----------------------------------------------------------------------------------------

bool TreeEditTools::DropOnNode(const NodeDropKind& kind, CNode* pNode)
{
    HostServices& host = m_model.GetHostServices();
    // Starts from the editing mode, but the answer to the conflict question can still turn a
    // generator drop into a node drop.
    bool bToNodes = m_model.IsNodeEditingMode();
    // In node editing mode the question never comes up, since the drop replaces the node's own
    // edit anyway.
    if (!bToNodes && kind.m_fnHasConflict(*pNode))
    {
        host.RequestViewUpdate();
        const int nAnswer = host.ResolveNodeGeneratorConflict(kind.m_pExplanation, kind.m_pQuestion);
        // Clearing the edit leaves bToNodes false, so the generators are changed next and the node
        // no longer overrides them. Answer 0 goes the same way with the edit kept, answer 2
        // switches to the nodes, and anything else returns before an undo entry is pushed.
        if (nAnswer == kAnswerGeneratorClearingEdit)
            kind.m_fnClearConflict(*pNode);
        else if (nAnswer == kAnswerNode)
            bToNodes = true;
        else if (nAnswer != kAnswerGenerator)
            return false;
    }

    if (bToNodes)
    {
        std::vector<CNode*> nodes;
        CollectNodeDropTargets(pNode, nodes);
        for (CNode* pTarget : nodes)
        {
            // The undo entry goes in before the change, while the node still has its old value.
            // The generator branch keeps the same order.
            host.PushUndo(pTarget, kind.m_pUndoLabel, false);
            kind.m_fnApplyToNode(*pTarget);
        }
    }
    else
    {
        // May be null. CollectDropTargets then leaves the list empty, so the loop body, which
        // dereferences pOwner, does not run.
        CGenerator* pOwner = FindGeneratorOfNode(pNode);
        std::vector<CGenerator*> generators;
        CollectDropTargets(pOwner, generators);
        for (CGenerator* pGenerator : generators)
        {
            // Only generators of the node's kind share its properties.
            if (pGenerator->GetTemplate() != pOwner->GetTemplate())
                continue;
            // Reached for the owner itself and for selected generators sharing its template. With
            // two leaf generators of one template and a branch generator selected, a drop on a
            // leaf changes the two and skips the branch.
            host.PushUndo(pGenerator, kind.m_pUndoLabel, false);
            kind.m_fnApplyToGenerator(*pGenerator, *pNode);
        }
    }
    return true;
}

void TreeEditTools::RefreshAfterDrop()
{
    // Geometry may have changed, so the model is computed again as well as redrawn. DropColorSet
    // does without this and sets only the two batch marks.
    m_model.RequestCompute();
    m_model.GetDrawState().MarkBatchesDirty();
    // MarkBatchesDirty does not set this second mark, so both are set here; ClearBatchesDirty
    // resets them together once the frame has rebuilt.
    m_model.GetDrawState().SetAllBatchesDirty(true);
    HostServices& host = m_model.GetHostServices();
    host.RequestViewUpdate();
    host.RefreshPropertyBar(true, true);
}

// --- the five kinds ----------------------------------------------------------------------------------------

void TreeEditTools::DropMaterial(const AssetDropRecord& record, ZelDisplayObject* pTarget)
{
    // Forces have no generator behind them, so they skip the conflict question and take the asset
    // directly.
    if (auto* pForce = dynamic_cast<CForceObject*>(pTarget))
    {
        std::vector<CForceObject*> forces;
        CollectForceDropTargets(pForce, forces);
        for (CForceObject* pEach : forces)
            pEach->ApplyDroppedMaterial(record.m_nAssetId);
        return;
    }
    auto* pNode = CNode::FromObject(pTarget);
    if (pNode == nullptr)
        return;
    int nPicked = 0;
    int nSlot = -1;
    // Read once, before the question can be shown. The functions below capture the values by copy,
    // so a later pick cannot redirect this drop.
    ReadPick(m_model, nPicked, nSlot);
    const int nAsset = record.m_nAssetId;
    const NodeDropKind kind{"dropped material",
                            kMaterialExplanation,
                            kMaterialQuestion,
                            [nSlot](CNode& node) { return node.Edits().IsRecordEdited(nSlot); },
                            [nSlot](CNode& node) { node.Edits().ClearRecordEdit(nSlot); },
                            [=](CGenerator& generator, CNode&) {
                                // The generator is given the picked material id along with the
                                // slot, whereas a node's edit is addressed by the slot alone.
                                generator.GetAssetDrops().ApplyDroppedMaterial(nPicked, nAsset, nSlot, false, false);
                            },
                            [=](CNode& node) { node.Edits().SetEditMaterial(nAsset, nSlot); }};
    if (DropOnNode(kind, pNode))
        RefreshAfterDrop();
}

void TreeEditTools::DropDisplacement(const AssetDropRecord& record, ZelDisplayObject* pTarget)
{
    auto* pNode = CNode::FromObject(pTarget);
    if (pNode == nullptr)
        return;
    int nPicked = 0;
    int nSlot = -1;
    ReadPick(m_model, nPicked, nSlot);
    // The displacement property paired with the picked material property.
    const int nDisplacement = pNode->Edits().GetDescriptorSecondIndex(nSlot);
    // No displacement property belongs to the picked slot, so there is nothing to set and the user
    // is not asked.
    if (nDisplacement == -1)
        return;
    const int nAsset = record.m_nAssetId;
    // All four functions use the one paired index, so the edit that is tested and cleared is the
    // same property that the drop writes.
    const NodeDropKind kind{
        "dropped displacement",
        kDisplacementExplanation,
        kDisplacementQuestion,
        [nDisplacement](CNode& node) { return node.Edits().IsRecordEdited(nDisplacement); },
        [nDisplacement](CNode& node) { node.Edits().ClearRecordEdit(nDisplacement); },
        [=](CGenerator& generator, CNode&) { generator.SetPropertyInt(nAsset, nDisplacement); },
        [=](CNode& node) { node.Edits().SetEditInt(nAsset, nDisplacement); }};
    if (DropOnNode(kind, pNode))
        RefreshAfterDrop();
}

void TreeEditTools::DropMesh(const AssetDropRecord& record, ZelDisplayObject* pTarget)
{
    if (auto* pForce = dynamic_cast<CForceObject*>(pTarget))
    {
        std::vector<CForceObject*> forces;
        CollectForceDropTargets(pForce, forces);
        for (CForceObject* pEach : forces)
            pEach->ApplyDroppedMesh(record.m_nAssetId);
        return;
    }
    if (auto* pNode = CNode::FromObject(pTarget))
    {
        int nPicked = 0;
        int nSlot = -1;
        // Only the picked id is used for a mesh. The property to write comes from the node kind's
        // m_nMeshEditPropertyIndex instead of the picked slot.
        ReadPick(m_model, nPicked, nSlot);
        const int nAsset = record.m_nAssetId;
        const NodeDropKind kind{
            "dropped mesh",
            kMeshExplanation,
            kMeshQuestion,
            [](CNode& node) { return node.HasMeshEdit(); },
            [](CNode& node) { node.ClearMeshEdit(); },
            [=](CGenerator& generator, CNode& node) {
                // The mesh id is read when the function runs, which is after ClearMeshEdit if the
                // user chose to clear the edit. It comes from the dropped-on node even when
                // another selected generator is being changed.
                generator.GetAssetDrops().ApplyDroppedMesh(nPicked, node.GetMeshId(), nAsset,
                                                           node.GetKindTraits().m_nMeshEditPropertyIndex, false, false);
            },
            [=](CNode& node) { node.Edits().SetEditGeometry(nAsset, node.GetKindTraits().m_nMeshEditPropertyIndex); }};
        if (DropOnNode(kind, pNode))
            RefreshAfterDrop();
        // Returns even when the question was cancelled, so a mesh dropped on a node never goes on
        // to make a force.
        return;
    }

    // Anywhere else (empty space, a generator icon, a collision object): a
    // new mesh force, once the tree window's popup agreed unless Alt is held.
    HostServices& host = m_model.GetHostServices();
    // The popup and the new force both belong to the active tree window; without one the drop does
    // nothing.
    TreeViewState* pWindow = TreeViewState::Active(m_model.GetHostServices());
    if (pWindow == nullptr)
        return;
    // Alt is tested first, so holding it keeps the popup from opening at all.
    if (!host.IsAltDown() && !pWindow->AskToAddMeshForce())
        return;
    // The kind comes from the mesh's row in the list, not its asset id: row 0 gives kind 9 and row
    // 3 gives kind 12, clear of kinds 0 to 8.
    pWindow->AddForceOfKind(record.m_nRow + kMeshForceKindBase);
}

void TreeEditTools::DropColorSet(const AssetDropRecord& record, ZelDisplayObject* pTarget)
{
    int nPicked = 0;
    int nSlot = -1;
    // Node editing uses the picked id and the generator branch the slot; a drop on a force needs
    // neither.
    ReadPick(m_model, nPicked, nSlot);
    if (auto* pNode = CNode::FromObject(pTarget))
    {
        if (m_model.IsNodeEditingMode())
        {
            // Only the picked material changes, wherever it is used.
            if (AssetLibrary* pLibrary = m_model.GetAssetLibrary())
                pLibrary->SetMaterialColorSet(nPicked, record.m_nAssetId);
        }
        else if (CGenerator* pOwner = FindGeneratorOfNode(pNode))
        {
            std::vector<CGenerator*> generators;
            CollectDropTargets(pOwner, generators);
            for (CGenerator* pGenerator : generators)
            {
                // The slot was picked on the owner's node, so only generators with the same
                // template take the colour set at that slot.
                if (pGenerator->GetTemplate() == pOwner->GetTemplate())
                    pGenerator->GetAssetDrops().ApplyDroppedColorSet(record.m_nAssetId, nSlot);
            }
        }
    }
    else if (auto* pForce = dynamic_cast<CForceObject*>(pTarget))
    {
        std::vector<CForceObject*> forces;
        CollectForceDropTargets(pForce, forces);
        for (CForceObject* pEach : forces)
            pEach->ApplyDroppedColorSet(record.m_nAssetId);
    }
    // Colours live in the batches' materials: rebuilt, nothing recomputed.
    m_model.GetDrawState().MarkBatchesDirty();
    // Set after every colour drop, whichever branch ran, including a target that is neither node
    // nor force.
    m_model.GetDrawState().SetAllBatchesDirty(true);
}

void TreeEditTools::DropMask(const AssetDropRecord& record, ZelDisplayObject* pTarget)
{
    if (auto* pNode = CNode::FromObject(pTarget))
    {
        // Masks apply whatever the kind: every selected generator takes it.
        std::vector<CGenerator*> generators;
        // An unknown owner gives an empty list, so no mask is applied, though the refresh below
        // still runs.
        CollectDropTargets(FindGeneratorOfNode(pNode), generators);
        for (CGenerator* pGenerator : generators)
            pGenerator->GetAssetDrops().ApplyDroppedMask(record.m_nAssetId);
        RefreshAfterDrop();
    }
    else if (auto* pGenerator = dynamic_cast<CGenerator*>(pTarget))
    {
        // A generator hit directly takes the mask by itself; the rest of the selection is not
        // consulted, unlike a drop on one of its nodes.
        pGenerator->GetAssetDrops().ApplyDroppedMask(record.m_nAssetId);
    }
}
