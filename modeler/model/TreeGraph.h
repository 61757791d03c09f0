#pragma once

#include <vector>

class CGenerator;
class CLink;
class CNodeGenerator;

// The generation graph's queries over the model's links: the generators
// linked to a generator, those above and below it, and the links around it.
// Every query appends to the caller's vector and never clears it.
//
// Threads: the GUI thread, and the compute's workers (the link list never
// changes while a compute runs).
class TreeGraph
{
public:
    explicit TreeGraph(const std::vector<CLink*>& links);
    TreeGraph(const TreeGraph&) = delete;
    TreeGraph& operator=(const TreeGraph&) = delete;

    void GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& parents) const;
    void GetChildGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& children) const;
    // The children, then each appended child's descendants, depth first.
    // Duplicates stay; a generator already on the current path is not
    // expanded again, so a cyclic graph ends.
    void GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& descendants) const;
    void GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const;
    void GetLinksTo(const CGenerator* pGenerator, std::vector<CLink*>& links) const;
    void GetLinksFrom(const CGenerator* pGenerator, std::vector<CLink*>& links) const;
    bool HasIncomingLink(const CGenerator* pGenerator) const;
    // The targets of the links whose source is the node generator.
    void GetLinkTargetsFrom(const CNodeGenerator* pGenerator, std::vector<CNodeGenerator*>& targets) const;

private:
    using NeighbourQuery = void (TreeGraph::*)(const CGenerator*, std::vector<CGenerator*>&) const;
    // Appends the neighbours of pGenerator, then theirs in turn, depth first;
    // a generator already on the current path is listed but not expanded again,
    // so a cyclic graph ends.
    void CollectReachable(const CGenerator* pGenerator, NeighbourQuery fnNeighbours, std::vector<CGenerator*>& reached,
                          std::vector<const CGenerator*>& path) const;

    const std::vector<CLink*>& m_vLinks; // the model's, creation order
};
