#pragma once

#include <cstdint>
#include <string>

class ZelTexture;

// The GL work of the asset library's textures: one-colour textures, loading
// layer images, the name GL reports bound and anisotropic filtering. The
// GL-free library decides what to load and when; the GL library implements
// this (GlAssetTextureBackend, installed by InstallModelerGlRenderers) once
// its context exists. Without an installed backend no texture is made or
// loaded.
class AssetTextureBackend
{
public:
    virtual ~AssetTextureBackend();

    // A new 4 x 4 texture of one colour given as 0xRRGGBBAA, with nearest
    // filtering; 0 when no texture could be made.
    virtual uint32_t CreateSolidTexture(uint32_t uiRgba) = 0;
    // Loads the file into the texture; a file that does not load leaves the
    // texture unloaded and is reported by the loader.
    virtual bool LoadTexture(ZelTexture& texture, const std::string& strPath) = 0;
    // Binds the texture on the current unit and answers the name GL now
    // reports bound.
    virtual uint32_t BindTexture(const ZelTexture& texture) = 0;
    // The largest anisotropy the driver offers; 1 without anisotropic filtering.
    virtual float GetMaxAnisotropy() = 0;
    // Binds the texture and sets its anisotropy (only binds without
    // anisotropic filtering).
    virtual void SetTextureAnisotropy(const ZelTexture& texture, float fAnisotropy) = 0;

    static void Install(AssetTextureBackend* pBackend);
    // The installed backend, or null.
    static AssetTextureBackend* Get();
};
