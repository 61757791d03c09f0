#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <vector>

struct HandDrawnRecord;

// Editing a node's shape by hand: switching it to and from hand drawn, the
// drawn path, the Bezier control points fitted to it and their on-screen
// objects, and where a drawn child starts on the node. A node hands out its
// editing through CNode::GetHandDrawnEditing; the node base's behaviour is
// DefaultHandDrawnEditing.
class NodeHandDrawnEditing
{
public:
    // Start and angle percents of a picked point on this node, given the
    // view's two axes and its direction; false when no child starts there.
    virtual bool GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart,
                                   const ZelVector3& vAxisA, const ZelVector3& vAxisB,
                                   const ZelVector3& vView) const = 0;
    // The kind's start orientation of a drawn path.
    virtual ZelMatrix3 GetHandDrawnFrame() const = 0;
    // On: creates the hand-drawn record (once); off: LeaveHandDrawn. bKeep
    // keeps the node's perturbance and forces.
    virtual void SetHandDrawn(bool bOn, const ZelVector3& vStart, const ZelMatrix3& matFrame, float fControlPointScalar,
                              bool bKeep) = 0;
    virtual void SetHandDrawnTarget(const ZelVector3& vPoint, float fValue, const ZelVector3& vDirection) = 0;
    // The drawn path and the control points fitted to it with the spacing
    // and style.
    virtual void SetHandDrawnPoints(const std::vector<ZelVector3>& points, float fSpacing, int nStyle) = 0;
    // The drawn path (out unchanged without a record).
    virtual void GetHandDrawnPoints(std::vector<ZelVector3>& points) const = 0;
    // Appends the current spine points, the path a converted node starts from.
    virtual void FinishHandDrawnConversion(std::vector<ZelVector3>& points) const = 0;
    // Refits the control points to the path (re-derived first when the start
    // frame moved).
    virtual void RebuildControlPoints() = 0;
    // The on-screen control-point objects: made or re-placed (main thread),
    // and deleted.
    virtual void CreateControlPointObjects() = 0;
    virtual void ReleaseControlPointObjects() = 0;
    virtual void SetControlPointOffset(int nIndex, const ZelVector3& vOffset) = 0;
    virtual void SetControlPointStyle(int nIndex, int nStyle) = 0;
    // Sets the hand-drawn record's changed marker (nothing without a record).
    virtual void MarkControlPointsChanged() = 0;
    // A drag, insertion or deletion of control points changed the drawing.
    // Never called for a placement.
    virtual void MarkDrawingDirty() = 0;
    // Marks a knot with its two handles (the first or last three at the ends).
    virtual void MarkControlPointForDeletion(int nIndex) = 0;
    virtual void DeleteMarkedControlPoints() = 0;
    // Three new points after knot a: beyond the end along the last segment,
    // else between a's out-handle and the next in-handle.
    virtual void InsertControlPoints(int nKnot) = 0;
    // Spacing and style of the control points of a new drawing, and of a
    // resampling.
    virtual float GetHandDrawnPointSpacing() const = 0;
    virtual int GetHandDrawnPointStyle() const = 0;
    virtual float GetControlPointSpacing() const = 0;
    virtual int GetControlPointStyle() const = 0;
    // Marks the start frame for re-deriving; the record or null.
    virtual HandDrawnRecord* TouchHandDrawn() = 0;
    // Start of a new drawn path: the reference position, value and side axis
    // the kind offers.
    virtual void OnHandDrawnChanged(ZelVector3& vPosition, float& fValue, ZelVector3& vDirection) const = 0;
    // Frees the record and the control points; the answer is the switch's
    // result (each kind says what it means).
    virtual bool LeaveHandDrawn() = 0;
    // Stores the frame (node frame x the kind's hand-drawn frame) as the
    // record's start frame and marks it known; nothing without a record.
    virtual void SetHandDrawnFrame(const ZelMatrix3& matFrame) = 0;
    // Makes the node-edit records when missing and brings the properties up
    // to date, before the node is switched to or from hand drawn.
    virtual void SyncBeforeHandDrawnToggle() = 0;
    // A stroke drawing the node ended.
    virtual void EndHandDrawnStroke() = 0;

protected:
    ~NodeHandDrawnEditing() = default;
};
