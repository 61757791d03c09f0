#pragma once

#include "ZelBox.h"
#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "model/AssetDropRecord.h"
#include "model/DeletionWatch.h"
#include "model/SelectionCounts.h"
#include "node/ControlPointModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCollisionObject;
class CControlPoint;
class CForceObject;
class CGenerator;
class CLink;
class CNode;
class CNodeGenerator;
class CTreeModel;
class ZelBase;
class ZelDisplayObject;
class ZelProperty;
class ZelPropertyContainer;

// The tree model's selection and editing tools: gathering, counting and
// moving the selection, the tree window's editing commands, property paste,
// hand-drawn conversion and strokes, the list of control points and asset
// drops. The model makes one and hands it out (CTreeModel::GetEditTools, and
// to nodes as their ControlPointModel); it works on the model's objects
// through the model's public face and keeps the state of the tools only.
//
// Threads: the GUI thread, except QueueControlPointUpdate (compute workers).
class TreeEditTools : public ControlPointModel
{
public:
    // The model's object lists are read in place: they live as long as the model.
    explicit TreeEditTools(CTreeModel& model);
    ~TreeEditTools() override;
    TreeEditTools(const TreeEditTools&) = delete;
    TreeEditTools& operator=(const TreeEditTools&) = delete;

    // --- selection (TreeEditToolsSelection.cpp, TreeEditToolsSelectionActions.cpp) ---------------
    // Arguments of ApplySelectionAction (the tree window's "Select" menu).
    enum SelectionAction
    {
        kSelectParent = 0,
        kSelectNextSibling = 1,
        kSelectPreviousSibling = 2,
        kSelectAllSiblings = 3,
        kSelectChild = 4,
        kSelectAllChildren = 5,
        kSelectDescendants = 6
    };
    // The model and the node tree below it, every generator, link, force,
    // collision object and listed control point take the selected state.
    void SelectAll(bool bSelect);
    // Depth first from pObject: each selected object before its children.
    // Selected nodes set the selection's cage flags and mark their forces.
    void CollectSelectedNodes(ZelDisplayObject* pObject, std::vector<ZelDisplayObject*>& selected);
    // Every selected force, then every selected control point, leaving out pExcluded.
    void CollectSelectedManipulables(std::vector<ZelDisplayObject*>& selected, const ZelDisplayObject* pExcluded) const;
    // The node bounds of every selected generator; empty when none.
    ZelBox GetSelectionBounds() const;
    // What the last gathering of the selection found among the selected templates.
    bool SelectionHasSubDiv() const { return m_bSelectionHasSubDiv; }
    bool SelectionHasCage() const { return m_bSelectionHasCage; }
    // Appends the selected objects (forces, links, collision objects and
    // control points first, unless only generators and nodes are asked for;
    // then generators, then nodes) and counts them; every generator with a
    // selected node remembers which of its nodes are selected.
    void GatherSelection(std::vector<ZelDisplayObject*>& selected, bool bGeneratorsAndNodesOnly);
    const SelectionCounts& GetSelectionCounts() const { return m_sSelectionCounts; }
    // Some object of the list is selected.
    static bool AnyObjectSelected(const std::vector<ZelDisplayObject*>& objects);
    // The counts of the last gathering, plus the light when selected.
    int CountSelectedObjects() const;
    // Moves the selection through the tree (nodes while node editing, else
    // generators); nothing found leaves the selection as it is.
    void ApplySelectionAction(int nAction);

    // --- editing commands (TreeEditToolsEditing.cpp) ---------------------------------------------
    // Node editing on: selected generators hand their selection to their
    // remembered nodes; off: generators take the selection back from theirs.
    void ToggleNodeEditing();
    // New seeds for all (or the selected) generators, after the user agreed
    // to lose the node edits they would discard.
    void RandomizeSelectedGenerators(bool bSelectedOnly);
    // The selected generators' node edits go (each edited node with an undo
    // entry "reset"), after the user agreed.
    void ClearNodeEditsOfSelectedGenerators();
    // Flips the lock of every selected generator as a hand-drawn source.
    void ToggleLockSelectedGenerators();
    // Every selected hand-drawn generator becomes its source's only target,
    // or stops being a target.
    void TargetSelectedGenerators();
    // Scales the tree, its forces and collision objects; every object first
    // joins the current undo step under the label.
    void ScaleScene(float fFactor, const char* pUndoLabel);
    // Generators' wind-weight curves back to their defaults, and the
    // wind-weight node edits of the whole tree cleared.
    void ResetWindWeights();
    // The command line's property edit: the value text set on the first
    // generator of that name; failures are reported on the error stream.
    void SetGeneratorPropertyByName(const char* pGenerator, const char* pProperty, const char* pValue);
    // The last force of the list, or null.
    CForceObject* GetLastForce() const;
    // Cages rebuild: every cage with null, else the cages above a cage or a
    // cage-dependent generator.
    void InvalidateCageGenerators(CGenerator* pGenerator);

