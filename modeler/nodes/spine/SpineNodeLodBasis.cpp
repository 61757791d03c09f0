// The level-of-detail basis of spine generators: the largest branch volume,
// radius, frond area and length the nodes of a generator can take, against
// which every node's level decisions measure its own size.

#include "nodes/spine/SpineNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelDisplayObject.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"

#include <array>
#include <cmath>
#include <map>

const char* const CSpineNode::kTemplateName = "CSpineNode Template";

namespace
{
// The largest value a curve property can hand to a node: the absolute
// variance plus the value times the largest value of its parent curve (made
// when missing, its table rebuilt when stale). 0 for a property that is not a
// curve property.
float LargestValue(ZelProperty* pProperty)
{
    auto* pCurve = dynamic_cast<CSplineProperty*>(pProperty);
    if (pCurve == nullptr)
        return 0.0f;
    ZelBezierSpline* pParent = pCurve->EnableParentSpline();
    if (pParent->IsTableDirty())
        pParent->BuildTable(true);
    return std::fabs(pCurve->GetVariance()) + pCurve->GetCurveValue() * pParent->GetMaximum();
}

ZelProperty* At(const CNode::GeneratorProperties& properties, int nIndex)
{
    return static_cast<size_t>(nIndex) < properties.size() ? properties[static_cast<size_t>(nIndex)] : nullptr;
}
} // namespace

void CSpineNode::PrepareGeneratorCompute(CNodeGenerator* pGenerator, const GeneratorProperties& properties)
{
    const float L = LargestValue(At(properties, kSpineLength));
    const float R = LargestValue(At(properties, kBranchRadius));
    const float W = LargestValue(At(properties, kFrondShapeWidth));
    LodBasisRecord& record = m_mapLodBasis[pGenerator]; // made zeroed when missing
    record[kBasisBranchVolume] = R * L * R;
    record[kBasisRadius] = R;
    record[kBasisFrondArea] = W * L * 0.5f;
    record[kBasisLength] = L;
}

const float* CSpineNode::GetLodBasis(CNodeGenerator* pGenerator) const
{
    // Kept by the template the generator prepared; any node of the kind
    // answers for it.
    const CNode* pTemplate = pGenerator != nullptr ? pGenerator->GetTemplateNode() : nullptr;
    if (pTemplate != nullptr && pTemplate != this)
        return pTemplate->GetLodBasis(pGenerator);
    const auto it = m_mapLodBasis.find(pGenerator);
    if (it != m_mapLodBasis.end())
        return it->second.data();
    const ZelDisplayObject* pObject = pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
    ZelPrintf(&GetHostServices(), "<error>[INTERNAL ERROR - %s]Failed to find LOD basis data for generator '%s'.\n",
              kTemplateName, pObject != nullptr ? pObject->GetName() : "");
    return nullptr;
}
