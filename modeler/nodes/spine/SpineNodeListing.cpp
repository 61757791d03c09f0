// Which spine properties the property bar lists for a selected node (its
// edit properties), and the property bar's category tabs for spine objects.

#include "nodes/spine/SpineNode.h"

#include "ZelProperty.h"
#include "node/HandDrawnRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineGeneratorRules.h"
#include "nodes/spine/SpineListingRules.h"

bool CSpineNode::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return false;
    SpineListingInputs inputs;
    inputs.bBranch = Records().Bool(kGeometryTypesBranch);
    inputs.bFrond = Records().Bool(kGeometryTypesFrond);
    inputs.bCap = Records().Bool(kGeometryTypesCap);
    inputs.bLeafStyle = Records().Bool(kLeafStyleFronds);
    inputs.bTwoSided = Records().Bool(SpineGeneratorRules::kTwoSided);
    inputs.bPerturbance = Records().Bool(kSpinePerturbance);
    inputs.bWelding = Records().Bool(kWeldingEnabled);
    inputs.nWeldStyle = Records().Option(kWeldingStyle);
    inputs.nLengthStyle = Records().Option(kSpineLengthStyle);
    inputs.bLimitLength = Records().Bool(kSpineLimitLength);
    // The layer's edit offers the plain labels: its own value is the layer.
    const NodePropertyRecord* pLayer = GetPropertyRecord(SpineGeneratorRules::kTexCoordLayer);
    inputs.nLayer = pLayer != nullptr ? pLayer->GetEditInt() : 0;
    inputs.bHandDrawn = m_pHandDrawn != nullptr;
    return SpineListingRules::IsListed(*pProperty, SpineListingRules::kNode, inputs);
}

void CSpineNode::GetPropertyGroups(std::vector<PropertyGroup>& groups) const
{
    // The property bar asks without the generator's properties, so the
    // branch and frond tabs always take their segment settings too.
    groups.clear();
    groups.push_back({"Gen", "Generation:", ""});
    groups.push_back({"Spine", "Spine:|Bifurcation:|Segments:Accuracy|Forces:", ""});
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
