// CTreeModel: proxy culling. Every proxy is culled first; then, heaviest
// first, a proxy comes back when its sphere (scaled by "Proxy Collision:
// Scale") overlaps the sphere of no proxy kept before it. Restoring shows
// them all again. A proxy whose "Collision:Allow" is off never becomes
// culled (the node refuses), yet, when kept, it still displaces lighter ones.

#include "model/TreeModel.h"

#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace
{
// The nodes of every generator whose template is a proxy, in model order.
std::vector<CNode*> GatherProxies(const std::vector<CGenerator*>& generators)
{
    std::vector<CNode*> proxies;
    for (const CGenerator* pGenerator : generators)
    {
        const CNode* pTemplate = pGenerator != nullptr ? pGenerator->GetTemplate() : nullptr;
        if (pTemplate == nullptr || !pTemplate->IsProxyKind())
            continue;
        for (CNode* pNode : pGenerator->GetNodes())
        {
            if (pNode != nullptr)
                proxies.push_back(pNode);
        }
    }
    return proxies;
}

// Counted with the progress text "<format> from i and n".
bool Step(ZelSysApp* pApp, const char* pFormat, int i, int n)
{
    if (pApp == nullptr)
        return true;
    char acText[64];
    std::snprintf(acText, sizeof(acText), pFormat, i, n);
    return pApp->StepProgress(i, acText);
}

void FinishPass(ZelSysApp* pApp, bool bOpened)
{
    if (pApp != nullptr && bOpened)
        pApp->EndProgress();
}
} // namespace

void CTreeModel::CullProxies()
{
    // The gate of the automatic leaf pass.
    if (m_sDegradation.m_bEnabled && !m_sDegradation.m_bAllowCollision)
        return;
    std::vector<std::pair<CNode*, float>> candidates;
    for (CNode* pNode : GatherProxies(m_vGenerators))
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

    ZelSysApp* pApp = ZelSysApp::Instance();
    const int n = static_cast<int>(candidates.size());
    // Without proxies there is nothing to show progress for.
    const bool bOpened = pApp != nullptr && n > 0 && pApp->BeginProgress("Culling Proxies", n, true);
    std::vector<CNode*> kept;
    bool bCancelled = false;
    for (int b = 0; b < n && !bCancelled; ++b)
    {
        CNode* pNode = candidates[static_cast<size_t>(b)].first;
        if (!pNode->HasValidPosition() || pNode->IsNodeDeleted() || pNode->IsDisabled())
            continue;
        if (!Step(pApp, "Pass %d of %d", b, n))
        {
            bCancelled = true;
            break;
        }
        const ZelVector3& vPosition = pNode->GetPosition();
        const float fRadius = pNode->GetProxyCullLimit();
        const bool bClear = std::all_of(kept.begin(), kept.end(), [&](const CNode* pKept) {
            return Distance(pKept->GetPosition(), vPosition) >=
                   (pKept->GetProxyCullLimit() + fRadius) * m_fProxyCullingAmount;
        });
        if (bClear)
            kept.push_back(pNode);
    }
    // After a cancel every gathered proxy stays culled.
    if (!bCancelled)
    {
        for (CNode* pNode : kept)
            pNode->ResetCullState(false);
    }
    FinishPass(pApp, bOpened);
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    if (pApp != nullptr)
        pApp->RequestViewUpdate();
}

void CTreeModel::RestoreProxies()
{
    const std::vector<CNode*> proxies = GatherProxies(m_vGenerators);
    ZelSysApp* pApp = ZelSysApp::Instance();
    const int n = static_cast<int>(proxies.size());
    const bool bOpened = pApp != nullptr && n > 0 && pApp->BeginProgress("Restoring Proxies", n, true);
    for (int i = 0; i < n; ++i)
    {
        const bool bGoOn = Step(pApp, "Proxy %d of %d", i, n);
        proxies[static_cast<size_t>(i)]->ResetCullState(false);
        if (!bGoOn)
            break;
    }
    FinishPass(pApp, bOpened);
    m_bBatchesDirty = true;
    m_bBatchesDirtyAll = true;
    if (pApp != nullptr)
        pApp->RequestViewUpdate();
}
