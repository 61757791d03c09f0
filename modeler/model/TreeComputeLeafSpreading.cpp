// CTreeModel: leaf spreading. Leaves that intersect push each other apart in
// a damped relaxation that always starts from the grown positions; restoring
// puts every leaf back where it grew. Leaves that ignore spreading or carry
// node edits keep their place either way (the leaf decides).

#include "HostServices.h"
#include "model/TreeCompute.h"

#include "model/TreeModel.h"

#include "model/GeneratorNodeGathering.h"
#include "model/LeafSpreadRelaxation.h"
#include "model/PassProgress.h"
#include "node/CNode.h"
#include "node/VisitNodesBreadthFirst.h"
#include "nodes/start/StartNode.h"

#include <utility>
#include <vector>

void TreeCompute::SpreadLeaves()
{
    std::vector<CNode*> leaves;
    for (CNode* pLeaf : GatherNodesOfKind(m_vGenerators, &NodeKindTraits::m_bLeaf))
    {
        if (!pLeaf->IsHidden() && !pLeaf->IsCulled())
            leaves.push_back(pLeaf);
    }
    const size_t n = leaves.size();
    std::vector<float> spheres(4 * n);
    std::vector<float> weights(n);
    for (size_t i = 0; i < n; ++i)
    {
        leaves[i]->GetLeafExtent(true, false, &spheres[4 * i]);
        weights[i] = leaves[i]->GetSpreadWeight();
    }

    PassProgress progress(m_model.GetHostServices());
    // Without leaves there is nothing to show progress for (as with proxies).
    if (n > 0)
        progress.Begin("Spreading out leaves", LeafSpreadRelaxation::kIterations);
    LeafSpreadRelaxation relaxation(std::move(spheres), std::move(weights), m_settings.GetLeafSpreadFactor());
    relaxation.Run(progress);
    // A cancelled run still moves the leaves as far as it got.
    const std::vector<float>& reached = relaxation.GetSpheres();
    for (size_t i = 0; i < n; ++i)
        leaves[i]->BeginSpread(&reached[4 * i]);
    progress.End();
    m_model.GetDrawState().FinishCollisionPass();
}

void TreeCompute::RestoreLeafPositions()
{
    PassProgress progress(m_model.GetHostServices());
    int nStep = 0;
    VisitNodesBreadthFirst(m_pRootNode, [&](CNode* pNode) {
        if (pNode == m_pRootNode)
            return true;
        // Opened at the first node: a tree without nodes shows no progress.
        if (nStep == 0)
            progress.Begin("Restoring leaf positions", 0);
        const bool bGoOn = progress.Step(nStep++, "%s", "");
        if (pNode->GetKindTraits().m_bLeaf)
            pNode->RestoreLeafPositions();
        return bGoOn;
    });
    progress.End();
    m_model.GetDrawState().FinishCollisionPass();
}
