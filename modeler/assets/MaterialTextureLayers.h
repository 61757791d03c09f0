#pragma once

#include <cstdint>

struct SMaterialAsset;

// What the panes and previews ask of one texture layer of a material (the
// caller keeps the layer in 0..4).
class MaterialTextureLayers
{
public:
    static bool IsTextureLayerLoaded(const SMaterialAsset& material, int nLayer);
    // The layer's image had four channels (alpha).
    static bool IsTextureLayerImageFlagged(const SMaterialAsset& material, int nLayer);
    // Binds the layer's texture on the current unit; true when it has one.
    // GL: defined in the modeler's GL library.
    static bool BindTextureLayer(const SMaterialAsset& material, int nLayer);
    static uint16_t GetTextureLayerWidth(const SMaterialAsset& material, int nLayer);
    static uint16_t GetTextureLayerHeight(const SMaterialAsset& material, int nLayer);
    static bool HasTextureLayerFile(const SMaterialAsset& material, int nLayer);
};
