/*
 * Creates, resets and fills the edit properties that override single values of one node, and
 * reacts when they change. Edits are made on demand: CreateNodeEditProperties makes the common
 * edits, the force curve edits and one edit per template record, then ResetEditProperties puts
 * them at rest. The integer setters and PrepareNodeEditing run this pair when record 0 has no
 * edit. OnPropertyChanged marks the node dirty and asks for a compute, unless
 * kStateSuppressReactions is set. The refresh functions refill the asset lists, and use the record
 * flags set at creation to find the edits concerned.
 */
#include "node/NodeEdits.h"

#include "node/CNode.h"

#include "CSplineProperty.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelBezierSpline.h"
#include "node/AddSplineProperty.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"

#include <algorithm>

namespace
{
const char* const kClearEditsName = "Common:Clear node edits";
const char* const kAllowForcesName = "Forces:Allow forces";

bool IsSet(const ZelProperty* pProperty)
{
    return pProperty != nullptr && pProperty->GetFloat() != 0.0;
}

// A missing curve counts as a default line, so it does not by itself mark a node as edited.
bool IsDefaultLine(const ZelBezierSpline* pCurve)
{
    return pCurve == nullptr || pCurve->IsDefault();
}

// The option list of a Boolean edit that defers to the generator; the stored
// value is the position.
const std::vector<std::string>& GeneratedTrueFalse()
{
    static const std::vector<std::string> names = {"Generated", "True", "False"};
    return names;
}

bool IsInList(const NodeEdits::AssetList& assets, int nId)
{
    return std::any_of(assets.begin(), assets.end(),
                       [nId](const std::pair<std::string, int>& asset) { return asset.second == nId; });
}

// Appends the assets after the fixed entries the caller has already put in both lists. Names and
// values are matched by position, so the two must be equally long: {"Generated"} and {0} with an
// asset of id 7 give the values {0, 7}.
void SetOptionList(ZelProperty* pCell, std::vector<std::string>& names, std::vector<int32_t>& values,
                   const NodeEdits::AssetList& assets)
{
    for (const std::pair<std::string, int>& asset : assets)
    {
        names.push_back(asset.first);
        values.push_back(asset.second);
    }
    pCell->SetOptions(names, values);
}

void ClearChanged(ZelProperty* pProperty)
{
    if (pProperty == nullptr)
        return;
    pProperty->SetChanged(false);
    // The cells of a table carry changed marks of their own, so clearing only the table's mark
    // would leave them flagged. The cast is valid only after the IsMultiProperty test.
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
        // Both members point at the same object here; for the other kinds of edit m_pCurve stays
        // null.
        pLink->m_pProperty = pCurve;
        pLink->m_pCurve = pCurve;
    }
    else if (entry.m_eType == ZEL_TYPE_BOOLEAN)
    {
        // A plain edit is simply on or off. The other kind needs a third state for "no edit", so
        // it is stored as an integer: 0 keeps the generated value, 1 is True and 2 is False.
        if (entry.m_bPlainBooleanEdit)
        {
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
        std::vector<std::string> columns;
        std::vector<int32_t> types;
        // The geometry column must come first. It is then column 0 and the material column 1, and
        // SetEditGeometry and RefreshRecordMeshOptions take the geometry from cell 0. Without it
        // the material itself is column 0.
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
            // The edit is a single row, added before resizing is turned off and the row limit is
            // set to 1.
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
            // "Generated" takes position 0 and moves the template's options up by one: {A, B} is
            // stored as 1 and 2. An entry with m_bRebuildPanel gets no such choice, so there A is
            // 0 and B is 1.
            if (!entry.m_bRebuildPanel)
                names.push_back("Generated");
            names.insert(names.end(), entry.m_vOptions.begin(), entry.m_vOptions.end());
            pLink->m_pProperty->SetOptions(names, {});
        }
    }

