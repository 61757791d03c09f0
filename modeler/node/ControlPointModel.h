#pragma once

class CControlPoint;
class CNode;
class CNodeGenerator;

// What a node needs of the tree model's editing tools: its control points,
// the nodes whose points are shown, and the hand-drawn conversion its action
// buttons ask for. A node finds it through its generator's tree model
// (CNodeTreeModel::GetControlPointModel).
//
// Threads: QueueControlPointUpdate from compute workers; the rest on the GUI
// thread.
class ControlPointModel
{
public:
    virtual ~ControlPointModel() = default;

    // Removes the node's control-point objects from the model and the tree
    // window; without bAll none while one of them is selected.
    virtual void RemoveControlPoints(CNode* pNode, bool bAll) = 0;
    // Appends the node to the nodes whose control points are shown.
    virtual void AddEditedNode(CNode* pNode) = 0;
    // A control point of a node asks the model to grow (or shrink) the
    // control-point selection at its next frame; nothing here.
    virtual void RequestControlPointGrow() {}
    virtual void RequestControlPointShrink() {}
    // The selected control points of point kind; none here.
    virtual int CountSelectedControlPoints() { return 0; }
    // The node inserts control points after the knot before the next
    // compute ("Add Control Point"); nothing here.
    virtual void QueueControlPointInsert(CNode* pNode, int nIndex)
    {
        (void)pNode;
        (void)nIndex;
    }
    // Regenerates the generator (and those above it) when its template node
    // is hand drawn; nothing here.
    virtual void RefreshHandDrawnGenerators(CNodeGenerator* pGenerator) { (void)pGenerator; }
    // Lists a control point a node made and hands it to the active view;
    // nothing here.
    virtual void AddControlPoint(CControlPoint* pPoint) { (void)pPoint; }
    // A node computed on a worker thread asks for its control-point objects
    // to be made or re-placed (CreateControlPointObjects) on the main thread
    // once its level is computed. Any thread. Here at once: a model without a
    // parallel compute.
    virtual void QueueControlPointUpdate(CNode* pNode);
    // Switches the node to or from hand-drawn editing (a toggle); nothing here.
    virtual void ToggleNodeHandDrawn(CNode* pNode) { (void)pNode; }
    // The generator and all its nodes become hand drawn; nothing here.
    virtual void ConvertGeneratorToHandDrawn(CNodeGenerator* pGenerator) { (void)pGenerator; }
};
