// CNode: per-record edits, option lists of asset-valued edits and node
// editing (selection in node-editing mode).
#include "node/CNode.h"

#include "CSplineProperty.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "node/AddSplineProperty.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"

#include <algorithm>

namespace
{
// The option list of a Boolean edit that defers to the generator; the stored
// value is the position.
const std::vector<std::string>& GeneratedTrueFalse()
{
    // Built once and shared by the edits of this kind. The stored values are not C booleans: 0 is
    // "Generated", 1 is "True" and 2 is "False", so 0 must not be read as false.
    static const std::vector<std::string> names = {"Generated", "True", "False"};
    return names;
}

// Compares asset ids, not names; an empty list contains nothing.
bool IsInList(const CNode::AssetList& assets, int nId)
{
    return std::any_of(assets.begin(), assets.end(),
                       [nId](const std::pair<std::string, int>& asset) { return asset.second == nId; });
}

// Appends the assets behind the fixed choices the caller has already put in both vectors. The two
// must come in with equal length, since a name and its value are matched by position.
void SetOptionList(ZelProperty* pCell, std::vector<std::string>& names, std::vector<int32_t>& values,
                   const CNode::AssetList& assets)
{
    for (const std::pair<std::string, int>& asset : assets)
    {
        names.push_back(asset.first);
        values.push_back(asset.second);
    }
    pCell->SetOptions(names, values);
}

// A table keeps a changed mark on each cell besides its own, so both levels are cleared.
void ClearChanged(ZelProperty* pProperty)
{
    if (pProperty == nullptr)
        return;
    pProperty->SetChanged(false);
    if (pProperty->IsMultiProperty())
    {
        for (ZelProperty* pCell : static_cast<ZelMultiProperty*>(pProperty)->GetAllChildren())
            pCell->SetChanged(false);
    }
}

// The edit of one record, made in the node's container from its template
// entry. Nothing when the record has one already.
void CreateRecordEdit(CNode& node, NodePropertyRecord& record, const PropertyTemplateRecord& entry)
{
    // Makes repeated calls harmless: an existing edit keeps its property and its value.
    if (record.GetEditLink() != nullptr)
        return;
    const char* pName = entry.m_strName.c_str();
    auto pLink = std::make_unique<NodeEditLink>();
    uint8_t uiFlags = 0;

    if (entry.IsCurve())
    {
        CSplineProperty* pCurve = AddSplineProperty(&node, pName);
        if (pCurve != nullptr)
            pCurve->SetFlagsA(CSplineProperty::kHasValue, entry.m_bHasValue);
        pLink->m_pProperty = pCurve;
        // Both pointers name the same object. The typed one lets later code tell a curve edit from
        // the others without a cast.
        pLink->m_pCurve = pCurve;
    }
    else if (entry.m_eType == ZEL_TYPE_BOOLEAN)
    {
        if (entry.m_bPlainBooleanEdit)
        {
            // A plain Boolean edit has two states and cannot defer to the generator. The other
            // Boolean entries become an integer with three options.
            pLink->m_pProperty = node.CreateProperty(pName, ZEL_TYPE_BOOLEAN, entry.m_bSaved);
        }
        else
        {
            pLink->m_pProperty = node.CreateProperty(pName, ZEL_TYPE_INTEGER, entry.m_bSaved);
            if (pLink->m_pProperty != nullptr)
                pLink->m_pProperty->SetOptions(GeneratedTrueFalse(), {});
        }
    }
    else if (entry.m_bMaterialGroup)
    {
        // The geometry column, when there is one, comes first, so the material sits in column 1
        // with it and in column 0 without it. Code that reads column 0 as geometry must check the
        // kGeometryColumn flag first.
        std::vector<std::string> columns;
        std::vector<int32_t> types;
        if (entry.m_bGeometryColumn)
        {
            columns.push_back(":%d:Geometry");
            types.push_back(ZEL_TYPE_INTEGER);
        }
        columns.push_back(":%d:Material");
        types.push_back(ZEL_TYPE_INTEGER);
        ZelMultiProperty* pTable = node.CreateMultiProperty(pName, columns, types, entry.m_bSaved);
        if (pTable != nullptr)
        {
            // The table holds exactly one row for the record. Adding it before the size is fixed
            // gives the cells something to live in.
            pTable->AddRow();
            pTable->SetResizable(false);
            pTable->SetMaxRows(1);
        }
        pLink->m_pProperty = pTable;
        if (entry.m_bGeometryColumn)
            uiFlags |= NodePropertyRecord::kGeometryColumn;
        if (entry.m_bCardsGeometry)
            uiFlags |= NodePropertyRecord::kCardsLabel;
        if (entry.m_bSimpleLeafGeometry)
            uiFlags |= NodePropertyRecord::kSimpleLeaf;
    }
    else
    {
        pLink->m_pProperty = node.CreateProperty(pName, entry.m_eType, entry.m_bSaved);
        if (pLink->m_pProperty != nullptr && entry.m_eType == ZEL_TYPE_INTEGER && !entry.m_vOptions.empty())
        {
            std::vector<std::string> names;
            // Entries that rebuild the panel have no generated state to defer to. For options A
            // and B, a stored 0 normally means "Generated" and 1 means A; with m_bRebuildPanel
            // set, 0 already means A.
            if (!entry.m_bRebuildPanel)
                names.push_back("Generated");
            names.insert(names.end(), entry.m_vOptions.begin(), entry.m_vOptions.end());
            pLink->m_pProperty->SetOptions(names, {});
        }
    }

    // These flags are how the Refresh methods later find the records whose option lists hold
    // assets, without looking at the template again.
    if (entry.m_bMaterialReference)
        uiFlags |= NodePropertyRecord::kOptionEdit;
    if (entry.m_bDisplacementReference)
        uiFlags |= NodePropertyRecord::kIndexEdit;
    if (entry.m_bInheritedGeometry)
        uiFlags |= NodePropertyRecord::kInheritMesh;
    if (pLink->m_pProperty != nullptr)
        pLink->m_pProperty->SetPersistent(entry.m_bSaved);
    record.SetFlags(uiFlags);
    // The record takes ownership of the link. It is stored even when no property could be made, so
    // a later call returns at the first test and does not try again.
    record.SetEditLink(std::move(pLink));
}

// Puts a record's edit at rest as its template entry says.
void InitRecordEdit(NodePropertyRecord& record, const PropertyTemplateRecord& entry)
{
    ZelProperty* pEdit = record.GetEditProperty();
    if (pEdit == nullptr)
        return;
    if (CSplineProperty* pCurve = record.GetEditCurve())
    {
        // An edit curve is an offset on the generated one, so at rest it has to contribute zero.
        MakeZeroOffsetCurve(pCurve);
        pCurve->SetFlagsA(CSplineProperty::kProfileIsDistribution, entry.m_bDistributionCurve);
        pCurve->SetFlagsB(CSplineProperty::kProfileAltColor, entry.m_bLodCurve);
        if (entry.m_eType == ZEL_TYPE_INTEGER)
            pCurve->SetFlagsB(CSplineProperty::kRounded, true);
        pCurve->Changed();
    }
    else if (entry.m_eType != ZEL_TYPE_BOOLEAN)
    {
        // Option, table and plain edits rest at 0, index edits at "Generated"
        // (-1): 0 could name a real asset.
        record.ClearEdit();
    }
    else if (!pEdit->IsAction())
    {
        // For a three-state edit 0 selects "Generated", for a plain one it means false. Actions
        // carry no value to reset and are left out.
        pEdit->SetInt(0);
    }
    // Must come last: the writes above can mark the property as changed, and a freshly reset edit
    // must not look like one the user made.
    ClearChanged(pEdit);
}
} // namespace

