// The flares of a subdivision branch: ridges running up from the base (or,
// with the internal style, grooves carved between them), summed into the
// control skin's displacement.

#include "nodes/SubDivNode.h"

#include "CSplineProperty.h"
#include "ZelSysApp.h"
#include "ZelVariant.h"
#include "node/CNodeGenerator.h"
#include "node/NodePropertyRecord.h"
#include "node/TruncateToInt.h"
#include "nodes/FlareProfile.h"

#include <algorithm>
#include <vector>

namespace
{
const float kTwoPi = 6.2831855f;

const CSplineProperty* CurveAt(const CNode::GeneratorProperties& properties, int nIndex)
{
    if (static_cast<size_t>(nIndex) >= properties.size())
        return nullptr;
    return dynamic_cast<const CSplineProperty*>(properties[static_cast<size_t>(nIndex)]);
}
} // namespace

// Rebuilds the flare list from the node's records and the generator's curves. The order of the
// random draws is part of the result: first the common turn, then one weight per flare, then
// width, height and length for each flare. Four flares take 1 + 4 + 12 = 17 draws, and moving,
// adding or removing one changes the shape that an existing seed gives.
void CSubDivNode::BuildFlares()
{
    m_vecFlares.clear();
    // "Number" reaches FLT_MAX: the count saturates.
    const int32_t nCount = std::max(TruncateToInt32(RecordFloat(kFlaresNumber)), 0);
    if (nCount == 0)
        return;

    const CNodeGenerator* pGenerator = GetGenerator();
    const CSplineProperty* pLength = nullptr;
    const CSplineProperty* pWidth = nullptr;
    const CSplineProperty* pHeight = nullptr;
    if (pGenerator != nullptr)
    {
        const GeneratorProperties& properties = pGenerator->GetDerivedProperties();
        pLength = CurveAt(properties, kFlaresLength);
        pWidth = CurveAt(properties, kFlaresWidth);
        pHeight = CurveAt(properties, kFlaresHeight);
    }
    // All three curves are needed. The list was cleared above and is not yet resized, so the
    // branch simply has no flares after this error.
    if (pLength == nullptr || pWidth == nullptr || pHeight == nullptr)
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<error>[INTERNAL ERROR - '%s']Failed to retrieve flare dimension properties from generator.\n",
                  GetName());
        return;
    }

    // Its own stream: the flares stay whatever the displacement settings.
    RandomStream stream(RecordSeed(kFlaresSeed));
    // One turn shared by all flares, so the seed also rotates the whole set around the branch.
    const float c = kTwoPi * stream.Next();
    const float fSize = GetSizeScalar();
    const float Lv = pLength->GetCurveValue();
    const float Lw = pLength->GetVariance();
    const float Wv = pWidth->GetCurveValue();
    const float Ww = pWidth->GetVariance();
    // Height and its variance scale with the node's size, as fHeight does below; width and length
    // do not.
    const float Hv = pHeight->GetCurveValue() * fSize;
    const float Hw = pHeight->GetVariance() * fSize;
    const float b = RecordFloat(kFlaresBalance);
    const size_t n = static_cast<size_t>(nCount);
    const float fCount = static_cast<float>(nCount);
    m_vecFlares.resize(n);

    std::vector<float> weights(n);
    // The floor of 0.1 is added to nine tenths of the draw, so a draw of 0.5 gives 0.55.
    for (float& w : weights)
        w = 0.9f * stream.Next() + 0.1f;

    const NodePropertyRecord* pWidthRecord = GetPropertyRecord(kFlaresWidth);
    const float fWidthEdit = pWidthRecord != nullptr ? pWidthRecord->GetEditValue().GetFloat() : 0.0f;
    const float fHeight = RecordFloat(kFlaresHeight) * fSize;
    const float fAmount = RecordFloat(kFlaresLength);
    for (SkinFlare& flare : m_vecFlares)
    {
        // Width is a share of the flare's slot, the full circle divided by the count. A total
        // width of 0.5 with 4 flares gives 0.5 * 2 pi / 4, about 0.785 radians. The term 2 * draw
        // - 1 centres the variance, so a draw of 0.5 adds nothing.
        flare.m_fHalfWidth = (Wv + fWidthEdit + Ww * (2.0f * stream.Next() - 1.0f)) * kTwoPi / fCount;
        // A large variance could push the height below zero, so it is held at 0; the length below
        // has no such limit.
        flare.m_fExtent = std::max(fHeight + Hv + Hw * (2.0f * stream.Next() - 1.0f), 0.0f);
        flare.m_fAmount = fAmount + Lv + Lw * (2.0f * stream.Next() - 1.0f);
    }

    // Balance 1 spaces the flares evenly, 0 crowds them at the sorted
    // random weights.
    std::sort(weights.begin(), weights.end());
    // Sorting makes the weights rise with i, so blending them with the even spacing keeps the
    // flares in order round the branch. With balance 1, four flares and c = pi, flare 3 lands at
    // 1.5 pi + pi = 2.5 pi and wraps to 0.5 pi.
    for (size_t i = 0; i < n; ++i)
    {
        float fAngle = kTwoPi * (b * static_cast<float>(i) / fCount + (1.0f - b) * weights[i]) + c;
        if (fAngle > kTwoPi)
            fAngle -= kTwoPi;
        m_vecFlares[i].m_fAngle = fAngle;
    }
}

