// Loading the layer images of a material texture of the atlas.

#include "atlas/LoadAtlasTextureLayers.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"
#include "compile_state/CCompileState.h"
#include "gl/ZelGlTexture.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <string>

void LoadAtlasTextureLayers(CSettingsAtlasTexture& texture, const AtlasTextureKey& key, bool bIsNew,
                            bool bInvertGreen, CCompileState& state)
{
    for (size_t nLayer = 0; nLayer < key.size(); ++nLayer)
    {
        const std::string& strName = key[nLayer];
        ZelTexture& layer = texture.GetLayerTexture(static_cast<CSettingsAtlasTexture::ELayer>(nLayer));
        ZelProperty* pMapName = texture.GetPropertyByNumber(CSettingsAtlasTexture::TEXTURE_MAP_DIFFUSE + nLayer);
        if (strName == kDisabledLayerName)
        {
            layer.Unload();
            pMapName->SetString(strName);
            continue;
        }
        // While a compile gathers, the tree being gathered is the only user.
        const char* pTreeName = texture.GetUsers().empty() ? "" : (*texture.GetUsers().begin())->GetName();
        // The report below names the tree too, so the loader stays silent.
        if (!strName.empty() && state.IsTextureWorthLoading(strName, pTreeName) &&
            ZelLoadTexture(layer, strName.c_str(), false))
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
    const ZelTexture& diffuse = texture.GetLayerTexture(CSettingsAtlasTexture::LAYER_DIFFUSE);
    if (diffuse.IsLoaded() && !diffuse.HasAlpha())
        texture.GetPropertyByNumber(CSettingsAtlasTexture::INNER_SCALE)->SetFloat(0.9);
    if (bInvertGreen)
        texture.GetPropertyByNumber(CSettingsAtlasTexture::NORMAL_MAP_INVERT_GREEN)->SetBool(true);
}
