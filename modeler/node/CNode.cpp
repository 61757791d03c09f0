/*
 * Implements the base behaviour shared by the node kinds: naming, visibility, selection, clearing
 * of edits and walks over the node tree. Questions about properties go to the kind's rules object,
 * and edits, flags and forces are handled by the role objects the node holds. The tree model and
 * its host services are reached through the generator, so code here must cope with a node that has
 * none. Parent and child walks go through FromObject, which passes over display objects that are
 * not nodes.
 */
#include "node/CNode.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "ZelBezierSpline.h"
#include "node/AddSplineProperty.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "GcvtText.h"
#include "node/HandDrawnRecord.h"
#include "node/ModelerTexts.h"
#include "node/ModelComputeState.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRules.h"
#include "node/NodeHelperDrawing.h"
#include "node/NodeStoragePool.h"

#include <cstring>

namespace
{
// Preset of the flat curve at 0: a curve edit at rest adds nothing.
const int kZeroPreset = 2;
// Digits of the position in a node's name.
const int kNameDigits = 6;

// The node's own push button, whatever the kind.
bool IsClearButton(const NodeEditRecord* pEdits, const ZelProperty* pProperty)
{
    // Both null tests matter: without the first, a null property would match a clear button that
    // does not exist.
    return pProperty != nullptr && pEdits != nullptr && pProperty == pEdits->m_pClear;
}
}

CNode::CNode()
{
    // FromObject casts on this tag alone, so it has to be set before the node is looked up as a
    // parent or child.
    SetSubclassTag(kSubclassTag);
    m_matFrame.SetIdentity();
    m_matStartFrame.SetIdentity();
    // Takes one number from the shared global stream, so each node constructed shifts the numbers
    // later callers get. A draw of 0.5 gives 512.
    m_iNodeSeed = static_cast<int32_t>(g_rsGlobal.Next() * 1024.0f);
}

void* CNode::operator new(std::size_t nBytes)
{
    return NodeStoragePool::Instance().Take(nBytes);
}

// The destructor is virtual, so nBytes is the size of the actual kind even when deleting through a
// base pointer, and matches what Take was asked for.
void CNode::operator delete(void* pNode, std::size_t nBytes)
{
    NodeStoragePool::Instance().Give(pNode, nBytes);
}

CNode::~CNode()
{
    // What is left of the object from here on is no node, as for a dynamic_cast.
    SetSubclassTag(0);
}

// --- framework chain ---------------------------------------------------------------------

const char* CNode::GetName() const
{
    // The text is rebuilt on each call into a mutable member, so the returned pointer is good only
    // until the next GetName on this node.
    m_strObjectName = BuildObjectName();
    return m_strObjectName.c_str();
}

bool CNode::SetName(const char*)
{
    return true;
}

void CNode::UpdateFromProperties()
{
    Edits().OnPropertyChanged();
}

void CNode::DoAction(ZelProperty* pProperty)
{
    // A kind that takes no press now (a busy document) leaves the clear
    // button alone too.
    if (!GetPropertyRules().DoAction(pProperty) || !IsClearButton(Edits().GetNodeEdits(), pProperty))
        return;
    // The undo step comes first, so that it is taken while the edits still exist.
    GetHostServices().PushUndo(this, "node reset", false);
    ClearNodeEdits();
}

bool CNode::IsActionProperty(ZelProperty* pProperty) const
{
    return IsClearButton(Edits().GetNodeEdits(), pProperty) || GetPropertyRules().IsActionProperty(pProperty);
}

bool CNode::IsPropertyEnabled(ZelProperty* pProperty) const
{
    return GetPropertyRules().IsPropertyEnabled(pProperty);
}

bool CNode::HasRandomizeButton(ZelProperty* pProperty) const
{
    return GetPropertyRules().HasRandomizeButton(pProperty);
}

void CNode::GetPropertyGroups(std::vector<PropertyGroup>& groups) const
{
    GetPropertyRules().GetPropertyGroups(groups);
}

bool CNode::AllowsTransform() const
{
    return false;
}

