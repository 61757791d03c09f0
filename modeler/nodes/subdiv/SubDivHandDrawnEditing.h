#pragma once

#include "node/DefaultHandDrawnEditing.h"

class CSubDivNode;

// A subdivision branch's hand-drawn editing: its start orientation and
// settings, switching it to and from hand drawn, its on-screen control points
// and picking where on it a drawn child starts. The cage welds and refines
// all its branches at once, so every switch and every edited drawing marks
// the whole cage dirty. Holds only its node.
class SubDivHandDrawnEditing : public DefaultHandDrawnEditing
{
public:
    explicit SubDivHandDrawnEditing(CSubDivNode& node);

    // Where on this branch a child drawn from the picked point starts: the
    // closest skin-spine parameter and the angle around the frame there of
    // the view ray's meeting with the plane through it facing the camera.
    bool GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart, const ZelVector3& vAxisA,
                           const ZelVector3& vAxisB, const ZelVector3& vView) const override;
    // The identity turned about -X by the start angle.
    ZelMatrix3 GetHandDrawnFrame() const override;
    // On: perturbance (unless kept) and forces off, roll, rotation and
    // position edits cleared; then the node base.
    void SetHandDrawn(bool bOn, const ZelVector3& vStart, const ZelMatrix3& matFrame, float fControlPointScalar,
                      bool bKeep) override;
    // The skeleton's points.
    void FinishHandDrawnConversion(std::vector<ZelVector3>& points) const override;
    // Makes (once per count) and places the "cp.%d" control points.
    void CreateControlPointObjects() override;
    void ReleaseControlPointObjects() override;
    // The node and its cage.
    void MarkDrawingDirty() override;
    float GetHandDrawnPointSpacing() const override;
    int GetHandDrawnPointStyle() const override;
    float GetControlPointSpacing() const override;
    int GetControlPointStyle() const override;
    // A new drawn path starts at the first branch-skin vertex; nothing
    // without one.
    void OnHandDrawnChanged(ZelVector3& vPosition, float& fValue, ZelVector3& vDirection) const override;
    // Frees the record, the drawn path and the control points; outside undo
    // and loading the perturbance edit and the force flags come back. True.
    bool LeaveHandDrawn() override;

private:
    // Switching to or from hand drawn recomputes the whole cage.
    void MarkCageOfDrawingDirty();

    CSubDivNode& m_node;
};
