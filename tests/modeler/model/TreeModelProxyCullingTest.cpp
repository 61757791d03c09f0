// Proxy culling over many stand-in proxies against the plain rule.

#include "LeafPassFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
using ProxyCullingGrid = LeafPassTest;

// Scatters 1500 proxies in a cube of side 40, finds the survivors by comparing each with all kept
// ones, and requires the model's own culling to agree proxy by proxy.
TEST_F(ProxyCullingGrid, OnlyNearbyKeptProxiesAreTestedYetTheResultIsTheFullRules)
{
    // The fixed seed repeats the same scene on each run with the same standard library.
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> at(-20.0f, 20.0f);
    std::uniform_real_distribution<float> radius(0.2f, 1.5f);
    std::uniform_int_distribution<int> weight(0, 5); // many equal weights
    std::vector<StandInProxy*> proxies;
    for (int i = 0; i < 1500; ++i)
    {
        auto* pProxy = AddStandIn<StandInProxy>(m_pProxyGenerator, m_model.GetRootNode());
        pProxy->m_vecPosition = ZelVector3(at(rng), at(rng), at(rng));
        pProxy->m_fRadius = radius(rng);
        pProxy->m_fWeight = static_cast<float>(weight(rng));
        proxies.push_back(pProxy);
    }
    proxies[10]->m_fRadius = 30.0f; // one that covers most of the others
    // These two leave the contest in different ways, one disabled and one without a valid
    // position, which leaves 1498 candidates.
    proxies[11]->SetDisabled(true);
    proxies[12]->Flags().SetStateFlag(NodeFlags::kStateValidPosition, false);

    for (const float fScale : {1.0f, 0.6f, 0.0f, -1.0f})
    {
        SCOPED_TRACE(fScale);
        m_model.GetRootSettings().SetProxyCullingAmount(fScale, true);
        // Heaviest first, model order among equals; each kept one must be
        // clear of every one kept before it.
        std::vector<StandInProxy*> order = proxies;
        std::stable_sort(order.begin(), order.end(),
                         [](const StandInProxy* a, const StandInProxy* b) { return a->m_fWeight > b->m_fWeight; });
        std::vector<const StandInProxy*> kept;
        for (const StandInProxy* pProxy : order)
        {
            if (!pProxy->HasValidPosition() || pProxy->IsDisabled())
                continue;
            const bool bClear = std::all_of(kept.begin(), kept.end(), [&](const StandInProxy* pKept) {
                // Proxies that just touch count as clear. Radii 1 and 0.5 at scale 0.6 need a
                // distance of 0.9. At scale 0 or below the right side is never positive, so
                // nothing is culled.
                return Distance(pKept->m_vecPosition, pProxy->m_vecPosition) >=
                       (pKept->m_fRadius + pProxy->m_fRadius) * fScale;
            });
            if (bClear)
                kept.push_back(pProxy);
        }
        size_t nShown = 0;
        for (const StandInProxy* pProxy : proxies)
        {
            const bool bKept = std::find(kept.begin(), kept.end(), pProxy) != kept.end();
            // The two proxies left out are never in the kept list, so they are expected to report
            // themselves as culled at every scale.
            ASSERT_EQ(bKept, !pProxy->IsCulled());
            nShown += bKept ? 1 : 0;
        }
        if (fScale > 0.0f)
        {
            EXPECT_LT(nShown, proxies.size() - 2);
        }
        else
        {
            EXPECT_EQ(proxies.size() - 2, nShown);
        }
    }
}
} // namespace
