// The zone generator's icon in the generation editor: a disc, or the mesh
// variant while the generator places meshes, bound through the installed
// icon binder.

#include "nodes/zone/ZoneNode.h"

#include "ZelProperty.h"
#include "HostServices.h"
#include "node/CNodeTreeModel.h"
#include "node/GeneratorIconBinder.h"

const char* CZoneNode::IconPath(bool bMeshes)
{
    return bMeshes ? "/../app_data/generator_zone_mesh.tga" : "/../app_data/generator_zone.tga";
}

void CZoneNode::BindIconTexture(const GeneratorProperties& properties, CNodeGenerator* pGenerator)
{
    const size_t nIndex = static_cast<size_t>(kMeshesEnable);
    const bool bMeshes = nIndex < properties.size() && properties[nIndex] != nullptr && properties[nIndex]->GetBool();
    if (GeneratorIconBinder* pBinder = GeneratorIconBinder::ForDrawing())
        pBinder->BindIconOrDefault(CNodeTreeModel::HostServicesOf(pGenerator), IconPath(bMeshes));
}
