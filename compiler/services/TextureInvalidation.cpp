/*
 * Finds the users of a file by comparing names in two places, the tree materials and the keys of
 * the atlas textures, and unloads the matching layers. It then marks the atlases so that the next
 * layout picks up the new contents.
 */
#include "services/TextureInvalidation.h"

#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsDocument.h"
#include "settings/CSettingsTree.h"
#include "tree/SCompilerMaterial.h"

void UnloadTextureFile(CSettingsDocument& document, const std::string& strFileName)
{
    for (CSettingsAtlas* pAtlas : document.GetAtlases())
    {
        for (CSettingsTree* pTree : pAtlas->GetTrees())
        {
            for (SCompilerMaterial& material : pTree->GetRecord().m_vMaterials)
            {
                for (int nLayer = 0; nLayer < SCompilerMaterial::LAYER_COUNT; ++nLayer)
                {
                    // The loop goes on after a match because one file may serve several layers of
                    // a material.
                    if (material.m_astrLayerFiles[nLayer] == strFileName)
                        material.m_aLayerTextures[nLayer].Unload();
                }
            }
        }
        // The map's key holds the names the atlas texture was made from.
        for (const auto& entry : pAtlas->GetTextureMap())
        {
            // A position in the key is used directly as the layer number, so the key's order and
            // ELayer must agree.
            const AtlasTextureKey& key = entry.first;
            for (size_t nLayer = 0; nLayer < key.size(); ++nLayer)
            {
                if (key[nLayer] == strFileName)
                    entry.second->GetLayerTexture(static_cast<CSettingsAtlasTexture::ELayer>(nLayer)).Unload();
            }
        }
        // These marks stand outside the comparisons, so they are set even when no name matched.
        pAtlas->SetTexturesDirty(true);
        pAtlas->SetBillboardsDirty(true);
        pAtlas->SetBillboardsNeedRender(true);
    }
}
