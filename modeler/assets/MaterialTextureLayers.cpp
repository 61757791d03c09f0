/*
 * Answers questions about one texture layer straight from the material's per-layer arrays. The
 * index is not checked here, so it must be in range before the call.
 */
#include "assets/MaterialTextureLayers.h"

#include "assets/SMaterialAsset.h"

bool MaterialTextureLayers::IsTextureLayerLoaded(const SMaterialAsset& material, int nLayer)
{
    return material.LayerTexture[nLayer].IsLoaded();
}

bool MaterialTextureLayers::IsTextureLayerImageFlagged(const SMaterialAsset& material, int nLayer)
{
    return material.LayerHasAlpha[nLayer];
}

uint16_t MaterialTextureLayers::GetTextureLayerWidth(const SMaterialAsset& material, int nLayer)
{
    return material.LayerTexture[nLayer].GetWidth();
}

uint16_t MaterialTextureLayers::GetTextureLayerHeight(const SMaterialAsset& material, int nLayer)
{
    return material.LayerTexture[nLayer].GetHeight();
}

// Asks only whether a file is named, whatever became of loading its image.
bool MaterialTextureLayers::HasTextureLayerFile(const SMaterialAsset& material, int nLayer)
{
    return !material.LayerFile[nLayer].empty();
}
