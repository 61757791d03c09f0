#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"
#include "ZelMatrix3.h"
#include "ZelVector3.h"

class HostServices;
class CNode;
class CNodeTreeModel;
class ForceModel;
class ZelProperty;
struct SceneDrawPass;

// A handle of a hand-drawn spine in the view: a point of the spine's curve
// or one of its two tangent handles. The node that owns the curve creates
// the control points, numbers them, links them and places them; the artist
// selects and drags them, and each move reaches the node as a local offset
// from the placed position. Handle styles keep a point's two handles in line
// ("Linear") or mirrored ("Smooth"); "Corner" leaves them apart.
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
    enum Style
    {
        kCorner = 0,
        kLinear = 1,
        kSmooth = 2
    };

    // A point (kind 1) without node, index (-1), links or neighbours.
    CControlPoint();
    // Leaves the model's list when it is still listed there.
    ~CControlPoint() override;

    // --- framework chain ------------------------------------------------------------------
    // A point carries its handles along; with Alt the selection runs on to
    // the last point.
    void SetSelected(bool bSelected) override;
    ZelGuid GetClassId() const override;
    // "Control Point".
    const char* GetTypeName() const override;
    // A style change reaches the node and the point's handles.
    void UpdateFromProperties() override;
    void DoAction(ZelProperty* pProperty) override;
    // The eight actions and the transform resets.
    bool IsActionProperty(ZelProperty* pProperty) const override;
    // Style, navigation and insertion follow the owner's selection; the
    // scale group is always off.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;
    // A move becomes the node's local offset for this index.
    void OnTransformChanged(bool bFromParent) override;
    // The scene traversal's drawing: the marker in a default view.
    void Draw(int nDetail, bool bCulled, RenderContext* pContext) override;
    // Placed directly in a 3D view's scene.
    bool Supports3DRendering() const override { return true; }

    // --- drawing -------------------------------------------------------------------------------
    // The marker over everything: a textured quad facing the camera (not for
    // the root) and the line to the second link; nothing while the view skips
    // overlays or the object is hidden.
    void DrawMarker(const SceneDrawPass& pass);
    // The marker texture below the application folder.
    static const char* const kMarkerTexture;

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
    // A point: in-handle, out-handle; an out-handle: its point first; an
    // in-handle: its point second. Either may be null.
    CControlPoint* GetFirstLink() const { return m_pFirstLink; }
    CControlPoint* GetSecondLink() const { return m_pSecondLink; }
    void SetLinks(CControlPoint* pFirst, CControlPoint* pSecond);
    // Added to the positions when drawing.
    const ZelVector3& GetDrawOffset() const { return m_vDrawOffset; }
    void SetDrawOffset(const ZelVector3& vOffset) { m_vDrawOffset = vOffset; }

    // Stores the node's curve value, the position and the position with zero
    // offset, then moves there without passing the move on.
    void Place(const ZelVector3& vCurvePoint, const ZelVector3& vPosition, const ZelVector3& vPlaced);
    // "Settings:Style".
    void SetStyle(int nStyle);
    int GetStyle() const;
    // Stores both frames and the inverse of the current one; false when the
    // current frame has no inverse.
    bool SetFrames(const ZelMatrix3& matBase, const ZelMatrix3& matCurrent);
    // The view's wheel on a point: every handle's distance from the point
    // times 1 + 0.1 amount.
    void ScaleHandles(float fAmount);
    // Set while the owner moves points itself: the next move reaches the node
    // but does not mark it dirty.
    void SuppressUpdates() { m_bUpdatesSuppressed = true; }

    // A point's own selection; a handle's point's (false without it).
    bool IsOwnerSelected() const;
    // The model of the owner node, or null.
    CNodeTreeModel* GetOwnerModel() const;
    // The host services of the owner node's model; the unowned ones without one.
    HostServices& GetHostServices() const;

    // --- the model's listing ---------------------------------------------------------------
    // The model that lists the point (null when none): the model sets it when
    // it lists the point and clears it when the point leaves its list.
    ForceModel* GetListingModel() const { return m_pListingModel; }
    bool IsListed() const { return m_pListingModel != nullptr; }
    void SetListingModel(ForceModel* pModel) { m_pListingModel = pModel; }

private:
    // For a moved handle, and after a style change: the opposite handle
    // follows the point's style.
    void FollowStyle();
    // Moves the point's other handle to P + normalise(P - H) x fLength.
    void MoveOppositeHandle(bool bMirror);
    CControlPoint* GetHandlePoint() const;
    CControlPoint* GetOppositeHandle() const;
    // Navigation and insertion editable for a handle, and for a point only
    // while exactly one point is selected.
    void UpdateEditability();
    int CountSelectedPoints() const;
    // Rebuilds the property bar and asks for a recompute.
    void RefreshAfterSelection() const;
    void InsertAfter(int nIndex);
    void MarkOwnerDirty();

    ZelProperty* m_pStyle = nullptr;          // "Settings:Style"
    ZelProperty* m_pEditGlobal = nullptr;     // "Settings:Edit global properties"
    ZelProperty* m_pSelectNext = nullptr;     // "Select:Next"
    ZelProperty* m_pSelectPrevious = nullptr; // "Select:Previous"
    ZelProperty* m_pSelectToEnd = nullptr;    // "Select:To end (Alt + click)"
    ZelProperty* m_pGrow = nullptr;           // "Select:Grow"
    ZelProperty* m_pShrink = nullptr;         // "Select:Shrink"
    ZelProperty* m_pAddAfter = nullptr;       // "Add Control Point:After"
    ZelProperty* m_pAddBefore = nullptr;      // "Add Control Point:Before"
    int m_nKind = kPoint;
    int m_nIndex = -1;
    CControlPoint* m_pFirstLink = nullptr;  // not owned
    CControlPoint* m_pSecondLink = nullptr; // not owned
    CNode* m_pNode = nullptr;               // not owned
    CControlPoint* m_pPrevious = nullptr;   // not owned
    CControlPoint* m_pNext = nullptr;       // not owned
    ZelMatrix3 m_matBase;
    ZelVector3 m_vCurvePoint;
    ZelMatrix3 m_matCurrent;
    ZelMatrix3 m_matInverse;
    ZelVector3 m_vPosition;
    ZelVector3 m_vLastPosition;
    ZelVector3 m_vPlaced;
    ZelVector3 m_vDrawOffset;
    bool m_bMovedByStyle = false;
    bool m_bPlacing = false;
    bool m_bUpdatesSuppressed = false;
    ForceModel* m_pListingModel = nullptr; // not owned
};