// Overlapping flares add up, and an empty list gives 0. The two records are fetched once because
// they are the same for each flare.
float CSubDivNode::SumFlares(float fAngle, float fDistance, float fPinch, float fTwist) const
{
    const NodePropertyRecord* pAcross = GetPropertyRecord(kFlaresLength);
    const NodePropertyRecord* pAlong = GetPropertyRecord(kFlaresHeight);
    float fSum = 0.0f;
    for (const SkinFlare& flare : m_vecFlares)
        fSum += EvaluateScaledCurveProperty(flare, fAngle, fDistance, pAcross, pAlong, fPinch, fTwist);
    return fSum;
}

// Rescales the flare sum so that fMaximum leaves a vertex in place and fMinimum moves it by the
// full radius times the contribution, against its radial direction. The result is added to the
// stored displacement, so a second call would carve again.
void CSubDivNode::CarveInternalFlares(float fMinimum, float fMaximum, float fPinch, float fTwist)
{
    // Written as a negated comparison so that a NaN bound is turned away too, along with the equal
    // bounds that would make fRange zero.
    if (m_vecFlares.empty() || !(fMinimum < fMaximum))
        return;
    const float fRange = fMaximum - fMinimum;
    for (size_t j = 0; j < m_vecSpine.size(); ++j)
    {
        const SpineVertex& point = m_vecSpine[j];
        const size_t K = static_cast<size_t>(point.m_nRingVertexCount);
        const float t = point.m_fPercent;
        const float fContribution = RecordProfile(kFlaresContribution, t);
        // Runs one step past the ring: i = K is the seam vertex, kept in its own array and
        // evaluated at a full turn. The index j * K + i is right only while all rings have the
        // same vertex count.
        for (size_t i = 0; i <= K; ++i)
        {
            SubDivPoint& vertex = i < K ? m_vecControlVertices[j * K + i] : m_vecSeamVertices[j];
            float* v = vertex.m_afValues;
            const float N = static_cast<float>(i) / static_cast<float>(K);
            const float T = SumFlares(N * kTwoPi, point.m_fDistance, fPinch, fTwist * t);
            // With bounds 0.2 and 1.0, a sum of 0.6 gives 0.4 / 0.8 - 1 = -0.5, half the full
            // depth.
            const float F = (T - fMinimum) / fRange - 1.0f;
            const ZelVector3 vRadial = ZelVector3::Load(v + SubDivPoint::kRadial);
            const ZelVector3 vDisplacement = ZelVector3::Load(v + SubDivPoint::kDisplacement) +
                                             vRadial * (F * point.m_fRadius * fContribution);
            vDisplacement.Store(v + SubDivPoint::kDisplacement);
        }
    }
}
