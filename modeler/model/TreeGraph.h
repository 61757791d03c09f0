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
    // Each generator is listed once, where it is first reached, so a graph
    // whose paths meet or close in a cycle costs one visit per generator and
    // link. The start generator is listed only when a cycle leads back to it.
    void GetDescendantGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& descendants) const;
    // The parents, then theirs, in the same way.
    void GetAncestorGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& ancestors) const;
    void GetLinksTo(const CGenerator* pGenerator, std::vector<CLink*>& links) const;
    void GetLinksFrom(const CGenerator* pGenerator, std::vector<CLink*>& links) const;
    bool HasIncomingLink(const CGenerator* pGenerator) const;
    // The targets of the links whose source is the node generator.
    void GetLinkTargetsFrom(const CNodeGenerator* pGenerator, std::vector<CNodeGenerator*>& targets) const;

private:
    // Appends the generators reachable from pGenerator along the links
    // (downward: source to target; else target to source), each once, the
    // neighbours of a generator before theirs, depth first.
    void CollectReachable(const CGenerator* pGenerator, bool bDownward, std::vector<CGenerator*>& reached) const;

    const std::vector<CLink*>& m_vLinks; // the model's, creation order
};
