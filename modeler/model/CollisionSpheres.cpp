/*
 * Reduces a set of candidate spheres in separate steps that share only the caller's vector.
 * SphereFromBox makes a candidate, TrimCandidateSpheres drops the smallest ones, and
 * MergeCandidateSpheres joins the closest pairs through MergeSpherePair. The merge compares all
 * pairs at the start, so its cost grows at least with the square of the count; trimming first
 * keeps that down.
 */
#include "model/CollisionSpheres.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace
{
bool IsUsableCoordinate(float f)
{
    // FLT_MAX is a finite number, so isfinite alone would let it through.
    return std::isfinite(f) && f != FLT_MAX && f != -FLT_MAX;
}

// The value the merge minimises for a pair.
float PairValue(const SCandidateSphere& a, const SCandidateSphere& b)
{
    // A squared length minus a length is only a ranking, not a gap: two spheres of radius 1 that
    // touch at distance 2 give 4 - 2 = 2. Overlapping pairs can go below zero.
    return DistanceSquared(a.m_vCentre, b.m_vCentre) - (a.m_fRadius + b.m_fRadius);
}
} // namespace

bool SphereFromBox(const ZelBox& box, SCandidateSphere& sphere)
{
    const float afCoordinates[6] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z,
                                    box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    for (float f : afCoordinates)
    {
        if (!IsUsableCoordinate(f))
            return false;
    }
    if (box.m_vMin.x > box.m_vMax.x || box.m_vMin.y > box.m_vMax.y || box.m_vMin.z > box.m_vMax.z)
        return false;
    sphere.m_vCentre = (box.m_vMin + box.m_vMax) * 0.5f;
    sphere.m_fRadius = 0.5f * Distance(box.m_vMin, box.m_vMax);
    return true;
}

void TrimCandidateSpheres(std::vector<SCandidateSphere>& spheres, float fKeepFraction, int nWanted)
{
    const size_t nCount = spheres.size();
    // Adding 0.5 before the cut rounds to the nearest count. 10 candidates at a fraction of 0.5
    // give 2.5 + 0.5 = 3; a wanted number of 7 raises that to 7, and one of 20 is held to the 10
    // there are.
    size_t nKeep = static_cast<unsigned>(static_cast<float>(nCount) * fKeepFraction * 0.5f + 0.5f);
    nKeep = std::max(nKeep, static_cast<size_t>(std::max(nWanted, 0)));
    nKeep = std::min(nKeep, nCount);
    // With nothing to drop, the list also keeps its order; it is sorted only when it is cut.
    if (nKeep >= nCount)
        return;
    std::stable_sort(spheres.begin(), spheres.end(), [](const SCandidateSphere& a, const SCandidateSphere& b) {
        return a.m_fRadius > b.m_fRadius;
    });
    spheres.resize(nKeep);
}

SCandidateSphere MergeSpherePair(const SCandidateSphere& a, const SCandidateSphere& b)
{
    const ZelVector3 vOffset = b.m_vCentre - a.m_vCentre;
    const float fDistance = Length(vOffset);
    // One already holds the other: the enclosing formula below would shrink
    // it, so the larger sphere is the answer.
    if (fDistance + a.m_fRadius <= b.m_fRadius)
        return b;
    if (fDistance + b.m_fRadius <= a.m_fRadius)
        return a;
    const ZelVector3 vDirection = fDistance != 0.0f ? vOffset / fDistance : vOffset;
    SCandidateSphere merged;
    // The centre moves towards the larger sphere. Radii 1 and 2 at positions 0 and 5 on a line
    // give centre (0 + 5 + 1) / 2 = 3 and radius (1 + 2 + 5) / 2 = 4, which spans -1 to 7, exactly
    // the outer ends of both.
    merged.m_vCentre = (a.m_vCentre + b.m_vCentre + (b.m_fRadius - a.m_fRadius) * vDirection) * 0.5f;
    merged.m_fRadius = (a.m_fRadius + b.m_fRadius + fDistance) * 0.5f;
    return merged;
}

void MergeCandidateSpheres(std::vector<SCandidateSphere>& spheres, int nWanted)
{
    const size_t nTarget = static_cast<size_t>(std::max(nWanted, 0));
    const size_t n = spheres.size();
    if (n <= nTarget)
        return;
    // Every row i keeps its best partner j > i (smallest value, the first j
    // on ties) so that a merge rescans only the rows it touched; the result
    // is the one of scanning every pair each time. Merged-away spheres stay
    // in place, flagged, until the end.
    std::vector<bool> alive(n, true);
    // The index n means no partner, as for the last living row, which has no j after it.
    std::vector<size_t> best(n, n);
    std::vector<float> bestValue(n, FLT_MAX);
    auto rescanRow = [&](size_t i) {
        best[i] = n;
        bestValue[i] = FLT_MAX;
        for (size_t j = i + 1; j < n; ++j)
        {
            if (!alive[j])
                continue;
            const float fValue = PairValue(spheres[i], spheres[j]);
            // The first living partner is taken whatever its value, so a row with a candidate
            // never stays at n. After that the strict comparison keeps the lower j on ties.
            if (best[i] == n || fValue < bestValue[i])
            {
                best[i] = j;
                bestValue[i] = fValue;
            }
        }
    };
    for (size_t i = 0; i < n; ++i)
        rescanRow(i);

    size_t nAlive = n;
    while (nAlive > nTarget)
    {
        size_t a = n;
        for (size_t i = 0; i < n; ++i)
        {
            if (alive[i] && best[i] != n && (a == n || bestValue[i] < bestValue[a]))
                a = i;
        }
        // A single living sphere has no partner, so a wanted number of 0 still leaves one sphere.
        if (a == n)
            break;
        const size_t b = best[a];
        // Since b is greater than a, the merged sphere takes the earlier slot and the later one is
        // retired.
        spheres[a] = MergeSpherePair(spheres[a], spheres[b]);
        alive[b] = false;
        --nAlive;
        for (size_t k = 0; k < n; ++k)
        {
            if (!alive[k] || k == a)
                continue;
            // The stored value of such a row belongs to a sphere that has changed or gone, so only
            // a full rescan can find its next best.
            if (best[k] == a || best[k] == b)
            {
                rescanRow(k);
            }
            else if (k < a)
            {
                // Only rows before a can have it as a partner; pairs with later rows belong to row
                // a itself, rescanned below. On equal values the lower index wins, as it would in
                // a full scan.
                const float fValue = PairValue(spheres[k], spheres[a]);
                if (best[k] == n || fValue < bestValue[k] || (fValue == bestValue[k] && a < best[k]))
                {
                    best[k] = a;
                    bestValue[k] = fValue;
                }
            }
        }
        rescanRow(a);
    }

    size_t nOut = 0;
    for (size_t i = 0; i < n; ++i)
    {
        // nOut never passes i, so moving the survivors forward overwrites no sphere still to be
        // read.
        if (alive[i])
            spheres[nOut++] = spheres[i];
    }
    spheres.resize(nOut);
}
