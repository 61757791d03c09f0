// The flares of a subdivision branch: ridges running up from the base (or,
// with the internal style, grooves carved between them), summed into the
// control skin's displacement.

#include "nodes/subdiv/SubDivNode.h"

#include "HostServices.h"
#include "ZelVariant.h"
#include "node/NodePropertyRecord.h"
#include "node/TruncateToInt.h"
#include "meshing/FlarePlacement.h"
#include "meshing/FlareProfile.h"

#include <algorithm>
#include <vector>

namespace
{
const float kTwoPi = 6.2831855f;
} // namespace

void CSubDivNode::BuildFlares()
{
    m_vecFlares.clear();
    // "Number" reaches FLT_MAX: the count saturates.
    FlareSettings settings;
    settings.m_nCount = std::max(TruncateToInt32(RecordFloat(kFlaresNumber)), 0);
    if (settings.m_nCount == 0)
        return;
    FlareCurves curves;
    if (!FindFlareCurves(GetGenerator(), kFlaresLength, kFlaresWidth, kFlaresHeight, GetName(), curves))
        return;

    const NodePropertyRecord* pWidthRecord = GetPropertyRecord(kFlaresWidth);
    settings.m_fSizeScalar = GetSizeScalar();
    settings.m_fBalance = RecordFloat(kFlaresBalance);
    settings.m_fWidthEdit = pWidthRecord != nullptr ? pWidthRecord->GetEditValue().GetFloat() : 0.0f;
    settings.m_fHeight = RecordFloat(kFlaresHeight) * settings.m_fSizeScalar;
    settings.m_fLength = RecordFloat(kFlaresLength);
    // Its own stream: the flares stay whatever the displacement settings.
    RandomStream stream(RecordSeed(kFlaresSeed));
    std::vector<Flare> flares;
    PlaceFlareList(stream, curves, settings, flares);

    // The skin's flares reach as far up the branch as the drawn height and
    // bulge by the drawn length.
    m_vecFlares.resize(flares.size());
    for (size_t i = 0; i < flares.size(); ++i)
    {
        SkinFlare& flare = m_vecFlares[i];
        flare.m_fAngle = flares[i].m_fAngle;
        flare.m_fHalfWidth = flares[i].m_fAngularWidth;
        flare.m_fExtent = flares[i].m_fHeight;
        flare.m_fAmount = flares[i].m_fLength;
    }
}

float CSubDivNode::SumFlares(float fAngle, float fDistance, float fPinch, float fTwist) const
{
    const NodePropertyRecord* pAcross = GetPropertyRecord(kFlaresLength);
    const NodePropertyRecord* pAlong = GetPropertyRecord(kFlaresHeight);
    float fSum = 0.0f;
    for (const SkinFlare& flare : m_vecFlares)
        fSum +=
            EvaluateScaledCurveProperty(GetHostServices(), flare, fAngle, fDistance, pAcross, pAlong, fPinch, fTwist);
    return fSum;
}

void CSubDivNode::CarveInternalFlares(float fMinimum, float fMaximum, float fPinch, float fTwist)
{
    if (m_vecFlares.empty() || !(fMinimum < fMaximum))
        return;
    const float fRange = fMaximum - fMinimum;
    for (size_t j = 0; j < m_vecSpine.size(); ++j)
    {
        const SpineVertex& point = m_vecSpine[j];
        const size_t K = static_cast<size_t>(point.m_nRingVertexCount);
        const float t = point.m_fPercent;
        const float fContribution = RecordProfile(kFlaresContribution, t);
        for (size_t i = 0; i <= K; ++i)
        {
            SubDivPoint& vertex = i < K ? m_vecControlVertices[j * K + i] : m_vecSeamVertices[j];
            float* v = vertex.m_afValues;
            const float N = static_cast<float>(i) / static_cast<float>(K);
            const float T = SumFlares(N * kTwoPi, point.m_fDistance, fPinch, fTwist * t);
            const float F = (T - fMinimum) / fRange - 1.0f;
            const ZelVector3 vRadial = ZelVector3::Load(v + SubDivPoint::kRadial);
            const ZelVector3 vDisplacement = ZelVector3::Load(v + SubDivPoint::kDisplacement) +
                                             vRadial * (F * point.m_fRadius * fContribution);
            vDisplacement.Store(v + SubDivPoint::kDisplacement);
        }
    }
}