// --- creating and resetting the edits --------------------------------------------------------

void CNode::CreateNodeEditProperties(const std::vector<PropertyTemplateRecord>& templ)
{
    // The common edits and force curves are made before the order check, so they exist even when
    // that check fails and no record edits are added.
    CreateCommonEditProperties();
    for (NodeForceProperty& entry : m_vForceProperties)
    {
        // Just the force entries without a curve get one, which lets this method run again on a
        // node that already has some.
        if (entry.m_pProperty == nullptr)
            CreateForceCurveProperty(entry);
    }

    const std::vector<int32_t>& order = GetPropertyOrder();
    // The order holds indices into both the template and the records. With differing sizes some
    // records would get no edit, so nothing is added at all.
    if (order.size() != templ.size())
    {
        ZelPrintf(&GetHostServices(),
                  "<error>[INTERNAL ERROR - %s]Property order vector does not match property record vector - no "
                  "properties added.\n",
                  GetName());
        return;
    }
    // Records are allocated once; on a later call they stay as they are, together with the edits
    // they own.
    if (m_propertyRecords.empty())
        AllocatePropertyRecords(templ);
    for (int32_t nIndex : order)
    {
        // Equal sizes do not prove the indices valid, so each is still checked. The order decides
        // the sequence of creation, while the index decides which record gets the edit.
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= templ.size())
            continue;
        NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
        if (pRecord == nullptr)
            continue;
        const PropertyTemplateRecord& entry = templ[static_cast<size_t>(nIndex)];
        CreateRecordEdit(*this, *pRecord, entry);
        if (ZelProperty* pEdit = pRecord->GetEditProperty())
            pEdit->SetBasic(!entry.m_bAdvanced);
    }
}

