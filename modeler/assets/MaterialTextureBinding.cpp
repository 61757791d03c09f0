/*
 * Picks the texture, shininess and message for a single diffuse texture, starting from the
 * fallback and replacing it only when layer 0 is loaded and texturing is on.
 */
#include "assets/MaterialTextureBinding.h"

#include "assets/SMaterialAsset.h"

#include <cstdio>

namespace
{
const uint32_t kTexturing = 0x2000u;
} // namespace

MaterialTextureBinding MaterialTextureBinding::Decide(const Inputs& inputs)
{
    MaterialTextureBinding binding;
    binding.m_bShaderUnit = inputs.m_bShaders;
    binding.m_uiTexture = inputs.m_uiColorFallback;
    if (inputs.m_pMaterial == nullptr)
    {
        binding.m_bShininess = true;
        binding.m_fShininess = 13.7f;
        // Id 0 takes the fallback and shininess silently; id 7, say, also reports itself.
        if (inputs.m_nMaterialId != 0)
        {
            char acText[64];
            std::snprintf(acText, sizeof(acText), "<error>Unknown material id [%d].\n", inputs.m_nMaterialId);
            binding.m_strMessage = acText;
        }
        return binding;
    }
    const ZelTexture& diffuse = inputs.m_pMaterial->LayerTexture[0];
    // With the flag clear the fallback stays and the highlight register is left alone.
    if (diffuse.IsLoaded() && (inputs.m_uiDrawFlags & kTexturing) != 0)
    {
        binding.m_uiTexture = diffuse.GetName();
        binding.m_bClearHighlight = inputs.m_bShaders;
    }
    return binding;
}
