// Which spine properties the property bar lists, for a selected node (its
// edit properties) and for a spine generator (its properties and seeds), and
// the property bar's category tabs for spine objects.

#include "nodes/spine/SpineNode.h"

#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "node/GeneratorPropertyReads.h"
#include "node/HandDrawnRecord.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineListingRules.h"

using GeneratorPropertyReads::At;
using GeneratorPropertyReads::BoolAt;
using GeneratorPropertyReads::IntAt;

namespace
{
const int kTexCoordLayer = 17;
const int kTwoSided = 183;

bool HasSeveralRows(const CNode::GeneratorProperties& properties, int nIndex)
{
    const ZelProperty* pProperty = At(properties, nIndex);
    return pProperty != nullptr && pProperty->IsMultiProperty() &&
           static_cast<const ZelMultiProperty*>(pProperty)->GetRowCount() > 1;
}
} // namespace

bool CSpineNode::IsPropertyEnabled(ZelProperty* pProperty) const
{
    if (pProperty == nullptr)
        return false;
    SpineListingInputs inputs;
    inputs.bBranch = Records().Bool(kGeometryTypesBranch);
    inputs.bFrond = Records().Bool(kGeometryTypesFrond);
    inputs.bCap = Records().Bool(kGeometryTypesCap);
    inputs.bLeafStyle = Records().Bool(kLeafStyleFronds);
    inputs.bTwoSided = Records().Bool(kTwoSided);
    inputs.bPerturbance = Records().Bool(kSpinePerturbance);
    inputs.bWelding = Records().Bool(kWeldingEnabled);
    inputs.nWeldStyle = Records().Option(kWeldingStyle);
    inputs.nLengthStyle = Records().Option(kSpineLengthStyle);
    inputs.bLimitLength = Records().Bool(kSpineLimitLength);
    // The layer's edit offers the plain labels: its own value is the layer.
    const NodePropertyRecord* pLayer = GetPropertyRecord(kTexCoordLayer);
    inputs.nLayer = pLayer != nullptr ? pLayer->GetEditInt() : 0;
    inputs.bHandDrawn = m_pHandDrawn != nullptr;
    return SpineListingRules::IsListed(*pProperty, SpineListingRules::kNode, inputs);
}

bool CSpineNode::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties,
                                 bool bHandDrawn) const
{
    if (pProperty == nullptr)
        return false;
    SpineListingInputs inputs;
    inputs.bBranch = BoolAt(properties, kGeometryTypesBranch);
    inputs.bFrond = BoolAt(properties, kGeometryTypesFrond);
    inputs.bCap = BoolAt(properties, kGeometryTypesCap);
    inputs.bLeafStyle = BoolAt(properties, kLeafStyleFronds);
    inputs.bTwoSided = BoolAt(properties, kTwoSided);
    inputs.bPerturbance = BoolAt(properties, kSpinePerturbance);
    inputs.bWelding = BoolAt(properties, kWeldingEnabled);
    inputs.nWeldStyle = IntAt(properties, kWeldingStyle);
    inputs.nLengthStyle = IntAt(properties, kSpineLengthStyle);
    inputs.bLimitLength = BoolAt(properties, kSpineLimitLength);
    inputs.nLayer = IntAt(properties, kTexCoordLayer);
    inputs.bHandDrawn = bHandDrawn;
    inputs.bSeveralMaterialRows = HasSeveralRows(properties, kMaterialsBranch) &&
                                  (HasSeveralRows(properties, kMaterialsFrond) ||
                                   HasSeveralRows(properties, kMaterialsCap));
    return SpineListingRules::IsListed(*pProperty, SpineListingRules::kGenerator, inputs);
}

bool CSpineNode::IsSeedShown(int nSeed, const GeneratorProperties& properties) const
{
    switch (nSeed)
    {
    case kSeedSpine:
    case kSeedLod:
        return true;
    case kSeedBranch:
        return BoolAt(properties, kGeometryTypesBranch);
    case kSeedFrond:
        return BoolAt(properties, kGeometryTypesFrond);
    default:
        ZelPrintf(&GetHostServices(),
                  "<error>[INTERNAL ERROR - '%s'] Generator queried visibility status of an invalid seed (%d)\n",
                  kTemplateName, nSeed);
        return true;
    }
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
