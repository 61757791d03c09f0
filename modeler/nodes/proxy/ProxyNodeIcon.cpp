// The proxy generator's icon in the generation editor: one image for every
// proxy generator, bound through the installed icon binder.

#include "nodes/proxy/ProxyNode.h"

#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"

const char* const CProxyNode::s_pIconPath = "/../app_data/generator_proxy.tga";

void CProxyNode::BindIconTexture(const GeneratorProperties&, CNodeGenerator* pGenerator)
{
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), s_pIconPath);
}