    // These flags do not depend on the kind of edit made above. The refresh functions read them
    // later: kOptionEdit leads to the material list and, together with kGeometryColumn, to the
    // mesh list; kIndexEdit leads to the displacement list.
    if (entry.m_bMaterialReference)
        uiFlags |= NodePropertyRecord::kOptionEdit;
    if (entry.m_bDisplacementReference)
        uiFlags |= NodePropertyRecord::kIndexEdit;
    if (entry.m_bInheritedGeometry)
        uiFlags |= NodePropertyRecord::kInheritMesh;
    if (pLink->m_pProperty != nullptr)
        pLink->m_pProperty->SetPersistent(entry.m_bSaved);
    record.SetFlags(uiFlags);
    // The link is stored even if its property could not be made, so users of the record still have
    // to test the edit property for null.
    record.SetEditLink(std::move(pLink));
}

// Puts a record's edit at rest as its template entry says.
void InitRecordEdit(NodePropertyRecord& record, const PropertyTemplateRecord& entry)
{
    ZelProperty* pEdit = record.GetEditProperty();
    if (pEdit == nullptr)
        return;
    // Curves are taken first whatever their value type. An integer curve would otherwise fall into
    // the ClearEdit branch below; here its type only turns on rounding.
    if (CSplineProperty* pCurve = record.GetEditCurve())
    {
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
        // The 0 means false for a plain Boolean and "Generated" for the three-way list. An action
        // is skipped because it has no resting value.
        pEdit->SetInt(0);
    }
    // Putting an edit at rest is not a user change, so the mark is cleared last, after the writes
    // that may have set it.
    ClearChanged(pEdit);
}
} // namespace

// --- creating and resetting the edits --------------------------------------------------------

NodeEdits::NodeEdits(CNode& node)
    : m_node(node)
{
}

// The owned NodeEditRecord has to be a complete type where it is destroyed, which it is here.
NodeEdits::~NodeEdits() = default;

// Makes the common edits once; a later call returns the existing record unchanged.
NodeEditRecord* NodeEdits::CreateCommonEditProperties()
{
    if (m_pNodeEdits)
        return m_pNodeEdits.get();

    // The record is filled as a local and moved into m_pNodeEdits at the end. If creating a
    // property triggers a read or a reaction, that code finds no record rather than a half-filled
    // one.
    auto pEdits = std::make_unique<NodeEditRecord>();
    // The clear action comes first so that it heads the node's edits in the bar.
    pEdits->m_pClear = m_node.CreateProperty(kClearEditsName, ZEL_TYPE_BOOLEAN, false);
    pEdits->m_pPosition = m_node.CreateProperty("Common:Position", ZEL_TYPE_REAL, true);
    pEdits->m_pRotation = m_node.CreateProperty("Common:Rotation", ZEL_TYPE_REAL, true);
    pEdits->m_pSize = m_node.CreateProperty("Common:Size scalar", ZEL_TYPE_REAL, true);
    pEdits->m_pChildrenCount = m_node.CreateProperty("Common:Number of children", ZEL_TYPE_INTEGER, true);
    pEdits->m_pX = m_node.CreateProperty("Common:X", ZEL_TYPE_REAL, true);
    pEdits->m_pY = m_node.CreateProperty("Common:Y", ZEL_TYPE_REAL, true);
    pEdits->m_pZ = m_node.CreateProperty("Common:Z", ZEL_TYPE_REAL, true);
    pEdits->m_pSink = m_node.CreateProperty("Common:Sink", ZEL_TYPE_REAL, true);
    pEdits->m_pAllowForces = m_node.CreateProperty(kAllowForcesName, ZEL_TYPE_BOOLEAN, true);

    ZelProperty* apAdvanced[] = {pEdits->m_pChildrenCount, pEdits->m_pX, pEdits->m_pY, pEdits->m_pZ,
                                 pEdits->m_pSink};
    // These five are taken out of the basic set; the properties not listed keep the setting they
    // were created with.
    for (ZelProperty* pProperty : apAdvanced)
    {
        if (pProperty != nullptr)
            pProperty->SetBasic(false);
    }
    if (pEdits->m_pAllowForces != nullptr)
    {
        // Forces act until the user says otherwise; creating the edit is no edit.
        pEdits->m_pAllowForces->SetBool(true);
        pEdits->m_pAllowForces->SetChanged(false);
    }
    m_pNodeEdits = std::move(pEdits);
    m_node.Forces().CreateMissingCurveEdits();
    return m_pNodeEdits.get();
}

