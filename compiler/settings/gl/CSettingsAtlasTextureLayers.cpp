// The GL part of CSettingsAtlasTexture: loading the layer images of a
// material texture.

#include "settings/CSettingsAtlasTexture.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "gl/ZelGlTexture.h"
#include "settings/CSettingsTree.h"

#include <string>

void CSettingsAtlasTexture::LoadLayerTextures(const AtlasTextureKey& key, bool bIsNew, bool bInvertGreen)
{
    for (size_t nLayer = 0; nLayer < key.size(); ++nLayer)
    {
        const std::string& strName = key[nLayer];
        ZelTexture& texture = m_aLayerTextures[nLayer];
        ZelProperty* pMapName = Property(static_cast<EProperty>(TEXTURE_MAP_DIFFUSE + nLayer));
        if (strName == kDisabledLayerName)
        {
            texture.Unload();
            pMapName->SetString(strName);
            continue;
        }
        // The warning below names the tree too, so the loader stays silent.
        if (ZelLoadTexture(texture, strName.c_str(), false))
        {
            pMapName->SetString(strName);
            continue;
        }
        if (!strName.empty())
        {
            // While a compile gathers, the tree being gathered is the only user.
            const char* pTreeName = m_users.empty() ? "" : (*m_users.begin())->GetName();
            ZelPrintf(ZelSysApp::Instance(), "<warning>The texture [%s] used in the tree [%s] failed to load.\n",
                      strName.c_str(), pTreeName);
        }
        pMapName->SetString(std::string());
    }

    // Later gatherings of the same texture leave both to the user.
    if (!bIsNew)
        return;
    const ZelTexture& diffuse = m_aLayerTextures[LAYER_DIFFUSE];
    if (diffuse.IsLoaded() && !diffuse.HasAlpha())
        Property(INNER_SCALE)->SetFloat(0.9);
    if (bInvertGreen)
        Property(NORMAL_MAP_INVERT_GREEN)->SetBool(true);
}
