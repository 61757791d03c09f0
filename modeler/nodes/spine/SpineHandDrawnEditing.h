#pragma once

#include "node/DefaultHandDrawnEditing.h"

class CSpineNode;

// A spine node's hand-drawn editing: its start orientation and settings,
// switching it to and from hand drawn, its on-screen control points and
// picking a spot on its spine where a drawn child starts. The record and
// its fitted points are the node base's. Holds only its node.
class SpineHandDrawnEditing : public DefaultHandDrawnEditing
{
public:
    explicit SpineHandDrawnEditing(CSpineNode& node);

    // The spot of the level-0 spine nearest a picked point: part, percent
    // and the angle around the spine where the view ray meets the plane
    // through the spot across the view axes a and b.
    bool GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart, const ZelVector3& vAxisA,
                           const ZelVector3& vAxisB, const ZelVector3& vView) const override;
    // Start angle about -X, then roll about -Y ("Spine:Start angle" and
    // "Spine:Roll" x 180 degrees).
    ZelMatrix3 GetHandDrawnFrame() const override;
    // On: unless bKeep, perturbance and forces off by node edit; the roll,
    // rotation and position edits to 0; then the node base's record. Off:
    // LeaveHandDrawn.
    void SetHandDrawn(bool bOn, const ZelVector3& vStart, const ZelMatrix3& matFrame, float fControlPointScalar,
                      bool bKeep) override;
    // The points of skeleton part 0 (nothing without it).
    void FinishHandDrawnConversion(std::vector<ZelVector3>& points) const override;
    // Builds (new count) or re-places the control-point objects; new ones are
    // registered with the tree model. Main thread only.
    void CreateControlPointObjects() override;
    // Deletes the control-point objects and empties the list.
    void ReleaseControlPointObjects() override;
    // "Hand Drawn:New:Curve fit", "Hand Drawn:New:Control point style",
    // "Hand Drawn:Resample:Curve fit scalar" (at least 0) and
    // "Hand Drawn:Resample:Control point style".
    float GetHandDrawnPointSpacing() const override;
    int GetHandDrawnPointStyle() const override;
    float GetControlPointSpacing() const override;
    int GetControlPointStyle() const override;
    // vDirection becomes the side axis of level 0's first main-part spine
    // point (not normalised) when that part has a branch mesh; the position
    // and value are left as they are.
    void OnHandDrawnChanged(ZelVector3& vPosition, float& fValue, ZelVector3& vDirection) const override;
    // The node base's record and control points go, then the spine's record;
    // outside loading and undo the perturbance edit and the force flags come
    // back. True unless the procedural skeleton has run.
    bool LeaveHandDrawn() override;

private:
    CSpineNode& m_node;
};