void CNode::SetHidden(bool bHidden)
{
    ZelNode::SetHidden(bHidden);
    MarkDirty();
    // Asks IsHidden again after the base call instead of relying on the argument. Hiding ends
    // here, as does showing a node without a generator.
    if (IsHidden() || m_pGenerator == nullptr)
        return;
    HostServices& host = GetHostServices();
    // While the view is busy the generator's push is skipped, but the node has already been marked
    // dirty.
    if (host.IsActiveViewBusy())
        return;
    m_pGenerator->ApplyPropertiesToNode(this, false, true);
}

bool CNode::IsSubtreeHidden() const
{
    return IsRemoved();
}

void CNode::Draw(int, bool, RenderContext* pContext)
{
    // Only the helpers are drawn here; detail level and culling flag are ignored.
    NodeHelperDrawing::DrawHelpers(*this, pContext);
}

void CNode::DrawBounds(int, bool, RenderContext*) {}

// --- seeds, model, records ----------------------------------------------------------------

uint32_t CNode::GetPathSeed() const
{
    uint32_t uiSum = 0;
    uint32_t uiWeight = 100000;
    for (const CNode* pNode = this; pNode != nullptr; pNode = pNode->GetParentNode())
    {
        // The + 1 lets a seed id of 0 still contribute, so depth changes the sum. Seed id 2 below
        // two ancestors with id 0 gives 3 x 100000 + 33333 + 11111 = 344444.
        uiSum += uiWeight * (pNode->m_uiSeedId + 1u);
        uiWeight /= 3u;
        // The division reaches 0 after eleven levels; holding the weight at 1 keeps deeper
        // ancestors in the sum.
        if (uiWeight == 0)
            uiWeight = 1;
    }
    return uiSum;
}

CNodeTreeModel* CNode::GetTreeModel() const
{
    return m_pGenerator != nullptr ? m_pGenerator->GetTreeModel() : nullptr;
}

HostServices& CNode::GetHostServices() const
{
    return CNodeTreeModel::HostServicesOf(GetTreeModel());
}

const ModelComputeState* CNode::GetModelComputeState() const
{
    const CNodeTreeModel* pModel = GetTreeModel();
    return pModel != nullptr ? &pModel->GetComputeState() : nullptr;
}

void CNode::ClearNodeEdits()
{
    if (NodeEditRecord* pEdits = Edits().GetNodeEdits())
    {
        // Entries may be null, as not every node need have each common edit.
        ZelProperty* apEdits[] = {pEdits->m_pPosition,       pEdits->m_pRotation, pEdits->m_pSize,
                                  pEdits->m_pChildrenCount, pEdits->m_pX,        pEdits->m_pY,
                                  pEdits->m_pZ,             pEdits->m_pSink};
        for (ZelProperty* pProperty : apEdits)
        {
            if (pProperty == nullptr)
                continue;
            // The neutral value is written in the property's own type.
            if (pProperty->GetType() == ZEL_TYPE_INTEGER)
                pProperty->SetInt(0);
            else
                pProperty->SetFloat(0.0);
        }
    }
    for (NodePropertyRecord& record : m_propertyRecords)
        record.ClearEdit();
    for (NodeForceProperty& entry : Forces().GetForceProperties())
    {
        CSplineProperty* pCurve = entry.m_pProperty;
        if (pCurve == nullptr)
            continue;
        if (pCurve->GetCurveValue() != 0.0f)
            pCurve->SetCurveValue(0.0f);
        pCurve->SetEnabledCombo(0);
        pCurve->EnableProfileSpline()->SetPreset(kZeroPreset);
        pCurve->Changed();
    }
    GetHostServices().RefreshPropertyBar(false, false);
    MarkDirty();
    UpdateProperties();
    // The flags are cleared last, so the node ends un-edited and un-deleted whatever the calls
    // above did to them.
    Flags().SetNodeFlag(NodeFlags::kNodeEdited, false);
    Flags().SetNodeFlag(NodeFlags::kNodeDeleted, false);
}

