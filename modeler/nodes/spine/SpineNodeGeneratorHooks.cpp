// What a spine node answers its generator from its own state: the rounding
// of the count properties as "Segments:Style" changes on a node's edits, the
// length a node edit hands back to its generator, and the base frame of the
// spine.

#include "nodes/spine/SpineNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/NodePropertyRecord.h"
#include "nodes/GeneratorCurveEdits.h"
#include "nodes/GeneratorPropertyAt.h"
#include "nodes/spine/SpineGeneratorRules.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>

using GeneratorCurveEdits::SetVariance;

// --- presentation of the count properties --------------------------------------------------------------

void CSpineNode::SyncEditedProperties()
{
    // The first record answers for all of them: without it, or without its edit link, no property
    // is touched.
    const NodePropertyRecord* pFirst = Records().GetPropertyRecord(0);
    if (pFirst == nullptr || pFirst->GetEditLink() == nullptr)
        return;
    // A missing record gives a null curve, which the rounding below skips.
    auto editCurve = [this](int nIndex) {
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
        return pRecord != nullptr ? pRecord->GetEditCurve() : nullptr;
    };
    auto round = [](CSplineProperty* pCurve, bool bRounded) {
        if (pCurve == nullptr)
            return;
        pCurve->SetFlagsB(CSplineProperty::kRounded, bRounded);
        pCurve->Changed();
    };
    const int32_t nStyle = RecordValues().Option(kSegmentsStyle);
    const bool bLengthRelative = nStyle == SpineGeneratorRules::kSegmentsLengthRelative;
    // Style 0 rounds the bones alone, the length-relative style rounds the radial count alone, and
    // other styles round both length and bones.
    round(editCurve(kSegmentsLength), nStyle != 0 && !bLengthRelative);
    round(editCurve(SpineGeneratorRules::kPhysicsBones), !bLengthRelative);
    round(editCurve(kSegmentsRadial), bLengthRelative);
    for (int nIndex : {SpineGeneratorRules::kSegmentsCap, SpineGeneratorRules::kSegmentsFrondShape})
    {
        // These two are plain properties without a curve flag, so their type is switched instead:
        // integer when length-relative, real otherwise.
        const NodePropertyRecord* pRecord = Records().GetPropertyRecord(nIndex);
        if (ZelProperty* pEdit = pRecord != nullptr ? pRecord->GetEditProperty() : nullptr)
            pEdit->SetType(bLengthRelative ? ZEL_TYPE_INTEGER : ZEL_TYPE_REAL);
    }
    if (IsSelected())
    {
        GetHostServices().RefreshPropertyBar(true, true);
    }
}

// --- node edits and collections ---------------------------------------------------------------------

void CSpineNode::OnNodeEditEnded()
{
    if (m_pGenerator == nullptr)
        return;
    CSplineProperty* pLength = GeneratorCurveAt(m_pGenerator->GetDerivedProperties(), kSpineLength);
    if (pLength == nullptr)
        return;
    const float fLength = GetLength();
    const bool bOnlyNode = m_pGenerator->GetNodes().size() == 1;
    // A node can raise the generator's length, but lowers it only when it is the sole node. With
    // the generator at 10, a node of 12 gives 12; a node of 8 among several leaves 10, and alone
    // gives 8.
    if ((fLength > pLength->GetCurveValue() || bOnlyNode) && fLength != pLength->GetCurveValue())
    {
        pLength->SetCurveValue(fLength);
        pLength->Changed();
    }
    // This happens even when the length was left as it is, so variance and both splines are reset
    // after each edit that finds the curve.
    SetVariance(*pLength, 0.0f);
    pLength->EnableParentSpline()->SetPreset(1);
    pLength->EnableProfileSpline()->SetPreset(1);
    pLength->Changed();
}

void CSpineNode::GetBaseFrame(ZelVector3& vPosition, ZelMatrix3& matFrame) const
{
    // Both outputs stay untouched when there is no sample, so the caller has to fill them
    // beforehand.
    if (m_mesh.m_vLods.empty() || !m_mesh.m_vLods[0].m_apParts[0] || m_mesh.m_vLods[0].m_apParts[0]->m_vSpine.empty())
        return;
    const std::vector<SpineVertex>& spine = m_mesh.m_vLods[0].m_apParts[0]->m_vSpine;
    // The second sample is the base; a spine of one sample falls back to the first, as min(1, 0)
    // is 0. The empty test above keeps size() - 1 from wrapping.
    const SpineVertex& point = spine[std::min<size_t>(1, spine.size() - 1)];
    vPosition = point.m_vPosition;
    matFrame = point.m_mFrame;
}
