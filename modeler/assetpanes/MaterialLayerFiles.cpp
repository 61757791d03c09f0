/*
 * Keeps a material's layer files and its loaded image state in step. Naming a file, following a
 * companion and copying or pasting a record leave the layers concerned in the same state: image
 * unloaded, no placeholder, reload flag set. Companion names are derived from the file name alone
 * and taken only when that file exists on disk.
 */
#include "assetpanes/MaterialLayerFiles.h"

#include "ZelFileNames.h"
#include "assets/CAssets.h"
#include "assets/SMaterialAsset.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
bool FileExists(const std::string& strPath)
{
    // With an error code passed, a failed query counts as a missing file instead of throwing.
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(strPath), error);
}

// The layer follows the new file's companion when it still names the old
// one's (or nothing) and the new one exists; true when it moved.
bool FollowCompanion(SMaterialAsset& material, int nLayer, const std::string& strOld, const std::string& strNew,
                     const char* pSuffix)
{
    const std::string& strCurrent = material.LayerFile[nLayer];
    if (!strCurrent.empty() && strCurrent != CompanionFileName(strOld, pSuffix))
        return false;
    const std::string strCompanion = CompanionFileName(strNew, pSuffix);
    if (!FileExists(strCompanion))
        return false;
    SetMaterialLayerFile(material, nLayer, strCompanion);
    return true;
}

// The file names stay, so the layers can be loaded again; the embedded roughness lets go of its
// pixels and is marked for rebuilding.
void DropLoadedLayers(SMaterialAsset& material)
{
    for (int i = 0; i < SMaterialAsset::NUM_TEXTURE_LAYERS; ++i)
    {
        material.LayerTexture[i].Unload();
        material.LayerPlaceholder[i] = 0;
        material.LayerReload[i] = true;
        material.LayerHasAlpha[i] = false;
    }
    material.EmbeddedRoughness.ReleasePixels();
    material.RoughnessRebuild = true;
}
} // namespace

std::string CompanionFileName(const std::string& strFile, const char* pSuffix)
{
    // The suffix brings the dot, since the extension is added without one: "bark" + "_Normal." +
    // "png".
    return RemoveExtension(strFile, '.') + pSuffix + GetExtension(strFile, '.');
}

void SetMaterialLayerFile(SMaterialAsset& material, int nLayer, const std::string& strFile)
{
    material.LayerFile[nLayer] = strFile;
    material.LayerTexture[nLayer].Unload();
    material.LayerPlaceholder[nLayer] = 0;
    material.LayerReload[nLayer] = true;
    material.LayerHasAlpha[nLayer] = false;
}

void MoveCompanionLayers(SMaterialAsset& material, int nLayer, const std::string& strOld, const std::string& strNew)
{
    if (nLayer == SMaterialAsset::kDiffuse)
    {
        FollowCompanion(material, SMaterialAsset::kNormal, strOld, strNew, "_Normal.");
        // A layer naming bark_Specular.png is refused by the first call, whose old companion is
        // bark_Spec.png, and moved by the second if the new file exists.
        if (!FollowCompanion(material, SMaterialAsset::kSpecular, strOld, strNew, "_Spec."))
            FollowCompanion(material, SMaterialAsset::kSpecular, strOld, strNew, "_Specular.");
    }
    else if (nLayer == SMaterialAsset::kDetail)
        FollowCompanion(material, SMaterialAsset::kDetailNormal, strOld, strNew, "_Normal.");
}

std::string LayerSizeText(int nWidth, int nHeight, bool bAlpha)
{
    char aText[48];
    std::snprintf(aText, sizeof(aText), "%dx%d  %s", nWidth, nHeight, bAlpha ? "RGBA" : "RGB");
    return aText;
}

SMaterialAsset MakeClipboardMaterial(const SMaterialAsset& source)
{
    SMaterialAsset copy = source;
    DropLoadedLayers(copy);
    return copy;
}

void PasteMaterial(SMaterialAsset& target, const SMaterialAsset& clipboard, const CAssets& assets)
{
    // The assignment below overwrites the whole record, so the id is saved first and put back.
    const int nId = target.ID;
    target = clipboard;
    target.ID = nId;
    DropLoadedLayers(target);
    // 0 stands for no colour set and needs no match in the library.
    bool bKnown = target.ColorID == 0;
    for (const SColorSetAsset& colorSet : assets.GetColorSets())
        bKnown = bKnown || colorSet.ID == target.ColorID;
    if (!bKnown)
        target.ColorID = 0;
}
