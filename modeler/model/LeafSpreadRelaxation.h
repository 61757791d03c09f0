#pragma once

#include "geometry/NeighbourGrid.h"

#include <cstdint>
#include <vector>

class PassProgress;

// Leaf spreading: a damped relaxation in which leaf spheres that intersect
// push each other apart while each is pulled back towards where it grew.
// Leaf j pushes the later leaves k within (r_j + r_k) x its weight x the
// spread factor; a pair at one point moves by (0.01, 0.01, 0.01) each way.
// Only nearby leaves are visited (a grid), in the order a loop over every
// pair would take, so the sums round the same way and the result matches
// that loop exactly.
class LeafSpreadRelaxation
{
public:
    static constexpr int kIterations = 20;

    // Four floats per leaf: centre and radius around its grown position;
    // one spread weight per leaf.
    LeafSpreadRelaxation(std::vector<float> spheres, std::vector<float> weights, float fFactor);

    // Iterates until the squared displacements sum below 0.01, 20 times at
    // most, stepping the progress once per leaf. A cancel ends the run after
    // that leaf; the displacements gathered so far still move the leaves.
    // Answers the number of iterations run.
    int Run(PassProgress& progress);

    // Four floats per leaf: where the leaves are now.
    const std::vector<float>& GetSpheres() const { return m_vCurrent; }
    bool WasCancelled() const { return m_bCancelled; }

private:
    // One iteration; answers the sum of the squared displacements.
    float Iterate(int nIteration, PassProgress& progress);
    // The grid over the current spheres: leaf k enters with |r_k| x the
    // largest |weight x factor|, so a query with leaf j's own |r_j| x
    // |weight_j x factor| meets every leaf that can be within its reach.
    void BuildGrid();

    std::vector<float> m_vOriginal;
    std::vector<float> m_vCurrent;
    std::vector<float> m_vDisplacement;
    std::vector<float> m_vWeights;
    float m_fFactor;
    float m_fLargestScale = 0.0f;
    bool m_bCancelled = false;
    NeighbourGrid m_grid;
    std::vector<float> m_vBoxes;
    std::vector<uint32_t> m_vNear;
};
