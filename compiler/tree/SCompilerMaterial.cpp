/*
 * Names a material's texture layers by handing the layer number to the raw tree schema.
 */
#include "tree/SCompilerMaterial.h"

#include "Formats/RawTreeSchema.h"

// Layer numbers are passed on unconverted, so both enums must keep one order.
static_assert(static_cast<int>(SCompilerMaterial::LAYER_COUNT) == RAW_TEXTURE_LAYER_COUNT &&
                  static_cast<int>(SCompilerMaterial::LAYER_DETAIL_NORMAL) == RAW_TEXTURE_DETAIL_NORMAL,
              "the material's layers are the raw tree's texture layers");

const char* SCompilerMaterial::LayerName(int nLayer)
{
    return nLayer >= 0 && nLayer < LAYER_COUNT ? RawTextureLayerName(nLayer) : "";
}
