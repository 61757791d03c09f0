#pragma once

#include "node/CNodeTreeModel.h"

#include <vector>

class CGenerator;

// What a generator needs of the tree model that owns it, beyond what its
// nodes need. CTreeModel implements it.
//
// Threads: the reads are called from the compute's OpenMP workers; the model
// changes the answers only on the GUI thread between computes.
class CGenerationModel : public CNodeTreeModel
{
public:
    // The user froze computing: generators push no values into nodes.
    virtual bool IsComputeFrozen() const = 0;
    // The enabled flag of the model's active degradation settings: children
    // of the outermost generators are thinned.
    virtual bool IsDegradationEnabled() const = 0;
    // The share of children kept while degradation thins them (0..1).
    virtual float GetDegradationFrequencyScalar() const = 0;

    // The model has force objects: every generator has a force group per force.
    virtual bool HasForces() const = 0;
    // A link ends in the generator.
    virtual bool HasIncomingLink(const CGenerator* pGenerator) const = 0;
    // The sources of the links into the generator, in link order (appended).
    virtual void GetParentGenerators(const CGenerator* pGenerator, std::vector<CGenerator*>& parents) const = 0;
    // The children, then each child's descendants, depth first (appended);
    // a cyclic graph ends.
    virtual void GetDescendantGenerators(const CGenerator* pGenerator,
                                         std::vector<CGenerator*>& descendants) const = 0;
    // Every render batch is rebuilt before the next frame.
    virtual void MarkAllBatchesDirty() = 0;
    // The collection mesh's membership changed: the next compute prepares it.
    virtual void AddChangedCollection(int nMeshId) { (void)nMeshId; }
    // Cages rebuild: every cage with null, else the cage generators above a
    // cage or a cage-dependent generator; nothing here.
    virtual void InvalidateCageGenerators(CGenerator* pGenerator) { (void)pGenerator; }
};
