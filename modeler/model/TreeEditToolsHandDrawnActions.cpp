// The hand-drawn conversion as the action buttons of nodes and generators
// ask for it through the node side of the model.

#include "model/TreeEditTools.h"

#include "generation/CGenerator.h"
#include "model/TreeModel.h"

void TreeEditTools::ToggleNodeHandDrawn(CNode* pNode)
{
    SetNodeHandDrawn(pNode, false, false, false);
}

void TreeEditTools::ConvertGeneratorToHandDrawn(CNodeGenerator* pGenerator)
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
