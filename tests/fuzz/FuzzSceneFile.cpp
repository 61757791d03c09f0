// The reading process of the scene import on the input as a file (FBX, or
// Collada when it starts with '<'), its answer read back as the Modeler reads
// it, then what the preview does with the records: axes turned Z-up, the
// camera list, node transforms under each stack, the meshes deformed and
// gathered under each stack and the projection of every camera.

#include "geometry/SMeshLod.h"
#include "import/CFbxScenePreview.h"
#include "import/SImportedScene.h"
#include "import/SceneAxisConversion.h"
#include "import/SceneCameraProjection.h"
#include "import/SceneFileReading.h"
#include "import/SceneImportAnswer.h"
#include "import/SceneEvaluation.h"
#include "import/SceneMeshGathering.h"
#include "import/SceneTime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// Every index the records hold names an element of its list.
void CheckRecords(const SImportedScene& scene)
{
    const size_t nNodes = scene.Nodes.size();
    for (const SSceneNode& node : scene.Nodes)
    {
        if (node.Parent >= static_cast<int>(nNodes))
            std::abort();
        for (int nChild : node.Children)
        {
            if (nChild <= 0 || static_cast<size_t>(nChild) >= nNodes)
                std::abort();
        }
        for (int nMesh : node.Meshes)
        {
            if (nMesh < 0 || static_cast<size_t>(nMesh) >= scene.Meshes.size())
                std::abort();
        }
        for (const std::vector<SSceneChannel>& channels : node.StackChannels)
        {
            for (const SSceneChannel& channel : channels)
            {
                if (channel.Step < 0 || static_cast<size_t>(channel.Step) >= node.Steps.size())
                    std::abort();
            }
        }
    }
    for (const SSceneMesh& mesh : scene.Meshes)
    {
        if (mesh.Triangles.size() % 3 != 0)
            std::abort();
        for (uint32_t i : mesh.Triangles)
        {
            if (i >= mesh.Points.size())
                std::abort();
        }
        for (const SSceneSkin& skin : mesh.Skins)
        {
            for (const SSceneCluster& cluster : skin.Clusters)
            {
                if (cluster.LinkNode >= static_cast<int>(nNodes) || cluster.Indices.size() != cluster.Weights.size())
                    std::abort();
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    size_t nFirst = 0;
    while (nFirst < nSize && (pData[nFirst] == ' ' || pData[nFirst] == '\t' || pData[nFirst] == '\r' ||
                              pData[nFirst] == '\n'))
        ++nFirst;
    const std::string strExtension = nFirst < nSize && pData[nFirst] == '<' ? "dae" : "fbx";
    // One file per process and extension, written over for every input and
    // removed when the process ends.
    struct SInputFile
    {
        std::string m_strPath;
        ~SInputFile() { std::remove(m_strPath.c_str()); }
    };
    static const std::string s_strStem =
        std::filesystem::temp_directory_path().string() + "/fuzz_scene_file_" + std::to_string(getpid());
    static SInputFile s_dae{s_strStem + ".dae"};
    static SInputFile s_fbx{s_strStem + ".fbx"};
    const std::string& strPath = strExtension == "dae" ? s_dae.m_strPath : s_fbx.m_strPath;
    {
        std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(nSize));
        if (!file)
            std::abort();
    }
    SSceneImportAnswer answer;
    if (!ReadSceneImportAnswer(ReadSceneFileAnswer(strPath, SImportLimits()), answer))
        std::abort();
    if (!answer.Read)
    {
        if (answer.Error.empty())
            std::abort();
        return 0;
    }
    SImportedScene& scene = answer.Scene;
    CheckRecords(scene);
    ConvertSceneToZUp(scene);
    std::vector<int> cameraNodes;
    CollectCameraNodes(scene, cameraNodes);
    for (int nStack = -1; nStack < static_cast<int>(scene.Stacks.size()) && nStack < 4; ++nStack)
    {
        scene.CurrentStack = nStack;
        for (size_t i = 0; i < scene.Nodes.size() && i < 256; ++i)
            EvaluateNodeGlobalMatrix(scene, static_cast<int>(i), SceneTime::kTicksPerSecond / 2);
        SMeshLod lod;
        GatherNodeMeshes(scene, 0, SceneTime::kTicksPerSecond / 2, nStack, lod);
        for (uint32_t i : lod.Indices)
        {
            if (i >= lod.Vertices.size())
                std::abort();
        }
    }
    SSceneCameraView view;
    view.m_pScene = &scene;
    view.m_pCameraNodes = &cameraNodes;
    view.m_nLayer = scene.Stacks.empty() ? -1 : 0;
    for (size_t i = 0; i < cameraNodes.size() && i < 16; ++i)
    {
        scene.DefaultCamera = scene.Nodes[static_cast<size_t>(cameraNodes[i])].Name;
        SSceneCameraProjection projection;
        if (!ComputeCameraProjection(view, projection))
            std::abort();
        ComputeCameraAspectRatio(view);
    }
    return 0;
}
