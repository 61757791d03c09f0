// The GL part of the asset library's texture-layer accessors.

#include "assets/CAssets.h"

#include "gl/ZelGlTexture.h"

bool CAssets::BindTextureLayer(const SMaterialAsset& material, int nLayer)
{
    return ZelBindTexture(material.LayerTexture[nLayer]);
}
