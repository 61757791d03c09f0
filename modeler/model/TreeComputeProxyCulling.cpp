// CTreeModel: proxy culling. Every proxy is culled first; then, heaviest
// first, a proxy comes back when its sphere (scaled by "Proxy Collision:
// Scale") overlaps the sphere of no proxy kept before it. Restoring shows
// them all again. A proxy whose "Collision:Allow" is off never becomes
// culled (the node refuses), yet, when kept, it still displaces lighter ones.

#include "HostServices.h"
#include "model/TreeCompute.h"

#include "model/TreeModel.h"

#include "geometry/NeighbourGrid.h"
#include "model/GeneratorNodeGathering.h"
#include "model/PassProgress.h"
#include "node/CNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

void TreeCompute::CullProxies()
{
    // The gate of the automatic leaf pass.
    const DegradationSettings& degradation = m_settings.GetDegradationSettings();
    if (degradation.m_bEnabled && !degradation.m_bAllowCollision)
        return;
    std::vector<std::pair<CNode*, float>> candidates;
    for (CNode* pNode : GatherNodesOfKind(m_vGenerators, &NodeKindTraits::m_bProxy))
    {
        candidates.emplace_back(pNode, pNode->GetProxyCullValue());
        pNode->ResetCullState(true);
    }
    // Heaviest first; equal weights keep model order, so a run gives the
    // same result every time.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const std::pair<CNode*, float>& a, const std::pair<CNode*, float>& b) {
                         return a.second > b.second;
                     });

    const int n = static_cast<int>(candidates.size());
    // Each candidate as a cube of its radius times the scale: a kept proxy
    // that overlaps a candidate lies within both cubes' reach, so the grid
    // answers every kept proxy the candidate must be tested against.
    std::vector<float> boxes(4 * candidates.size());
    double dExtents = 0.0;
    for (size_t b = 0; b < candidates.size(); ++b)
    {
        const CNode* pNode = candidates[b].first;
        const ZelVector3& vPosition = pNode->GetPosition();
        boxes[4 * b + 0] = vPosition.x;
        boxes[4 * b + 1] = vPosition.y;
        boxes[4 * b + 2] = vPosition.z;
        boxes[4 * b + 3] = std::fabs(pNode->GetProxyCullLimit()) * std::fabs(m_settings.GetProxyCullingAmount());
        if (std::isfinite(boxes[4 * b + 3]))
            dExtents += boxes[4 * b + 3];
    }
    NeighbourGrid grid;
    grid.Build(boxes.data(), candidates.size(), n > 0 ? static_cast<float>(2.0 * dExtents / n) : 0.0f);

    PassProgress progress(m_model.GetHostServices());
    // Without proxies there is nothing to show progress for.
    if (n > 0)
        progress.Begin("Culling Proxies", n);
    std::vector<char> kept(candidates.size(), 0);
    std::vector<uint32_t> nearby;
    bool bCancelled = false;
    for (int b = 0; b < n && !bCancelled; ++b)
    {
        CNode* pNode = candidates[static_cast<size_t>(b)].first;
        if (!pNode->HasValidPosition() || pNode->Flags().IsNodeDeleted() || pNode->IsDisabled())
            continue;
        if (!progress.Step(b, "Pass %d of %d", b, n))
        {
            bCancelled = true;
            break;
        }
        const ZelVector3& vPosition = pNode->GetPosition();
        const float fRadius = pNode->GetProxyCullLimit();
        grid.Query(&boxes[4 * static_cast<size_t>(b)], boxes[4 * static_cast<size_t>(b) + 3], nearby);
        const bool bClear = std::none_of(nearby.begin(), nearby.end(), [&](uint32_t k) {
            const CNode* pKept = candidates[k].first;
            return kept[k] != 0 && !(Distance(pKept->GetPosition(), vPosition) >=
                                     (pKept->GetProxyCullLimit() + fRadius) * m_settings.GetProxyCullingAmount());
        });
        if (bClear)
            kept[static_cast<size_t>(b)] = 1;
    }
    // After a cancel every gathered proxy stays culled.
    if (!bCancelled)
    {
        for (size_t b = 0; b < candidates.size(); ++b)
        {
            if (kept[b] != 0)
                candidates[b].first->ResetCullState(false);
        }
    }
    progress.End();
    m_model.GetDrawState().FinishCollisionPass();
}

void TreeCompute::RestoreProxies()
{
    const std::vector<CNode*> proxies = GatherNodesOfKind(m_vGenerators, &NodeKindTraits::m_bProxy);
    const int n = static_cast<int>(proxies.size());
    PassProgress progress(m_model.GetHostServices());
    if (n > 0)
        progress.Begin("Restoring Proxies", n);
    for (int i = 0; i < n; ++i)
    {
        const bool bGoOn = progress.Step(i, "Proxy %d of %d", i, n);
        proxies[static_cast<size_t>(i)]->ResetCullState(false);
        if (!bGoOn)
            break;
    }
    progress.End();
    m_model.GetDrawState().FinishCollisionPass();
}
