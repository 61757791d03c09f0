#pragma once

#include "node/CNodeTreeModel.h"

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
};
