// The leaf's node-side property rules: which edits are enabled on a node,
// the bar's tabs and the two push buttons.

#include "nodes/leaf/LeafNodePropertyRules.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/NodeActions.h"
#include "nodes/leaf/LeafGeneratorRules.h"
#include "nodes/leaf/LeafNode.h"

// The checks run as a chain and the first match decides, so a property named in an early list does
// not reach the later rules. The generator-only growth rotation, for example, is settled by the
// first loop.
bool LeafNodePropertyRules::IsPropertyEnabled(ZelProperty* pProperty) const
{
    // Null is refused before the comparisons below, which match by pointer and not by name.
    if (pProperty == nullptr)
        return false;
    // Set on the generator only; a leaf has no children to count.
    for (int nIndex : {CLeafNode::kMaxDistance, CLeafNode::kMinDistance, CLeafNode::kExponent, CLeafNode::kCardOffsetA,
                       CLeafNode::kCardOffsetB, CLeafNode::kCardOffsetC, CLeafNode::kCardOffsetD,
                       CLeafNode::kFaceCamera, CLeafNode::kGrowthStartRotation, CLeafNode::kEditLeafCollision})
    {
        if (pProperty == m_node.EditOf(nIndex))
            return false;
    }
    // The node's edits may be absent, so they are tested before the children count is read through
    // them.
    if (m_node.Edits().GetNodeEdits() && pProperty == m_node.Edits().GetNodeEdits()->m_pChildrenCount)
        return false;

    const NodePropertyRecord* pOrientation = m_node.Records().GetPropertyRecord(CLeafNode::kOrientation);
    // A missing record counts as option 0, the first label of the row.
    const int nOrientation = pOrientation != nullptr ? pOrientation->GetOptionIndex() : 0;
    if (pProperty == m_node.EditOf(CLeafNode::kMeshesHang) || pProperty == m_node.EditOf(CLeafNode::kMeshesAlignment))
        return nOrientation == CLeafNode::kOrientationDefault;
    // These four ask for the sky sensitive option, while hang and alignment above ask for the
    // default. With an option that is neither, all six are disabled.
    for (int nIndex : {CLeafNode::kSensitivityParent, CLeafNode::kSensitivityParentAmount, CLeafNode::kSensitivityAngle,
                       CLeafNode::kSensitivitySky})
    {
        if (pProperty == m_node.EditOf(nIndex))
            return nOrientation == CLeafNode::kOrientationSkySensitive;
    }
    const NodePropertyRecord* pStyle = m_node.Records().GetPropertyRecord(CLeafNode::kGlobalStyle);
    const int nStyle = pStyle != nullptr ? pStyle->GetOptionIndex() : 0;
    // Option 0 is "Parent curve reference" and option 1 "Anatomical anchor", so at most one of the
    // two lighting edits is enabled at a time.
    if (pProperty == m_node.EditOf(CLeafNode::kGlobalReference))
        return nStyle == 0;
    if (pProperty == m_node.EditOf(CLeafNode::kGlobalAnchor))
        return nStyle == 1;
    // Whatever no rule above has claimed is enabled, unless it belongs to growth or season.
    return !LeafGeneratorRules::IsGrowthOrSeason(*pProperty);
}

void LeafNodePropertyRules::GetPropertyGroups(std::vector<PropertyGroup>& groups) const
{
    // Emptied first, so a vector that is used again does not collect the tabs twice.
    groups.clear();
    groups.push_back({"Gen", "Generation:", ""});
    // The filters are written with the group prefixes of the template's property names; a group
    // renamed there has to be renamed here too. "Leaves:" stands in three tabs on purpose of
    // sharing: Placement, Meshes and Cards.
    groups.push_back({"Placement", "Generation:|Placement:|Leaves:|Meshes:", ""});
    groups.push_back({"Meshes", "Leaves:|Meshes:", ""});
    groups.push_back({"Cards", "Leaves:|Cards:", ""});
    groups.push_back({"Lighting", "Normal|Ambient|Lighting|Lightmap", ""});
    groups.push_back({"LOD", "Level of Detail:", ""});
    groups.push_back({"Animation", "Wind|Growth|Season", ""});
}

bool LeafNodePropertyRules::IsActionProperty(ZelProperty* pProperty) const
{
    // The leaf collision edit counts as a button here although IsPropertyEnabled disables it on a
    // node.
    return pProperty != nullptr && (pProperty == m_node.EditOf(CLeafNode::kEditLeafCollision) ||
                                    pProperty == m_node.EditOf(CLeafNode::kEditGlobalWind));
}

bool LeafNodePropertyRules::DoAction(ZelProperty* pProperty) const
{
    if (NodeActions::IsDocumentBusy(m_node.GetHostServices()))
        return false;
    if (pProperty != nullptr && pProperty == m_node.EditOf(CLeafNode::kEditGlobalWind))
        NodeActions::ShowWindFan(m_node.GetTreeModel(), m_node.GetHostServices());
    // True means that the document was not busy, not that something was shown: null or another
    // property also ends here.
    return true;
}
