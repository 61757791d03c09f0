#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"

class CNode;
class CTreeModel;
class ZelProperty;

// A handle of a hand-drawn spine in the view: a point of the spine's curve
// or one of its two tangent handles. The node that owns the curve creates
// the control points, numbers them and links each to its neighbouring curve
// points; the tree model lists them for selection, deletion and the
// selection's grow and shrink requests.
//
// This is the part the tree model relies on: identity, owner node, index,
// kind, neighbours, the model's listing and the two selection actions
// "Select:Grow" and "Select:Shrink". Placement, styles, moves and drawing
// come with the hand-drawn editing.
class CControlPoint : public ZelDisplayObject, public CVerdaxionBaseObject
{
public:
    // The curve's list runs point, out-handle, in-handle, point, ...: points
    // sit at the indices 0, 3, 6, ...
    enum Kind
    {
        kInHandle = 0,
        kPoint = 1,
        kOutHandle = 2
    };

    // A point (kind 1) without node, index (-1) or neighbours.
    CControlPoint();
    // Leaves the model's list when it is still listed there.
    ~CControlPoint() override;

    // --- framework chain ------------------------------------------------------------------
    ZelGuid GetClassId() const override;
    // "Control Point".
    const char* GetTypeName() const override;
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // "Select:Grow" and "Select:Shrink" ask the owner node's model to grow or
    // shrink the control-point selection at its next frame.
    void DoAction(ZelProperty* pProperty) override;

    // --- set by the owner node -------------------------------------------------------------
    CNode* GetNode() const { return m_pNode; }
    void SetNode(CNode* pNode) { m_pNode = pNode; }
    // Position in the node's list.
    int GetIndex() const { return m_nIndex; }
    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetKind() const { return m_nKind; }
    void SetKind(int nKind) { m_nKind = nKind; }
    // The neighbouring curve points; either may be null (the spine's ends).
    CControlPoint* GetPrevious() const { return m_pPrevious; }
    CControlPoint* GetNext() const { return m_pNext; }
    void SetNeighbours(CControlPoint* pPrevious, CControlPoint* pNext);

    // --- the model's listing ---------------------------------------------------------------
    // The model that lists the point (null when none): the model sets it when
    // it lists the point and clears it when the point leaves its list.
    CTreeModel* GetListingModel() const { return m_pListingModel; }
    bool IsListed() const { return m_pListingModel != nullptr; }
    void SetListingModel(CTreeModel* pModel) { m_pListingModel = pModel; }

private:
    ZelProperty* m_pGrow = nullptr;   // "Select:Grow"
    ZelProperty* m_pShrink = nullptr; // "Select:Shrink"
    int m_nKind = kPoint;
    int m_nIndex = -1;
    CNode* m_pNode = nullptr;              // not owned
    CControlPoint* m_pPrevious = nullptr;  // not owned
    CControlPoint* m_pNext = nullptr;      // not owned
    CTreeModel* m_pListingModel = nullptr; // not owned
};
