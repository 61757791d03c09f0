/*
 * Ties a node to the forces that act on it: one entry per force holds the generator's active bit,
 * strength scale and curve, plus an optional curve property through which the user overrides them.
 * Entries may exist without a property until the node has edits, so the code falls back to the
 * generator's values when it is null. The active test combines both sources and decides which
 * forces are marked used, which changes dirty the node and whether a mesh asset matters.
 */
#include "node/NodeForceBindings.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "ZelBezierSpline.h"
#include "node/AddSplineProperty.h"
#include "node/CNode.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/ModelerTexts.h"
#include "node/NodeEditRecord.h"

#include <string>

// An entry without a force keeps its null property. The name is the group prefix plus the force
// name, and the lookups in the generator depend on it.
void NodeForceBindings::CreateForceCurveProperty(NodeForceProperty& entry)
{
    if (entry.m_pForce == nullptr)
        return;
    const std::string strName = std::string(ModelerTexts::kForceGroupPrefix) + entry.m_pForce->GetForceName();
    entry.m_pProperty = AddSplineProperty(&m_node, strName.c_str());
    MakeZeroOffsetCurve(entry.m_pProperty);
}

// The curve property is created here only if the node already has edits; otherwise
// CreateMissingCurveEdits can add it later.
void NodeForceBindings::AddForceProperty(CNodeForce* pForce, bool bActive)
{
    NodeForceProperty entry;
    entry.m_pForce = pForce;
    entry.SetActiveBit(bActive);
    if (m_node.Edits().GetNodeEdits())
        CreateForceCurveProperty(entry);
    m_vForceProperties.push_back(entry);
}

// Walks entries and forces in step, by force id, and only removes entries; it adds none. With
// entries 1, 2, 3 and forces 1, 3, entry 2 is erased and entry 3 is then compared with the second
// force and kept. Entries beyond the end of the list, or with a null force on either side, go too.
void NodeForceBindings::SyncForceProperties(std::vector<CNodeForce*> forces)
{
    size_t i = 0;
    while (i < m_vForceProperties.size())
    {
        const NodeForceProperty& entry = m_vForceProperties[i];
        const bool bSame = i < forces.size() && forces[i] != nullptr && entry.m_pForce != nullptr &&
                           forces[i]->GetForceId() == entry.m_pForce->GetForceId();
        if (bSame)
        {
            ++i;
            continue;
        }
        // The entry refers into the vector, so its property must be deleted before the erase moves
        // the next element into this slot. The index stays put for that element.
        if (entry.m_pProperty != nullptr)
            m_node.DeleteProperty(entry.m_pProperty);
        m_vForceProperties.erase(m_vForceProperties.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Only raises the used mark; inactive forces are left as they were.
void NodeForceBindings::MarkForcesUsed()
{
    for (const NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pForce != nullptr && IsForceActive(entry))
            entry.m_pForce->SetUsed(true);
    }
}

void NodeForceBindings::RenameForceProperty(int nIndex, const char* pName)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vForceProperties.size()))
    {
        ZelPrintf(&m_node.GetHostServices(),
                  "<error>Assertion failed: nIndex >= 0 && nIndex < (int) m_vForceProperties.size( )\n");
        return;
    }
    CSplineProperty* pCurve = m_vForceProperties[static_cast<size_t>(nIndex)].m_pProperty;
    // A null name leaves just the group prefix.
    if (pCurve != nullptr)
        pCurve->SetName((std::string(ModelerTexts::kForceGroupPrefix) + (pName != nullptr ? pName : "")).c_str());
}

void NodeForceBindings::OnForceChanged(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vForceProperties.size()))
    {
        ZelPrintf(&m_node.GetHostServices(),
                  "<error>Assertion failed: nIndex >= 0 && nIndex < (int) m_vForceProperties.size( )\n");
        return;
    }
    // A force that is switched off does not contribute, so changing it costs no recompute.
    if (IsForceActive(m_vForceProperties[static_cast<size_t>(nIndex)]))
        m_node.MarkDirty();
}

void NodeForceBindings::SetForceStrength(int nIndex, bool bActive, float fScale, ZelBezierSpline* pCurve)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vForceProperties.size()))
        return;
    NodeForceProperty& entry = m_vForceProperties[static_cast<size_t>(nIndex)];
    // Scale, curve and active bit are refreshed on each call, even when the user's choice below is
    // already made.
    entry.m_fStrengthScale = fScale;
    entry.m_pCurve = pCurve;
    entry.SetActiveBit(bActive);
    CSplineProperty* pProperty = entry.m_pProperty;
    if (pProperty == nullptr || pProperty->GetEnabledCombo() != -1)
        return;
    // No choice made yet: record whether the generator's switch disagrees
    // with the property's own flag.
    if (bActive && !pProperty->IsCurveEnabled())
        pProperty->SetEnabledCombo(2);
    else if (!bActive && pProperty->IsCurveEnabled())
        pProperty->SetEnabledCombo(1);
    else
        pProperty->SetEnabledCombo(0);
}

