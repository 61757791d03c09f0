#pragma once

#include "ZelTexture.h"

#include <cstdint>

// The textures an asset library makes for itself: one-colour fallbacks bound
// in place of missing layer images, and the grid shown on unit 2 in the
// lightmap-preview render mode. The GL work goes to the installed
// AssetTextureBackend; without one nothing is made.
class AssetFallbackTextures
{
public:
    enum FallbackTexture
    {
        kFallbackColor = 0,        // Diffuse and Specular layers
        kFallbackNormal = 1,       // Normal and DetailNormal layers (a flat normal)
        kFallbackDetail = 2,       // Detail layer (alpha 0: no detail)
        kFallbackSpecularMask = 3, // the shaders' specular-and-transmission mask unit
    };

    // Makes the fallbacks and loads the lightmap grid from the application
    // folder + "/../app_data/lightmap_grid.tga", each only while it has no GL
    // name (layers already hold the names, so a second call keeps them).
    // False without a backend.
    bool Make();

    // 0 until Make made them (or when the grid did not load).
    uint32_t GetFallbackTexture(FallbackTexture eFallback) const { return m_auiFallbackTextures[eFallback]; }
    uint32_t GetLightmapGridTexture() const { return m_uiLightmapGridTexture; }
    // The fallback shown by a layer (0 to 4) until its image is loaded.
    static FallbackTexture GetLayerFallback(int nLayer);
    uint32_t GetLayerFallbackTexture(int nLayer) const { return m_auiFallbackTextures[GetLayerFallback(nLayer)]; }
    // A new 4 x 4 texture of one colour given as 0xRRGGBBAA, nearest
    // filtering; 0 without a backend.
    static uint32_t CreateSolidTexture(uint32_t uiRgba);

private:
    // GL names indexed by FallbackTexture.
    uint32_t m_auiFallbackTextures[4] = {0, 0, 0, 0};
    ZelTexture m_lightmapGrid;
    uint32_t m_uiLightmapGridTexture = 0;
};