// The pointer to member lets one function read each property of the record, for example
// &NodeEditRecord::m_pSize. A missing record or property reads as 0, which is also the resting
// value of the placement, size and offset edits. Allow forces rests at true, so for that one 0
// does not mean unedited.
float NodeEdits::GetEditValue(ZelProperty* NodeEditRecord::*pMember) const
{
    if (!m_pNodeEdits)
        return 0.0f;
    const ZelProperty* pProperty = (*m_pNodeEdits).*pMember;
    return pProperty != nullptr ? static_cast<float>(pProperty->GetFloat()) : 0.0f;
}

void NodeEdits::OnPropertyChanged()
{
    if (m_node.Flags().HasStateFlag(NodeFlags::kStateSuppressReactions))
        return;
    // This is set before looking for changes, so it holds even if none is found below.
    m_node.Flags().SetStateFlag(NodeFlags::kStatePropertiesTouched, true);

    bool bChanged = false;
    if (m_pNodeEdits)
    {
        const NodeEditRecord& edits = *m_pNodeEdits;
        auto changed = [](const ZelProperty* pProperty) { return pProperty != nullptr && pProperty->IsChanged(); };
        // The flag is only ever set here. Moving Position from 3 back to 0 still counts as a
        // change and leads to a recompute, but it leaves kNodeEdited as it was, since other edits
        // of the node may still be in force.
        auto markEdited = [this](bool bEdited) {
            if (bEdited)
                m_node.Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
        };
        HostServices& host = m_node.GetHostServices();

        ZelProperty* apPlacement[] = {edits.m_pPosition, edits.m_pRotation};
        for (ZelProperty* pProperty : apPlacement)
        {
            if (!changed(pProperty))
                continue;
            bChanged = true;
            const float fValue = static_cast<float>(pProperty->GetFloat());
            markEdited(fValue != 0.0f);
            host.NotifyNodeEdited(fValue);
        }
        if (changed(edits.m_pSize))
        {
            bChanged = true;
            markEdited(IsSet(edits.m_pSize));
            m_node.PropagateSizeScalar(m_node.GetSizeScalar());
        }
        if (changed(edits.m_pChildrenCount))
        {
            bChanged = true;
            markEdited(edits.m_pChildrenCount->GetInt() != 0);
        }
        ZelProperty* apOffsets[] = {edits.m_pX, edits.m_pY, edits.m_pZ, edits.m_pSink};
        for (ZelProperty* pProperty : apOffsets)
        {
            if (!changed(pProperty))
                continue;
            bChanged = true;
            markEdited(IsSet(pProperty));
        }
        // A changed Allow forces leads to a recompute but does not mark the node as edited. It
        // rests at true, so the test against 0 used for the other edits would not fit it.
        if (changed(edits.m_pAllowForces))
            bChanged = true;
    }
    // The force curves are searched only if no common edit has changed. One changed curve is
    // enough to need the recompute, so the loop ends there.
    if (!bChanged)
    {
        for (const NodeForceProperty& entry : m_node.Forces().GetForceProperties())
        {
            const CSplineProperty* pCurve = entry.m_pProperty;
            if (pCurve == nullptr || !pCurve->IsChanged())
                continue;
            // A value other than 0, a profile that is not the default line, or an enabled choice
            // other than 0 makes the curve an edit; one of the three is enough. A changed curve
            // with all three at rest only leads to the recompute.
            if (pCurve->GetCurveValue() != 0.0f || !IsDefaultLine(pCurve->GetProfileCurve()) ||
                pCurve->GetEnabledCombo() != 0)
                m_node.Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
            bChanged = true;
            break;
        }
    }
    if (!bChanged)
        return;

    m_node.MarkDirty();
    // A cage-dependent node also makes its nearest cage ancestor dirty. The search stops at the
    // first cage, so cages further up are not marked here.
    if (m_node.GetKindTraits().m_bCageDependent)
    {
        for (CNode* pAncestor = m_node.GetParentNode(); pAncestor != nullptr; pAncestor = pAncestor->GetParentNode())
        {
            if (pAncestor->GetKindTraits().m_bCage)
            {
                pAncestor->MarkDirty();
                break;
            }
        }
    }
    // The compute is requested only after the dirty marks are in place, so that it finds them;
    // without a model only the view update is requested.
    if (CNodeTreeModel* pModel = m_node.GetTreeModel())
        pModel->RequestCompute();
    m_node.GetHostServices().RequestViewUpdate();
}

