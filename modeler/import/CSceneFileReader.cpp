#include "import/CSceneFileReader.h"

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
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>

namespace
{
constexpr unsigned kImportSteps = aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_ValidateDataStructure;
// The second reading of a file the check refused: no step of the library
// runs over the unchecked data; the records builder checks every face.
constexpr unsigned kUncheckedSteps = 0;

void Configure(Assimp::Importer& importer)
{
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // Pivots stay separate nodes, so that a geometric offset can be told
    // from the transform its children inherit.
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, true);
    importer.SetPropertyBool(AI_CONFIG_FBX_CONVERT_TO_M, false);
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

// Turns the library's scene into records; false with a message when it
// gives none.
bool TakeScene(const aiScene* pSource, Assimp::Importer& importer, SImportedScene& scene, std::string& strError,
               std::vector<std::string>& vWarnings)
{
    if (pSource == nullptr || pSource->mRootNode == nullptr)
    {
        strError = importer.GetErrorString();
        if (strError.empty())
            strError = "The scene file could not be read.";
        return false;
    }
    SImportedScene records;
    BuildSceneRecords(*pSource, records, vWarnings);
    scene = std::move(records);
    strError.clear();
    return true;
}

// Reads through the library; a file its check refuses is read once more
// without the check, the refusal kept as a warning.
template <class TRead>
const aiScene* ReadLeniently(Assimp::Importer& importer, TRead read, std::vector<std::string>& vWarnings)
{
    const aiScene* pScene = read(kImportSteps);
    if (pScene != nullptr || !IsCheckRefusal(importer.GetErrorString()))
        return pScene;
    const std::string strRefusal = importer.GetErrorString();
    pScene = read(kUncheckedSteps);
    if (pScene != nullptr)
        vWarnings.push_back("the scene library's check refused part of the file (" + strRefusal +
                            "); the meshes were read and checked without it");
    return pScene;
}

// Reads the file in this process, with the library.
void ImportHere(const std::string& strPath, const SImportLimits& limits, SSceneImportAnswer& answer)
{
    try
    {
        if (!CheckSceneFileBudget(strPath, limits, answer.Error))
            return;
        // Outlives the importer, which owns the file access that writes it.
        std::string strFileRefusal;
        Assimp::Importer importer;
        Configure(importer);
        importer.SetIOHandler(CreateLimitedIOSystem(limits.MaxFileBytes, strFileRefusal));
        // A name whose extension no reader claims is told by its content.
        const std::string strExtension = Extension(strPath);
        std::vector<char> bytes;
        if ((strExtension.empty() || !importer.IsExtensionSupported("." + strExtension)) && LooksLikeFbx(strPath))
        {
            std::ifstream file(strPath, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        const aiScene* pScene = ReadLeniently(
            importer,
            [&](unsigned uSteps) {
                return bytes.empty() ? importer.ReadFile(strPath, uSteps)
                                     : importer.ReadFileFromMemory(bytes.data(), bytes.size(), uSteps, "fbx");
            },
            answer.Warnings);
        if (pScene == nullptr && !strFileRefusal.empty())
        {
            answer.Error = strFileRefusal;
            return;
        }
        answer.Read = TakeScene(pScene, importer, answer.Scene, answer.Error, answer.Warnings);
    }
    catch (const std::bad_alloc&)
    {
        answer.Error = "Out of memory while reading the scene file.";
    }
    catch (...)
    {
        answer.Error = "The scene file could not be read.";
    }
}

// The limit as a user would write it: "600", "0.25".
std::string FormatSeconds(double dSeconds)
{
    std::ostringstream text;
    text << dSeconds;
    return text.str();
}
} // namespace

bool CSceneFileReader::Initialize(const std::string& strPath)
{
    m_strPath = strPath;
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
    {
        m_strError = "Unable to open file \"" + strPath + "\".";
        return false;
    }
    m_strError.clear();
    return true;
}

bool CSceneFileReader::Import(SImportedScene& scene, const SImportLimits& limits)
{
    m_vWarnings.clear();
    const SChildAnswer child = RunInTimeLimitedChild(
        [&]() {
            SSceneImportAnswer answer;
            ImportHere(m_strPath, limits, answer);
            return WriteSceneImportAnswer(answer);
        },
        limits.MaxSeconds);
    if (child.Outcome == SChildAnswer::EOutcome::TimedOut)
    {
        m_strError = "reading the file took longer than the import limit of " + FormatSeconds(limits.MaxSeconds) +
                     " seconds; it was stopped";
        return false;
    }
    SSceneImportAnswer answer;
    if (child.Outcome != SChildAnswer::EOutcome::Answered)
    {
        m_strError = child.Error;
        return false;
    }
    if (!ReadSceneImportAnswer(child.Bytes, answer))
    {
        m_strError = "the reading process gave back damaged records";
        return false;
    }
    m_vWarnings = std::move(answer.Warnings);
    m_strError = std::move(answer.Error);
    if (answer.Read)
        scene = std::move(answer.Scene);
    return answer.Read;
}

bool CSceneFileReader::ImportMemory(const void* pData, size_t nSize, const std::string& strHint, SImportedScene& scene,
                                    std::string& strError, const SImportLimits& limits)
{
    if (pData == nullptr || nSize == 0)
    {
        strError = "The scene data is empty.";
        return false;
    }
    try
    {
        if (!CheckSceneDataBudget(pData, nSize, strHint, limits, strError))
            return false;
        Assimp::Importer importer;
        Configure(importer);
        std::vector<std::string> vWarnings;
        const aiScene* pScene = ReadLeniently(
            importer,
            [&](unsigned uSteps) { return importer.ReadFileFromMemory(pData, nSize, uSteps, strHint.c_str()); },
            vWarnings);
        return TakeScene(pScene, importer, scene, strError, vWarnings);
    }
    catch (const std::bad_alloc&)
    {
        strError = "Out of memory while reading the scene data.";
    }
    catch (...)
    {
        strError = "The scene data could not be read.";
    }
    return false;
}
