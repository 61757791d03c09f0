// The leaf generator's icon in the generation editor: one image for every
// leaf generator, bound through the installed icon binder.

#include "nodes/leaf/LeafNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"

const char* const CLeafNode::s_pIconPath = "/../app_data/generator_leaf.tga";

void CLeafNode::BindIconTexture(const GeneratorProperties&, CNodeGenerator* pGenerator)
{
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), s_pIconPath);
}
