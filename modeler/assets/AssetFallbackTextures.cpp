/*
 * Makes the fallback textures and the lightmap grid through the installed backend and keeps their
 * GL names. A stored 0 means not made yet, so Make skips what it already has and a repeated call
 * retries just the rest. The layer lookup is a fixed mapping and gives an index into the same
 * array of names.
 */
#include "assets/AssetFallbackTextures.h"

#include "HostServices.h"
#include "ZelSysApp.h"
#include "assets/AssetTextureBackend.h"
#include "assets/SMaterialAsset.h"

#include <string>

namespace
{
// Fallback colours as 0xRRGGBBAA, indexed by AssetFallbackTextures::FallbackTexture.
const uint32_t kFallbackColors[4] = {
    0xFFFFFFFFu, // colour: white
    0x8080FFFFu, // normal: pointing straight out of the surface
    0xFFFFFF00u, // detail: alpha 0 adds no detail
    0x00000000u, // specular mask: no specular, no transmission
};

const char* const kLightmapGridPath = "/../app_data/lightmap_grid.tga";
} // namespace

AssetFallbackTextures::FallbackTexture AssetFallbackTextures::GetLayerFallback(int nLayer)
{
    switch (nLayer)
    {
    case SMaterialAsset::kNormal:
    case SMaterialAsset::kDetailNormal:
        return kFallbackNormal;
    case SMaterialAsset::kDetail:
        return kFallbackDetail;
    // Diffuse and Specular land here, and so does a number outside the layers, which keeps the
    // result a valid index.
    default:
        return kFallbackColor;
    }
}

uint32_t AssetFallbackTextures::CreateSolidTexture(uint32_t uiRgba)
{
    AssetTextureBackend* pBackend = AssetTextureBackend::Get();
    return pBackend != nullptr ? pBackend->CreateSolidTexture(uiRgba) : 0;
}

bool AssetFallbackTextures::Make()
{
    AssetTextureBackend* pBackend = AssetTextureBackend::Get();
    if (pBackend == nullptr)
        return false;
    for (int i = 0; i < 4; ++i)
    {
        if (m_auiFallbackTextures[i] == 0)
            m_auiFallbackTextures[i] = pBackend->CreateSolidTexture(kFallbackColors[i]);
    }
    if (m_uiLightmapGridTexture == 0)
    {
        HostServices* pApp = ZelSysApp::TreeModelHost();
        const std::string strDirectory = pApp != nullptr ? pApp->GetAppDirectory() : std::string();
        // A grid that fails to load leaves the name at 0, so the next call tries again; Make still
        // returns true.
        if (pBackend->LoadTexture(m_lightmapGrid, strDirectory + kLightmapGridPath))
            m_uiLightmapGridTexture = pBackend->BindTexture(m_lightmapGrid);
    }
    return true;
}
