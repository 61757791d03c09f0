// The asset library's textures on the GPU: the fallbacks on layers without
// an image, loading and reloading material layers and their anisotropic
// filtering. What to load and when is decided here; the GL work goes to the
// installed AssetTextureBackend.

#include "assets/CAssets.h"

#include "HostServices.h"
#include "ZelSysApp.h"
#include "assets/AssetTextureBackend.h"
#include "node/AssetModel.h"

#include <algorithm>
#include <cmath>

namespace
{
// A base layer's procedural source also feeds the layers that follow it, so
// they are loaded again after it and wait for an output to be chosen.
void ResetDependentLayers(SMaterialAsset& material, int nLayer)
{
    int nFirst = 0;
    int nLast = -1;
    if (nLayer == SMaterialAsset::kDiffuse)
    {
        nFirst = SMaterialAsset::kNormal;
        nLast = SMaterialAsset::kSpecular;
    }
    else if (nLayer == SMaterialAsset::kDetail)
    {
        nFirst = SMaterialAsset::kDetailNormal;
        nLast = SMaterialAsset::kDetailNormal;
    }
    for (int i = nFirst; i <= nLast; ++i)
    {
        material.LayerReload[i] = true;
        material.SubstanceOutput[i] = -1;
        material.SubstanceOutputUnbound[i] = false;
    }
}
} // namespace

void CAssets::LoadDisplayResources()
{
    if (!m_fallbackTextures.Make())
        return;
    for (SMaterialAsset& material : m_vMaterials)
    {
        for (int i = 0; i < NUM_TEXTURE_LAYERS; ++i)
        {
            if (material.LayerPlaceholder[i] == 0)
                material.LayerPlaceholder[i] = m_fallbackTextures.GetLayerFallbackTexture(i);
        }
    }
}

void CAssets::LoadTextureLayer(SMaterialAsset& material, int nLayer)
{
    ResetDependentLayers(material, nLayer);
    AssetTextureBackend* pBackend = AssetTextureBackend::Get();
    ZelTexture& texture = material.LayerTexture[nLayer];
    if (pBackend != nullptr && pBackend->LoadTexture(texture, material.LayerFile[nLayer]))
    {
        material.LayerPlaceholder[nLayer] = pBackend->BindTexture(texture);
        material.LayerHasAlpha[nLayer] = texture.HasAlpha();
    }
    else
    {
        texture.Unload();
        material.LayerPlaceholder[nLayer] = m_fallbackTextures.GetLayerFallbackTexture(nLayer);
        material.LayerHasAlpha[nLayer] = false;
    }
    material.LayerReload[nLayer] = false;
}

void CAssets::ReloadTexture(const std::string& strFile)
{
    if (!strFile.empty())
    {
        for (SMaterialAsset& material : m_vMaterials)
        {
            for (int i = 0; i < NUM_TEXTURE_LAYERS; ++i)
            {
                if (material.LayerFile[i] != strFile)
                    continue;
                material.LayerTexture[i].Unload();
                material.LayerPlaceholder[i] = 0;
                material.LayerReload[i] = true;
            }
        }
    }
    m_bTexturesChanged = true;
}

float CAssets::ComputeAnisotropy(int nLevel, float fMaximum)
{
    const float fWanted = nLevel <= 0 ? 1.0f : std::ldexp(1.0f, std::min(nLevel, 64));
    return std::max(1.0f, std::min(fWanted, fMaximum));
}

void CAssets::SetAnisotropyLevel(int nLevel)
{
    if (nLevel == m_nAnisotropyLevel)
        return;
    m_nAnisotropyLevel = nLevel;
    m_bTexturesChanged = true;
}

void CAssets::ApplyTextureFiltering()
{
    // Without the GL side the marks wait for it.
    AssetTextureBackend* pBackend = AssetTextureBackend::Get();
    if (!m_bTexturesChanged || pBackend == nullptr)
        return;
    const float fAnisotropy = ComputeAnisotropy(m_nAnisotropyLevel, pBackend->GetMaxAnisotropy());
    bool bLoaded = false;
    for (SMaterialAsset& material : m_vMaterials)
    {
        for (int i = 0; i < NUM_TEXTURE_LAYERS; ++i)
        {
            ZelTexture& texture = material.LayerTexture[i];
            if (!texture.IsLoaded() && !material.LayerFile[i].empty() && material.LayerReload[i])
            {
                LoadTextureLayer(material, i);
                bLoaded = bLoaded || texture.IsLoaded();
            }
            if (texture.IsLoaded())
                pBackend->SetTextureAnisotropy(texture, fAnisotropy);
        }
    }
    if (m_pOwner != nullptr)
        m_pOwner->RefreshMaterialLists(true, true);
    // The material pane showed a layer before its picture was read: its
    // size is known only now.
    if (HostServices* pHost = ZelSysApp::TreeModelHost(); bLoaded && pHost != nullptr)
        pHost->RequestAssetPaneRefresh();
    m_bTexturesChanged = false;
}
