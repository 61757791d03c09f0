// The subdivision generator's icon in the generation editor: one image for
// every subdivision generator, bound through the installed icon binder.

#include "nodes/subdiv/SubDivNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"

const char* const CSubDivNode::s_pIconPath = "/../app_data/generator_subdiv.tga";

void CSubDivNode::BindIconTexture(const GeneratorProperties&, CNodeGenerator* pGenerator)
{
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), s_pIconPath);
}
