#pragma once

// The generation editor benchmarks' graph: nCount generators below the Tree
// generator, each with ten children before the next one gets any.

#include "generation/CGenerator.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"

#include <vector>

inline void BuildGeneratorFan(CTreeModel& model, int nCount)
{
    std::vector<CGenerator*> made{model.GetTreeGenerator()};
    for (int i = 1; i < nCount; ++i)
    {
        CGenerator* pParent = made[static_cast<size_t>((i - 1) / 10)];
        CGenerator* pGenerator = CreateGenerator(&model, model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetLevel(pParent->GetLevel() + 1);
        CreateLink(&model, pParent, pGenerator);
        made.push_back(pGenerator);
    }
}
