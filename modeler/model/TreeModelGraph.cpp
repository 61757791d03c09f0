// The tree model's graph queries: generators linked to a generator, the
// links around it, and the selected objects of the scene.

#include "model/TreeModel.h"

#include "forces/CControlPoint.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "nodes/start/StartNode.h"

#include <algorithm>

namespace
{
// The search compares plain addresses, so the caller's pointer must have the list's own element
// type: a pointer to another base of the same object could hold a different address.
template <typename T>
bool Contains(const std::vector<T*>& list, const void* pObject)
{
    return std::find(list.begin(), list.end(), pObject) != list.end();
}

bool IsRootTemplate(const CNode* pTemplate)
{
    return dynamic_cast<const CStartNode*>(pTemplate) != nullptr;
}
} // namespace

// --- graph queries ------------------------------------------------------------------------------

void CTreeModel::GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& parents) const
{
    // Appends without clearing the list, once per link, so two links from the same source add that
    // source twice. CollectReachable relies on the appending.
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetTarget() == pGenerator)
            parents.push_back(pLink->GetSource());
    }
}

void CTreeModel::GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& children) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetSource() == pGenerator)
            children.push_back(pLink->GetTarget());
    }
}

void CTreeModel::GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& descendants) const
{
    std::vector<const CGenerator*> path;
    CollectReachable(pGenerator, &CTreeModel::GetChildGenerators, descendants, path);
}

void CTreeModel::GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const
{
    std::vector<const CGenerator*> path;
    CollectReachable(pGenerator, &CTreeModel::GetParentGenerators, ancestors, path);
}

// Depth-first walk in the direction fnNeighbours gives. The path holds only the generators between
// the start and the current one, which stops cycles but lets a generator reached by two routes
// appear twice: with links A-B, A-C, B-D and C-D, the descendants of A are B, C, D, D. In a cycle
// A-B-A the start itself is reported too, but not walked again.
void CTreeModel::CollectReachable(const CGenerator* pGenerator, NeighbourQuery fnNeighbours,
                                  std::vector<CGenerator*>& reached, std::vector<const CGenerator*>& path) const
{
    path.push_back(pGenerator);
    const size_t nFirst = reached.size();
    (this->*fnNeighbours)(pGenerator, reached);
    // The end is fixed before recursing, since deeper calls append to the same list and have
    // already walked what they added. Indices are used because that growth can move the vector's
    // storage.
    const size_t nEnd = reached.size();
    for (size_t i = nFirst; i < nEnd; ++i)
    {
        CGenerator* pNext = reached[i];
        if (pNext != nullptr && !Contains(path, pNext))
            CollectReachable(pNext, fnNeighbours, reached, path);
    }
    // Leaving the path lets another branch walk this generator again.
    path.pop_back();
}

void CTreeModel::GetLinksTo(const CGenerator* pGenerator, std::vector<CLink*>& links) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetTarget() == pGenerator)
            links.push_back(pLink);
    }
}

void CTreeModel::GetLinksFrom(const CGenerator* pGenerator, std::vector<CLink*>& links) const
{
    for (CLink* pLink : m_vLinks)
    {
        if (pLink->GetSource() == pGenerator)
            links.push_back(pLink);
    }
}

bool CTreeModel::SetGeneratorOrder(const std::vector<CGenerator*>& order)
{
    if (order.size() != m_vGenerators.size())
        return false;
    // Copies are sorted so the comparison ignores order while m_vGenerators keeps its own until
    // the new one is accepted.
    std::vector<CGenerator*> sortedNew(order);
    std::vector<CGenerator*> sortedOld(m_vGenerators);
    std::sort(sortedNew.begin(), sortedNew.end());
    std::sort(sortedOld.begin(), sortedOld.end());
    if (sortedNew != sortedOld || std::adjacent_find(sortedNew.begin(), sortedNew.end()) != sortedNew.end())
        return false;
    m_vGenerators = order;
    return true;
}

bool CTreeModel::HasIncomingLink(const CGenerator* pGenerator) const
{
    // Stops at the first link that ends at the generator, without building a list as GetLinksTo
    // does.
    return std::any_of(m_vLinks.begin(), m_vLinks.end(),
                       [pGenerator](const CLink* pLink) { return pLink->GetTarget() == pGenerator; });
}

CGenerator* CTreeModel::GetTreeGenerator() const
{
    for (CGenerator* pGenerator : m_vGenerators)
    {
        if (IsRootTemplate(pGenerator->GetTemplate()))
            return pGenerator;
    }
    return nullptr;
}
