#include "model/TreeGraph.h"

#include "generation/CGenerator.h"
#include "generation/CLink.h"

#include <algorithm>

namespace
{
bool Contains(const std::vector<const CGenerator*>& list, const CGenerator* pGenerator)
{
    return std::find(list.begin(), list.end(), pGenerator) != list.end();
}
} // namespace

TreeGraph::TreeGraph(const std::vector<CLink*>& links)
    : m_vLinks(links)
{
}

void TreeGraph::GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& parents) const
{
    for (CLink* pLink : m_vLinks)
    {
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
    std::vector<const CGenerator*> path;
    CollectReachable(pGenerator, &TreeGraph::GetChildGenerators, descendants, path);
}

void TreeGraph::GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const
{
    std::vector<const CGenerator*> path;
    CollectReachable(pGenerator, &TreeGraph::GetParentGenerators, ancestors, path);
}

void TreeGraph::CollectReachable(const CGenerator* pGenerator, NeighbourQuery fnNeighbours,
                                 std::vector<CGenerator*>& reached, std::vector<const CGenerator*>& path) const
{
    path.push_back(pGenerator);
    const size_t nFirst = reached.size();
    (this->*fnNeighbours)(pGenerator, reached);
    const size_t nEnd = reached.size();
    for (size_t i = nFirst; i < nEnd; ++i)
    {
        CGenerator* pNext = reached[i];
        if (pNext != nullptr && !Contains(path, pNext))
            CollectReachable(pNext, fnNeighbours, reached, path);
    }
    path.pop_back();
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
        if (pSource != nullptr && static_cast<const CNodeGenerator*>(pSource) == pGenerator)
            targets.push_back(pLink->GetTarget());
    }
}
