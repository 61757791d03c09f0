#pragma once

// A tree the generators place themselves (Absolute counts, fixed seeds):
// trunks on the root, branches on each trunk, leaves on each branch. What
// the first compute and the model file benchmarks measure on real node kinds.

#include "CSplineProperty.h"
#include "generation/CGenerator.h"
#include "generation/NewGeneratorSeeds.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"

const int kGeneratedBranchesPerTrunk = 10;
const int kGeneratedLeavesPerBranch = 19;

// Nodes a generated tree of nTrunks holds, root included.
inline int GeneratedTreeNodes(int nTrunks)
{
    return 1 + nTrunks * (1 + kGeneratedBranchesPerTrunk * (1 + kGeneratedLeavesPerBranch));
}

inline void SetGeneratedCurve(CGenerator* pGenerator, const char* pName, float fValue)
{
    if (auto* pCurve = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(pName)))
    {
        pCurve->SetCurveValue(fValue);
        pCurve->SetVariance(0.0f);
        pCurve->Changed();
    }
}

inline CGenerator* AddGeneratedLevel(CTreeModel& model, CGenerator* pParent, CTreeModel::NodeTemplate eTemplate,
                                     const char* pName, int nSeed, int nCount)
{
    CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(eTemplate));
    pGenerator->SetName(pName);
    pGenerator->GetOwnProperties().m_pGenerationSeedProperty->SetInt(nSeed);
    pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    SetGeneratedCurve(pGenerator, "Generation:Absolute:Number", static_cast<float>(nCount));
    SetGeneratedCurve(pGenerator, "Generation:First", 0.2f);
    SetGeneratedCurve(pGenerator, "Generation:Last", 1.0f);
    pGenerator->UpdateProperties();
    CreateLink(&model, pParent, pGenerator);
    return pGenerator;
}

// Links the three levels below the model's tree generator; the next compute
// places GeneratedTreeNodes(nTrunks) nodes.
inline void BuildGeneratedTree(CTreeModel& model, int nTrunks)
{
    // New generators take their seeds from the clock: a fixed one makes
    // every run build the same tree.
    NewGeneratorSeeds::SetClock([]() -> uint32_t { return 1765000000u; });
    CGenerator* pTrunks =
        AddGeneratedLevel(model, model.GetTreeGenerator(), CTreeModel::kTemplateSpine, "Trunks", 7, nTrunks);
    CGenerator* pBranches = AddGeneratedLevel(model, pTrunks, CTreeModel::kTemplateSpine, "Branches", 11,
                                              kGeneratedBranchesPerTrunk);
    AddGeneratedLevel(model, pBranches, CTreeModel::kTemplateLeaf, "Leaves", 13, kGeneratedLeavesPerBranch);
    model.GetCompute().InvalidateTree();
}
