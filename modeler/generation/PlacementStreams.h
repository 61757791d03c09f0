#pragma once

#include "node/RandomStream.h"

#include <cstdint>

// The four random streams of one placement run for one parent node, derived
// from the generator's "Random Seeds:Generation" value S and the parent's seed
// id i in unsigned 32-bit arithmetic. Main and size start alike.
struct PlacementStreams
{
    PlacementStreams(uint32_t uiGenerationSeed, uint32_t uiParentSeedId)
        : m_rsMain(uiGenerationSeed + uiParentSeedId),
          m_rsSize(uiGenerationSeed + uiParentSeedId),
          m_rsSink(uiGenerationSeed - uiParentSeedId),
          m_rsRoll(uiGenerationSeed + 2u * uiParentSeedId)
    {
    }

    RandomStream m_rsMain; // property evaluations, positions, jitter, angles, pruning
    RandomStream m_rsSize; // "Generation:Size scalar" per child
    RandomStream m_rsSink; // "Generation:Sink" per child
    RandomStream m_rsRoll; // the roll of stepped placement
};
