/*
 * Turns the model's links into a sorted array of pairs so that one generator's children or parents
 * are found by binary search. The constructor fills and sorts the array once, and Count, First and
 * ForEach all read it through Range. It is a snapshot: links added or removed later do not show,
 * so a new map has to be built after such a change.
 */
#include "generation_editor/GeneratorLinkMap.h"

#include "generation/CLink.h"
#include "model/TreeModel.h"

#include <algorithm>
#include <functional>

namespace
{
bool KeyLess(const std::pair<const CGenerator*, CGenerator*>& a, const std::pair<const CGenerator*, CGenerator*>& b)
{
    // std::less gives a total order even for pointers into unrelated objects, which the built-in <
    // does not promise.
    return std::less<const CGenerator*>()(a.first, b.first);
}
} // namespace

GeneratorLinkMap::GeneratorLinkMap(const CTreeModel& model, Direction eDirection)
{
    m_vEdges.reserve(model.GetLinks().size());
    for (const CLink* pLink : model.GetLinks())
    {
        if (pLink == nullptr || pLink->GetSource() == nullptr || pLink->GetTarget() == nullptr)
            continue;
        if (eDirection == kChildrenOfParent)
            m_vEdges.emplace_back(pLink->GetSource(), pLink->GetTarget());
        else
            m_vEdges.emplace_back(pLink->GetTarget(), pLink->GetSource());
    }
    // The stable sort keeps the links of one generator in list order, and First relies on that.
    std::stable_sort(m_vEdges.begin(), m_vEdges.end(), KeyLess);
}

std::pair<std::vector<GeneratorLinkMap::Edge>::const_iterator, std::vector<GeneratorLinkMap::Edge>::const_iterator>
GeneratorLinkMap::Range(const CGenerator* pGenerator) const
{
    // KeyLess ignores the second member, so the null in the probe does not matter. An unknown
    // generator gives an empty range.
    return std::equal_range(m_vEdges.begin(), m_vEdges.end(), Edge(pGenerator, nullptr), KeyLess);
}

size_t GeneratorLinkMap::Count(const CGenerator* pGenerator) const
{
    const auto range = Range(pGenerator);
    return static_cast<size_t>(range.second - range.first);
}

CGenerator* GeneratorLinkMap::First(const CGenerator* pGenerator) const
{
    const auto range = Range(pGenerator);
    return range.first != range.second ? range.first->second : nullptr;
}
