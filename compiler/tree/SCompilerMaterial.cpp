#include "tree/SCompilerMaterial.h"

namespace
{
const char* const kLayerNames[SCompilerMaterial::LAYER_COUNT] = {"Diffuse", "Normal", "Specular", "Detail",
                                                                  "DetailNormal"};
} // namespace

const char* SCompilerMaterial::LayerName(int nLayer)
{
    return nLayer >= 0 && nLayer < LAYER_COUNT ? kLayerNames[nLayer] : "";
}
