#include "import/CSceneFileReader.h"

#include "import/SImportedScene.h"
#include "import/SceneRecordsFromAssimp.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <new>
#include <vector>

namespace
{
constexpr unsigned kImportSteps = aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_ValidateDataStructure;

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
    const size_t nDot = strPath.find_last_of('.');
    const size_t nSlash = strPath.find_last_of("/\\");
    if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash))
        return std::string();
    std::string strExtension = strPath.substr(nDot + 1);
    for (char& c : strExtension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strExtension;
}

// Turns the library's scene into records; false with a message when it
// gives none.
bool TakeScene(const aiScene* pSource, Assimp::Importer& importer, SImportedScene& scene, std::string& strError)
{
    if (pSource == nullptr || pSource->mRootNode == nullptr)
    {
        strError = importer.GetErrorString();
        if (strError.empty())
            strError = "The scene file could not be read.";
        return false;
    }
    SImportedScene records;
    BuildSceneRecords(*pSource, records);
    scene = std::move(records);
    strError.clear();
    return true;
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

bool CSceneFileReader::Import(SImportedScene& scene)
{
    try
    {
        Assimp::Importer importer;
        Configure(importer);
        const std::string strExtension = Extension(m_strPath);
        if (!strExtension.empty() && importer.IsExtensionSupported("." + strExtension))
            return TakeScene(importer.ReadFile(m_strPath, kImportSteps), importer, scene, m_strError);
        // No reader claims the extension: the file is read as FBX.
        std::ifstream file(m_strPath, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (bytes.empty())
        {
            m_strError = "The scene file \"" + m_strPath + "\" is empty or unreadable.";
            return false;
        }
        return TakeScene(importer.ReadFileFromMemory(bytes.data(), bytes.size(), kImportSteps, "fbx"), importer,
                         scene, m_strError);
    }
    catch (const std::bad_alloc&)
    {
        m_strError = "Out of memory while reading the scene file.";
    }
    catch (...)
    {
        m_strError = "The scene file could not be read.";
    }
    return false;
}

bool CSceneFileReader::ImportMemory(const void* pData, size_t nSize, const std::string& strHint, SImportedScene& scene,
                                    std::string& strError)
{
    if (pData == nullptr || nSize == 0)
    {
        strError = "The scene data is empty.";
        return false;
    }
    try
    {
        Assimp::Importer importer;
        Configure(importer);
        return TakeScene(importer.ReadFileFromMemory(pData, nSize, kImportSteps, strHint.c_str()), importer, scene,
                         strError);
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