void NodeEdits::CreateNodeEditProperties(const std::vector<PropertyTemplateRecord>& templ)
{
    CreateCommonEditProperties();
    // CreateCommonEditProperties returns before its own call of this when the common edits already
    // exist. Without the second call, force curve edits still missing at that point would stay
    // missing.
    m_node.Forces().CreateMissingCurveEdits();

    const std::vector<int32_t>& order = m_node.GetPropertyOrder();
    // The order holds template indices and needs one entry for each template record. On a mismatch
    // the common and force edits made above remain, but no record edit is added.
    if (order.size() != templ.size())
    {
        ZelPrintf(&m_node.GetHostServices(),
                  "<error>[INTERNAL ERROR - %s]Property order vector does not match property record vector - no "
                  "properties added.\n",
                  m_node.GetName());
        return;
    }
    // Records are sized only when there are none, so existing records keep their edits.
    if (m_node.Records().empty())
        m_node.Records().Reset(templ.size());
    // The order decides when each edit is created, while nIndex still addresses both the record
    // and its template entry: with {2, 0, 1} the edit of record 2 is made first. An index outside
    // the template is skipped.
    for (int32_t nIndex : order)
    {
        if (nIndex < 0 || static_cast<size_t>(nIndex) >= templ.size())
            continue;
        NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex);
        if (pRecord == nullptr)
            continue;
        const PropertyTemplateRecord& entry = templ[static_cast<size_t>(nIndex)];
        CreateRecordEdit(m_node, *pRecord, entry);
        if (ZelProperty* pEdit = pRecord->GetEditProperty())
            pEdit->SetBasic(!entry.m_bAdvanced);
    }
}

void NodeEdits::ResetEditProperties(const std::vector<PropertyTemplateRecord>& templ)
{
    // Resetting is no user edit: reads in between must not run the reactions.
    const bool bSuppressed = m_node.Flags().HasStateFlag(NodeFlags::kStateSuppressReactions);
    m_node.Flags().SetStateFlag(NodeFlags::kStateSuppressReactions, true);

    if (m_pNodeEdits)
    {
        NodeEditRecord& edits = *m_pNodeEdits;
        ZelProperty* apReals[] = {edits.m_pPosition, edits.m_pRotation, edits.m_pSize,
                                  edits.m_pX,        edits.m_pY,        edits.m_pZ, edits.m_pSink};
        for (ZelProperty* pProperty : apReals)
        {
            // Zero means "no edit" for these values; Allow forces below goes back to true instead.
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
    // Record i belongs to template entry i. Taking the smaller size keeps both accesses in range
    // and skips the loop when the records have not been made yet.
    const size_t nCount = std::min(templ.size(), m_node.Records().size());
    for (size_t i = 0; i < nCount; ++i)
        InitRecordEdit(m_node.Records()[i], templ[i]);

    // The earlier state is put back rather than false: PrepareNodeEditing calls this with
    // suppression already on and needs it to last until its own end.
    m_node.Flags().SetStateFlag(NodeFlags::kStateSuppressReactions, bSuppressed);
    m_node.SyncEditedProperties();
}

// --- single records ---------------------------------------------------------------------------

bool NodeEdits::IsRecordEdited(int nIndex) const
{
    // An index without a record counts as unedited.
    const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex);
    return pRecord != nullptr && !pRecord->IsUnedited();
}

void NodeEdits::ClearRecordEdit(int nIndex)
{
    if (NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex))
        pRecord->ClearEdit();
}