    // --- property paste (TreeEditToolsPropertyPaste.cpp) -----------------------------------------
    // Pastes the PropertyClipboard onto the selected objects (the light, the
    // wind object and the active view included; the Tree generator when
    // nothing is selected): each copied value onto the property whose name
    // within the group equals its own, and one copied value also onto the
    // property named like pTargetProperty when the types agree. One undo
    // entry "Paste" per changed object. bTestOnly changes nothing. Answers
    // whether anything matched.
    bool PasteProperties(const std::string& strGroup, ZelProperty* pTargetProperty, bool bTestOnly);

    // --- control points (TreeEditToolsControlPoints.cpp) -----------------------------------------
    // Lists the point and hands it to the active view; nothing without one.
    void AddControlPoint(CControlPoint* pPoint) override;
    const std::vector<CControlPoint*>& GetControlPoints() const { return m_vControlPoints; }
    // A listed point going away leaves the list.
    void ForgetControlPoint(CControlPoint* pPoint);
    void RequestControlPointGrow() override { m_bGrowControlPoints = true; }
    void RequestControlPointShrink() override { m_bShrinkControlPoints = true; }
    bool IsControlPointGrowRequested() const { return m_bGrowControlPoints; }
    bool IsControlPointShrinkRequested() const { return m_bShrinkControlPoints; }
    // Selects the unselected neighbours of every selected point; clears the request.
    void GrowControlPointSelection();
    // Deselects every selected point that lacks a selected neighbour on
    // either side; clears the request.
    void ShrinkControlPointSelection();
    // Control points of nodes computed on workers are made on the main
    // thread: a worker queues its node (serialised), the level walk runs the
    // queue once the level is computed.
    void QueueControlPointUpdate(CNode* pNode) override;
    void RunQueuedControlPointUpdates();
    // Unlists every control point and lets go of the model's hover object.
    void ReleaseEditingReferences();
    // The node's listed control points leave the list and the active view,
    // then the node releases its point objects; without bAll nothing leaves
    // while one of the node's points is selected.
    void RemoveControlPoints(CNode* pNode, bool bAll) override;

    // --- asset drops (TreeEditToolsAssetDrops.cpp) -----------------------------------------------
    // A dropped asset on the object under the drop point (null: nothing
    // there): dispatched by kind, then every cage generator's nodes rebuild.
    // The material id and slot the view picked at the drop point come from
    // the asset library.
    void HandleAssetDrop(const AssetDropRecord& record, ZelDisplayObject* pTarget);
    void DropColorSet(const AssetDropRecord& record, ZelDisplayObject* pTarget);
    void DropMaterial(const AssetDropRecord& record, ZelDisplayObject* pTarget);
    void DropMesh(const AssetDropRecord& record, ZelDisplayObject* pTarget);
    void DropDisplacement(const AssetDropRecord& record, ZelDisplayObject* pTarget);
    void DropMask(const AssetDropRecord& record, ZelDisplayObject* pTarget);
    // Every selected generator (model order) when the generator is selected,
    // else the generator alone; appended.
    void CollectDropTargets(CGenerator* pGenerator, std::vector<CGenerator*>& targets) const;
    // Every selected node of the tree when the node is selected, else the
    // node alone; appended.
    void CollectNodeDropTargets(CNode* pNode, std::vector<CNode*>& targets);
    // Every selected force (model order) when the force is selected, else
    // the force alone; appended.
    void CollectForceDropTargets(CForceObject* pForce, std::vector<CForceObject*>& targets) const;

    // --- hand-drawn conversion and strokes (TreeEditToolsHandDrawn.cpp) --------------------------
    // A generator and all its nodes become hand drawn (one undo step); nothing
    // for a hand-drawn generator or one without nodes.
    void ToggleHandDrawn(CGenerator* pGenerator);
    // Switches one node: with bExplicit it is set to bOn, else toggled. The
    // result bits of leaving the hand-drawn state, else 0.
    uint8_t SetNodeHandDrawn(CNode* pNode, bool bExplicit, bool bOn, bool bKeep);
    // Toggles every selected node.
    void ToggleHandDrawnOnSelection();
    // The node a stroke starts on (the tree window's pick); null ends the wish.
    void SetHandDrawParent(CNode* pNode);
    // Null once the node was deleted.
    CNode* GetHandDrawParent() const;
    // The node the current stroke draws; null outside a stroke or once deleted.
    CNode* GetStrokeNode() const;
    // -1 outside a stroke.
    float GetStrokeStart() const { return m_fStrokeStart; }
    // Starts a stroke on the hand-draw parent at the start and angle percents
    // on spine part nPart (0 main spine, 1 and 2 the arms of a fork): a new
    // hand-drawn node of the parent generator's hand-drawn target, made
    // first from the shipped hand-drawn templates when there is none.
    void BeginHandDrawnNode(float fStart, float fAngle, int nPart);
    // The stroke drawn so far becomes the drawn node's path.
    void ApplyHandDrawnStroke(const std::vector<ZelVector3>& polyline);
    // The tree window's "Hand Drawing:Curve fit" and "Control point style":
    // a stroke's control points are spaced at the node kind's spacing times
    // fFit / kDefaultCurveFit (the default keeps the kind's spacing) and take
    // the style. Until set, the kind's own spacing and style.
    static constexpr float kDefaultCurveFit = 0.75f;
    void SetStrokeFit(float fFit, int nStyle);
    void EndHandDrawnStroke();
    // Recounts the selected control points of point kind 1.
    int CountSelectedControlPoints() override;
    // The action buttons' hand-drawn conversion (TreeEditToolsHandDrawnActions.cpp):
    // SetNodeHandDrawn as a toggle, and ToggleHandDrawn of the model's
    // generator behind the node generator (nothing for one the model lacks).
    void ToggleNodeHandDrawn(CNode* pNode) override;
    void ConvertGeneratorToHandDrawn(CNodeGenerator* pGenerator) override;
    // Node edits lost by changing the generators (and, when bDeep, by their
    // unselected descendants); 0 while the user does not want to be warned
    // (TreeEditToolsEditing.cpp, like the one below).
    unsigned CountNodeEditLosses(std::vector<CGenerator*> generators, bool bDeep) const;
    // A hand-drawn generator becomes the only hand-drawn target of its source.
    void SetHandDrawnTarget(CGenerator* pGenerator);