void CNode::ResetEditProperties(const std::vector<PropertyTemplateRecord>& templ)
{
    // Resetting is no user edit: reads in between must not run the reactions.
    const bool bSuppressed = HasStateFlag(kStateSuppressReactions);
    // The previous state was saved so that a caller which already suppresses reactions, such as
    // PrepareNodeEditing, still has them suppressed after this returns.
    SetStateFlag(kStateSuppressReactions, true);

    if (m_pNodeEdits)
    {
        NodeEditRecord& edits = *m_pNodeEdits;
        // These edits are added to generated values, so 0 is their neutral state, for the size as
        // well: it is a term in the sum of GetSizeScalar, not a factor.
        ZelProperty* apReals[] = {edits.m_pPosition, edits.m_pRotation, edits.m_pSize,
                                  edits.m_pX,        edits.m_pY,        edits.m_pZ, edits.m_pSink};
        for (ZelProperty* pProperty : apReals)
        {
            if (pProperty != nullptr)
                pProperty->SetFloat(0.0);
            ClearChanged(pProperty);
        }
        if (edits.m_pChildrenCount != nullptr)
            edits.m_pChildrenCount->SetInt(0);
        ClearChanged(edits.m_pChildrenCount);
        if (edits.m_pAllowForces != nullptr)
            edits.m_pAllowForces->SetBool(true);
        ClearChanged(edits.m_pAllowForces);
    }
    // The shorter of the two bounds the loop, so a node with no records yet, or a template of
    // another length, is not read past its end.
    const size_t nCount = std::min(templ.size(), m_propertyRecords.size());
    for (size_t i = 0; i < nCount; ++i)
        InitRecordEdit(m_propertyRecords[i], templ[i]);

    SetStateFlag(kStateSuppressReactions, bSuppressed);
    // Runs after the suppress flag is restored and the edits are at rest, so it sees the final
    // values.
    SyncEditedProperties();
}

// --- single records ---------------------------------------------------------------------------

bool CNode::IsRecordEdited(int nIndex) const
{
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    // An index without a record counts as not edited.
    return pRecord != nullptr && !pRecord->IsUnedited();
}

void CNode::ClearRecordEdit(int nIndex)
{
    if (NodePropertyRecord* pRecord = GetPropertyRecord(nIndex))
        pRecord->ClearEdit();
}

namespace
{
// Makes the node's edits when record 0 has none yet.
void EnsureEdits(CNode& node)
{
    // Record 0 stands for the whole set, as the edits are made together. The early return matters
    // for more than speed: the reset below would wipe the values of existing edits.
    const NodePropertyRecord* pFirst = node.GetPropertyRecord(0);
    if (pFirst != nullptr && pFirst->GetEditProperty() != nullptr)
        return;
    // Creation has to precede the reset, which writes into the properties made here.
    node.CreateNodeEditProperties(node.GetPropertyTemplate());
    node.ResetEditProperties(node.GetPropertyTemplate());
}

void StoreEdit(CNode& node, ZelProperty* pCell, int nValue)
{
    // Without a cell nothing is stored, so the node is not marked dirty and no compute is
    // requested.
    if (pCell == nullptr)
        return;
    pCell->SetInt(nValue);
    node.MarkDirty();
    node.UpdateProperties();
}
} // namespace

void CNode::SetEditInt(int nValue, int nIndex)
{
    // Lets a value be set on a node that has not been opened for editing yet; the missing edits
    // are made and put at rest first.
    EnsureEdits(*this);
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    if (pRecord != nullptr)
        StoreEdit(*this, pRecord->GetEditProperty(), nValue);
}

void CNode::SetEditMaterial(int nValue, int nIndex)
{
    EnsureEdits(*this);
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    // Records that are not tables are skipped. GetMaterialCell is used in place of a fixed column
    // because the material's column depends on whether there is a geometry column.
    if (pRecord != nullptr && pRecord->IsTwoColumnEdit())
        StoreEdit(*this, pRecord->GetMaterialCell(), nValue);
}

