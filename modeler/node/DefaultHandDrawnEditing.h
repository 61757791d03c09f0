#pragma once

#include "node/NodeHandDrawnEditing.h"

class CNode;

// The node base's hand-drawn editing: the record on the node (m_pHandDrawn),
// the control points fitted to its path and their edits, the identity start
// frame and unit spacings; no on-screen objects and no picking. Kinds that
// draw derive from it and call it for the record.
class DefaultHandDrawnEditing : public NodeHandDrawnEditing
{
public:
    explicit DefaultHandDrawnEditing(CNode& node)
        : m_node(node)
    {
    }
    // Bound to one node: never copied along with another.
    DefaultHandDrawnEditing(const DefaultHandDrawnEditing&) = delete;
    DefaultHandDrawnEditing& operator=(const DefaultHandDrawnEditing&) = delete;
    virtual ~DefaultHandDrawnEditing() = default;

    // Writes -1, -1, 0 and answers false.
    bool GetHandDrawnRange(const ZelVector3& vPoint, float& fFrom, float& fTo, int& nPart, const ZelVector3& vAxisA,
                           const ZelVector3& vAxisB, const ZelVector3& vView) const override;
    // The identity.
    ZelMatrix3 GetHandDrawnFrame() const override;
    // bKeep is read by the node kinds.
    void SetHandDrawn(bool bOn, const ZelVector3& vStart, const ZelMatrix3& matFrame, float fControlPointScalar,
                      bool bKeep) override;
    void SetHandDrawnTarget(const ZelVector3& vPoint, float fValue, const ZelVector3& vDirection) override;
    void SetHandDrawnPoints(const std::vector<ZelVector3>& points, float fSpacing, int nStyle) override;
    void GetHandDrawnPoints(std::vector<ZelVector3>& points) const override;
    // Nothing.
    void FinishHandDrawnConversion(std::vector<ZelVector3>& points) const override;
    void RebuildControlPoints() override;
    // Nothing.
    void CreateControlPointObjects() override;
    // Nothing.
    void ReleaseControlPointObjects() override;
    void SetControlPointOffset(int nIndex, const ZelVector3& vOffset) override;
    void SetControlPointStyle(int nIndex, int nStyle) override;
    void MarkControlPointsChanged() override;
    // Marks the node dirty (MarkDirty).
    void MarkDrawingDirty() override;
    void MarkControlPointForDeletion(int nIndex) override;
    void DeleteMarkedControlPoints() override;
    void InsertControlPoints(int nKnot) override;
    // 1.0.
    float GetHandDrawnPointSpacing() const override;
    // 1.
    int GetHandDrawnPointStyle() const override;
    // 1.0.
    float GetControlPointSpacing() const override;
    // 1.
    int GetControlPointStyle() const override;
    HandDrawnRecord* TouchHandDrawn() override;
    // Nothing.
    void OnHandDrawnChanged(ZelVector3& vPosition, float& fValue, ZelVector3& vDirection) const override;
    // False.
    bool LeaveHandDrawn() override;
    void SetHandDrawnFrame(const ZelMatrix3& matFrame) override;
    void SyncBeforeHandDrawnToggle() override;
    // Nothing.
    void EndHandDrawnStroke() override;

private:
    CNode& m_node;
};
