// Building a mesh asset's levels of detail from their files: the reader by
// extension, the finishing steps, and keeping levels 1 and 2 in level 0's
// units.

#include "assets/CAssets.h"

#include "ZelFileNames.h"
#include "ZelSysApp.h"
#include "ZelTextScanner.h"
#include "assets/MeshFiniteCheck.h"
#include "assets/MeshFinishing.h"
#include "assets/MeshImportSettings.h"
#include "assets/MeshLodUnits.h"
#include "assets/MeshUnwrapCheck.h"
#include "assets/ObjMeshFile.h"
#include "assets/TextMeshFile.h"
#include "import/FbxPreviewHolder.h"
#include "import/SceneFileBudget.h"
#include "Core/Core.h"
#include "Core/ErrorHandler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace
{
const char kRunTimeHeader[] = "VRT 07.0.0";
const size_t kRunTimeHeaderLength = sizeof(kRunTimeHeader) - 1;

enum class EMeshReader
{
    RunTime,
    Text,
    Obj,
    Scene,
};

// The text after the file name's last dot decides, in any letter case.
EMeshReader ReaderFor(const std::string& strFileName)
{
    std::string strExtension = GetExtension(strFileName, '.');
    for (char& c : strExtension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (strExtension == "VRT")
        return EMeshReader::RunTime;
    if (strExtension == "VQM")
        return EMeshReader::Text;
    if (strExtension == "OBJ")
        return EMeshReader::Obj;
    return EMeshReader::Scene;
}

void SetBox(float* pBox, float fMin, float fMax)
{
    std::fill(pBox, pBox + 3, fMin);
    std::fill(pBox + 3, pBox + 6, fMax);
}

void EmptyLevel(SMeshLod& lod)
{
    lod.Vertices.clear();
    lod.Indices.clear();
    lod.VertexRadii.clear();
    lod.QuadIndices.clear();
}

// " [reason]" for a file that could not be opened: the system's text (a
// folder opens, but is refused after).
std::string OpenFailure(int nError, const std::string& strFileName)
{
    std::error_code error;
    if (nError == 0 && std::filesystem::is_directory(strFileName, error))
        nError = EISDIR;
    return " [" + std::string(nError != 0 ? std::strerror(nError) : "the file could not be opened") + "]";
}

// " [reason]" from the core library's message: the reader's own words,
// without the name of the routine that left it ("CParser::ParseHeader, ")
// or its line break.
std::string CoreReason(std::string strMessage)
{
    while (!strMessage.empty() && (strMessage.back() == '\n' || strMessage.back() == '\r'))
        strMessage.pop_back();
    const size_t nScope = strMessage.find("::");
    const size_t nComma = strMessage.find(", ");
    if (nScope != std::string::npos && nComma != std::string::npos && nScope < nComma &&
        strMessage.find(' ') > nScope)
        strMessage.erase(0, nComma + 2);
    if (strMessage.empty())
        strMessage = "the core library could not load the file";
    return " [" + strMessage + "]";
}

// Level 0 of a run-time model file: the header checked, then the whole file
// loaded by the core library into the mesh's run-time model. Such a file
// holds no mesh geometry, so the level fails even when the model loads; the
// reason says why.
std::string ReadRunTimeModel(SMeshAsset& mesh, const std::string& strFileName)
{
    errno = 0;
    FILE* pFile = std::fopen(strFileName.c_str(), "rb");
    if (pFile == nullptr)
        return OpenFailure(errno, strFileName);
    char acHeader[kRunTimeHeaderLength + 1] = {};
    const size_t nRead = std::fread(acHeader, 1, kRunTimeHeaderLength, pFile);
    std::fclose(pFile);
    if (nRead < kRunTimeHeaderLength)
    {
        mesh.RunTimeModel.reset();
        return " [not recognized as an .vrt file]";
    }
    if (std::memcmp(acHeader, kRunTimeHeader, kRunTimeHeaderLength) != 0)
    {
        mesh.RunTimeModel.reset();
        char acReason[128];
        std::snprintf(acReason, sizeof(acReason), " [vrt header '%s' does not match '%s']", acHeader, kRunTimeHeader);
        return acReason;
    }
    // Messages left by earlier loads would otherwise be taken for this one's.
    while (Verdaxion::GetCoreError() != nullptr)
    {
    }
    std::shared_ptr<Verdaxion::CCore> pCore(new (std::nothrow) Verdaxion::CCore);
    if (!pCore)
    {
        mesh.RunTimeModel.reset();
        return std::string();
    }
    if (!pCore->LoadTree(strFileName.c_str(), false, 1.0f))
    {
        mesh.RunTimeModel.reset();
        const char* pMessage = Verdaxion::GetCoreError();
        return CoreReason(pMessage != nullptr ? pMessage : "");
    }
    mesh.RunTimeModel = std::move(pCore);
    return " [run-time model files hold no mesh geometry]";
}

// A file larger than the import limit is not read: " [reason]" then.
bool WithinFileLimit(const std::string& strFileName, const SImportLimits& limits, std::string& strReason)
{
    std::error_code error;
    const uint64_t nSize = std::filesystem::file_size(strFileName, error);
    std::string strError;
    if (error || CheckFileSizeLimit(nSize, limits, strError))
        return true;
    strReason = " [" + strError + "]";
    return false;
}

bool HasFaces(const SMeshLod& lod)
{
    return !lod.Indices.empty() || !lod.QuadIndices.empty();
}

// The text, OBJ and scene readers; true when the level got vertices and
// faces. Vertices holding values that are not finite numbers go with their
// faces, counted in a warning. strReason receives the scene importer's
// message when it refuses the file, or why nothing usable was read.
bool ReadMeshFile(SMeshAsset& mesh, int nLevel, EMeshReader eReader, const SImportLimits& limits,
                  std::string& strReason)
{
    SMeshLod& lod = mesh.Lods[nLevel];
    const std::string& strFileName = lod.FileName;
    ZelTextScanner scanner;
    scanner.SetNumbersAsReals(true);
    scanner.SetSpaceSeparates(true);
    scanner.SetQuotedStrings(true);
    if (strFileName.empty())
        return false;
    errno = 0;
    if (!scanner.Open(strFileName.c_str()))
    {
        strReason = OpenFailure(errno, strFileName);
        return false;
    }
    if (!WithinFileLimit(strFileName, limits, strReason))
    {
        scanner.Close();
        return false;
    }
    if (eReader == EMeshReader::Text)
        ReadTextMeshLod(scanner, mesh, nLevel, strFileName.c_str());
    else if (eReader == EMeshReader::Obj)
        ReadObjMeshLod(scanner, mesh, nLevel, strFileName.c_str());
    else
    {
        FbxPreviewHolder holder;
        FbxPreviewCreate(holder, strFileName.c_str());
        if (holder)
        {
            if (holder->LoadFile(limits))
            {
                holder->GatherMeshes(lod);
                if (!HasFaces(lod))
                    strReason = " [the file holds no faces]";
            }
            else if (!holder->GetImportError().empty())
                strReason = " [" + holder->GetImportError() + "]";
            for (const std::string& strWarning : holder->GetImportWarnings())
                ZelPrintf(ZelSysApp::Instance(), "<warning>Mesh [%s]: %s.\n", strFileName.c_str(), strWarning.c_str());
        }
        FbxPreviewDelete(holder);
    }
    const bool bHadFaces = HasFaces(lod);
    const size_t nNonFinite = DropNonFiniteFaces(lod);
    if (nNonFinite > 0)
        ZelPrintf(ZelSysApp::Instance(),
                  "<warning>Mesh [%s]: %llu faces use coordinates, normals or texture coordinates that are not "
                  "finite numbers; they were dropped.\n",
                  strFileName.c_str(), static_cast<unsigned long long>(nNonFinite));
    const bool bRead = !lod.Vertices.empty() && HasFaces(lod);
    if (!bRead && bHadFaces && nNonFinite > 0)
        strReason = " [every face uses values that are not finite numbers]";
    scanner.Close();
    if (bRead)
        CAssets::SyncLodIndexLists(lod, false);
    return bRead;
}
} // namespace

void CAssets::LoadMeshLod(SMeshAsset& mesh, int nLevel)
{
    if (nLevel < -1 || nLevel >= SMeshAsset::kLodCount)
        return;
    const int nFirst = nLevel < 0 ? 0 : nLevel;
    const int nLast = nLevel < 0 ? SMeshAsset::kLodCount - 1 : nLevel;

    if (mesh.Embedded)
    {
        // Stored finished in the model file: nothing is read or rescaled.
        for (int i = nFirst; i <= nLast; ++i)
        {
            ComputeVertexRadii(mesh.Lods[i]);
            SyncLodIndexLists(mesh.Lods[i], true);
            CheckUnwrappedUVs(mesh, i);
        }
        return;
    }

    for (int i = nFirst; i <= nLast; ++i)
    {
        SMeshLod& lod = mesh.Lods[i];
        const bool bCarryLevels = i == 0 && !mesh.Unitized;
        // Levels 1 and 2 as they are, given back exactly when level 0 fails.
        SMeshLod kept[SMeshAsset::kLodCount - 1];
        if (bCarryLevels)
        {
            for (int k = 1; k < SMeshAsset::kLodCount; ++k)
            {
                kept[k - 1].Vertices = mesh.Lods[k].Vertices;
                std::copy(std::begin(mesh.Lods[k].Extents), std::end(mesh.Lods[k].Extents), kept[k - 1].Extents);
                MeshLodUnits::RestoreLodFileUnits(mesh, k);
            }
        }
        auto fail = [&](const std::string& strReason) {
            if (!lod.FileName.empty())
                ZelPrintf(ZelSysApp::Instance(), "<warning>Mesh [%s] failed to load%s.\n", lod.FileName.c_str(),
                          strReason.c_str());
            EmptyLevel(lod);
            SetBox(lod.OrigExtents, 0.0f, 0.0f);
            SetBox(lod.Extents, 0.0f, 0.0f);
            if (bCarryLevels)
            {
                for (int k = 1; k < SMeshAsset::kLodCount; ++k)
                {
                    mesh.Lods[k].Vertices.swap(kept[k - 1].Vertices);
                    std::copy(std::begin(kept[k - 1].Extents), std::end(kept[k - 1].Extents),
                              mesh.Lods[k].Extents);
                }
            }
        };

        EmptyLevel(lod);
        SetBox(lod.OrigExtents, FLT_MAX, -FLT_MAX);
        SetBox(lod.Extents, FLT_MAX, -FLT_MAX);

        const EMeshReader eReader = ReaderFor(lod.FileName);
        bool bRead = false;
        std::string strReason;
        if (eReader == EMeshReader::RunTime)
        {
            // Levels 1 and 2 of a run-time model are not opened: they finish
            // empty.
            if (i == 0)
                strReason = ReadRunTimeModel(mesh, lod.FileName);
            else
                bRead = true;
        }
        else
            bRead = ReadMeshFile(mesh, i, eReader, GetMeshImportLimits(), strReason);

        if (!bRead)
        {
            fail(strReason);
            continue;
        }

        // A failure after finishing keeps the scale of the last good load.
        const float fKeptScale = lod.OrigScale;
        const size_t nDegenerate = FinishMeshLod(mesh, i);
        if (eReader != EMeshReader::RunTime)
        {
            if (nDegenerate > 0)
                ZelPrintf(ZelSysApp::Instance(), "<warning>Mesh [%s]: %llu degenerate triangles were dropped.\n",
                          lod.FileName.c_str(), static_cast<unsigned long long>(nDegenerate));
            const char* pReason = nullptr;
            if (!HasFaces(lod))
                pReason = " [every face is degenerate]";
            else if (!IsMeshLodFinite(lod))
                pReason = " [the mesh is too large to be measured in single precision]";
            if (pReason != nullptr)
            {
                lod.OrigScale = fKeptScale;
                fail(pReason);
                continue;
            }
        }
        lod.Loaded = true;
        ComputeVertexRadii(lod);
        CheckUnwrappedUVs(mesh, i);
        if (bCarryLevels)
        {
            for (int k = 1; k < SMeshAsset::kLodCount; ++k)
                MeshLodUnits::ApplyLodBaseScale(mesh, k);
        }
    }
}
