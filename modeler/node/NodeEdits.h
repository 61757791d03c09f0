#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CNode;
class ZelProperty;
struct NodeEditRecord;
struct PropertyTemplateRecord;

// The user's edits of one node: the common edits (position, rotation, size,
// offsets, children count, forces switch), one edit per property record, the
// option lists of the asset-valued edits, and how a changed edit reaches the
// compute. Most nodes of a tree never get edits; they are made when the node
// is first edited. The node holds one (CNode::Edits).
//
// Threads: the GUI thread, between computes; the compute reads the values.
class NodeEdits
{
public:
    // (name, id) of every asset of one kind, in the library's order.
    using AssetList = std::vector<std::pair<std::string, int>>;

    explicit NodeEdits(CNode& node);
    ~NodeEdits();
    NodeEdits(const NodeEdits&) = delete;
    NodeEdits& operator=(const NodeEdits&) = delete;

    // The common edit properties, created once in the node's container.
    NodeEditRecord* CreateCommonEditProperties();
    // Null until the edits are made.
    const NodeEditRecord* GetNodeEdits() const { return m_pNodeEdits.get(); }
    NodeEditRecord* GetNodeEdits() { return m_pNodeEdits.get(); }
    // Value of a common edit, 0 without edits.
    float GetEditValue(ZelProperty* NodeEditRecord::*pMember) const;
    // The edits' reaction to changed properties (the node's
    // UpdateFromProperties).
    void OnPropertyChanged();
    // The common edits, one edit per record (in display order) and the force
    // curve edits; parts that exist already are kept.
    void CreateNodeEditProperties(const std::vector<PropertyTemplateRecord>& templ);
    // Every edit to its neutral value, changed flags cleared.
    void ResetEditProperties(const std::vector<PropertyTemplateRecord>& templ);
    bool IsRecordEdited(int nIndex) const;
    void ClearRecordEdit(int nIndex);
    // Set record i's edit (making the edits first when needed), then
    // MarkDirty and update. The two-column setters write row 0's material or
    // geometry cell and ignore other records.
    void SetEditInt(int nValue, int nIndex);
    void SetEditMaterial(int nValue, int nIndex);
    void SetEditGeometry(int nValue, int nIndex);
    // The template entry's linked (second) index; -1 outside the template.
    int GetDescriptorSecondIndex(int nIndex) const;
    // "Common:Number of children", 0 without edits.
    int GetChildrenCountEdit() const;
    // "Forces:Allow forces" to false (a node becoming hand drawn).
    void DisallowForces();
    // Marks the node deleted, drops its unselected control points and
    // deselects it.
    void DeleteNode();
    // Option lists of every record edit from the model's asset library.
    void RefreshOptionLists(bool bRecurse);
    // Edits made and reset when missing, option lists refreshed, control
    // points shown, all without property reactions.
    void PrepareNodeEditing();
    // The records' own option lists (the base of the node's Refresh*Options
    // operations, without recursion).
    void RefreshRecordMaterialOptions(const AssetList& materials);
    void RefreshRecordDisplacementOptions(const AssetList& displacements);
    void RefreshRecordMeshOptions(const AssetList& meshes);
    // Option lists of one edit cell; a value that is not in the new list
    // falls back to the neutral entry (mesh edits keep "Inherit").
    static void FillMaterialOptions(ZelProperty* pCell, const AssetList& materials, bool bOfferInherit);
    static void FillMeshOptions(ZelProperty* pCell, uint8_t uiRecordFlags, const AssetList& meshes);
    static void FillDisplacementOptions(ZelProperty* pCell, const AssetList& displacements);

private:
    CNode& m_node;
    std::unique_ptr<NodeEditRecord> m_pNodeEdits;
};