void CNode::SetEditGeometry(int nValue, int nIndex)
{
    // Checked before EnsureEdits, so a negative index does not cause edits to be created on the
    // node.
    if (nIndex < 0)
        return;
    EnsureEdits(*this);
    const NodePropertyRecord* pRecord = GetPropertyRecord(nIndex);
    // Without a geometry column, column 0 is the material: leave it alone.
    if (pRecord != nullptr && pRecord->IsTwoColumnEdit() && pRecord->HasFlag(NodePropertyRecord::kGeometryColumn))
        StoreEdit(*this, pRecord->GetEditCell(0), nValue);
}

int CNode::GetDescriptorSecondIndex(int nIndex) const
{
    const std::vector<PropertyTemplateRecord>& templ = GetPropertyTemplate();
    // Returns -1 for an index outside the template, so callers must test the result before using
    // it as an index.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= templ.size())
        return -1;
    return templ[static_cast<size_t>(nIndex)].m_nLinkedProperty;
}

int CNode::GetChildrenCountEdit() const
{
    // A node without edits reports 0, the same value the edit has at rest.
    if (!m_pNodeEdits || m_pNodeEdits->m_pChildrenCount == nullptr)
        return 0;
    return m_pNodeEdits->m_pChildrenCount->GetInt();
}

void CNode::DisallowForces()
{
    // Has no effect on a node without edits; none are created for it.
    if (m_pNodeEdits && m_pNodeEdits->m_pAllowForces != nullptr)
        m_pNodeEdits->m_pAllowForces->SetBool(false);
}

void CNode::DeleteNode()
{
    // The node is only flagged: the object stays in the tree, and the visibility tests leave it
    // out from then on.
    SetNodeFlag(kNodeDeleted, true);
    if (CNodeTreeModel* pModel = GetTreeModel())
        pModel->GetControlPointModel().RemoveControlPoints(this, false);
    // The node's own SetSelected reports an error when there is no generator, so a node without
    // one is deselected through the base class directly.
    if (m_pGenerator != nullptr)
        SetSelected(false);
    else
        ZelDisplayObject::SetSelected(false);
}

// --- option lists -----------------------------------------------------------------------------

void CNode::FillMaterialOptions(ZelProperty* pCell, const AssetList& materials, bool bOfferInherit)
{
    if (pCell == nullptr)
        return;
    // The fixed choices and their values are paired by position: 0 is "Generated", and -1 is
    // "Inherit" where it is offered. Assets follow with their own ids.
    std::vector<std::string> names = {"Generated"};
    std::vector<int32_t> values = {0};
    if (bOfferInherit)
    {
        names.push_back("Inherit");
        values.push_back(-1);
    }
    SetOptionList(pCell, names, values, materials);
    if (!IsInList(materials, pCell->GetInt()))
        pCell->SetInt(0);
}

void CNode::FillMeshOptions(ZelProperty* pCell, uint8_t uiRecordFlags, const AssetList& meshes)
{
    if (pCell == nullptr)
        return;
    // The flag changes just the wording of the choice; the stored value is -1 either way.
    const bool bCards = (uiRecordFlags & NodePropertyRecord::kCardsLabel) != 0;
    std::vector<std::string> names = {"Generated", bCards ? "Cards" : "None"};
    std::vector<int32_t> values = {0, -1};
    if (uiRecordFlags & NodePropertyRecord::kInheritMesh)
    {
        names.push_back("Inherit");
        values.push_back(-2);
    }
    if (uiRecordFlags & NodePropertyRecord::kSimpleLeaf)
    {
        names.push_back("Simple leaf");
        values.push_back(-3);
    }
    SetOptionList(pCell, names, values, meshes);
    const int nValue = pCell->GetInt();
    if (nValue != -2 && !IsInList(meshes, nValue))
        pCell->SetInt(0);
}

void CNode::FillDisplacementOptions(ZelProperty* pCell, const AssetList& displacements)
{
    if (pCell == nullptr)
        return;
    // Fixed choices use -1 to -3 and leave 0 free for an asset, unlike the material and mesh
    // lists, where 0 is "Generated".
    std::vector<std::string> names = {"Generated", "Noise", "Use material"};
    std::vector<int32_t> values = {-1, -2, -3};
    SetOptionList(pCell, names, values, displacements);
    if (!IsInList(displacements, pCell->GetInt()))
        pCell->SetInt(-1);
}

