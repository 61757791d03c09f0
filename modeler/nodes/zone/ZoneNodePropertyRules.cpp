// Which of a zone node's edits the bar enables.

#include "nodes/zone/ZoneNodePropertyRules.h"

#include "ZelProperty.h"
#include "nodes/zone/ZoneNode.h"
#include "nodes/zone/ZonePropertyGroups.h"

using ZonePropertyGroups::IsAmong;
using ZonePropertyGroups::NameContains;

// Both switches at the top run on every call, whichever edit is asked about, so a call with null
// refreshes them and answers true. A false answer comes from matching pProperty against the node's
// own edits by pointer.
bool ZoneNodePropertyRules::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (ZelProperty* pSize = m_node.EditOf(CZoneNode::kMeshesSize))
        pSize->SetEnabled(!m_node.RecordBool(CZoneNode::kUseActualSize));
    if (ZelProperty* pIteration = m_node.EditOf(CZoneNode::kIterationScale))
        pIteration->SetEnabled(m_node.RecordBool(CZoneNode::kAdaptToMasks));
    // EditOf can give null, so a null pProperty let past this point could equal a missing edit and
    // be answered false.
    if (pProperty == nullptr)
        return true;

    const auto edit = [this](int nIndex) { return m_node.EditOf(nIndex); };
    // The distance range is set on the generator only.
    for (int nIndex : {CZoneNode::kMaxDistance, CZoneNode::kMinDistance, CZoneNode::kExponent})
    {
        if (pProperty == m_node.EditOf(nIndex))
            return false;
    }
    if (!m_node.RecordBool(CZoneNode::kMeshesEnable) &&
        (IsAmong(pProperty, ZonePropertyGroups::kMeshOnly, edit) || NameContains(pProperty, "Meshes:Meshes")))
        return false;
    if ((!m_node.IsMeshActive() || !m_node.RecordBool(CZoneNode::kIncludeInModel)) &&
        IsAmong(pProperty, ZonePropertyGroups::kOcclusion, edit))
        return false;
    // Apply wind is switched through its own edit when it is asked about; the answer is still
    // true.
    if (pProperty == m_node.EditOf(CZoneNode::kApplyWind))
        pProperty->SetEnabled(m_node.RecordBool(CZoneNode::kIncludeInModel));
    return true;
}
