// The hand-drawn conversion as the action buttons of nodes and generators
// ask for it through the node side of the model.

#include "model/TreeModel.h"

#include "generation/CGenerator.h"

void CTreeModel::ToggleNodeHandDrawn(CNode* pNode)
{
    SetNodeHandDrawn(pNode, false, false, false);
}

void CTreeModel::ConvertGeneratorToHandDrawn(CNodeGenerator* pGenerator)
{
    for (CGenerator* pOwn : m_vGenerators)
    {
        if (pOwn != nullptr && static_cast<CNodeGenerator*>(pOwn) == pGenerator)
        {
            ToggleHandDrawn(pOwn);
            return;
        }
    }
}
