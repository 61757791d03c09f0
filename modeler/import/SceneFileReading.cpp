#include "import/SceneFileReading.h"

#include "ZelFileNames.h"
#include "import/LimitedIOSystem.h"
#include "import/SImportedScene.h"
#include "import/SceneFileBudget.h"
#include "import/SceneImportAnswer.h"
#include "import/SceneRecordsFromAssimp.h"
#include "import/TimeLimitedChild.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <unistd.h>

namespace
{
constexpr unsigned kImportSteps = aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_ValidateDataStructure;
// The second reading of a file the check refused: no step of the library
// runs over the unchecked data; the records builder checks every face.
constexpr unsigned kUncheckedSteps = 0;

// One importer per reading: a reader of the library keeps state between
// readings on one importer (the OpenGEX reader its cameras and lights, freed
// with the refused scene), so a second reading on it hands out freed memory.
struct SReading
{
    // Outlives the importer, which owns the file access that writes it.
    std::string FileRefusal;
    std::unique_ptr<Assimp::Importer> Importer;
    const aiScene* Scene = nullptr;
};

void StartReading(SReading& reading, const SImportLimits& limits)
{
    reading.FileRefusal.clear();
    reading.Importer = std::make_unique<Assimp::Importer>();
    Assimp::Importer& importer = *reading.Importer;
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // Pivots stay separate nodes, so that a geometric offset can be told
    // from the transform its children inherit.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, true);
    importer.SetPropertyBool(AI_CONFIG_FBX_CONVERT_TO_M, false);
    importer.SetIOHandler(CreateLimitedIOSystem(limits.MaxFileBytes, reading.FileRefusal));
}

std::string Extension(const std::string& strPath)
{
    // Only a dot in the file's own name starts the extension.
    std::string strExtension = GetExtension(GetFilename(strPath, "/\\"), '.');
    for (char& c : strExtension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strExtension;
}

// The library's detection by content tries looser readers before the FBX
// one, so FBX content is recognised here: the binary file's magic, or the
// text file's header.
bool LooksLikeFbx(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::string strHead(1024, '\0');
    file.read(strHead.data(), static_cast<std::streamsize>(strHead.size()));
    strHead.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return strHead.rfind("Kaydara FBX Binary", 0) == 0 || strHead.find("FBXHeaderExtension") != std::string::npos ||
           strHead.rfind("; FBX ", 0) == 0;
}

// A refusal of the library's check that reading without it may get round;
// a scene without any mesh stays refused, with the library's reason.
bool IsCheckRefusal(const std::string& strError)
{
    return strError.find("Validation failed") != std::string::npos &&
           strError.find("mNumMeshes is 0") == std::string::npos;
}

std::string LibraryError(const SReading& reading)
{
    std::string strError = reading.Importer ? reading.Importer->GetErrorString() : "";
    if (strError.empty())
        strError = "the scene library read no scene from the file and gave no reason";
    return strError;
}

// Reads through the library; a file its check refuses is read once more,
// on a fresh importer, without the check; the refusal kept as a warning.
template <class TRead>
void ReadLeniently(SReading& reading, const SImportLimits& limits, TRead read, std::vector<std::string>& vWarnings)
{
    StartReading(reading, limits);
    reading.Scene = read(*reading.Importer, kImportSteps);
    if (reading.Scene != nullptr || !IsCheckRefusal(reading.Importer->GetErrorString()))
        return;
    const std::string strRefusal = reading.Importer->GetErrorString();
    reading.Scene = nullptr;
    StartReading(reading, limits);
    reading.Scene = read(*reading.Importer, kUncheckedSteps);
    if (reading.Scene != nullptr)
        vWarnings.push_back("the scene library's check refused part of the file (" + strRefusal +
                            "); the meshes were read and checked without it");
}

void ImportHere(const std::string& strPath, const SImportLimits& limits, SSceneImportAnswer& answer)
{
    try
    {
        if (!CheckSceneFileBudget(strPath, limits, answer.Error))
            return;
        // A name whose extension no reader claims is told by its content.
        const std::string strExtension = Extension(strPath);
        std::vector<char> bytes;
        {
            Assimp::Importer probe;
            if ((strExtension.empty() || !probe.IsExtensionSupported("." + strExtension)) && LooksLikeFbx(strPath))
            {
                std::ifstream file(strPath, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
        }
        SReading reading;
        ReadLeniently(
            reading, limits,
            [&](Assimp::Importer& importer, unsigned uSteps) {
                return bytes.empty() ? importer.ReadFile(strPath, uSteps)
                                     : importer.ReadFileFromMemory(bytes.data(), bytes.size(), uSteps, "fbx");
            },
            answer.Warnings);
        if (reading.Scene == nullptr || reading.Scene->mRootNode == nullptr)
        {
            answer.Error = !reading.FileRefusal.empty() ? reading.FileRefusal : LibraryError(reading);
            return;
        }
        BuildSceneRecords(*reading.Scene, answer.Scene, answer.Warnings);
        answer.Read = true;
    }
    catch (const std::bad_alloc&)
    {
        answer.Error = "out of memory while reading the scene file";
    }
    catch (const std::exception& error)
    {
        answer.Error = std::string("the scene file could not be read (") + error.what() + ")";
    }
    catch (...)
    {
        answer.Error = "the scene file could not be read (an unknown exception)";
    }
    if (!answer.Read)
        answer.Scene = SImportedScene();
}

bool ParseCount(const char* pText, uint64_t& nValue)
{
    if (pText == nullptr || !std::isdigit(static_cast<unsigned char>(*pText)))
        return false;
    char* pEnd = nullptr;
    errno = 0;
    const unsigned long long nRead = std::strtoull(pText, &pEnd, 10);
    if (errno != 0 || *pEnd != '\0')
        return false;
    nValue = nRead;
    return true;
}

bool WriteAll(int nFd, const char* pData, size_t nSize)
{
    while (nSize > 0)
    {
        const ssize_t nWritten = write(nFd, pData, nSize);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        pData += nWritten;
        nSize -= static_cast<size_t>(nWritten);
    }
    return true;
}
} // namespace

std::string ReadSceneFileAnswer(const std::string& strPath, const SImportLimits& limits)
{
    SSceneImportAnswer answer;
    ImportHere(strPath, limits, answer);
    try
    {
        return WriteSceneImportAnswer(answer);
    }
    catch (const std::bad_alloc&)
    {
        SSceneImportAnswer refusal;
        refusal.Error = "out of memory while handing over the scene file's records";
        return WriteSceneImportAnswer(refusal);
    }
}

std::vector<std::string> SceneReaderArguments(const std::string& strProgram, const std::string& strPath,
                                              const SImportLimits& limits)
{
    return {strProgram, strPath, std::to_string(limits.MaxFileBytes), std::to_string(limits.MaxVertices),
            std::to_string(limits.MaxFaces)};
}

int RunSceneReaderProcess(int nArguments, const char* const* ppArguments)
{
    SImportLimits limits;
    if (nArguments != 5 || ppArguments[1] == nullptr || !ParseCount(ppArguments[2], limits.MaxFileBytes) ||
        !ParseCount(ppArguments[3], limits.MaxVertices) || !ParseCount(ppArguments[4], limits.MaxFaces))
    {
        std::fprintf(stderr, "usage: %s FILE MAX_FILE_BYTES MAX_VERTICES MAX_FACES\n"
                             "Reads a scene file and writes its records on descriptor %d.\n",
                     nArguments > 0 && ppArguments[0] != nullptr ? ppArguments[0] : "reader", kChildAnswerDescriptor);
        return 2;
    }
    const std::string strAnswer = ReadSceneFileAnswer(ppArguments[1], limits);
    return WriteAll(kChildAnswerDescriptor, strAnswer.data(), strAnswer.size()) ? 0 : 1;
}
