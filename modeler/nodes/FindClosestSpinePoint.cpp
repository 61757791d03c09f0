/*
 * Projects a point onto each spine segment, keeps the nearest result and converts it to a percent
 * from the segment's end values.
 */
#include "nodes/FindClosestSpinePoint.h"

void FindClosestSpinePoint(const ZelVector3& p, const std::vector<SpineVertex>& spine, ZelVector3& closest,
                           float& fPercent)
{
    if (spine.size() < 2)
    {
        fPercent = -1.0f;
        return;
    }
    size_t nBest = 0;
    ZelVector3 vBest;
    float fBestSquared = 0.0f;
    for (size_t i = 0; i + 1 < spine.size(); ++i)
    {
        const ZelVector3& P = spine[i].m_vPosition;
        const ZelVector3 vSegment = spine[i + 1].m_vPosition - P;
        // The projection scaled by the squared length: 1 unit along a segment of length 4 gives w
        // = 4 of 16, a fraction of 0.25. A zero-length segment gives w = 0 and never reaches the
        // division.
        const float w = Dot(p - P, vSegment);
        const float fLengthSquared = Dot(vSegment, vSegment);
        ZelVector3 vCandidate;
        if (w <= 0.0f)
            vCandidate = P;
        else if (w >= fLengthSquared)
            vCandidate = spine[i + 1].m_vPosition;
        else
            vCandidate = P + vSegment * (w / fLengthSquared);
        const float fSquared = LengthSquared(p - vCandidate);
        if (i == 0 || fSquared < fBestSquared)
        {
            nBest = i;
            vBest = vCandidate;
            fBestSquared = fSquared;
        }
    }
    const SpineVertex& P = spine[nBest];
    const SpineVertex& Q = spine[nBest + 1];
    closest = vBest;
    const float fSpan = Q.m_fDistance - P.m_fDistance;
    // A segment without length (or without distances) stays at its start.
    fPercent = P.m_fPercent;
    // From 0.2 to 0.4 over a span of 4, a point 1 unit in gives 0.25.
    if (fSpan != 0.0f)
        fPercent += (Q.m_fPercent - P.m_fPercent) * Distance(P.m_vPosition, vBest) / fSpan;
}
