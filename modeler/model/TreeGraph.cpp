/*
 * Answers questions about the generator graph by scanning the model's links, with nothing cached
 * between calls, so a changed link list shows in the next answer. The direct queries make one pass
 * and append a result per matching link, in link order; two links between the same pair therefore
 * give the same generator twice. The ancestor and descendant queries share one walk, which differs
 * only in the direction it reads a link and removes such duplicates.
 */
#include "model/TreeGraph.h"

#include "generation/CGenerator.h"
#include "generation/CLink.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

// Keeps a reference, not a copy: the list must outlive this object.
TreeGraph::TreeGraph(const std::vector<CLink*>& links)
    : m_vLinks(links)
{
}

void TreeGraph::GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& parents) const
{
    for (CLink* pLink : m_vLinks)
    {
        // The source is appended unchecked, so a link without one puts a null in the result;
        // CollectReachable skips such links.
        if (pLink->GetTarget() == pGenerator)
            parents.push_back(pLink->GetSource());
    }
}

void TreeGraph::GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& children) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetSource() == pGenerator)
            children.push_back(pLink->GetTarget());
    }
}

void TreeGraph::GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& descendants) const
{
    CollectReachable(pGenerator, true, descendants);
}

void TreeGraph::GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const
{
    CollectReachable(pGenerator, false, ancestors);
}

void TreeGraph::CollectReachable(const CGenerator* pGenerator, bool bDownward, std::vector<CGenerator*>& reached) const
{
    // Neighbours of every generator from one pass over the links, in link
    // order; asking the link list per generator would be quadratic.
    std::unordered_map<const CGenerator*, std::vector<CGenerator*>> neighbours;
    for (CLink* pLink : m_vLinks)
    {
        // Swapping the two ends is all that separates an ancestor walk from a descendant walk.
        CGenerator* pFrom = bDownward ? pLink->GetSource() : pLink->GetTarget();
        CGenerator* pTo = bDownward ? pLink->GetTarget() : pLink->GetSource();
        if (pFrom != nullptr && pTo != nullptr)
            neighbours[pFrom].push_back(pTo);
    }

    // Depth first, each generator listed and expanded once: where paths meet
    // (a generator below two parents) a walk of every path grows exponentially.
    // A frame is a run [next, end) of reached still to expand.
    std::unordered_set<const CGenerator*> listed;
    // An explicit stack keeps a long chain of generators from deepening the call stack. Frames
    // hold indices because reached may reallocate as it grows.
    std::vector<std::pair<size_t, size_t>> frames;
    auto expand = [&](const CGenerator* pFrom) {
        // Entries the caller already had lie before this index, so they are neither expanded nor
        // counted as listed.
        const size_t nFirst = reached.size();
        const auto found = neighbours.find(pFrom);
        if (found != neighbours.end())
        {
            for (CGenerator* pTo : found->second)
                if (listed.insert(pTo).second)
                    reached.push_back(pTo);
        }
        if (reached.size() > nFirst)
            frames.emplace_back(nFirst, reached.size());
    };
    // With links A-B, A-C, B-D and C-D, A appends B and C as frame [0, 2). B then appends D as
    // frame [2, 3), which is finished before C is taken. C finds D already listed and adds
    // nothing, so the result is B, C, D.
    expand(pGenerator);
    while (!frames.empty())
    {
        std::pair<size_t, size_t>& frame = frames.back();
        if (frame.first == frame.second)
        {
            frames.pop_back();
            continue;
        }
        // Copied before expand may grow frames and move them.
        const CGenerator* pNext = reached[frame.first++];
        expand(pNext);
    }
}

void TreeGraph::GetLinksTo(const CGenerator* pGenerator, std::vector<CLink*>& links) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetTarget() == pGenerator)
            links.push_back(pLink);
    }
}

void TreeGraph::GetLinksFrom(const CGenerator* pGenerator, std::vector<CLink*>& links) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetSource() == pGenerator)
            links.push_back(pLink);
    }
}

bool TreeGraph::HasIncomingLink(const CGenerator* pGenerator) const
{
    return std::any_of(m_vLinks.begin(), m_vLinks.end(),
                       [pGenerator](const CLink* pLink) { return pLink->GetTarget() == pGenerator; });
}

void TreeGraph::GetLinkTargetsFrom(const CNodeGenerator* pGenerator, std::vector<CNodeGenerator*>& targets) const
{
    for (CLink* pLink : m_vLinks)
    {
        CGenerator* pSource = pLink->GetSource();
        // Both sides are compared as CNodeGenerator, the base that CGenerator converts to. The
        // null test means a null pGenerator matches no link.
        if (pSource != nullptr && static_cast<const CNodeGenerator*>(pSource) == pGenerator)
            targets.push_back(pLink->GetTarget());
    }
}