// A record's flags come with its edit, and edits only with the node's edit
// properties: a node without them (most nodes of a tree) has no list to fill.
void CNode::RefreshRecordMaterialOptions(const AssetList& materials)
{
    if (!m_pNodeEdits)
        return;
    // Whether "Inherit" is offered depends on the kind of node, so it is the same for each record
    // of this node.
    const bool bInherit = GetKindTraits().m_bCanInheritMaterial;
    for (const NodePropertyRecord& record : m_propertyRecords)
    {
        if (record.HasFlag(NodePropertyRecord::kOptionEdit))
            FillMaterialOptions(record.GetMaterialCell(), materials, bInherit);
    }
}

void CNode::RefreshRecordDisplacementOptions(const AssetList& displacements)
{
    if (!m_pNodeEdits)
        return;
    for (const NodePropertyRecord& record : m_propertyRecords)
    {
        // A displacement edit is a single property, so the list goes on the edit itself and not on
        // a table cell as for materials and meshes.
        if (record.HasFlag(NodePropertyRecord::kIndexEdit))
            FillDisplacementOptions(record.GetEditProperty(), displacements);
    }
}

void CNode::RefreshRecordMeshOptions(const AssetList& meshes)
{
    if (!m_pNodeEdits)
        return;
    for (const NodePropertyRecord& record : m_propertyRecords)
    {
        // Both flags are needed: without a geometry column, cell 0 is the material and would be
        // given the list of meshes.
        if (record.HasFlag(NodePropertyRecord::kOptionEdit) && record.HasFlag(NodePropertyRecord::kGeometryColumn))
            FillMeshOptions(record.GetEditCell(0), record.GetFlags(), meshes);
    }
}

void CNode::RefreshOptionLists(bool bRecurse)
{
    AssetList materials;
    AssetList displacements;
    AssetList meshes;
    const CNodeTreeModel* pModel = GetTreeModel();
    // The three lists are fetched once and passed down, so a recursive refresh does not gather
    // them again for each node. If that fails, the existing option lists stay as they are.
    if (pModel == nullptr || !pModel->GetAssetLists(materials, displacements, meshes))
    {
        ZelPrintf(&GetHostServices(), "<error>[INTERNAL ERROR - %s]Failed to get assets.\n", GetName());
        return;
    }
    RefreshMaterialOptions(materials, bRecurse);
    RefreshDisplacementOptions(displacements, bRecurse);
    RefreshMeshOptions(meshes, bRecurse);
}

// --- node editing -----------------------------------------------------------------------------

void CNode::PrepareNodeEditing()
{
    // Covers the whole preparation, since creating edits and filling lists writes to properties,
    // and those writes are not user edits.
    SetStateFlag(kStateSuppressReactions, true);
    const NodePropertyRecord* pFirst = GetPropertyRecord(0);
    // Edits are made and reset just when record 0 has none, so selecting a node a second time
    // keeps what the user entered.
    if (pFirst != nullptr && pFirst->GetEditProperty() == nullptr)
    {
        CreateNodeEditProperties(GetPropertyTemplate());
        ResetEditProperties(GetPropertyTemplate());
    }
    // Has to follow the creation of the edits: the record flags that choose which lists to fill
    // come with them. The argument limits the refresh to this node.
    RefreshOptionLists(false);
    if (m_pHandDrawn)
        GetHandDrawnEditing().CreateControlPointObjects();
    UpdateProperties();
    // Reactions are on again from here, whatever the state was on entry.
    SetStateFlag(kStateSuppressReactions, false);
}

// In node editing mode the node itself is selected. Outside it, a click on a node stands for its
// generator, which is selected in its place.
void CNode::SetSelected(bool bSelected)
{
    if (m_pGenerator == nullptr)
    {
        ZelPrintf(&GetHostServices(), "<error>Assertion failed: m_pGenerator\n");
        ZelDisplayObject::SetSelected(bSelected);
        return;
    }
    CNodeTreeModel* pModel = GetTreeModel();
    if (pModel != nullptr && pModel->IsNodeEditingMode())
    {
        // The edits and option lists are ready before the base class marks the node selected. On
        // deselection, a hand-drawn node is handed to the control point model as edited.
        if (bSelected)
            PrepareNodeEditing();
        else if (m_pHandDrawn)
            pModel->GetControlPointModel().AddEditedNode(this);
        ZelDisplayObject::SetSelected(bSelected);
        return;
    }
    // Deselecting a node in this mode leaves the generator's selection alone.
    if (bSelected)
    {
        if (ZelDisplayObject* pGenerator = m_pGenerator->AsDisplayObject())
            pGenerator->SetSelected(true);
    }
    // False whatever was asked, so outside node editing mode the node and its generator are not
    // both selected through this call.
    ZelDisplayObject::SetSelected(false);
}