namespace
{
// Makes the node's edits when record 0 has none yet.
void EnsureEdits(CNode& node)
{
    // Record 0 stands for all of them, because CreateNodeEditProperties goes through the whole
    // template in one call.
    const NodePropertyRecord* pFirst = node.Records().GetPropertyRecord(0);
    if (pFirst != nullptr && pFirst->GetEditProperty() != nullptr)
        return;
    // The reset has to follow the creation, since new edits are not yet at their resting values;
    // an index edit, for one, must start at -1 and not 0.
    node.Edits().CreateNodeEditProperties(node.GetPropertyTemplate());
    node.Edits().ResetEditProperties(node.GetPropertyTemplate());
}

// Writes one cell and brings the node up to date: it is marked dirty first, then its properties
// are updated. A null cell changes nothing.
void StoreEdit(CNode& node, ZelProperty* pCell, int nValue)
{
    if (pCell == nullptr)
        return;
    pCell->SetInt(nValue);
    node.MarkDirty();
    node.UpdateProperties();
}
} // namespace

void NodeEdits::SetEditInt(int nValue, int nIndex)
{
    EnsureEdits(m_node);
    const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex);
    if (pRecord != nullptr)
        StoreEdit(m_node, pRecord->GetEditProperty(), nValue);
}

void NodeEdits::SetEditMaterial(int nValue, int nIndex)
{
    EnsureEdits(m_node);
    const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex);
    // Only two-column edits have a material cell to write. For another kind of record the value is
    // dropped, though the node's edits have been created by then.
    if (pRecord != nullptr && pRecord->IsTwoColumnEdit())
        StoreEdit(m_node, pRecord->GetMaterialCell(), nValue);
}

void NodeEdits::SetEditGeometry(int nValue, int nIndex)
{
    // A negative index leaves before EnsureEdits, so it does not create edits on a node that had
    // none.
    if (nIndex < 0)
        return;
    EnsureEdits(m_node);
    const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex);
    // Without a geometry column, column 0 is the material: leave it alone.
    if (pRecord != nullptr && pRecord->IsTwoColumnEdit() && pRecord->HasFlag(NodePropertyRecord::kGeometryColumn))
        StoreEdit(m_node, pRecord->GetEditCell(0), nValue);
}

int NodeEdits::GetDescriptorSecondIndex(int nIndex) const
{
    const std::vector<PropertyTemplateRecord>& templ = m_node.GetPropertyTemplate();
    // An index outside the template gives -1; otherwise the entry's linked property is returned as
    // stored.
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= templ.size())
        return -1;
    return templ[static_cast<size_t>(nIndex)].m_nLinkedProperty;
}

// A result of 0 covers both a missing edit and one at rest, so callers cannot tell the two apart.
int NodeEdits::GetChildrenCountEdit() const
{
    if (!m_pNodeEdits || m_pNodeEdits->m_pChildrenCount == nullptr)
        return 0;
    return m_pNodeEdits->m_pChildrenCount->GetInt();
}

void NodeEdits::DisallowForces()
{
    // This changes an existing edit only; a node without common edits is left as it is and gets
    // none.
    if (m_pNodeEdits && m_pNodeEdits->m_pAllowForces != nullptr)
        m_pNodeEdits->m_pAllowForces->SetBool(false);
}

// Deletion here is a mark, not a release of the object: the drawing passes skip a node with this
// flag, and it stays allocated. Its control points are removed and its selection is dropped.
void NodeEdits::DeleteNode()
{
    m_node.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
    if (CNodeTreeModel* pModel = m_node.GetTreeModel())
        pModel->GetControlPointModel().RemoveControlPoints(&m_node, false);
    // Without a generator the base class's SetSelected is named explicitly, which bypasses an
    // override in the node.
    if (m_node.m_pGenerator != nullptr)
        m_node.SetSelected(false);
    else
        m_node.ZelDisplayObject::SetSelected(false);
}

// --- option lists -----------------------------------------------------------------------------

