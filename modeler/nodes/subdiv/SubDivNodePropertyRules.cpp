// Which of a subdivision branch's edits the bar enables, its push button,
// its tabs and the materials its children inherit.

#include "nodes/subdiv/SubDivNodePropertyRules.h"

#include "ZelProperty.h"
#include "node/NodePropertyRecord.h"
#include "nodes/subdiv/SubDivEnableRules.h"
#include "nodes/subdiv/SubDivNode.h"

namespace
{
// The template index of a property of that name, or -1.
int IndexOfName(const std::vector<PropertyTemplateRecord>& templ, const ZelProperty* pProperty)
{
    const char* pName = pProperty->GetName();
    // The names are compared as text and the first match wins.
    for (size_t i = 0; i < templ.size(); ++i)
    {
        if (templ[i].m_strName == pName)
            return static_cast<int>(i);
    }
    return -1;
}
} // namespace

// Finds the property's template index by name, then lets SubDivEnableRules decide from that index
// and the node's current styles. A null property, or one the template does not list, stays
// enabled.
bool SubDivNodePropertyRules::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return true;
    const int nIndex = IndexOfName(m_node.GetPropertyTemplate(), pProperty);
    if (nIndex < 0)
        return true;
    // The rules see the node only through these four values, so a rule that depends on another
    // property needs it added here.
    SubDivEnableInputs inputs;
    inputs.nSegmentsStyle = m_node.RecordOption(CSubDivNode::kSegmentsLengthStyle);
    inputs.nSpineStyle = m_node.RecordOption(CSubDivNode::kSpineLengthStyle);
    inputs.nRadiusStyle = m_node.RecordOption(CSubDivNode::kRadiusStyle);
    inputs.bPerturbance = m_node.RecordBool(CSubDivNode::kPerturbanceEnabled);
    return SubDivEnableRules::IsEnabled(*pProperty, nIndex, inputs);
}

void SubDivNodePropertyRules::GetPropertyGroups(std::vector<PropertyGroup>& groups) const
{
    // Cleared first, so the result does not depend on what the caller passed in. A group may be
    // listed under several tabs: "Segments:" is in three, "Wind:" in two.
    groups.clear();
    groups.push_back({"Gen", "Generation:", ""});
    groups.push_back({"Spine", "Segments:|Spine:|Forces:|Wind:", ""});
    groups.push_back({"Branch", "Segments:|Branch:", ""});
    groups.push_back({"Cap", "Segments:|Cap:|Texture Coordinates:Cap", ""});
    groups.push_back({"Material", "Texture|Material|Normal|Ambient|Light", ""});
    groups.push_back({"Animation", "Wind:|Growth:", ""});
}

bool SubDivNodePropertyRules::IsActionProperty(ZelProperty* pProperty) const
{
    const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(CSubDivNode::kToggleHandDrawn);
    // Compares the object, not the name: only the edit property this node's record holds now will
    // match. The test for a null pProperty keeps a null from matching a record that has no edit
    // property.
    return pProperty != nullptr && pRecord != nullptr && pRecord->GetEditProperty() == pProperty;
}

int SubDivNodePropertyRules::GetMaterialIndexOf(int nPropertyIndex) const
{
    // Answers from the node's material members, the same ones PrepareGeometryCategory binds for
    // drawing.
    if (nPropertyIndex == CSubDivNode::kMaterialsBranch)
        return m_node.m_nBranchMaterial;
    if (nPropertyIndex == CSubDivNode::kMaterialsCap)
        return m_node.m_nCapMaterial;
    return 0;
}