// Combo 1 forces the curve on, 2 forces it off, and other values follow the active bit. The node's
// allow-forces switch comes last and can only turn a force off: bit false with combo 1 gives true,
// but false once the switch is off.
bool NodeForceBindings::IsForceActive(const NodeForceProperty& entry) const
{
    const CSplineProperty* pProperty = entry.m_pProperty;
    if (pProperty == nullptr)
        return entry.IsActiveBit();
    bool bActive = entry.IsActiveBit();
    if (pProperty->GetEnabledCombo() == 1)
        bActive = true;
    else if (pProperty->GetEnabledCombo() == 2)
        bActive = false;
    // If the container is not a node, or has no edits, the switch is not consulted.
    const CNode* pOwner = dynamic_cast<const CNode*>(pProperty->GetContainer());
    if (pOwner != nullptr && pOwner->Edits().GetNodeEdits() && pOwner->Edits().GetNodeEdits()->m_pAllowForces != nullptr)
        bActive = bActive && pOwner->Edits().GetNodeEdits()->m_pAllowForces->GetBool();
    return bActive;
}

bool NodeForceBindings::IsAffectedByMeshForce(int nMeshId) const
{
    for (const NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pForce != nullptr && IsForceActive(entry) && entry.m_pForce->GetMeshAssetId() == nMeshId)
            return true;
    }
    return false;
}

// Without a property the strength is the scale, times the generator's curve if there is one. With
// a property, its curve value is added to the scale before multiplying: an evaluated 0.5, curve
// value 1 and scale 3 give 0.5 * (1 + 3) = 2.
float NodeForceBindings::ForceStrength(const NodeForceProperty& entry, float fX) const
{
    const CSplineProperty* pProperty = entry.m_pProperty;
    if (pProperty == nullptr)
        return entry.m_pCurve != nullptr ? entry.m_fStrengthScale * entry.m_pCurve->Evaluate(fX)
                                         : entry.m_fStrengthScale;
    return pProperty->Evaluate(fX, nullptr, true, entry.m_pCurve) * (pProperty->GetCurveValue() + entry.m_fStrengthScale);
}

// Copies the enabled flag from the generator's property of the same name and announces each change
// through Changed. Entries with no counterpart keep their flag.
void NodeForceBindings::SyncForceCurveFlags()
{
    if (m_node.m_pGenerator == nullptr)
        return;
    const ZelDisplayObject* pGenerator = m_node.m_pGenerator->AsDisplayObject();
    if (pGenerator == nullptr)
        return;
    for (NodeForceProperty& entry : m_vForceProperties)
    {
        CSplineProperty* pProperty = entry.m_pProperty;
        if (pProperty == nullptr)
            continue;
        const CSplineProperty* pSource = dynamic_cast<const CSplineProperty*>(pGenerator->FindProperty(pProperty->GetName()));
        if (pSource == nullptr)
            continue;
        pProperty->SetCurveEnabled(pSource->IsCurveEnabled());
        pProperty->Changed();
    }
}

void NodeForceBindings::CreateMissingCurveEdits()
{
    for (NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pProperty == nullptr)
            CreateForceCurveProperty(entry);
    }
}

// Unlike SyncForceCurveFlags, this looks up by full name and does not call Changed.
void NodeForceBindings::RestoreForceFlags()
{
    const ZelDisplayObject* pGenerator = m_node.m_pGenerator != nullptr ? m_node.m_pGenerator->AsDisplayObject() : nullptr;
    if (pGenerator == nullptr)
        return;
    for (NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pProperty == nullptr)
            continue;
        const auto* pSource =
            dynamic_cast<const CSplineProperty*>(pGenerator->FindProperty(entry.m_pProperty->GetFullName().c_str()));
        if (pSource != nullptr)
            entry.m_pProperty->SetCurveEnabled(pSource->IsCurveEnabled());
    }
}

// Raises the node's edited flag at the first property whose combo is not 0. It never clears the
// flag, so a node with no such property keeps its earlier state.
void NodeForceBindings::ResetEditedFromForces()
{
    for (const NodeForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pProperty != nullptr && entry.m_pProperty->GetEnabledCombo() != 0)
        {
            m_node.Flags().SetNodeFlag(NodeFlags::kNodeEdited, true);
            return;
        }
    }
}
