#include "nodes/spine/SpineSegmentSearch.h"

#include "meshing/spine/SpinePart.h"
#include "node/PlacementContext.h"

#include <algorithm>

namespace
{
// The first point whose percent reaches t, as a scan from the start finds it.
// Percents in rising order (arc length over a positive length) are halved
// instead.
std::vector<SpineVertex>::const_iterator FirstPointReaching(const std::vector<SpineVertex>& spine, float t,
                                                            bool bRising)
{
    if (!bRising)
        return std::find_if(spine.begin(), spine.end(),
                            [t](const SpineVertex& point) { return t <= point.m_fPercent; });
    const auto it = std::partition_point(spine.begin(), spine.end(),
                                         [t](const SpineVertex& point) { return point.m_fPercent < t; });
    return it != spine.end() && t <= it->m_fPercent ? it : spine.end();
}
} // namespace

SpineSegmentSearch::SpineSegmentSearch(const std::vector<SpineLod>& lods, bool bBifurcated, float fBifurcationPercent,
                                       bool bWelding)
    : m_lods(lods)
    , m_bBifurcated(bBifurcated)
    , m_fBifurcationPercent(fBifurcationPercent)
    , m_bWelding(bWelding)
{
}

const std::vector<SpineVertex>* SpineSegmentSearch::PartSpine(int nPart, bool bFullSpine) const
{
    if (m_lods.empty() || nPart < 0 || nPart >= SpineLod::kPartCount || !m_lods[0].m_apParts[nPart])
        return nullptr;
    const SpinePart& part = *m_lods[0].m_apParts[nPart];
    return bFullSpine ? &part.m_vFullSpine : &part.m_vSpine;
}

int SpineSegmentSearch::ChoosePart(float fX, uint32_t uiSide) const
{
    if (!m_bBifurcated)
        return 0;
    const std::vector<SpineVertex>* pMain = PartSpine(0, false);
    const bool bBeyondMain = pMain != nullptr && !pMain->empty() && fX > pMain->back().m_fPercent;
    if (fX > m_fBifurcationPercent || bBeyondMain)
        return (uiSide & 1u) != 0 ? 2 : 1;
    return 0;
}

bool SpineSegmentSearch::FindSegment(float fX, const SpineVertex*& pLater, const SpineVertex*& pEarlier,
                                     float& fFraction, PlacementContext* pSegment, int nPart, int& nLater,
                                     int& nEarlier, bool bFullSpine) const
{
    const std::vector<SpineVertex>* pSpine = PartSpine(nPart, bFullSpine);
    if (pSpine == nullptr)
        return false;
    // The small allowance lets a child at a point's own percent find it.
    const float t = fX - 0.0000001f;
    // Welding re-measures the points inside the parent in a straight line,
    // which can put them out of order; so can a spine that runs backwards.
    const bool bRising = !m_bWelding && !m_lods[0].m_bWelded && !pSpine->empty() &&
                         pSpine->front().m_fPercent <= pSpine->back().m_fPercent;
    const auto it = FirstPointReaching(*pSpine, t, bRising);
    if (it == pSpine->end())
        return false;
    nLater = static_cast<int>(it - pSpine->begin());
    nEarlier = nLater > 0 ? nLater - 1 : 0;
    pLater = &(*pSpine)[static_cast<size_t>(nLater)];
    pEarlier = &(*pSpine)[static_cast<size_t>(nEarlier)];
    const float fSpan = pLater->m_fPercent - pEarlier->m_fPercent;
    fFraction = fSpan != 0.0f ? (fX - pEarlier->m_fPercent) / fSpan : 1.0f;
    if (pSegment != nullptr)
    {
        pSegment->m_nPointIndex = nEarlier;
        pSegment->m_fDistance = (pLater->m_fDistance - pEarlier->m_fDistance) * fFraction;
    }
    return true;
}
