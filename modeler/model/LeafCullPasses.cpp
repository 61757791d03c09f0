#include "model/LeafCullPasses.h"

#include "geometry/CullItem.h"
#include "geometry/NeighbourGrid.h"
#include "model/PassProgress.h"

#include <cmath>
#include <cstdint>

int RunClassicLeafCulling(std::vector<CullItem>& records, PassProgress& progress)
{
    const size_t n = records.size();
    const int nCount = static_cast<int>(n);
    // The records enter as points; a visiting record asks for the cube of
    // its own radius. Positions do not change between passes.
    std::vector<float> boxes(4 * n);
    double dRadii = 0.0;
    size_t nFinite = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const CullItem& r = records[i];
        boxes[4 * i + 0] = r.m_fX;
        boxes[4 * i + 1] = r.m_fY;
        boxes[4 * i + 2] = r.m_fZ;
        boxes[4 * i + 3] = 0.0f;
        if (std::isfinite(r.m_fRadius) && r.m_fRadius > 0.0f)
        {
            dRadii += r.m_fRadius;
            ++nFinite;
        }
    }
    NeighbourGrid grid;
    grid.Build(boxes.data(), n, nFinite > 0 ? static_cast<float>(2.0 * dRadii / static_cast<double>(nFinite)) : 0.0f);

    std::vector<uint32_t> nearby;
    bool bCancelled = false;
    int nPass = 0;
    for (;;)
    {
        ++nPass;
        // Whether the rule's latest pick of a visiting record culled it.
        bool bAgain = false;
        for (size_t j = 0; j < n && !bCancelled; ++j)
        {
            CullItem& a = records[j];
            if (a.m_bCulled)
                continue;
            if (!progress.Step(static_cast<int>(j), "Iteration %d, leaf %d of %d\n", nPass, static_cast<int>(j),
                               nCount))
                bCancelled = true;
            const float afCentre[3] = {a.m_fX, a.m_fY, a.m_fZ};
            // The rule never holds for a radius that is negative or NaN.
            if (!(a.m_fRadius >= 0.0f))
                continue;
            grid.Query(afCentre, a.m_fRadius, nearby);
            for (const uint32_t k : nearby)
            {
                if (k == j || records[k].m_bCulled)
                    continue;
                if (CullClosePair(a, records[k]) == CullChoice::kFirst)
                    bAgain = !a.m_bKeep;
            }
        }
        if (bCancelled || !bAgain)
            break;
    }
    return nPass;
}
