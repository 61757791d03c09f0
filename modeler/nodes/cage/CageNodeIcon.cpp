// The cage generator's icon in the generation editor: one image for every
// cage generator, bound through the installed icon binder.

#include "nodes/cage/CageNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"

const char* const CCageNode::s_pIconPath = "/../app_data/generator_cage.tga";

void CCageNode::BindIconTexture(const GeneratorProperties&, CNodeGenerator* pGenerator)
{
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), s_pIconPath);
}
