// Which spine properties the property bar lists for a selected node (its
// edit properties), the bar's category tabs for spine objects, the node's
// push buttons, and the materials its children inherit.

#include "nodes/spine/SpineNodePropertyRules.h"

#include "ZelProperty.h"
#include "node/CNodeTreeModel.h"
#include "node/ControlPointModel.h"
#include "node/HandDrawnRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/NodeActions.h"
#include "nodes/spine/SpineGeneratorRules.h"
#include "nodes/spine/SpineListingRules.h"
#include "nodes/spine/SpineNode.h"

#include "HostServices.h"

// Collects the node's current switches and styles into one input record and leaves the decision to
// SpineListingRules, with kNode marking the question as one about a node's edits. A new rule that
// depends on another switch needs that switch filled in here too.
bool SpineNodePropertyRules::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return false;
    const NodeRecordReader records = m_node.RecordValues();
    SpineListingInputs inputs;
    inputs.bBranch = records.Bool(CSpineNode::kGeometryTypesBranch);
    inputs.bFrond = records.Bool(CSpineNode::kGeometryTypesFrond);
    inputs.bCap = records.Bool(CSpineNode::kGeometryTypesCap);
    inputs.bLeafStyle = records.Bool(CSpineNode::kLeafStyleFronds);
    inputs.bTwoSided = records.Bool(SpineGeneratorRules::kTwoSided);
    inputs.bPerturbance = records.Bool(CSpineNode::kSpinePerturbance);
    inputs.bWelding = records.Bool(CSpineNode::kWeldingEnabled);
    inputs.nWeldStyle = records.Option(CSpineNode::kWeldingStyle);
    inputs.nLengthStyle = records.Option(CSpineNode::kSpineLengthStyle);
    inputs.bLimitLength = records.Bool(CSpineNode::kSpineLimitLength);
    // The layer's edit offers the plain labels: its own value is the layer.
    const NodePropertyRecord* pLayer = m_node.Records().GetPropertyRecord(SpineGeneratorRules::kTexCoordLayer);
    // Without a layer record the layer counts as 0, the default of its template row.
    inputs.nLayer = pLayer != nullptr ? pLayer->GetEditInt() : 0;
    inputs.bHandDrawn = m_node.m_pHandDrawn != nullptr;
    return SpineListingRules::IsListed(*pProperty, SpineListingRules::kNode, inputs);
}

void SpineNodePropertyRules::GetPropertyGroups(std::vector<PropertyGroup>& groups) const
{
    // The property bar asks without the generator's properties, so the
    // branch and frond tabs always take their segment settings too.
    groups.clear();
    // Each entry holds the tab's name, a pattern of alternatives separated by bars, and an empty
    // third string. The patterns are matched against property names, so renaming a row in the
    // spine template can move it out of its tab.
    groups.push_back({"Gen", "Generation:", ""});
    groups.push_back({"Spine", "Spine:|Bifurcation:|Segments:Accuracy|Forces:", ""});
    // The lookahead (?!Cap) lets Branch:Radius through and stops Branch:Cap:Angle at that place,
    // which keeps the cap settings for the Cap tab.
    groups.push_back({"Branch",
                      "Geometry Types:Branch|(Branch:)(?!Cap)|Segments:Radial|Segments:Optimization|Segments:Weld|"
                      "Materials:Branch|Texture Coordinates:|Segments:Radial|Segments:Length|Segments:Optimization",
                      ""});
    groups.push_back({"Frond",
                      "Geometry Types:Frond|Geometry Types:Leaf|Frond:|Materials:Frond|Segments:Frond|"
                      "Segments:Length|Segments:Optimization",
                      ""});
    groups.push_back({"Cap", "Cap", ""});
    groups.push_back({"Material", "Texture|Material|Normal|Ambient|Light", ""});
    groups.push_back({"Animation", "Wind:|Growth:", ""});
    groups.push_back({"LOD", "Segments:|Level of Detail:", ""});
}

bool SpineNodePropertyRules::HasRandomizeButton(ZelProperty* pProperty) const
{
    // The loop compares pointers, so a null argument would match a record whose edit property is
    // null; it is turned away first.
    if (pProperty == nullptr)
        return false;
    for (int nIndex : {CSpineNode::kSpineDisturbanceSeed, CSpineNode::kSpineBreakSeed, CSpineNode::kBranchFlaresSeed,
                       CSpineNode::kBifurcationSeed})
    {
        // The match is by identity with the record's edit property, not by name. The generator's
        // property of the same name is therefore not recognised here.
        const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex);
        if (pRecord != nullptr && pRecord->GetEditProperty() == pProperty)
            return true;
    }
    return false;
}

bool SpineNodePropertyRules::IsActionProperty(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return false;
    // These are the same two indices that DoAction handles. A further button has to be added in
    // both places, or it would be shown without doing anything.
    for (int nIndex : {SpineGeneratorRules::kEditGlobalWind, SpineGeneratorRules::kToggleHandDrawn})
    {
        const NodePropertyRecord* pRecord = m_node.Records().GetPropertyRecord(nIndex);
        if (pRecord != nullptr && pRecord->GetEditProperty() == pProperty)
            return true;
    }
    return false;
}

bool SpineNodePropertyRules::DoAction(ZelProperty* pProperty) const
{
    // The busy check comes before any record is looked at, so a press during loading or undo has
    // no effect and answers false.
    if (pProperty == nullptr || NodeActions::IsDocumentBusy(m_node.GetHostServices()))
        return false;
    HostServices& host = m_node.GetHostServices();
    const NodePropertyRecord* pWind = m_node.Records().GetPropertyRecord(SpineGeneratorRules::kEditGlobalWind);
    const NodePropertyRecord* pToggle = m_node.Records().GetPropertyRecord(SpineGeneratorRules::kToggleHandDrawn);
    if (pWind != nullptr && pWind->GetEditProperty() == pProperty)
    {
        NodeActions::ShowWindFan(m_node.GetTreeModel(), host);
    }
    else if (pToggle != nullptr && pToggle->GetEditProperty() == pProperty)
    {
        // Without a model the toggle is skipped, while the view and the bar are still refreshed.
        if (CNodeTreeModel* pModel = m_node.GetTreeModel())
            pModel->GetControlPointModel().ToggleNodeHandDrawn(&m_node);
        host.RequestViewUpdate();
        // IsPropertyEnabled reads whether the node is hand-drawn, so the bar has to be listed
        // again after the toggle.
        host.RefreshPropertyBar(true, true);
    }
    // A property that is neither button also ends here and answers true.
    return true;
}

int SpineNodePropertyRules::GetMaterialIndexOf(int nPropertyIndex) const
{
    // The indices come from the node's mesh, where they are kept after being resolved, and not
    // from the property records. A result of 0 may mean a stored 0 as well as an index that is no
    // material slot.
    switch (nPropertyIndex)
    {
        case CSpineNode::kMaterialsBranch:
            return m_node.m_mesh.m_nBranchMaterial;
        case CSpineNode::kMaterialsCap:
            return m_node.m_mesh.m_nCapMaterial;
        case CSpineNode::kMaterialsFrond:
            return m_node.m_mesh.m_nFrondMaterial;
        default:
            return 0;
    }
}

int SpineNodePropertyRules::GetSecondaryMaterialIndexOf(int nPropertyIndex) const
{
    // Of the three material slots only the frond's has a second asset, its mesh.
    return nPropertyIndex == CSpineNode::kMaterialsFrond ? m_node.m_mesh.m_nFrondMesh : 0;
}