bool CNode::ComputeRegenerable()
{
    bool bResult = true;
    bool bAnyFalse = false;
    for (CNode* pChild : GetChildNodes())
    {
        // No early exit on a failing child: every child has to be visited so that its own
        // regenerable flag is refreshed.
        if (!pChild->ComputeRegenerable())
        {
            bResult = false;
            bAnyFalse = true;
        }
    }
    // A failing child settles the answer, and the node's own edits are not consulted.
    if (bAnyFalse)
    {
        Flags().SetNodeFlag(NodeFlags::kNodeRegenerable, bResult);
        return bResult;
    }
    // Must precede the IsEdited test below, which reads the edited state this call brings up to
    // date from the forces.
    Forces().ResetEditedFromForces();
    if (Flags().IsEdited() || Flags().IsNodeDeleted() || m_pHandDrawn)
        bResult = false;
    // Nodes of a level 0 generator never count as regenerable.
    if (m_pGenerator != nullptr && m_pGenerator->GetLevel() == 0)
        bResult = false;
    Flags().SetNodeFlag(NodeFlags::kNodeRegenerable, bResult);
    return bResult;
}

// --- misc ------------------------------------------------------------------------------------

CNode* CNode::FindByGuid(const ZelGuid& guid)
{
    // Depth first in child-list order, with an explicit stack: a tree read
    // from a file may be deeper than the call stack allows.
    std::vector<CNode*> stack(1, this);
    while (!stack.empty())
    {
        CNode* pNode = stack.back();
        stack.pop_back();
        if (pNode->m_guid == guid)
            return pNode;
        const auto children = pNode->GetChildNodes();
        // Pushed in reverse because the stack hands back the last entry first: children A, B, C go
        // on as C, B, A, so A and all below it are searched before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

std::string CNode::BuildObjectName() const
{
    std::string strName;
    // Without a generator the name simply starts at "_node_".
    if (m_pGenerator != nullptr && m_pGenerator->AsDisplayObject() != nullptr)
        strName = m_pGenerator->AsDisplayObject()->GetName();
    strName += "_node_(X:";
    AppendGcvtText(strName, m_vecPosition.x, kNameDigits);
    strName += ", Y:";
    AppendGcvtText(strName, m_vecPosition.y, kNameDigits);
    strName += ", Z:";
    AppendGcvtText(strName, m_vecPosition.z, kNameDigits);
    strName += ")";
    return strName;
}

CNode* CNode::GetParentNode() const
{
    return FromObject(GetParent());
}

// Returns a new list of unowned pointers, so later changes to the child list do not show in it.
std::vector<CNode*> CNode::GetChildNodes() const
{
    std::vector<CNode*> nodes;
    nodes.reserve(GetChildren().size());
    for (ZelDisplayObject* pChild : GetChildren())
    {
        if (CNode* pNode = FromObject(pChild))
            nodes.push_back(pNode);
    }
    return nodes;
}

bool CNode::IsGeneratorHidden() const
{
    const ZelDisplayObject* pGenerator = m_pGenerator != nullptr ? m_pGenerator->AsDisplayObject() : nullptr;
    return pGenerator != nullptr && pGenerator->IsHidden();
}

bool CNode::IsGeneratorSelected() const
{
    const ZelDisplayObject* pGenerator = m_pGenerator != nullptr ? m_pGenerator->AsDisplayObject() : nullptr;
    return pGenerator != nullptr && pGenerator->IsSelected();
}

void CNode::SetSelected(bool bSelected)
{
    // Without a generator there is no model to ask for the editing mode, so the selection is
    // applied directly after the report.
    if (m_pGenerator == nullptr)
    {
        ZelPrintf(&GetHostServices(), "<error>Assertion failed: m_pGenerator\n");
        ZelDisplayObject::SetSelected(bSelected);
        return;
    }
    CNodeTreeModel* pModel = GetTreeModel();
    if (pModel != nullptr && pModel->IsNodeEditingMode())
    {
        if (bSelected)
            Edits().PrepareNodeEditing();
        else if (m_pHandDrawn)
            pModel->GetControlPointModel().AddEditedNode(this);
        ZelDisplayObject::SetSelected(bSelected);
        return;
    }
    // Outside node editing the selection is passed up to the generator. Deselecting a node leaves
    // the generator's selection alone.
    if (bSelected)
    {
        if (ZelDisplayObject* pGenerator = m_pGenerator->AsDisplayObject())
            pGenerator->SetSelected(true);
    }
    // False whatever was asked, so the node itself does not stay selected outside node-editing
    // mode.
    ZelDisplayObject::SetSelected(false);
}
