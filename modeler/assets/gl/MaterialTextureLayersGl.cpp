// The GL part of the texture-layer accessors.

#include "assets/MaterialTextureLayers.h"

#include "assets/SMaterialAsset.h"
#include "gl/ZelGlTexture.h"

bool MaterialTextureLayers::BindTextureLayer(const SMaterialAsset& material, int nLayer)
{
    return ZelBindTexture(material.LayerTexture[nLayer]);
}