void NodeEdits::FillMaterialOptions(ZelProperty* pCell, const AssetList& materials, bool bOfferInherit)
{
    if (pCell == nullptr)
        return;
    // Positions and stored values differ in this list, so the values are given explicitly. With
    // "Inherit" offered and one material of id 7, the entry at position 2 stores 7.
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

void NodeEdits::FillMeshOptions(ZelProperty* pCell, uint8_t uiRecordFlags, const AssetList& meshes)
{
    if (pCell == nullptr)
        return;
    // The value -1 is stored in both cases; only its label depends on the record.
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

void NodeEdits::FillDisplacementOptions(ZelProperty* pCell, const AssetList& displacements)
{
    if (pCell == nullptr)
        return;
    // "Generated" is -1 in this list, not 0 as in the material and mesh lists, so the fallback
    // below has to write -1.
    std::vector<std::string> names = {"Generated", "Noise", "Use material"};
    std::vector<int32_t> values = {-1, -2, -3};
    SetOptionList(pCell, names, values, displacements);
    if (!IsInList(displacements, pCell->GetInt()))
        pCell->SetInt(-1);
}

// A record's flags come with its edit, and edits only with the node's edit
// properties: a node without them (most nodes of a tree) has no list to fill.
void NodeEdits::RefreshRecordMaterialOptions(const AssetList& materials)
{
    if (!m_pNodeEdits)
        return;
    // Whether "Inherit" is offered depends on the node kind, so one answer serves all its records.
    const bool bInherit = m_node.GetKindTraits().m_bCanInheritMaterial;
    for (const NodePropertyRecord& record : m_node.Records())
    {
        if (record.HasFlag(NodePropertyRecord::kOptionEdit))
            FillMaterialOptions(record.GetMaterialCell(), materials, bInherit);
    }
}

void NodeEdits::RefreshRecordDisplacementOptions(const AssetList& displacements)
{
    if (!m_pNodeEdits)
        return;
    for (const NodePropertyRecord& record : m_node.Records())
    {
        // A displacement edit is the record's property itself, not a cell of a table.
        if (record.HasFlag(NodePropertyRecord::kIndexEdit))
            FillDisplacementOptions(record.GetEditProperty(), displacements);
    }
}

void NodeEdits::RefreshRecordMeshOptions(const AssetList& meshes)
{
    if (!m_pNodeEdits)
        return;
    for (const NodePropertyRecord& record : m_node.Records())
    {
        // Both flags are needed. Without a geometry column, cell 0 is the material cell, and the
        // mesh list would replace its material options.
        if (record.HasFlag(NodePropertyRecord::kOptionEdit) && record.HasFlag(NodePropertyRecord::kGeometryColumn))
            FillMeshOptions(record.GetEditCell(0), record.GetFlags(), meshes);
    }
}

void NodeEdits::RefreshOptionLists(bool bRecurse)
{
    AssetList materials;
    AssetList displacements;
    AssetList meshes;
    const CNodeTreeModel* pModel = m_node.GetTreeModel();
    // A missing model and a failed asset lookup are treated alike: the error is printed and the
    // lists the edits already have stay in place.
    if (pModel == nullptr || !pModel->GetAssetLists(materials, displacements, meshes))
    {
        ZelPrintf(&m_node.GetHostServices(), "<error>[INTERNAL ERROR - %s]Failed to get assets.\n", m_node.GetName());
        return;
    }
    m_node.RefreshMaterialOptions(materials, bRecurse);
    m_node.RefreshDisplacementOptions(displacements, bRecurse);
    m_node.RefreshMeshOptions(meshes, bRecurse);
}

// --- node editing -----------------------------------------------------------------------------

void NodeEdits::PrepareNodeEditing()
{
    // Creating edits and filling lists writes to properties without being a user edit, so the
    // reactions stay off until everything is in place.
    m_node.Flags().SetStateFlag(NodeFlags::kStateSuppressReactions, true);
    const NodePropertyRecord* pFirst = m_node.Records().GetPropertyRecord(0);
    // Unlike in EnsureEdits, a node without a record 0 gets no edits here.
    if (pFirst != nullptr && pFirst->GetEditProperty() == nullptr)
    {
        CreateNodeEditProperties(m_node.GetPropertyTemplate());
        ResetEditProperties(m_node.GetPropertyTemplate());
    }
    // The lists are refilled even when the edits already existed, because the assets may have
    // changed since. This concerns the node alone, not its children.
    RefreshOptionLists(false);
    if (m_node.m_pHandDrawn)
        m_node.GetHandDrawnEditing().CreateControlPointObjects();
    m_node.UpdateProperties();
    // The flag is set to false outright and not restored, so suppression that was already on
    // before the call ends here too.
    m_node.Flags().SetStateFlag(NodeFlags::kStateSuppressReactions, false);
}
