/*
 * Evaluates a generator's properties at one parent node with the run's main stream, so the order
 * of calls is part of the result.
 */
#include "generation/PlacementRun.h"

#include "generation/CGenerator.h"

// The two property pointers are only borrowed, so the generator's properties must outlive the run.
PlacementRun::PlacementRun(const CGenerator& generator, uint32_t uiGenerationSeed, uint32_t uiParentSeedId,
                           CNode* pParent)
    : m_streams(uiGenerationSeed, uiParentSeedId)
    , m_pParent(pParent)
    , m_pFirst(generator.GetOwnProperties().m_pFirstProperty)
    , m_pLast(generator.GetOwnProperties().m_pLastProperty)
{
}

float PlacementRun::Evaluate(CSplineProperty* pProperty)
{
    return CGenerator::EvaluateProperty(pProperty, m_pParent, &m_streams.m_rsMain);
}

float PlacementRun::EvaluateFirst() { return Evaluate(m_pFirst); }

float PlacementRun::EvaluateLast() { return Evaluate(m_pLast); }
