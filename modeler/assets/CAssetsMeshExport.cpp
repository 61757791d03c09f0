// One level of a mesh record written as a text mesh or as OBJ.

#include "assets/CAssets.h"

#include "ZelFileNames.h"
#include "assets/ObjMeshFile.h"
#include "assets/TextMeshFile.h"
#include "node/AssetModel.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace
{
bool EndsInTextMeshExtension(const std::string& strFileName)
{
    std::string strExtension = GetExtension(strFileName, '.');
    for (char& c : strExtension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return strExtension == "VQM";
}

// The whole text into the file; a failed open, write or close is one failure.
bool WriteWholeFile(const std::string& strFileName, const std::string& strText)
{
    std::FILE* pFile = std::fopen(strFileName.c_str(), "wb");
    if (pFile == nullptr)
        return false;
    const bool bWritten = std::fwrite(strText.data(), 1, strText.size(), pFile) == strText.size();
    const bool bClosed = std::fclose(pFile) == 0;
    return bWritten && bClosed;
}
} // namespace

ZelFileResult CAssets::WriteObjFile(const SMeshAsset& mesh, int nLevel, const std::string& strFileName) const
{
    if (strFileName.empty())
        return ZelFileResult::Failure(std::string());
    if (nLevel < 0 || nLevel >= SMeshAsset::kLodCount)
    {
        return ZelFileResult::Failed("<error>[INTERNAL ERROR - CAssets::WriteObjFile]nLevel < %d (%d)\n",
                                     SMeshAsset::kLodCount, nLevel);
    }

    // Back to the units of the source file: levels of a Unitized mesh were
    // divided by their own size, the others by level 0's.
    const SMeshLod& lod = mesh.Lods[nLevel];
    const float fScale = mesh.Unitized && nLevel != 0 ? lod.OrigScale : mesh.Lods[0].OrigScale;

    std::string strText;
    bool bComplete = false;
    if (EndsInTextMeshExtension(strFileName))
        bComplete = WriteTextMeshLod(lod, fScale, strText);
    else
        bComplete = WriteObjMeshLod(lod, fScale, m_pOwner != nullptr && m_pOwner->GetQuadLeaves(), strText);
    if (!bComplete)
    {
        return ZelFileResult::Failed(
            "<error>Mesh [%s]: level %d has an index past its vertices; [%s] was not written.\n", mesh.Name.c_str(),
            nLevel, strFileName.c_str());
    }
    if (!WriteWholeFile(strFileName, strText))
        return ZelFileResult::Failed("<error> Could not save file [%s]\n", strFileName.c_str());
    return ZelFileResult::Success();
}
