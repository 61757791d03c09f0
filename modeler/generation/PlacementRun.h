#pragma once

#include "generation/PlacementStreams.h"

#include <cstdint>

class CGenerator;
class CNode;
class CSplineProperty;

// One parent's run of a numbered or stepped placing mode: its streams and the
// evaluation of properties at the parent on the main stream. The modes
// evaluate in their own orders (the draws are part of the sequence), so
// nothing is evaluated before they ask.
class PlacementRun
{
public:
    PlacementRun(const CGenerator& generator, uint32_t uiGenerationSeed, uint32_t uiParentSeedId, CNode* pParent);

    float Evaluate(CSplineProperty* pProperty);
    // The generator's First and Last at the parent.
    float EvaluateFirst();
    float EvaluateLast();

    PlacementStreams& Streams() { return m_streams; }
    RandomStream& Main() { return m_streams.m_rsMain; }

private:
    PlacementStreams m_streams;
    CNode* m_pParent;
    CSplineProperty* m_pFirst;
    CSplineProperty* m_pLast;
};
