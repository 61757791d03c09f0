// Material layers filled from the files that lie beside a texture: a new
// material from a diffuse texture and its companions, and layer groups
// switched to the procedural archives beside their images.

#include "assets/CAssets.h"

#include "ZelFileNames.h"
#include "assets/CheckFilenameCharacters.h"

#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

namespace
{
const char* const kArchiveExtension = "sbsar";

bool FileExists(const std::string& strPath)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(strPath), error);
}

bool IsArchive(const std::string& strPath)
{
    std::string strExtension = GetExtension(strPath, '.');
    for (char& c : strExtension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strExtension == kArchiveExtension;
}

// The first companion (stem + suffix + extension) found on disk; empty when none.
std::string FindCompanion(const std::string& strStem, const std::string& strExtension,
                          std::initializer_list<const char*> suffixes)
{
    for (const char* pSuffix : suffixes)
    {
        const std::string strCandidate = strStem + pSuffix + strExtension;
        if (FileExists(strCandidate))
            return strCandidate;
    }
    return std::string();
}

// Points the group's base layer at the archive beside its file; true when
// one was found. The group's layers then wait for an output to be bound.
bool SwitchGroupToArchive(SMaterialAsset& material, int nBase, int nLast)
{
    const std::string& strFile = material.LayerFile[nBase];
    if (IsArchive(strFile))
        return false;
    const std::string strArchive = RemoveExtension(strFile, '.') + "." + kArchiveExtension;
    if (!FileExists(strArchive))
        return false;
    material.LayerFile[nBase] = strArchive;
    for (int i = nBase; i <= nLast; ++i)
    {
        material.LayerReload[i] = true;
        material.SubstanceOutputUnbound[i] = true;
        material.SubstanceOutput[i] = -1;
    }
    return true;
}
} // namespace

int CAssets::AddMaterialFromTexture(const std::string& strPath, int nColorSetId, bool bLayers)
{
    if (strPath.empty() || !CheckFilenameCharacters(strPath.c_str()))
        return -1;

    const std::string strStem = RemoveExtension(strPath, '.');
    const std::string strExtension = GetExtension(strPath, '.');
    const std::string strName = GetFilename(strStem, "/\\");

    const unsigned nIndex = AddMaterial(strName, -1);
    SMaterialAsset& material = m_vMaterials[nIndex];
    if (nColorSetId != -1)
        material.ColorID = nColorSetId;
    material.LayerFile[SMaterialAsset::kDiffuse] = strPath;
    material.LayerFile[SMaterialAsset::kNormal] = FindCompanion(strStem, strExtension, {"_Normal."});
    material.LayerFile[SMaterialAsset::kSpecular] = FindCompanion(strStem, strExtension, {"_Spec.", "_Specular."});
    material.LayerFile[SMaterialAsset::kDetail] = FindCompanion(strStem, strExtension, {"_Detail."});
    material.LayerFile[SMaterialAsset::kDetailNormal] = FindCompanion(strStem, strExtension, {"_Detail_Normal."});
    material.LayerEnabled[SMaterialAsset::kNormal] = bLayers;
    material.LayerEnabled[SMaterialAsset::kSpecular] = bLayers;
    m_bTexturesChanged = true;
    return material.ID;
}

void CAssets::ConvertSubstanceMaterials(SMaterialAsset* pMaterial)
{
    for (SMaterialAsset& material : m_vMaterials)
    {
        if (pMaterial != nullptr && &material != pMaterial)
            continue;
        if (SwitchGroupToArchive(material, SMaterialAsset::kDiffuse, SMaterialAsset::kSpecular))
            m_bTexturesChanged = true;
        if (SwitchGroupToArchive(material, SMaterialAsset::kDetail, SMaterialAsset::kDetailNormal))
            m_bTexturesChanged = true;
    }
}
