#pragma once

#include "node/NodeForceProperty.h"

#include <vector>

class CNode;
class CNodeForce;
class ZelBezierSpline;

// How the force groups act on one node: one entry per force the node's
// generator binds, in the generator's force order, with the node's own
// "Forces:" curve edit once the node has edit properties. The node holds one
// (CNode::Forces).
//
// Threads: the compute reads the entries (IsForceActive, ForceStrength) of
// the node it computes; everything else is for the GUI thread.
class NodeForceBindings
{
public:
    explicit NodeForceBindings(CNode& node)
        : m_node(node)
    {
    }
    NodeForceBindings(const NodeForceBindings&) = delete;
    NodeForceBindings& operator=(const NodeForceBindings&) = delete;

    const std::vector<NodeForceProperty>& GetForceProperties() const { return m_vForceProperties; }
    std::vector<NodeForceProperty>& GetForceProperties() { return m_vForceProperties; }
    // Appends an entry for the force (its curve edit is made when the node has
    // edit properties).
    void AddForceProperty(CNodeForce* pForce, bool bActive);
    // Keeps the entries whose force stands at the same index of the list (same
    // identifier); the others are dropped with their curve edits.
    void SyncForceProperties(std::vector<CNodeForce*> forces);
    // The curve edit of every entry that has none yet (the node's edit
    // properties are being made).
    void CreateMissingCurveEdits();
    // Sets the used mark of every active entry's force.
    void MarkForcesUsed();
    // Renames the entry's curve property to "Forces:" + name.
    void RenameForceProperty(int nIndex, const char* pName);
    // MarkDirty when the entry is active.
    void OnForceChanged(int nIndex);
    // Ignored outside the vector.
    void SetForceStrength(int nIndex, bool bActive, float fScale, ZelBezierSpline* pCurve);
    bool IsForceActive(const NodeForceProperty& entry) const;
    // An active force entry's force reports the mesh id.
    bool IsAffectedByMeshForce(int nMeshId) const;
    float ForceStrength(const NodeForceProperty& entry, float fX) const;
    // Copies the curve flag of the generator's curve property of the same name
    // into each force curve edit.
    void SyncForceCurveFlags();
    // Each force binding's curve edit takes back the enabled flag of the
    // generator's property of the same name (a node leaving hand drawn).
    void RestoreForceFlags();
    // Sets the node's edited flag when a force curve edit has a choice.
    void ResetEditedFromForces();

private:
    // The entry's "Forces:" curve edit, set up as a zero offset.
    void CreateForceCurveProperty(NodeForceProperty& entry);

    CNode& m_node;
    std::vector<NodeForceProperty> m_vForceProperties;
};
