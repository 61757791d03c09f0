// The leaf's side of the tree model's leaf collision, spreading and culling
// passes and the per-generator size range of the level-of-detail keep test.

#include "nodes/leaf/LeafNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelDisplayObject.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace
{
const ZelProperty* At(const CNode::GeneratorProperties& properties, int nIndex)
{
    return static_cast<size_t>(nIndex) < properties.size() ? properties[static_cast<size_t>(nIndex)] : nullptr;
}
} // namespace

// --- spheres and scalars -------------------------------------------------------------------------

void CLeafNode::GetLeafExtent(bool bComputed, bool bFromGeometry, float afSphere[4]) const
{
    if (bFromGeometry)
    {
        if (!m_vecLods.empty() && m_vecLods[0].pSkin)
        {
            m_vecLods[0].pSkin->GetBoundingSphere(afSphere);
            return;
        }
        afSphere[0] = afSphere[1] = afSphere[2] = afSphere[3] = 0.0f;
        return;
    }
    (bComputed ? m_vecComputedPosition : m_vecLeafPosition).Store(afSphere);
    afSphere[3] = m_fWidth / 3.0f;
}

float CLeafNode::GetCullRadius() const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(kCullScalar);
    return pRecord != nullptr ? pRecord->GetFloat() : 1.0f;
}

float CLeafNode::GetSpreadWeight() const
{
    const NodePropertyRecord* pRecord = Records().GetPropertyRecord(kSpreadScalar);
    return pRecord != nullptr ? pRecord->GetFloat() : 1.0f;
}

void CLeafNode::ResetCullState(bool bCulled)
{
    Flags().SetStateFlag(NodeFlags::kStateCulled, bCulled);
}

// --- spreading -----------------------------------------------------------------------------------

void CLeafNode::BeginSpread(const float afPosition[4])
{
    if (HasLeafFlag(kFlagWelded))
        return;
    // Either choice of the node's "Ignore spread" edit keeps the leaf in place.
    const NodePropertyRecord* pIgnore = Records().GetPropertyRecord(kIgnoreSpread);
    if (pIgnore != nullptr && pIgnore->GetEditValue().GetInt() != 0)
        return;
    if (Flags().IsEdited())
        return;
    const ZelVector3 vTarget = ZelVector3::Load(afPosition);
    m_vecCollisionOffset = vTarget - m_vecLeafPosition;
    m_vecLeafPosition = vTarget;
    // A leaf exactly at the origin would read as "no position".
    if (vTarget.x == 0.0f && vTarget.y == 0.0f && vTarget.z == 0.0f)
        m_vecLeafPosition.z = 0.0001f;
    AnchorSkins();
    UpdateBounds();
}

void CLeafNode::RestoreLeafPositions()
{
    const NodePropertyRecord* pIgnore = Records().GetPropertyRecord(kIgnoreSpread);
    if ((pIgnore != nullptr && pIgnore->GetBool()) || Flags().IsEdited())
        return;
    m_vecLeafPosition = m_vecComputedPosition;
    m_vecCollisionOffset = ZelVector3();
    // The bounds follow at the next skeleton or geometry pass.
    AnchorSkins();
}

// --- size range ----------------------------------------------------------------------------------------

void CLeafNode::PrepareGeneratorCompute(CNodeGenerator* pGenerator, const GeneratorProperties& properties)
{
    std::array<float, 2>& range = m_mapSizeRanges[pGenerator]; // made (0, 0) when missing
    auto* pSize = dynamic_cast<CSplineProperty*>(const_cast<ZelProperty*>(At(properties, kLeavesSize)));
    if (pSize == nullptr)
        return;
    ZelBezierSpline* pCurve = pSize->EnableParentSpline();
    if (pCurve->IsTableDirty())
        pCurve->BuildTable(true);
    const float fValue = pSize->GetCurveValue();
    const float fVariance = std::fabs(pSize->GetVariance());
    range[0] = fValue * pCurve->GetMaximum() + fVariance;
    range[1] = fValue * pCurve->GetMinimum() - fVariance;
}

const float* CLeafNode::GetLodBasis(CNodeGenerator* pGenerator) const
{
    // Kept by the template the generator prepared; any node of the kind
    // answers for it.
    const CNode* pTemplate = pGenerator != nullptr ? pGenerator->GetTemplateNode() : nullptr;
    if (pTemplate != nullptr && pTemplate != this)
        return pTemplate->GetLodBasis(pGenerator);
    const auto it = m_mapSizeRanges.find(pGenerator);
    if (it != m_mapSizeRanges.end())
        return it->second.data();
    const ZelDisplayObject* pObject = pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
    ZelPrintf(&GetHostServices(),
              "<error>[INTERNAL ERROR - %s]Failed to find LOD basis data for generator '%s'.\n", kTemplateName,
              pObject != nullptr ? pObject->GetName() : "");
    return nullptr;
}
