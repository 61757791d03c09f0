#pragma once

#include "CSplineProperty.h"
#include "generation/CGenerator.h"
#include "nodes/subdiv/SubDivNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// Generator settings and node order shared by the whole-tree subdivision tests.

// Exactly fCount nodes per parent, on a fixed generation seed.
inline void SetAbsoluteCount(CGenerator* pGenerator, float fCount)
{
    pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(7);
    pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    auto* pNumber = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty("Generation:Absolute:Number"));
    ASSERT_NE(nullptr, pNumber);
    pNumber->SetCurveValue(fCount);
    pNumber->SetVariance(0.0f);
    pNumber->Changed();
    pGenerator->UpdateProperties();
}

// The generator's subdivision nodes by seed id.
inline std::vector<CSubDivNode*> BranchesInSeedOrder(CGenerator* pGenerator)
{
    std::vector<CSubDivNode*> branches;
    for (CNode* pNode : pGenerator->GetNodes())
        branches.push_back(static_cast<CSubDivNode*>(pNode));
    std::sort(branches.begin(), branches.end(),
              [](const CSubDivNode* a, const CSubDivNode* b) { return a->m_uiSeedId < b->m_uiSeedId; });
    return branches;
}