    // Node-editing mode: nodes are edited one by one. The setter stores the
    // switch as read from a file, without the toggle's side effects.
    void SetNodeEditing(bool bOn) { m_bNodeEditing = bOn; }
    bool IsNodeEditing() const { return m_bNodeEditing; }
    // The node being edited (a hand-drawn stroke's node); null when none.
    void SetEditedNode(CNode* pNode) { m_pEditedNode = pNode; }
    CNode* GetEditedNode() const { return m_pEditedNode; }
    // The nodes whose properties were edited since the last frame.
    void AddEditedNode(CNode* pNode) override;
    const std::vector<CNode*>& GetEditedNodes() const { return m_vEditedNodes; }
    void ClearEditedNodes() { m_vEditedNodes.clear(); }
    // The node inserts control points after the knot before the next compute.
    void QueueControlPointInsert(CNode* pNode, int nIndex) override { m_mapPendingControlPointInserts[pNode] = nIndex; }
    const std::map<CNode*, int>& GetPendingControlPointInserts() const { return m_mapPendingControlPointInserts; }

private:
    // Asset drops (TreeEditToolsAssetDrops.cpp).
    struct NodeDropKind;
    // The generator of the model that made the node; null when none.
    CGenerator* FindGeneratorOfNode(const CNode* pNode) const;
    // Material, displacement or mesh onto a node: its generators or the
    // nodes, asking on a conflicting node edit. False when nothing changed.
    bool DropOnNode(const NodeDropKind& kind, CNode* pNode);
    void RefreshAfterDrop();
    // Hand-drawn strokes (TreeEditToolsHandDrawn.cpp).
    // The target generator of a new stroke below the source, made when
    // missing; the objects it made are appended.
    CGenerator* FindOrMakeHandDrawnTarget(CGenerator*& pSource, bool bSubDivParent, bool& bUnderCage,
                                          std::vector<ZelPropertyContainer*>& created);
    void ForgetStrokeObject(ZelBase* pObject);

    CTreeModel& m_model;
    // The model's object lists.
    const std::vector<CGenerator*>& m_vGenerators;
    const std::vector<CLink*>& m_vLinks;
    const std::vector<CForceObject*>& m_vForces;
    const std::vector<CCollisionObject*>& m_vCollisionObjects;

    SelectionCounts m_sSelectionCounts;
    bool m_bSelectionHasSubDiv = false;
    bool m_bSelectionHasCage = false;
    std::vector<CControlPoint*> m_vControlPoints; // not owned: the points belong to their nodes
    std::vector<CNode*> m_vControlPointQueue;     // nodes whose control points wait for the main thread
    bool m_bGrowControlPoints = false;
    bool m_bShrinkControlPoints = false;

    // Hand-drawn strokes; the drawn node is the model's edited node.
    CNode* m_pHandDrawParent = nullptr; // watched, not owned
    float m_fStrokeStart = -1.0f;
    bool m_bStrokeFitSet = false;
    float m_fStrokeFit = kDefaultCurveFit;
    int m_nStrokeStyle = 0;
    ZelVector3 m_vStrokeStartPosition;
    ZelMatrix3 m_mStrokeStartFrame;
    // Hears of the stroke's parent and node being deleted mid-stroke.
    std::unique_ptr<DeletionWatch> m_pStrokeWatch;

    bool m_bNodeEditing = false;
    CNode* m_pEditedNode = nullptr;
    std::vector<CNode*> m_vEditedNodes; // not owned
    std::map<CNode*, int> m_mapPendingControlPointInserts;
    // The compute reads the edited node and runs the pending inserts.
    friend class TreeCompute;
};
