#include "model/TreeCompute.h"

#include "model/TreeModel.h"

#include "generation/CGenerator.h"
#include "nodes/cage/CageNode.h"

void TreeCompute::ContributeCageCollections()
{
    // Here rather than from the branches' workers: a contribution rewrites
    // the cage's welded mesh and the collection meshes.
    for (CGenerator* pGenerator : m_vGenerators)
    {
        for (CNode* pNode : pGenerator->GetNodes())
        {
            auto* pCage = dynamic_cast<CCageNode*>(pNode);
            if (pCage != nullptr && pCage->WantsCollections())
                pCage->ContributeToCollections();
        }
    }
}
