#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class CGenerator;
class CTreeModel;

// The model's links looked up from one end: children by parent or parents
// by child, in link order. Built with one pass and one sort, so that a
// layout asks it per generator without a pass over the links each time.
class GeneratorLinkMap
{
public:
    enum Direction
    {
        kChildrenOfParent,
        kParentsOfChild
    };

    GeneratorLinkMap(const CTreeModel& model, Direction eDirection);

    // The generators at the other end of the links from or into pGenerator.
    template <typename Fn>
    void ForEach(const CGenerator* pGenerator, Fn&& fn) const
    {
        const auto range = Range(pGenerator);
        for (auto it = range.first; it != range.second; ++it)
            fn(it->second);
    }
    size_t Count(const CGenerator* pGenerator) const;
    // The first generator at the other end, or null.
    CGenerator* First(const CGenerator* pGenerator) const;

private:
    using Edge = std::pair<const CGenerator*, CGenerator*>;
    std::pair<std::vector<Edge>::const_iterator, std::vector<Edge>::const_iterator> Range(
        const CGenerator* pGenerator) const;

    std::vector<Edge> m_vEdges; // sorted by the first end, link order kept
};
