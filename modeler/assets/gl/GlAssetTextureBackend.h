#pragma once

#include "assets/AssetTextureBackend.h"

// The asset library's textures in GL: one-colour RGBA textures, layer images
// through the framework's texture loader, and GL_TEXTURE_MAX_ANISOTROPY_EXT
// where the driver has anisotropic filtering.
class GlAssetTextureBackend : public AssetTextureBackend
{
public:
    // Leaves GL_TEXTURE_2D enabled and the new texture bound.
    uint32_t CreateSolidTexture(uint32_t uiRgba) override;
    bool LoadTexture(ZelTexture& texture, const std::string& strPath) override;
    uint32_t BindTexture(const ZelTexture& texture) override;
    float GetMaxAnisotropy() override;
    void SetTextureAnisotropy(const ZelTexture& texture, float fAnisotropy) override;
};
