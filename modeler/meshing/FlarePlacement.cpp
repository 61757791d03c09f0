/*
 * Draws a spine part's flares in two steps: the three dimension curves are looked up by index
 * among the generator's properties, then each flare's size and angle is computed from their values
 * and variances. Once the count is positive, the placement reads all three curves without a null
 * test, so it must follow a lookup that answered true. The outcome hangs on the order of the
 * draws, so moving one changes the flares.
 */
#include "meshing/FlarePlacement.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"
#include "node/RandomStream.h"

#include <algorithm>

namespace
{
const float kTwoPi = 6.2831855f;

const CSplineProperty* CurveAt(const std::vector<ZelProperty*>& properties, int nIndex)
{
    if (nIndex < 0 || static_cast<size_t>(nIndex) >= properties.size())
        return nullptr;
    // A property that is not a curve gives null, just as an index out of range does, so the caller
    // needs one test for both.
    return dynamic_cast<const CSplineProperty*>(properties[static_cast<size_t>(nIndex)]);
}
} // namespace

bool FindFlareCurves(const CNodeGenerator* pGenerator, int nLength, int nWidth, int nHeight, const char* pNodeName,
                     FlareCurves& curves)
{
    curves = FlareCurves();
    if (pGenerator != nullptr)
    {
        const std::vector<ZelProperty*>& properties = pGenerator->GetDerivedProperties();
        curves.m_pLength = CurveAt(properties, nLength);
        curves.m_pWidth = CurveAt(properties, nWidth);
        curves.m_pHeight = CurveAt(properties, nHeight);
    }
    if (curves.m_pLength != nullptr && curves.m_pWidth != nullptr && curves.m_pHeight != nullptr)
        return true;
    ZelPrintf(&CNodeTreeModel::HostServicesOf(pGenerator),
              "<error>[INTERNAL ERROR - '%s']Failed to retrieve flare dimension properties from generator.\n",
              pNodeName != nullptr ? pNodeName : "");
    return false;
}

void PlaceFlareList(RandomStream& stream, const FlareCurves& curves, const FlareSettings& settings,
                    std::vector<Flare>& flares)
{
    flares.clear();
    // Leaves before the first draw, so a node without flares does not advance the stream.
    if (settings.m_nCount <= 0)
        return;
    const float c = kTwoPi * stream.Next();
    const float fSize = settings.m_fSizeScalar;
    const float Lv = curves.m_pLength->GetCurveValue();
    const float Lw = curves.m_pLength->GetVariance();
    const float Wv = curves.m_pWidth->GetCurveValue();
    const float Ww = curves.m_pWidth->GetVariance();
    const float Hv = curves.m_pHeight->GetCurveValue() * fSize;
    const float Hw = curves.m_pHeight->GetVariance() * fSize;
    const float b = settings.m_fBalance;
    const size_t n = static_cast<size_t>(settings.m_nCount);
    const float fCount = static_cast<float>(settings.m_nCount);
    flares.resize(n);

    // All positions first: a different count changes every flare.
    std::vector<float> weights(n);
    for (float& w : weights)
        w = 0.9f * stream.Next() + 0.1f;

    for (Flare& flare : flares)
    {
        // A draw of 0.5 adds no variance, 0 takes all of it off. The width is a share of one
        // flare's slot: a sum of 0.5 with 4 flares gives 0.5 * 2 pi / 4, about 0.785 radians.
        flare.m_fAngularWidth = (Wv + settings.m_fWidthEdit + Ww * (2.0f * stream.Next() - 1.0f)) * kTwoPi / fCount;
        flare.m_fHeight = std::max(settings.m_fHeight + Hv + Hw * (2.0f * stream.Next() - 1.0f), 0.0f);
        flare.m_fLength = settings.m_fLength + Lv + Lw * (2.0f * stream.Next() - 1.0f);
    }

    // Balance 1 spaces the flares evenly, 0 crowds them at the sorted
    // random weights.
    std::sort(weights.begin(), weights.end());
    for (size_t i = 0; i < n; ++i)
    {
        // With balance 0.5, 4 flares, i = 1 and a sorted weight of 0.6, the angle is 0.5 * 0.25 +
        // 0.5 * 0.6 = 0.425 turns, plus the shared rotation c.
        float fAngle = kTwoPi * (b * static_cast<float>(i) / fCount + (1.0f - b) * weights[i]) + c;
        // One subtraction is enough while the balance and the draws stay within 0 to 1: both parts
        // of the sum are then at most one turn.
        if (fAngle > kTwoPi)
            fAngle -= kTwoPi;
        flares[i].m_fAngle = fAngle;
    }
}
