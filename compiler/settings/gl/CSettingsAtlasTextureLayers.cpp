// The GL part of CSettingsAtlasTexture: loading the layer images of a
// material texture.

#include "settings/CSettingsAtlasTexture.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "compile/CCompileState.h"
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
        // While a compile gathers, the tree being gathered is the only user.
        const char* pTreeName = m_users.empty() ? "" : (*m_users.begin())->GetName();
        CCompileState& state = CCompileState::Instance();
        // The report below names the tree too, so the loader stays silent.
        if (!strName.empty() && state.IsTextureWorthLoading(strName, pTreeName) &&
            ZelLoadTexture(texture, strName.c_str(), false))
        {
            pMapName->SetString(strName);
            continue;
        }
        if (!strName.empty())
            state.ReportMissingTexture(strName, pTreeName);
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
